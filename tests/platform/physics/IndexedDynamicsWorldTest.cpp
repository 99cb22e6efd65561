/*
 * Puts IndexedDynamicsWorld and Bullet's own btDiscreteDynamicsWorld through the same adds and
 * removals and compares their non-static body lists after each one. Every body exists twice, as a
 * btRigidBody can be in only one world at a time, so the lists are matched by creation index and
 * not by pointer. The order itself is under test: Bullet fills the gap of a removed entry with the
 * last one, so taking A out of A B C leaves C B.
 */
#include "platform/physics/IndexedDynamicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using platform::backend::IndexedDynamicsWorld;

namespace {

// One Bullet world of either kind with its parts.
template <class World>
struct BulletWorld {
    // The world keeps pointers to the four parts above it, so it is declared last: it is built
    // after them and destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};

    std::vector<const btRigidBody*> moving() const {
        const auto& list = world.getNonStaticRigidBodies();
        std::vector<const btRigidBody*> out;
        for (int i = 0; i < list.size(); ++i) out.push_back(list[i]);
        return out;
    }
};

}  // namespace

TEST(IndexedDynamicsWorld, RemovalsLeaveTheListsAsBulletsOwnSearchDoes) {
    btSphereShape shape(0.5f);
    constexpr int kBodies = 40;
    std::vector<std::unique_ptr<btRigidBody>> ours, theirs;
    for (int i = 0; i < kBodies; ++i) {
        for (auto* list : {&ours, &theirs}) {
            btRigidBody::btRigidBodyConstructionInfo info(i % 3 == 0 ? 0.0f : 1.0f, nullptr, &shape);
            list->push_back(std::make_unique<btRigidBody>(info));
            // A mass of zero makes Bullet flag the body static. Overwriting the flags leaves it
            // kinematic only, so it enters the non-static list too.
            if (i % 3 == 0) list->back()->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        }
    }
    BulletWorld<IndexedDynamicsWorld> indexed;
    BulletWorld<btDiscreteDynamicsWorld> plain;
    std::vector<bool> in(kBodies, false);
    // Adds and removals in a fixed random order, both overloads of add, each body in and out several times.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        auto i = static_cast<std::size_t>(rng() % kBodies);
        if (in[i]) {
            indexed.world.removeRigidBody(ours[i].get());
            plain.world.removeRigidBody(theirs[i].get());
        } else if (round % 2) {
            indexed.world.addRigidBody(ours[i].get());
            plain.world.addRigidBody(theirs[i].get());
        } else {
            indexed.world.addRigidBody(ours[i].get(), 4, 1);
            plain.world.addRigidBody(theirs[i].get(), 4, 1);
        }
        in[i] = !in[i];
        std::vector<const btRigidBody*> a = indexed.moving(), b = plain.moving();
        // Fatal on a mismatch, as the loop below indexes b by the size of a.
        ASSERT_EQ(a.size(), b.size()) << "round " << round;
        for (std::size_t k = 0; k < a.size(); ++k) {
            // The same body, named by its place in the creation order.
            auto place = [](const std::vector<std::unique_ptr<btRigidBody>>& list, const btRigidBody* body) {
                for (std::size_t j = 0; j < list.size(); ++j)
                    if (list[j].get() == body) return j;
                return list.size();
            };
            ASSERT_EQ(place(ours, a[k]), place(theirs, b[k])) << "round " << round << ", place " << k;
        }
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!in[i]) continue;
        indexed.world.removeRigidBody(ours[i].get());
        plain.world.removeRigidBody(theirs[i].get());
    }
    EXPECT_TRUE(indexed.moving().empty());
}
