#include "platform/physics/AabbVisitor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using platform::backend::AabbVisitor;

namespace {

// A broadphase of boxes, some moved and some left still over enough updates that both of its trees hold leaves.
struct Boxes {
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::vector<btCollisionObject> objects;
    std::vector<btBroadphaseProxy*> proxies;
    std::mt19937 rng{11};

    btVector3 randomPoint(float extent) {
        std::uniform_real_distribution<float> d(-extent, extent);
        return {d(rng), d(rng), d(rng)};
    }
    explicit Boxes(int n) : objects(static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i) {
            btVector3 c = randomPoint(50), h(0.5f, 0.5f, 0.5f);
            objects[static_cast<std::size_t>(i)].setUserIndex(i);
            proxies.push_back(broadphase.createProxy(c - h, c + h, 0, &objects[static_cast<std::size_t>(i)], 1, 1,
                                                     &dispatcher));
        }
        for (int step = 0; step < 12; ++step) {
            for (int i = 0; i < n; i += 3) {  // a third keeps moving, the rest settles into the second tree
                btVector3 c = randomPoint(50), h(0.5f, 0.5f, 0.5f);
                broadphase.setAabb(proxies[static_cast<std::size_t>(i)], c - h, c + h, &dispatcher);
            }
            broadphase.calculateOverlappingPairs(&dispatcher);
        }
    }
    ~Boxes() {
        for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
    }
};

struct Collect : btBroadphaseAabbCallback {
    std::vector<int> seen;
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        return true;
    }
};

}  // namespace

// The visitor's own walk hands out the candidates Bullet's aabbTest finds, in the same order, whatever the batch
// boundaries: queries return results in the broadphase's order.
TEST(AabbVisitor, VisitsWhatBulletsAabbTestFindsInItsOrder) {
    Boxes boxes(3000);
    ASSERT_NE(boxes.broadphase.m_sets[0].m_root, nullptr);
    ASSERT_NE(boxes.broadphase.m_sets[1].m_root, nullptr);
    std::vector<const btDbvtNode*> stack;
    for (float extent : {0.0f, 1.0f, 5.0f, 20.0f, 200.0f}) {
        for (int q = 0; q < 20; ++q) {
            btVector3 c = boxes.randomPoint(50), h(extent, extent, extent);
            Collect bullet;
            boxes.broadphase.aabbTest(c - h, c + h, bullet);
            std::vector<int> ours, ahead;
            auto fn = [&ours](const btCollisionObject* o) { ours.push_back(o->getUserIndex()); };
            auto pre = [&ahead](int i) { ahead.push_back(i); };
            AabbVisitor<decltype(fn), decltype(pre)> visitor(fn, pre);
            visitor.visit(boxes.broadphase, c - h, c + h, stack);
            EXPECT_EQ(ours, bullet.seen) << "box of half size " << extent;
            EXPECT_EQ(ahead, bullet.seen);
        }
    }
}
