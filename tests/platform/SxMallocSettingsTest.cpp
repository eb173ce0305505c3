#include <gtest/gtest.h>

#include "platform/SxMallocSettings.h"

TEST(SxMallocSettings, TheHugePageTunableIsAddedOnceAndOthersAreKept)
{
    struct Case
    {
        const char* existing;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.trim_threshold=128", "glibc.malloc.trim_threshold=128:glibc.malloc.hugetlb=1"},
        // Set already, with any value, anywhere in the list: nothing to add,
        // so a restarted program does not restart again.
        {"glibc.malloc.hugetlb=1", ""},
        {"glibc.malloc.hugetlb=0", ""},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", ""},
        // A name that only begins like it is another tunable.
        {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sxTunablesWithHugePages(c.existing), c.expected) << (c.existing != nullptr ? c.existing : "(unset)");
}
