// The floor under the arena frame: the same world built directly on Bullet, with nothing of the engine layer. N
// kinematic spheres of the enemies' size on the enemy rings, the same broadphase, pair filtering and deterministic
// pair order, moved at each 0.02 s physics step by the enemies' chase rule; per step the lock-on's overlap query,
// per 1/60 s frame the finder's. The ratio arena / floor is what the engine layer costs on top of its physics.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/BulletBlockPool.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.4f;
constexpr int kEnemyLayer = 9;
constexpr int kKinematic = 4;                // the engine's broadphase group of kinematic bodies
constexpr int kKinematicMask = 1 | 32;       // they pair with dynamic bodies and triggers only
constexpr float kMoveSpeed = 2.0f;           // CombatAIController::moveSpeed
constexpr float kMinCombat = 2.8f, kMaxCombat = 5.0f;  // AICombatManager's combat distance range
constexpr float kFinderRadius = 8.0f, kFinderHalfAngle = 30.0f;  // DirectionalEnemyFinder defaults
constexpr float kLockRadius = 5.0f;          // AutoLockOnClosestEnemy::AutoLockRadius

struct GroupMaskFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) && (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    }
};

// Broadphase candidates on the enemy layer, kept when the sphere really touches them.
struct OverlapQuery : btBroadphaseAabbCallback {
    btVector3 center;
    float reach = 0;
    std::vector<btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kEnemyLayer) return true;
        if ((o->getWorldTransform().getOrigin() - center).length2() <= reach * reach) out->push_back(o);
        return true;
    }
};

struct FloorWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    GroupMaskFilter filter;
    btSphereShape sphere{kRadius};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<float> combatRange;
    std::vector<btCollisionObject*> hits;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    float accumulated = 0;
    btCollisionObject* locked = nullptr;
    btCollisionObject* target = nullptr;

    FloorWorld(int n, bool closedIn) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->getDispatchInfo().m_deterministicOverlappingPairs = true;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world->setForceUpdateAllAabbs(false);
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> range(kMinCombat, kMaxCombat);
        for (int i = 0; i < n; ++i) {
            // The arena benchmark's rings; closed in, each stands at its combat distance on the same bearing.
            int ring = static_cast<int>(std::sqrt(static_cast<float>(i)));
            float radius = 3.0f + 2.0f * static_cast<float>(ring);
            float angle = static_cast<float>(i) * 2.39996f;
            combatRange.push_back(range(rng));
            if (closedIn) radius = combatRange.back();
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &sphere);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            btTransform pose(btQuaternion::getIdentity(), btVector3(radius * std::cos(angle), 0, radius * std::sin(angle)));
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->setUserIndex(kEnemyLayer);
            world->addRigidBody(body.get(), kKinematic, kKinematicMask);
            body->forceActivationState(DISABLE_DEACTIVATION);
            bodies.push_back(std::move(body));
        }
        hits.reserve(static_cast<std::size_t>(n));
    }
    ~FloorWorld() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
        world.reset();
    }

    int overlap(const btVector3& center, float radius) {
        hits.clear();
        OverlapQuery q;
        q.center = center;
        q.reach = radius + kRadius;
        q.out = &hits;
        btVector3 r(radius, radius, radius);
        broadphase.aabbTest(center - r, center + r, q);
        return static_cast<int>(hits.size());
    }

    // The chase rule: face the player on the ground plane, walk toward it, stop at the own combat distance.
    void chase(float dt) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody& b = *bodies[i];
            btVector3 p = b.getWorldTransform().getOrigin();
            btVector3 to(-p.x(), 0, -p.z());
            float distance = to.length();
            if (distance <= 1e-4f) continue;
            btQuaternion facing(btVector3(0, 1, 0), std::atan2(to.x(), to.z()));
            float step = std::min(kMoveSpeed * dt, distance - combatRange[i]);
            if (step > 0) p += to / distance * step;
            b.setWorldTransform(btTransform(facing, p));
        }
    }

    void frame() {
        accumulated += kFrame;
        while (accumulated >= kStep) {
            accumulated -= kStep;
            chase(kStep);
            world->stepSimulation(kStep, 0);
            // Lock-on: the nearest enemy within 5 m of a point 1 m above the player.
            int n = overlap(btVector3(0, 1, 0), kLockRadius);
            locked = nullptr;
            float best = 1e30f;
            for (int i = 0; i < n; ++i) {
                float d = hits[static_cast<std::size_t>(i)]->getWorldTransform().getOrigin().length2();
                if (d < best) best = d, locked = hits[static_cast<std::size_t>(i)];
            }
        }
        // Finder: the nearest enemy within 8 m and 30 degrees of the player's forward (+z).
        int n = overlap(btVector3(0, 0, 0), kFinderRadius);
        target = nullptr;
        float best = 1e30f;
        const float cosHalf = std::cos(kFinderHalfAngle * 3.14159265f / 180.0f);
        for (int i = 0; i < n; ++i) {
            btVector3 offset = hits[static_cast<std::size_t>(i)]->getWorldTransform().getOrigin();
            float length = offset.length();
            if (length > 1e-5f && offset.z() / length < cosHalf) continue;
            if (length < best) best = length, target = hits[static_cast<std::size_t>(i)];
        }
    }
};

void BM_ArenaFloorFrame(benchmark::State& state) {
    platform::BulletBlockPool::install();  // the engine's allocator, so both count alike
    const int n = static_cast<int>(state.range(0));
    const bool closedIn = state.range(1) != 0;
    {
        FloorWorld floor(n, closedIn);
        for (int i = 0; i < 120; ++i) floor.frame();  // the arena benchmark's settle frames
        const std::uint64_t before = AllocationCounter::count();
        for (auto _ : state) {
            floor.frame();
            benchmark::DoNotOptimize(floor.target);
            benchmark::DoNotOptimize(floor.locked);
        }
        state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(AllocationCounter::count() - before),
                                                            benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_ArenaFloorFrame)
    ->ArgNames({"enemies", "closed"})
    ->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})->Args({10000, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
