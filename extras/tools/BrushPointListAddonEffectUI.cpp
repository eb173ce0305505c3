/*
 * Drives one pair of brush line tools from three places: the tool panel, a section in a tab page
 * and the keyboard. Size and opacity live in the base class's shared statics, so a slider move, a
 * key or a loaded state writes there first and the value is then pushed into whichever tools
 * exist. The tools are built on demand by buildControls or buildPanel, whichever runs first, and
 * stay in use until controlsClosed. The dabs and strokes they produce go to the base class, while
 * tool activations come back here and decide which tool is saved as the selected one.
 */
#include "extras/tools/BrushPointListAddonEffectUI.h"

#include <algorithm>
#include <cmath>

#include "extras/controls/SxLabelSliderPro.h"
#include "foundation/SxPropertySet.h"
#include "layers/EffectControlParts.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
// What one bracket key adds to or takes from the brush size.
constexpr float pointListSizeStep = 25.0f;
} // namespace

BrushPointListAddonEffectUI::BrushPointListAddonEffectUI(Layer& owner, bool filled) : BrushPointListAddon(owner, filled)
{
}

BrushPointListAddonEffectUI::~BrushPointListAddonEffectUI() = default;

// Safe to call with either tool missing, because each pointer is tested.
void BrushPointListAddonEffectUI::showSharedSize()
{
    for (auto* tool : {brushes.on, brushes.off})
        if (tool != nullptr)
        {
            tool->setBrushSize(sharedBrushSize);
            tool->updateCursorImage();
        }
}

// A tool that is already active is left alone, so repeating its key does not call the owner's
// callback again.
void BrushPointListAddonEffectUI::makeCurrent(SxTool* tool)
{
    if (tool == nullptr || tool->isActive())
        return;
    if (getOwner().callback != nullptr)
        getOwner().callback->setActiveTool(tool);
}

bool BrushPointListAddonEffectUI::keyPressed(int key)
{
    if (key == 'B' || key == 'O' || key == 'E')
    {
        makeCurrent(key == 'E' ? brushes.off : brushes.on);
        return false;
    }
    if (key != '[' && key != ']')
        return false;
    // The exact float comparison is enough because std::clamp returns the limit itself. From 120,
    // '[' gives 95, 70, 45 and 20, then -5 is clamped to 5, and the next press returns false.
    const float limit = key == '[' ? addonMinimumBrushSize : addonMaximumBrushSize;
    if (sharedBrushSize == limit)
        return false;
    sharedBrushSize = std::clamp(sharedBrushSize + (key == '[' ? -pointListSizeStep : pointListSizeStep), addonMinimumBrushSize, addonMaximumBrushSize);
    for (auto* tool : {brushes.on, brushes.off})
        if (tool != nullptr)
            tool->setBrushSize(sharedBrushSize);
    refresh();
    return true;
}

// The changed control's value is not read. Both settings come from the shared statics that
// buildPanel binds to the sliders, so the same push serves whichever control changed, and a null
// control is accepted too.
bool BrushPointListAddonEffectUI::controlChanged(juce::Component* control)
{
    for (auto* tool : {brushes.on, brushes.off})
        if (tool != nullptr)
        {
            tool->setBrushSize(sharedBrushSize);
            tool->setOpacity(sharedOpacity);
            tool->updateCursorImage();
        }
    if (control != nullptr && control->getName() == "resetToolButton")
    {
        // The recorded list and the tools' own strokes are separate stores, so both are emptied.
        strokes.clear();
        for (auto* tool : {brushes.on, brushes.off})
            if (tool != nullptr)
                tool->stroke.clear();
    }
    refresh();
    return false;
}

void BrushPointListAddonEffectUI::createTools()
{
    // The two tools are made together, so the first one stands for the pair. This lets
    // buildControls and buildPanel both call in without making duplicates.
    if (brushes.on != nullptr)
        return;
    const auto icon = [](const char* name) { return sxInterfaceImage(name); };
    // The paint pictures belong to the set; this add-on shows the others.
    icon("icon_Mtab_brush_paint");
    icon("icon_Mtab_brush_paint_active");
    const juce::Image orig = icon("icon_Mtab_brush_orig"), restore = icon("icon_Mtab_brush_restore");
    brushes.on = new SxBrushLineTool("brushOnTool", orig, orig, icon("icon_Mtab_brush_orig_active"), false);
    brushes.off = new SxBrushLineTool("brushOffTool", restore, restore, icon("icon_Mtab_brush_restore_active"), true);
    placeBrushOnOffTools(*brushes.on, *brushes.off, "Remove the effect on specific parts of the image.",
                         "Add back the effect that was removed.");
    for (auto* tool : {brushes.on, brushes.off})
    {
        // The add-on is registered twice: as client it receives the dabs and strokes that the base
        // class records, as secondToolCallback it hears of activation in toolActivated.
        tool->setSoftness(0.2f);
        tool->client = this;
        tool->secondToolCallback = this;
        tool->maskOverlay = false;
    }
}

