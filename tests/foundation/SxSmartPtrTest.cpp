#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/SxSmartPtr.h"

namespace
{
struct Counted : SxSmartPtr
{
    explicit Counted(bool& deletedFlag) : deleted(deletedFlag) {}
    ~Counted() override { deleted = true; }
    bool& deleted;
};
} // namespace

TEST(SxSmartPtr, StartsAtOneAndLastReleaseDeletes)
{
    bool deleted = false;
    auto* object = new Counted(deleted);
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2);
    object->release();
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_FALSE(deleted);
    object->release();
    EXPECT_TRUE(deleted);
}

// Images are shared between the rendering threads: concurrent retains and
// releases must not lose counts (a lost decrement leaks, a lost increment
// frees an image still in use).
TEST(SxSmartPtr, CountSurvivesConcurrentRetainAndRelease)
{
    bool deleted = false;
    auto* object = new Counted(deleted);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([object] {
            for (int i = 0; i < 20000; ++i)
            {
                object->retain();
                object->release();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_FALSE(deleted);
    object->release();
    EXPECT_TRUE(deleted);
}
