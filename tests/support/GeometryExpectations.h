#pragma once

// Expectations on the geometry types, one failure line per wrong edge.
#include <gtest/gtest.h>

#include "foundation/SxGeometry.h"

inline void expectRect(const SxFloatRect& r, float left, float top, float right, float bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}