void BrushPointListAddonEffectUI::buildControls(Layer* owner)
{
    if (suppressControls)
        return;
    createTools();
    Layer& layer = owner != nullptr ? *owner : getOwner();
    layer.addTool(brushes.on);
    layer.addTool(brushes.off);
    showSharedSize();
}

// The size and opacity are static, so loading one owner's state changes them for every add-on that
// shares them. The keys must stay the same as in saveState.
void BrushPointListAddonEffectUI::loadState(SxPropertySet& set, LayerStateOptions*)
{
    sharedBrushSize = storedBoundedFloat(set, "HandTintBrushBrushSize", 120.0f, addonMinimumBrushSize, addonMaximumBrushSize);
    sharedOpacity = storedBoundedFloat(set, "HandTintBrushBrushOpacity", 1.0f, 0.0f, 1.0f);
    const int tool = set.getIntValue("HandTintBrushSelectedTool", 0);
    // Anything other than 1 becomes 0, so selectedTool holds only 0 or 1.
    selectedTool = tool == 1 ? 1 : 0;
}

void BrushPointListAddonEffectUI::saveState(SxPropertySet& set, LayerStateOptions*)
{
    set.setFloatValue("HandTintBrushBrushSize", sharedBrushSize);
    set.setFloatValue("HandTintBrushBrushOpacity", sharedOpacity);
    set.setIntValue("HandTintBrushSelectedTool", selectedTool);
}

void BrushPointListAddonEffectUI::controlsClosed()
{
    // The sliders go with the page; the tools with the base.
    sizeSlider = nullptr;
    opacitySlider = nullptr;
    // Cleared before the base drops the tools, so an activation message during the teardown cannot
    // change selectedTool.
    panelBuilt = false;
    BrushPointListAddon::controlsClosed();
}

void BrushPointListAddonEffectUI::buildPanel(SxLayoutComponent& page)
{
    createTools();
    // While this is false, toolActivated ignores messages. The setActiveTool call below is
    // therefore not taken for a choice by the user, and the owner is not told of it.
    panelBuilt = false;
    Layer& owner = getOwner();

    auto* reset = makeAddonResetButton(owner, "Reset all paint strokes");
    addAddonToolRow(page, "tool_divider_3", reset,
                    {{brushes.on, "62, 3, left + 24, top + 24"},
                     {brushes.off, "114, 3, left + 24, top + 24"},
                     {reset, "167, 3, left + 24, top + 24"}});

    sizeSlider = new SxProBrushSizeSlider("manualBrushSizeSlider02", nullptr, "Brush Size", false);
    sizeSlider->bindFloatValue(&sharedBrushSize);
    sizeSlider->setListener(this);
    sizeSlider->slider->setTooltip("Increase the size of the brush strokes");
    sizeSlider->setRange(addonMinimumBrushSize, addonMaximumBrushSize, 0.0);
    page.addFullWidthRow(sizeSlider, false);

    opacitySlider = new SxLabelSliderPro("manualBrushOpacitySlider02", nullptr, "Brush Opacity", false);
    opacitySlider->bindFloatValue(&sharedOpacity);
    opacitySlider->setListener(this);
    opacitySlider->slider->setTooltip("Adjust the strength of the brush strokes");
    page.addFullWidthRow(opacitySlider, false);

    showSharedSize();
    // The remembered choice is applied last, when tools and sliders exist. Without a callback the
    // owner's current tool is still set.
    SxTool* chosen = selectedTool == 1 ? brushes.off : brushes.on;
    if (owner.callback != nullptr)
        owner.callback->setActiveTool(chosen);
    owner.setCurrentTool(chosen);
    panelBuilt = true;
}

void BrushPointListAddonEffectUI::sliderValueChanged(juce::Slider* slider)
{
    controlChanged(slider);
}

void BrushPointListAddonEffectUI::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

// Deactivations are ignored, so switching from one brush to the other records only the tool that
// becomes active.
void BrushPointListAddonEffectUI::toolActivated(SxTool* tool, bool active)
{
    if (!active || !panelBuilt || tool == nullptr)
        return;
    // The names must match those given in createTools. A tool with another name leaves the
    // selection as it is but is still passed on to the owner.
    if (tool->getName() == "brushOnTool")
        selectedTool = 0;
    else if (tool->getName() == "brushOffTool")
        selectedTool = 1;
    // Comes after the selection is stored, so an owner that asks for getSelectedTool in its
    // handler gets the new value.
    static_cast<SxControlChangedCallback&>(getOwner()).controlChanged(tool);
}
