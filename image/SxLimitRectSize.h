#pragma once

#include "foundation/SxGeometry.h"

// Limits rectangle a to the size of b keeping a's aspect ratio: when a is
// wider than b or taller than b, a landscape a takes b's height and a portrait
// (or square) a takes b's width, unless that would enlarge it. a is changed in
// place; out receives the same values and is returned.
SxFloatRect& limitRectSize(SxFloatRect& out, SxFloatRect& a, const SxFloatRect& b) noexcept;
