#include "platform/physics/PhysicsPartList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using platform::PhysicsPart;
using platform::PhysicsPartList;

namespace {

// Distinct part values; the list never follows its pointers.
PhysicsPart partNo(std::uintptr_t n) {
    PhysicsPart p;
    if (n % 2) p.collider = reinterpret_cast<platform::ColliderBody*>(n * 16);
    else p.body = reinterpret_cast<platform::RigidBodyState*>(n * 16);
    return p;
}

void expectSame(const PhysicsPartList& list, const std::vector<PhysicsPart>& model) {
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    std::size_t i = 0;
    for (const PhysicsPart& p : list) {
        EXPECT_EQ(p.collider, model[i].collider);
        EXPECT_EQ(p.body, model[i].body);
        EXPECT_EQ(list[i].collider, model[i].collider);
        ++i;
    }
}

}  // namespace

// Adds, removals and relists across the inline parts and the vector they spill into keep the order a plain vector
// keeps: the world relies on component order.
TEST(PhysicsPartList, KeepsTheOrderOfAVectorThroughAddsRemovalsAndRelists) {
    std::mt19937 rng(7);
    PhysicsPartList list;
    std::vector<PhysicsPart> model;
    std::uintptr_t next = 1;
    for (int op = 0; op < 2000; ++op) {
        int what = static_cast<int>(rng() % 10);
        if (what < 6) {
            PhysicsPart p = partNo(next++);
            list.push_back(p);
            model.push_back(p);
        } else if (what < 9 && !model.empty()) {
            PhysicsPart gone = model[rng() % model.size()];
            auto same = [gone](const PhysicsPart& p) { return p.collider == gone.collider && p.body == gone.body; };
            list.eraseIf(same);
            std::erase_if(model, same);
        } else {
            list.clear();
            model.clear();
        }
        expectSame(list, model);
        if (model.size() > 6) {  // keep it short, so it goes back and forth over the inline size
            list.clear();
            model.clear();
        }
    }
}
