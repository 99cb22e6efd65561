#pragma once

namespace platform {

/// The limbs an animator's IK pass can place.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

}  // namespace platform
