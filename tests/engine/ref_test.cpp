/*
 * Counts destructor runs to pin down when reference-counted objects die: at a pool drain, at the
 * last release, or when the last RefPtr goes out of scope.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

struct Probe : engine::Ref {
    ~Probe() override { ++*deaths_; }
    explicit Probe(int* deaths) : deaths_(deaths) {}
    bool init() { return true; }
    int* deaths_;
};

TEST(AutoreleasePool, DrainDeletesUnretainedObjectsOnly) {
    int deaths = 0;
    auto* kept = engine::createAutoreleased<Probe>(&deaths);
    engine::createAutoreleased<Probe>(&deaths);
    // Raises the count to 2, so the drain lowers it to 1 instead of deleting the object.
    kept->retain();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(AutoreleasePool, ObjectAutoreleasedDuringDrainWaitsForNextDrain) {
    struct Chain : engine::Ref {
        // Runs while the pool is draining, so the next object joins the pool in mid-drain and must
        // survive until the second drain.
        ~Chain() override { next->autorelease(); }
        engine::Ref* next = nullptr;
    };
    int deaths = 0;
    auto* last = new Probe(&deaths);
    auto* first = new Chain;
    first->next = last;
    first->autorelease();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 0);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, RetainsWhileHeld) {
    int deaths = 0;
    {
        engine::RefPtr<Probe> held(new Probe(&deaths));  // count 2: creator and pointer
        held->release();
        EXPECT_EQ(held->referenceCount(), 1u);
        engine::RefPtr<Probe> copy = held;
        EXPECT_EQ(held->referenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
