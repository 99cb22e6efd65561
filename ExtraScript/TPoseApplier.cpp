/*
 * Defines the start and per-frame steps with empty bodies.
 */
#include "ExtraScript/TPoseApplier.h"

void TPoseApplier::onStart() {}

void TPoseApplier::onUpdate() {}
