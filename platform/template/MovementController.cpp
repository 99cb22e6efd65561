/*
 * Turns the move axes, or an override, into one world-space step per frame. onUpdate stores the
 * limited input first, so the getters read zero on idle frames, then builds a ground basis, moves
 * through the virtual applyMotion and turns last. A derived class can replace the motion step
 * without touching input or facing.
 */
#include "platform/template/MovementController.h"

#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/template/CharacterMotion.h"
#include "platform/input/Input.h"

namespace platform {

// A newly assigned cameraTransform gets a fresh handle here; an unchanged pointer is checked
// against the old one, so a destroyed camera is reset to null before use.
Transform* MovementController::camera() {
    if (cameraTransform != cameraSeen_) {
        cameraSeen_ = cameraTransform;
        cameraRef_ = Ref<Transform>(cameraTransform);
    }
    if (cameraTransform && !cameraRef_) cameraTransform = cameraSeen_ = nullptr;
    return cameraTransform;
}

void MovementController::onUpdate() {
    Vector3 raw = inputOverride_ ? *inputOverride_ : Vector3(Input::getAxisRaw(horizontalAxis), 0.0f, Input::getAxisRaw(verticalAxis));
    raw.y = 0.0f;
    if (!std::isfinite(raw.x) || !std::isfinite(raw.z)) raw = Vector3::zero();
    // Diagonal input (1, 1) has length 1.41 and shrinks to about (0.71, 0.71); shorter input keeps
    // its length.
    input_ = Vector3::clampMagnitude(raw, 1.0f);
    inputMagnitude_ = input_.magnitude();
    if (inputMagnitude_ <= 0.0f) return;

    Vector3 forward = Vector3::forward();
    Vector3 right = Vector3::right();
    if (Transform* cam = camera()) {
        right = Vector3::projectOnPlane(cam->right(), Vector3::up()).normalized();
        forward = Vector3::projectOnPlane(cam->forward(), Vector3::up()).normalized();
        // A camera looking straight down has no flat forward; its right still tells the view.
        if (forward == Vector3::zero()) forward = Vector3::cross(right, Vector3::up());
        if (right == Vector3::zero()) right = Vector3::cross(Vector3::up(), forward);
    }
    Vector3 direction = right * input_.x + forward * input_.z;
    Vector3 delta = direction * (moveSpeed * Time::deltaTime());
    applyMotion(delta);
    if (rotateToMovement && direction.sqrMagnitude() > 1e-8f)
        transform().setRotation(Quaternion::lookRotation(direction.normalized()));
}

void MovementController::applyMotion(const Vector3& delta) { CharacterMotion::apply(*this, delta); }

}  // namespace platform
