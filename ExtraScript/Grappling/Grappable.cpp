#include "Grappling/Grappable.h"
