#include "ExtraScript/Grappling/Grappable.h"
