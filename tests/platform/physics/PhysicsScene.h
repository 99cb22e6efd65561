/*
 * Test fixture that owns an engine and builds scenes in it. The helpers create an object, place it
 * and return a reference to it or its collider, so a test can go on adjusting settings before
 * build() registers everything. Objects added later need another build() or a step before queries
 * find them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// A fresh engine per test with helpers to place colliders.
class PhysicsScene : public ::testing::Test {
protected:
    platform::Engine engine;
    // Seconds per frame, so 50 steps make one second.
    static constexpr float kStep = 0.02f;

    platform::GameObject& object(const std::string& name, const platform::Vector3& pos, int layer = 0) {
        auto& go = engine.createObject(name);
        go.transform().setPosition(pos);
        go.setLayer(layer);
        return go;
    }
    platform::SphereCollider& sphere(const std::string& name, const platform::Vector3& pos, float radius = 0.5f,
                                     int layer = 0) {
        auto& c = object(name, pos, layer).addComponent<platform::SphereCollider>();
        // Set before build(), so the shape is created with this radius; a later change needs
        // refresh().
        c.radius = radius;
        return c;
    }
    platform::BoxCollider& box(const std::string& name, const platform::Vector3& pos,
                               const platform::Vector3& size = {1, 1, 1}, int layer = 0) {
        auto& c = object(name, pos, layer).addComponent<platform::BoxCollider>();
        c.size = size;
        return c;
    }
    // Runs the pending creation steps so the colliders are in the world.
    void build() { engine.flushCreation(); }
    void steps(int n) { engine.runFrames(n, kStep); }
    // Accepts null, so a failed check on a missing hit prints a name instead of crashing.
    static std::string nameOf(const platform::Collider* c) { return c ? c->gameObject().name() : "<none>"; }
};
