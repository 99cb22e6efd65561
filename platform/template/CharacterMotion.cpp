#include "platform/template/CharacterMotion.h"

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void CharacterMotion::apply(Component& owner, const Vector3& delta) {
    // The physics world knows the object's live controller from when it joined; nothing is looked up here.
    CharacterController* controller = PhysicsWorld::characterOn(owner.gameObject());
    if (controller && controller->isActiveAndEnabled())
        controller->move(delta);
    else
        owner.transform().translate(delta);
}

}  // namespace platform
