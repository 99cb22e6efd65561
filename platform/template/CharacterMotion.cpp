#include "platform/template/CharacterMotion.h"

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"

namespace platform {

void CharacterMotion::apply(Component& owner, const Vector3& delta) {
    auto* controller = owner.getComponent<CharacterController>();
    if (controller && controller->isActiveAndEnabled())
        controller->move(delta);
    else
        owner.transform().translate(delta);
}

}  // namespace platform
