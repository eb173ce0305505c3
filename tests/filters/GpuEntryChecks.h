#pragma once

// Checks shared by the registry tests of GPU entries.
#include <gtest/gtest.h>

#include <initializer_list>

#include "filters/SxFilterRegistry.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"

// Each named entry, at its defaults, changes the picture, the same way on
// every run, and keeps its size.
inline void expectEntriesChangeRepeatably(const SxFilterImage& picture, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const SxFilterEntry* entry = findFilter(name);
        ASSERT_NE(entry, nullptr);
        const SxFilterImage first = entry->runOn(picture, entry->defaults());
        ASSERT_NE(first.colour, nullptr);
        EXPECT_EQ(first.colour->getWidth(), picture.colour->getWidth());
        EXPECT_EQ(first.colour->getHeight(), picture.colour->getHeight());
        EXPECT_FALSE(sameBytes(*first.colour, *picture.colour));
        EXPECT_TRUE(sameBytes(*first.colour, *entry->runOn(picture, entry->defaults()).colour));
    }
}
