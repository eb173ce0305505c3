#pragma once

#include "layers/EffectControlParts.h"
#include "image/SxImageRgbaBytes.h"
#include "widgets/SxSlider.h"

class Layer;
class SxImageButton;
class SxImageRgbaBytes;
class SxLayoutComponent;
class SxPropertySet;
class SxTool;

// The square of half width half around a dab at point, clipped to the
// owner's output image when it has one.
SxFloatRect addonDabRect(const Layer& owner, const SxStrokePoint& point, float half);

// The point-list add-ons' replays: which strokes a mode draws. 0 all
// strokes; 1 the dabs of the stroke in progress since the last call (its
// settings, the pending points as line); 2 the whole stroke in progress; 3
// all strokes and then the stroke in progress. Modes 1 and 2 empty pending.
// False (nothing chosen) for other modes.
template <class Stroke>
bool chooseAddonReplay(int mode, const std::vector<Stroke>& strokes, const Stroke& current, bool inProgress,
                       SxStrokePointList& pending, std::vector<Stroke>& replay)
{
    switch (mode)
    {
        case 0:
        case 3:
            replay = strokes;
            if (mode == 3 && inProgress)
                replay.push_back(current);
            return true;
        case 1:
        case 2:
            if (inProgress)
            {
                replay.push_back(current);
                if (mode == 1)
                    replay.back().line = pending;
            }
            pending.clear();
            return true;
        default:
            return false;
    }
}

// Around a full-size render: keeps the strokes in saved and carries them
// from from's size to to's; the restore puts the kept ones back.
template <class Stroke>
void rescaleAddonStrokes(std::vector<Stroke>& strokes, std::vector<Stroke>& saved, const SxImageRgbaBytes* from,
                         const SxImageRgbaBytes* to);
template <class Stroke>
void restoreAddonStrokes(std::vector<Stroke>& strokes, std::vector<Stroke>& saved)
{
    strokes = std::move(saved);
    saved.clear();
    saved.shrink_to_fit();
}

// The shared brush size's bounds on the add-on panels and keys.
constexpr float addonMinimumBrushSize = 5.0f;
constexpr float addonMaximumBrushSize = 250.0f;

// A stored float held to low..high; fallback when it is missing or not a
// finite number.
float storedBoundedFloat(const SxPropertySet& set, const char* key, float fallback, float low, float high);

// The panel sections' reset button "resetToolButton" (the circular arrows,
// proportions kept), reporting to the owner.
SxImageButton* makeAddonResetButton(Layer& owner, const juce::String& tooltip);

// The start of an add-on's tab page section: the caption "Brushes" and the
// separator picture dividerImage holding the tools and the reset button at
// the given bounds expressions. The row owns the reset button, not the tools.
struct AddonToolPlace
{
    juce::Component* component;
    const char* bounds;
};
void addAddonToolRow(SxLayoutComponent& page, const juce::String& dividerImage, SxImageButton* reset,
                     std::initializer_list<AddonToolPlace> places);

// An image's width and height as a size point (x width, y height).
SxStrokePoint addonImageSize(const SxImageRgbaBytes& image);

// How an add-on lets go of a tool it built: the owner takes it out of its
// tool list, the application stops using it when it is the active tool, and
// then it is deleted. Nothing for a null tool.
void dropAddonTool(Layer& owner, SxTool* tool);

// The brush add-ons' tool pair put on the owner, each with its option row:
// "Brush Size:" and the size slider (5 to 250, bound to *sharedSize), then
// "Mask:" with the cyan Fill, Clear and Invert buttons, all reporting to the
// owner. The brush-on tool's size slider gets onSizeTooltip. Returns the
// two size sliders (brush on, brush off).
struct AddonBrushSizeSliders
{
    SxSlider* on;
    SxSlider* off;
};
AddonBrushSizeSliders addAddonBrushTools(Layer& owner, SxBrushTool& on, SxBrushTool& off, float* sharedSize,
                                         const juce::String& onSizeTooltip);

// The size after '[' (smaller) or ']' (larger) by a tenth of the slider's
// maximum, held to its range; the current size for other keys or no slider.
float steppedBrushSize(const SxSlider* slider, float current, int key);

// The brush add-ons' tools and their size sliders while the panel is shown
// (the sliders live in the tools' option areas). BrushToolKind is
// SxBrushTool or SxBrushLineTool; the owner of the pair sets the clients.
template <class BrushToolKind>
struct AddonBrushPair
{
    // Drops an earlier pair, then builds both tools with their option rows
    // (addAddonBrushTools) at the given softness and shows *sharedSize.
    void build(Layer& owner, float softness, float* sharedSize, const juce::String& onSizeTooltip)
    {
        drop(owner);
        const auto tools = makeBrushToolPair<BrushToolKind>("Remove the effect on specific parts of the image.",
                                                            "Add back the effect that was removed.");
        on = tools.first;
        off = tools.second;
        on->setSoftness(softness);
        off->setSoftness(softness);
        const AddonBrushSizeSliders sliders = addAddonBrushTools(owner, *on, *off, sharedSize, onSizeTooltip);
        onSize = sliders.on;
        offSize = sliders.off;
        showSize(*sharedSize);
    }
    // Both tools take the size; both sliders show it without telling anyone.
    void showSize(float size)
    {
        for (auto* tool : {on, off})
            if (tool != nullptr)
                tool->setBrushSize(size);
        for (auto* slider : {onSize, offSize})
            if (slider != nullptr)
                slider->slider->setValue(size, juce::dontSendNotification);
    }
    // The tools go back to the owner and are deleted; every pointer is cleared.
    void drop(Layer& owner)
    {
        onSize = nullptr;
        offSize = nullptr;
        dropAddonTool(owner, on);
        dropAddonTool(owner, off);
        on = nullptr;
        off = nullptr;
    }
    // '[' or ']': *size steps along the shown size slider (steppedBrushSize)
    // and the pair shows it. False without a panel, at the limit or for
    // another key.
    bool stepSize(float& size, int key)
    {
        const float wanted = steppedBrushSize(onSize != nullptr ? onSize : offSize, size, key);
        if (wanted == size)
            return false;
        size = wanted;
        showSize(wanted);
        return true;
    }
    // The size slider control belongs to, or null.
    SxSlider* sliderOf(const juce::Component* control) const noexcept
    {
        return isControlOfSlider(control, onSize) ? onSize : isControlOfSlider(control, offSize) ? offSize : nullptr;
    }

    BrushToolKind* on = nullptr;
    BrushToolKind* off = nullptr;
    SxSlider* onSize = nullptr;
    SxSlider* offSize = nullptr;
};

template <class Stroke>
void rescaleAddonStrokes(std::vector<Stroke>& strokes, std::vector<Stroke>& saved, const SxImageRgbaBytes* from,
                         const SxImageRgbaBytes* to)
{
    saved = strokes;
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    for (auto& stroke : strokes)
        stroke.rescale(addonImageSize(*to), addonImageSize(*from));
}
