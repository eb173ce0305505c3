#pragma once

// Where the right-hand effect panel and its two arrows sit, as position
// expressions of the main component's children: the panel is 256 wide,
// between the top bar and the preset strip.
namespace SidePanelBounds
{
// Slid out beyond the right edge.
inline constexpr const char* closed = "parent.width, topBar.height, left + 256, presetControlComponent.top";
inline constexpr const char* open = "parent.width - 256, topBar.height, left + 256, presetControlComponent.top";
// The arrow that closes the open panel, at its left edge.
inline constexpr const char* arrowRight = "parent.width - 256 - 33, 33, left + 41, top + 30";
// The arrow that opens the closed panel, at the window's right edge.
inline constexpr const char* leftArrow = "parent.width - 35, 33, left + 41, top + 30";
// The right edge of the tool row under the top bar: left of whichever arrow
// shows, open or closed, so that no tool option lies under it.
inline constexpr const char* toolRowRight = "effectControlComponent.left - 35";
} // namespace SidePanelBounds
