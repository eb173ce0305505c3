/*
 * Keeps the recent colours in memory and mirrors them to a properties file that is opened afresh
 * for each load or save. Edits by the user and colours arriving from a project change the list
 * first, then save it and tell the one listener. setColors saves silently, and loadHistory only
 * reads.
 */
#include "widgets/ColorHistoryAddon.h"

#include <algorithm>

#include <juce_data_structures/juce_data_structures.h>

#include "foundation/SxAppServices.h"
#include "foundation/SxPropertySet.h"

namespace
{
// The history file, opened for one load or save. It is saved only when asked.
std::unique_ptr<juce::PropertiesFile> openHistoryFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Color History";
    options.filenameSuffix = "plist";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay turns automatic saving off. Zero would write the file on each changed
    // value, up to 108 times for 27 colours.
    options.millisecondsBeforeSaving = -1;
    return std::make_unique<juce::PropertiesFile>(ColorHistoryAddon::getHistoryFile(), options);
}

// Clamps before narrowing: a stored 300 becomes 255, where a bare cast would wrap it to 44.
std::uint8_t toByte(int value)
{
    return (std::uint8_t) std::clamp(value, 0, 255);
}
} // namespace

juce::File ColorHistoryAddon::getHistoryFile()
{
    return SxAppServices::getUserDataFolder().getChildFile("Color History.plist");
}

void ColorHistoryAddon::loadHistory()
{
    colors.clear();
    auto file = openHistoryFile();
    for (int i = 0; i < capacity; ++i)
    {
        const juce::String n(i);
        colors.push_back(SxRgbaPixel::fromArgb(toByte(file->getIntValue("alpha" + n, 0)),
                                               toByte(file->getIntValue("red" + n, 0)),
                                               toByte(file->getIntValue("green" + n, 0)),
                                               toByte(file->getIntValue("blue" + n, 0))));
    }
}

void ColorHistoryAddon::saveHistory()
{
    auto file = openHistoryFile();
    for (size_t i = 0; i < colors.size(); ++i)
    {
        const juce::String n((int) i);
        file->setValue("red" + n, (int) colors[i].red);
        file->setValue("green" + n, (int) colors[i].green);
        file->setValue("blue" + n, (int) colors[i].blue);
        file->setValue("alpha" + n, (int) colors[i].alpha);
    }
    file->saveIfNeeded();
}

void ColorHistoryAddon::writeToPropertySet(SxPropertySet& set) const
{
    set.setIntValue("totalColors", (int) colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
    {
        const juce::String n((int) i);
        set.setIntValue("ColorRed" + n, colors[i].red);
        set.setIntValue("ColorGreen" + n, colors[i].green);
        set.setIntValue("ColorBlue" + n, colors[i].blue);
        set.setIntValue("ColorAlpha" + n, colors[i].alpha);
    }
}

void ColorHistoryAddon::readFromPropertySet(const SxPropertySet& set)
{
    // A project saved without colours says nothing about the user's history.
    if (!set.containsKey("totalColors"))
        return;

    // Bounds the loop whatever count the project holds: 5000 becomes 1024 and -3 becomes 0. The
    // list may end up longer than capacity until the next addColor trims it.
    const int total = std::clamp(set.getIntValue("totalColors", capacity), 0, maxProjectColors);
    colors.clear();
    for (int i = 0; i < total; ++i)
    {
        const juce::String n(i);
        colors.push_back(SxRgbaPixel::fromArgb(toByte(set.getIntValue("ColorAlpha" + n, 0)),
                                               toByte(set.getIntValue("ColorRed" + n, 0)),
                                               toByte(set.getIntValue("ColorGreen" + n, 0)),
                                               toByte(set.getIntValue("ColorBlue" + n, 0))));
    }
    notify(false);
    saveHistory();
}

void ColorHistoryAddon::setColors(const std::vector<SxRgbaPixel>& newColors)
{
    colors = newColors;
    saveHistory();
}

void ColorHistoryAddon::addColor(SxRgbaPixel color)
{
    // A colour already listed keeps its place instead of moving to the front. Transparent black
    // counts as listed while there is an empty place.
    if (containsColor(color))
        return;
    colors.insert(colors.begin(), color);
    // A loop, because a project may have left a longer list: 40 colours become 41 here and are cut
    // to 27.
    while ((int) colors.size() > capacity)
        colors.pop_back();
    saveHistory();
    notify(true);
}

void ColorHistoryAddon::removeColor(SxRgbaPixel color)
{
    if (!containsColor(color))
        return;
    // One walk over the positions: an entry that moves up into the position
    // just examined is not looked at again.
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i] == color)
        {
            colors.erase(colors.begin() + (std::ptrdiff_t) i);
            // Keeps the size constant, so the walk ends even when the colour being removed equals
            // the empty place added here.
            colors.push_back({});
        }
    saveHistory();
    notify(true);
}

void ColorHistoryAddon::clearColors()
{
    // The lower bound matters because a negative capacity cast to size_t would ask for a huge
    // list.
    colors.assign((size_t) std::max(0, capacity), SxRgbaPixel{});
    notify(true);
    saveHistory();
}

bool ColorHistoryAddon::containsColor(SxRgbaPixel color) const
{
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

void ColorHistoryAddon::notify(bool edited)
{
    if (changedCallback != nullptr)
        changedCallback->colorHistoryChanged(colors, edited);
}
