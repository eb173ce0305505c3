#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "image/SxRgbaPixel.h"

class SxPropertySet;

// Told when the colour history changed: a copy of the whole list, and whether
// the user edited it (add, remove, clear) rather than a project replacing it.
class ColorHistoryChangedCallback
{
public:
    virtual ~ColorHistoryChangedCallback() = default;
    virtual void colorHistoryChanged(std::vector<SxRgbaPixel> colors, bool edited) {}
};

// The colours the user picked recently, most recent first, shared by every
// colour control that offers them. The list lives in a properties file of its
// own, "Color History.plist" in the user's data folder, and travels inside
// project files. Transparent black marks an empty place; the list loaded
// from the file always has `capacity` entries.
class ColorHistoryAddon
{
public:
    ColorHistoryAddon() = default;

    // capacity entries from the history file (0 where a key or the file is
    // missing). Tells no one.
    void loadHistory();
    // Writes every entry into the history file and saves it at once. Keys of
    // entries beyond the list, left from a longer one, stay in the file.
    void saveHistory();

    // "totalColors" and the four "Color..." keys of every entry.
    void writeToPropertySet(SxPropertySet& set) const;
    // The project's colours become the user's history (and its file). A
    // project saved without colours leaves the history and its file alone.
    void readFromPropertySet(const SxPropertySet& set);

    // A copy of colors, saved; tells no one.
    void setColors(const std::vector<SxRgbaPixel>& colors);
    // Puts a colour not yet listed in front, trims the list to capacity,
    // saves and tells the listener.
    void addColor(SxRgbaPixel color);
    // Takes every equal entry out, ending the list with as many empty places.
    void removeColor(SxRgbaPixel color);
    // capacity empty places.
    void clearColors();
    bool containsColor(SxRgbaPixel color) const;
    void setChangedCallback(ColorHistoryChangedCallback* callback) { changedCallback = callback; }
    // The listener now told of changes, or null; a listener that goes checks
    // it is still the one before it clears it.
    ColorHistoryChangedCallback* getChangedCallback() const noexcept { return changedCallback; }

    const std::vector<SxRgbaPixel>& getColors() const noexcept { return colors; }

    // The history file: "Color History.plist" in the user's data folder.
    static juce::File getHistoryFile();

    // The most entries a project may bring into the history.
    static constexpr int maxProjectColors = 1024;

    int capacity = 27;

private:
    void notify(bool edited);

    ColorHistoryChangedCallback* changedCallback = nullptr;
    std::vector<SxRgbaPixel> colors;
};
