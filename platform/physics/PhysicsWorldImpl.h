#pragma once
// Internal to the physics world: the Bullet world and the records of everything registered in it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Prefetch.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsRecord.h"
#include "platform/physics/QueryRecord.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBodyState.h"

namespace platform {

struct PhysicsWorld::Impl {
    struct Pair {
        std::uint64_t a, b;
        ColliderBody* ca;
        ColliderBody* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Event {
        Collider* a;
        Collider* b;
        bool enter;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btEmptyShape emptyShape;
    backend::PairFilter pairFilter;
    std::vector<std::unique_ptr<ColliderBody>> colliders;
    std::vector<QueryRecord> queries;  // one per collider, at its place in `colliders`
    std::vector<std::unique_ptr<RigidBodyState>> bodies;
    std::vector<std::unique_ptr<PhysicsRecord>> records;
    std::vector<RigidBodyState*> moves;    // bodies with a movePosition/moveRotation for the next step
    std::vector<RigidBodyState*> written;  // bodies whose pose this step wrote to their transforms
    std::vector<RigidBodyState*> dynamics;  // bodies that are not kinematic, in no order
    std::vector<RigidBodyState*> due;       // bodies whose pose is written back after the step
    std::uint64_t nextSerial = 1;
    std::vector<Pair> pairs, nextPairs;
    std::vector<Event> events;
    bool delivering = false;
    // Set while the sync before a step runs: the step updates the boxes of active objects itself, so that sync
    // leaves them to it (nothing queries in between).
    bool boxesFromStep = false;
    std::size_t pendingFrom = 0;  // events from here on have not started to be delivered
    mutable std::vector<const Collider*> excluded;
    mutable std::vector<const btDbvtNode*> walk;  // the stack of a query's walk of the broadphase trees
    // Declared last so it goes first: the world must die before the broadphase, dispatcher and solver.
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    Impl();
    ~Impl();

    /// The record of an object, made when its first part registers.
    PhysicsRecord& recordFor(GameObject& go);
    /// Re-reads the object's registered parts in component order (a part joined).
    void relist(PhysicsRecord& rec);
    /// Takes one part out of the record, and the record away with its last part.
    void unlistPart(PhysicsRecord& rec, const void* part);
    /// Sets the record's character controller: the first one among its parts.
    static void pickCharacter(PhysicsRecord& rec);
    static PhysicsRecord* recordOf(const GameObject& go) {
        return static_cast<PhysicsRecord*>(go.transform().physicsRecord());
    }

    // Unordered removal: nothing depends on the lists' order, and scenes remove thousands at once.
    template <class T>
    static void unlist(std::vector<std::unique_ptr<T>>& list, T* item) {
        std::size_t i = item->index;
        if (i + 1 != list.size()) {
            list[i] = std::move(list.back());
            list[i]->index = i;
        }
        list.pop_back();
    }

    /// Keeps the list of dynamic bodies in step with the body's kind.
    void setDynamic(RigidBodyState& st, bool dynamic) {
        if (dynamic == (st.dynamicIndex >= 0)) return;
        if (dynamic) {
            st.dynamicIndex = static_cast<long>(dynamics.size());
            dynamics.push_back(&st);
            return;
        }
        auto i = static_cast<std::size_t>(st.dynamicIndex);
        dynamics[i] = dynamics.back();
        dynamics[i]->dynamicIndex = st.dynamicIndex;
        dynamics.pop_back();
        st.dynamicIndex = -1;
    }

    /// The query record a collision object names, or null (a body carrying no collider).
    const QueryRecord* queryOf(const btCollisionObject* o) const {
        int i = o->getUserIndex();
        return i >= 0 ? &queries[static_cast<std::size_t>(i)] : nullptr;
    }
    /// Starts loading the query record of a user index, for a filter that reads it soon.
    void prefetchQuery(int i) const {
        if (i >= 0) prefetch(&queries[static_cast<std::size_t>(i)]);
    }
    /// Re-reads what the collider's object decides for queries: its layer and activity.
    static void readObject(QueryRecord& q, const GameObject& go) {
        q.layer = static_cast<std::int8_t>(go.layer());
        q.active = go.activeInHierarchy();
    }
    /// Takes the collider out of the list (and its query record with it); the last one moves into its place.
    void unlistCollider(ColliderBody* rec);
};

}  // namespace platform
