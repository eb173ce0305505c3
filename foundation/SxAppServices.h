#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"

// What the libraries below the application shell need of it: the
// application's names and its per-user data folder. The application sets the
// names once at start-up; until then (and in tests) the product's own names
// hold.
class SxAppServices
{
public:
    // "Velumbra Pro" unless set: the folder name of the per-user data folder.
    static juce::String getAppName();
    static void setAppName(const juce::String& name);

    // "Tessarine" unless set: the resource pack is named after it.
    static juce::String getLegacyAppName();
    static void setLegacyAppName(const juce::String& name);

    // The user's data folder ($XDG_DATA_HOME when set to an absolute path,
    // else ~/.local/share) joined with the application name; created when
    // missing. The platform layer decides (SxPlatformFolders).
    static juce::File getUserDataFolder();

    // Restores the default names (for tests).
    static void resetToDefaults();
};

//==== Small shared helpers ====================================================

// The larger and smaller of two ints.
constexpr int maxInt(int a, int b) noexcept { return a > b ? a : b; }
constexpr int minInt(int a, int b) noexcept { return a < b ? a : b; }
// a when a > b (a < b for minFloat), else b: with a NaN the second argument wins.
constexpr float maxFloat(float a, float b) noexcept { return a > b ? a : b; }
constexpr float minFloat(float a, float b) noexcept { return a < b ? a : b; }

// The number of processors, asked of the system once and cached.
int getProcessorCount();

// Makes rect the rectangle of its own aspect ratio that covers target, centred
// on it. A rect of zero width or height is left unchanged.
void fillRectKeepingAspect(SxFloatRect& rect, const SxFloatRect& target) noexcept;
