#pragma once

namespace platform {

/// Whether a query reports trigger colliders: follow Physics::queriesHitTriggers(), never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace platform
