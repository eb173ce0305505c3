#pragma once

#include <cstdint>

// The one millisecond clock of the toolkit's animations, scrolling glides and
// activity windows. It reads the system's millisecond counter unless a test
// has set it; tests set it and then call the timer callbacks directly.
namespace SxToolkitClock
{
std::int64_t now();
// Fixes the clock at ms until reset() (tests).
void set(std::int64_t ms);
void advance(std::int64_t ms);
void reset();
} // namespace SxToolkitClock
