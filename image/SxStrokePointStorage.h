#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxPointList.h"

class SxPropertySet;

// Stroke point lists inside a layer's settings. The stored value is the
// framework's base64 text (byte count, ".", 6-bit characters) of the block
// [int32 258][int32 n][n x six float32: x, y, pressure, orientation, tiltX,
// tiltY], all little-endian.

inline constexpr int strokePointFormatTag = 258;

// Stores the list under key in the current form, replacing any earlier value.
void saveStrokePoints(const SxStrokePointList& points, SxPropertySet& set, const juce::String& key);

// Replaces the list by the points stored under key. Besides the current form
// it reads the tagless block [int32 n][n x (float32 x, float32 y)] and the
// nested XML form ("Count", "Item=%dValueX", "Item=%dValueY"); points of the
// older forms take the default pen fields. A missing, empty or undecodable
// value gives an empty list. A stored count larger than the data stops at the
// end of the data; bytes after the last point are ignored. Nothing is
// allocated from a stored count.
void loadStrokePoints(SxStrokePointList& points, const SxPropertySet& set, const juce::String& key);
