/*
 * Stores each body's place in the non-static list in its user index 3, so removal can swap it with
 * the last entry instead of searching.
 */
#include "platform/physics/IndexedDynamicsWorld.h"

namespace platform::backend {

void IndexedDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    notePlace(body);
}

void IndexedDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    notePlace(body);
}

void IndexedDynamicsWorld::notePlace(btRigidBody* body) {
    // The base class appends non-static bodies, so a new one is last; a body it left out gets -1.
    int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void IndexedDynamicsWorld::removeRigidBody(btRigidBody* body) {
    auto& list = m_nonStaticRigidBodies;
    int i = body->getUserIndex3();
    // An index that does not match the list falls back to the base class's removal.
    if (i < 0 || i >= list.size() || list[i] != body) {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    int last = list.size() - 1;
    list.swap(i, last);
    list.pop_back();
    // Removing place 1 of 5 moves the body from place 4 to 1, so its stored index must follow.
    if (i < last) list[i]->setUserIndex3(i);
    body->setUserIndex3(-1);
    btCollisionWorld::removeCollisionObject(body);
}

}  // namespace platform::backend
