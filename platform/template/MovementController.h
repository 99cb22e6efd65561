#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace platform {

/// Moves a character from the move axes each frame: reads them into a move input (x = horizontal, z = vertical,
/// length at most 1), then moves by input x moveSpeed x frame delta on the ground plane, relative to the world or
/// to cameraTransform (its forward and right flattened), and turns to face the motion when rotateToMovement.
class MovementController : public Component {
public:
    /// Axes read each frame into the input's x and z.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Metres per second at full input.
    float moveSpeed = 3;
    /// Face the direction of motion while moving.
    bool rotateToMovement = true;
    /// Camera whose view turns the input; null moves in world axes. A destroyed camera counts as null.
    Transform* cameraTransform = nullptr;

    /// This frame's move input (y = 0, length at most 1).
    Vector3 input() const { return input_; }
    /// Length of input() (0..1).
    float inputMagnitude() const { return inputMagnitude_; }
    /// Replaces the axes as the input source while set (clamped the same way).
    void setInputOverride(std::optional<Vector3> input) { inputOverride_ = input; }

    /// Reads the input and moves (stage 4).
    void onUpdate() override;

protected:
    /// Applies one frame's world motion; moves the transform directly.
    virtual void applyMotion(const Vector3& delta);

private:
    Transform* camera();

    Vector3 input_{};
    float inputMagnitude_ = 0;
    std::optional<Vector3> inputOverride_;
    Transform* cameraSeen_ = nullptr;
    Ref<Transform> cameraRef_;
};

}  // namespace platform
