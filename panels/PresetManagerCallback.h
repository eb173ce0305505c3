#pragma once

#include <juce_graphics/juce_graphics.h>

// How the preset browser reports to the main component. Every operation does
// nothing by default; the main component implements the ones it serves.
// The effect groups of the main component are called categories here.
class PresetManagerCallback
{
public:
    // A render or a save holds the document's stack: a choice the browser
    // reports later than it was made (after its tab has scrolled) waits.
    virtual bool isRenderInProgress() { return false; }
    // Apply this preset file.
    virtual void presetChosen(const juce::File& preset) {}
    // Presets were added, deleted or reordered.
    virtual void presetsChanged() {}
    // Give the current effect random settings and render.
    virtual void randomizeCurrentEffect() {}
    // Show effect prototype index of the current group.
    virtual void effectChosen(int index) {}
    // Not called by the browser.
    virtual juce::Array<juce::Image> getCategoryIcons() { return {}; }
    // The names of the effect groups, in order.
    virtual juce::StringArray getCategoryNames() { return {}; }
    // Switch to group and show its effect.
    virtual void categoryChosen(int group, int effect, bool flag) {}
    // The same by group name; not called by the browser.
    virtual void categoryChosenByName(const juce::String& group, int effect, bool flag) {}
    // The preset previews must be made again.
    virtual void presetPreviewsInvalidated(int group, int effect, bool flag) {}

protected:
    ~PresetManagerCallback() = default;
};
