#include "TPoseApplier.h"

void TPoseApplier::onStart() {}

void TPoseApplier::onUpdate() {}
