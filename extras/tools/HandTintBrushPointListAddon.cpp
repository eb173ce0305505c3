/*
 * Records brush strokes for the owner layer as point lists and replays them into an alpha mask,
 * with three tools (paint, restore, eyedropper) and a three-tab panel to drive them. During a
 * drag, stampDab gathers points in the current stroke and strokeCommitted moves that stroke to the
 * list which renderStrokes can replay. Size, opacity, colour variance and the selected tool index
 * live in one shared settings object that sliders, tools, keyboard and tabs all use. Tools are
 * made on demand by createTools, from buildControls or buildPanel, and controlsClosed gives them
 * up and clears the panel pointers, so code that uses these pointers has to allow for null.
 */
#include "extras/tools/HandTintBrushPointListAddon.h"

#include <algorithm>
#include <cmath>

#include "extras/controls/SxLabelColorPickerWithColorHistory.h"
#include "extras/controls/SxLabelSliderPro.h"
#include "extras/controls/SxTabController.h"
#include "extras/tools/AddonTools.h"
#include "foundation/SxPointList.h"
#include "foundation/SxPropertySet.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/EffectControlParts.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "tools/SxToolHost.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxSlider.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// The index order is red, green, blue, alpha. The constructor and controlChanged both rely on it,
// so a reordering here has to be made in both places.
const char* const colourKeys[4] = {"BrushAddonColor.red", "BrushAddonColor.green", "BrushAddonColor.blue",
                                   "BrushAddonColor.alpha"};

// Null without a toolkit host or without its settings; callers then use fallbacks or skip saving.
juce::PropertiesFile* settingsStore()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getSettings() : nullptr;
}

// Clamped before the cast to a byte: a stored 300 becomes 255, where a bare cast would wrap it to
// 44. Without a store the fallback takes the same path.
std::uint8_t storedByte(const juce::PropertiesFile* store, const char* key, int fallback)
{
    const int value = store != nullptr ? store->getIntValue(key, fallback) : fallback;
    return (std::uint8_t) std::clamp(value, 0, 255);
}

// Decides where size, opacity and reset go: into each brush's own options component with the tool
// bar layout, onto the panel page without it.
bool usesToolBarLayout()
{
    auto* host = SxToolHost::getInstance();
    return host != nullptr && host->usesToolBarLayout();
}

void setCaption(juce::Label& label)
{
    label.setFont(juce::Font(12.0f));
    label.setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
}

} // namespace

// Starts from the colour last written to the application settings by controlChanged, or opaque
// 255, 128, 128. loadState later replaces red, green and blue but not alpha, so the alpha read
// here stays.
HandTintBrushPointListAddon::HandTintBrushPointListAddon(Layer& owner, bool filled)
    : AddonCallback(owner), filled(filled)
{
    const juce::PropertiesFile* store = settingsStore();
    color = SxRgbaPixel::fromArgb(storedByte(store, colourKeys[3], 255), storedByte(store, colourKeys[0], 255),
                                  storedByte(store, colourKeys[1], 128), storedByte(store, colourKeys[2], 128));
}

HandTintBrushPointListAddon::~HandTintBrushPointListAddon()
{
    // Only the callback of this add-on's own picker; another control may listen now.
    if (colorHistory != nullptr && colorPicker != nullptr
        && colorHistory->getChangedCallback() == static_cast<ColorHistoryChangedCallback*>(colorPicker))
        colorHistory->setChangedCallback(nullptr);
}

// Style 1 means erase, which renderStrokes and invertStrokes test for. Any tool but the restore
// brush, null included, counts as painting.
int HandTintBrushPointListAddon::styleOf(const SxTool* tool) const
{
    // The null test matters while no tools exist: brushOffTool is null then, and a null tool would
    // compare equal to it and be taken for the eraser.
    if (tool != nullptr && tool == brushOffTool)
        return 1;
    return getPaintStrokeStyle();
}

//==== The brush tools' callback ======================================================

void HandTintBrushPointListAddon::stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint previous, SxBrush* brush,
                                          bool eraseMode)
{
    // Set on every dab, since there is no separate call here for the start of a stroke. With it,
    // renderStrokes can tell a drag in progress from a finished list.
    strokeInProgress = true;
    currentStroke.diameter = shared.brushSize;
    currentStroke.strokeStyle = styleOf(tool);

    // Half the size plus one, cut to a whole number, so the rendered region reaches a little past
    // the dab: size 120 gives 61, size 25 gives 13.
    const SxFloatRect rect = addonDabRect(getOwner(), point, std::trunc(shared.brushSize * 0.5f + 1.0f));
    // The point goes into two lists with different lifetimes: line holds the whole stroke until it
    // is committed, pendingPoints only what takePendingPoints has not yet handed out.
    // brushDiameterList grows in step with line, so entry i is the size at point i.
    currentStroke.line.push_back(point);
    pendingPoints.push_back(point);
    currentStroke.brushDiameterList.push_back(shared.brushSize);
    if (delegate != nullptr)
        delegate->stampDab(tool, point, previous, brush, eraseMode);
    // Comes last, so that the region is rendered with the new point already in the lists and the
    // delegate already told.
    renderRegionNow(rect, false);
}

// The stored stroke is made of the dabs that stampDab recorded; the points passed in go only to
// the delegate. Colour, opacity and colour variance are taken here, at the end of the drag, and
// hold for the whole stroke.
void HandTintBrushPointListAddon::strokeCommitted(SxTool* tool, const SxStrokePointList& points)
{
    strokeInProgress = false;
    // The finished stroke holds these points already; any left here would be handed out again with
    // the next stroke.
    pendingPoints.clear();
    currentStroke.colour = color;
    currentStroke.opacity = shared.opacity;
    currentStroke.diameter = shared.brushSize;
    currentStroke.softness = 1.0f;
    currentStroke.hueVariance = shared.hueVariance;
    currentStroke.strokeStyle = styleOf(tool);
    // Stores a copy, so the two clears have to follow it. The other fields of currentStroke need
    // no reset, because they are set again by the next dab or commit.
    strokes.push_back(currentStroke);
    currentStroke.line.clear();
    currentStroke.brushDiameterList.clear();
    if (delegate != nullptr)
        delegate->strokeCommitted(tool, points);
}

//==== Own operations ===================================================================

SxStrokePointList HandTintBrushPointListAddon::takePendingPoints()
{
    // The swap leaves the member empty, so each pending point is handed out once.
    SxStrokePointList taken;
    taken.swap(pendingPoints);
    return taken;
}

// Flips the base and the style of each stroke together; changing only one of them would not invert
// the result. With paint style 0, strokes of style 0, 1, 0 become 1, 0, 1. A stroke in progress is
// not touched.
void HandTintBrushPointListAddon::invertStrokes()
{
    filled = !filled;
    for (auto& stroke : strokes)
        stroke.strokeStyle = stroke.strokeStyle == 1 ? getPaintStrokeStyle() : 1;
}

bool HandTintBrushPointListAddon::isPaintToolSelected() const
{
    // The index alone is not enough: it outlives the tools, so after controlsClosed both this and
    // isEraseToolSelected answer false.
    return brushOnTool != nullptr && shared.selectedTool == 0;
}

bool HandTintBrushPointListAddon::isEraseToolSelected() const
{
    return brushOffTool != nullptr && shared.selectedTool == 1;
}

// Strokes are applied in list order, so an erase stroke removes paint laid before it and a later
// paint stroke can cover it again. When chooseAddonReplay finds nothing to replay, the mask is
// left as it came.
void HandTintBrushPointListAddon::renderStrokes(SxImageAlphaByte& mask, int mode)
{
    SxHandTintStrokeList replay;
    if (!chooseAddonReplay(mode, strokes, currentStroke, strokeInProgress, pendingPoints, replay))
        return;
    for (auto& stroke : replay)
    {
        // The spacing follows the brush, a fifth of its diameter: 24 for a size of 120. Dabs then
        // overlap at any size, however fast the pointer moved.
        const SxStrokePointList points = resamplePointList(stroke.line, stroke.diameter / 5.0f);
        // One brush serves the whole stroke, built from the stroke's single diameter; the sizes
        // recorded per point are not used here.
        SxBrush brush((int) stroke.diameter, 0.2f, 0.75f);
        brush.buildDab();
        for (const auto& p : points)
        {
            if (stroke.strokeStyle == 1)
                mask.eraseBrushDab(nullptr, p, brush, 1.0f);
            else
                mask.paintBrushDab(nullptr, p, 255, brush);
        }
    }
}

// Handles B or O (paint), E (erase), I (eyedropper) and the brackets for size. True is returned
// only when the size has changed; the tool keys return false even after a switch.
bool HandTintBrushPointListAddon::keyPressed(int key)
{
    // The cast gives the branches a common pointer type, as the eyedropper and the brushes are
    // different classes.
    SxTool* wanted = key == 'B' || key == 'O' ? brushOnTool
                     : key == 'E'             ? brushOffTool
                     : key == 'I'             ? (SxTool*) eyeDropperTool
                                              : nullptr;
    if (key == 'B' || key == 'O' || key == 'E' || key == 'I')
    {
        // Nothing happens when the tool does not exist or is already active. The selected index is
        // not written here; toolActivated does that.
        if (wanted != nullptr && !wanted->isActive() && getOwner().callback != nullptr)
            getOwner().callback->setActiveTool(wanted);
        return false;
    }
    if (key != '[' && key != ']')
        return false;
    float& size = shared.brushSize;
    // An exact comparison is enough, because the clamp below returns the limit itself once it is
    // reached.
    if (size == (key == '[' ? addonMinimumBrushSize : addonMaximumBrushSize))
        return false;
    // The step depends on the size before the change, so the way down and the way up differ: 50
    // goes down to 38, while 38 goes up through 44 to 50 and then to 62, as long as no limit is
    // met.
    const float step = size < 50.0f ? 6.0f : 12.0f;
    size = std::clamp(key == '[' ? size - step : size + step, addonMinimumBrushSize, addonMaximumBrushSize);
    for (auto* tool : {brushOnTool, brushOffTool})
        if (tool != nullptr)
            tool->setBrushSize(size);
    refresh();
    return true;
}

// Index -1 is valid and means no tool: null is passed on and the active tool is given up. An index
// outside -1 to 2 changes nothing.
void HandTintBrushPointListAddon::activateSelectedTool()
{
    const int selected = shared.selectedTool;
    if (selected < -1 || selected > 2)
        return;
    SxTool* tool = selected == 0 ? brushOnTool : selected == 1 ? brushOffTool
                 : selected == 2 ? (SxTool*) eyeDropperTool : nullptr;
    if (getOwner().callback != nullptr)
        getOwner().callback->setActiveTool(tool);
    // Also told when the owner has no callback, so the owner's current tool follows the index in
    // either case.
    getOwner().setCurrentTool(tool);
}

void HandTintBrushPointListAddon::updateActiveToolCursor()
{
    if (brushOnTool != nullptr && brushOnTool->isActive())
        brushOnTool->updateCursorImage();
    else if (brushOffTool != nullptr && brushOffTool->isActive())
        brushOffTool->updateCursorImage();
}

//==== The add-on ===========================================================================

void HandTintBrushPointListAddon::refresh()
{
    // The casts give the list a single element type. With the null tests, refresh can be called
    // before the tools exist and after they are gone.
    for (SxTool* tool : {(SxTool*) brushOnTool, (SxTool*) brushOffTool, (SxTool*) eyeDropperTool})
        if (tool != nullptr)
            tool->updateToolUI();
    if (tabController != nullptr)
        tabController->update();
}

// Both brushes get the same values, so switching between paint and restore keeps the size. Opacity
// is passed on only after a control change, not while tools and panel are being built.
void HandTintBrushPointListAddon::showSharedSettings(bool withOpacity)
{
    for (auto* tool : {brushOnTool, brushOffTool})
        if (tool != nullptr)
        {
            tool->setBrushSize(shared.brushSize);
            if (withOpacity)
                tool->setOpacity(shared.opacity);
            // After the setters, so the cursor image is updated with the new size already in
            // place.
            tool->updateCursorImage();
        }
}

// Runs for every control of the add-on: it saves the colour, passes the shared settings to the
// brushes, then acts on the control's name. Only the colour picker returns true, and it skips the
// refresh at the end; a null or unknown control still gets the common steps.
bool HandTintBrushPointListAddon::controlChanged(juce::Component* control)
{
    if (juce::PropertiesFile* store = settingsStore())
    {
        const int bytes[4] = {color.red, color.green, color.blue, color.alpha};
        for (int i = 0; i < 4; ++i)
            store->setValue(colourKeys[i], bytes[i]);
        // JUCE writes the file only if a value has changed, so calling this on each control change
        // costs little.
        store->saveIfNeeded();
    }
    showSharedSettings(true);
    const juce::String name = control != nullptr ? control->getName() : juce::String();
    // Compared by prefix because each slider name ends in its tab number: 01 on the paint tab, 02
    // on the restore tab.
    if (name.startsWith("manualBrushSizeSlider0") || name.startsWith("manualBrushOpacitySlider0"))
    {
        if (getOwner().callback != nullptr)
            getOwner().callback->layerChanged();
    }
    else if (name == "brushOnTool" || name == "brushOffTool")
    {
        // The tab is switched first and the page laid out after it, so the rows are arranged for
        // the tab now shown.
        if (tabController != nullptr)
            tabController->update();
        if (panelPage != nullptr)
            panelPage->layoutRows();
    }
    else if (name == "fillButton1" || name == "fillButton2")
    {
        // The strokes are dropped along with setting the base; otherwise earlier erase strokes
        // would still cut into the fill.
        filled = true;
        strokes.clear();
    }
    else if (name == "invertButton1" || name == "invertButton2")
        invertStrokes();
    else if (name == "clearButton1" || name == "clearButton2")
    {
        filled = false;
        strokes.clear();
    }
    else if (name == "resetToolButton")
    {
        if (brushOnTool != nullptr)
            brushOnTool->stroke.clear();
    }
    else if (name == "HandTintBrushColorPicker")
    {
        // Copied out of the picker because the picker goes away with the page; saveState stores
        // this copy and buildPanel puts it into the next picker.
        if (colorPicker != nullptr && colorPicker->paletteLabel != nullptr)
            paletteLabelText = colorPicker->paletteLabel->getText();
        if (getOwner().callback != nullptr)
            getOwner().callback->layerChanged();
        return true;
    }
    refresh();
    return false;
}

// Both buildControls and buildPanel call this, and the first to run makes the tools. The three are
// created together and dropped together, so testing one of them is enough.
void HandTintBrushPointListAddon::createTools()
{
    if (brushOnTool != nullptr)
        return;
    const juce::Image on = sxInterfaceImage(brushOnImage()), off = sxInterfaceImage("icon_Mtab_brush_restore"),
                      picker = sxInterfaceImage("icon_Mtab_eye-dropper");
    brushOnTool = new SxBrushLineTool("brushOnTool", on, on, sxInterfaceImage(brushOnImage() + "_active"), false);
    brushOffTool = new SxBrushLineTool("brushOffTool", off, off, sxInterfaceImage("icon_Mtab_brush_restore_active"),
                                       true);
    eyeDropperTool = new SxEyeDropperTool("eyeDropperTool", picker, picker,
                                          sxInterfaceImage("icon_Mtab_eye-dropper_active"), this);
    placeBrushOnOffTools(*brushOnTool, *brushOffTool, brushOnTooltip(), "Erase the paint : keyboard ( E )");
    sxSetBounds(*eyeDropperTool, "0, 0, left + 50, top + 27");
    eyeDropperTool->setTooltip(
        "Color Selection Tool is a quick way to isolate areas for fast and accurate painting. Example: If you "
        "choose a green color a mask is created for all the green areas found in the image, to add more colors to "
        "the mask hold the SHIFT key and click on the new color. You can also select this tool with keyboard ( I ).");
    for (auto* tool : {brushOnTool, brushOffTool})
    {
        // Softness is given to the brushes only here, whereas size and opacity are passed again by
        // showSharedSettings.
        tool->setSoftness(shared.softness);
        tool->client = this;
        tool->maskOverlay = false;
    }
    // The eyedropper is included because toolActivated records all three tools in the selected
    // index.
    for (SxTool* tool : {(SxTool*) brushOnTool, (SxTool*) brushOffTool, (SxTool*) eyeDropperTool})
        tool->secondToolCallback = this;
}

// Called once for each brush, so each has its own reset button and sliders inside its options
// component.
void HandTintBrushPointListAddon::addToolBarOptions(SxBrushLineTool& tool)
{
    Layer& owner = getOwner();
    juce::Component& options = *tool.toolUIComponent;
    auto* reset = makeAddonResetButton(owner, "Resets all paint strokes");
    options.addAndMakeVisible(reset);
    reset->setBounds(0, 3, 20, 20);

    // A caption and its unbound slider, which reports to the owner.
    const auto addSlider = [&](const char* labelName, const char* caption, const char* labelBounds,
                               const char* sliderName, const char* tooltip, int x) {
        auto* label = new juce::Label(labelName, caption);
        setCaption(*label);
        options.addAndMakeVisible(label);
        sxSetBounds(*label, labelBounds);
        auto* slider = new SxSlider(sliderName, nullptr);
        options.addAndMakeVisible(slider);
        slider->setBounds(x, 5, 120, 21);
        slider->slider->setTooltip(tooltip);
        slider->addListener(&owner);
        return slider;
    };
    SxSlider* size = addSlider("brushSize", "Brush Size:", "30, 3, left + 190, top + 23", "manualBrushSizeSlider",
                               "Increase the size of the brush strokes : keyboard ( ] )", 95);
    // The range goes before the value: a JUCE slider limits a value to its current range, so a
    // large brush size set first could be cut.
    size->slider->setRange(addonMinimumBrushSize, addonMaximumBrushSize, 1.0);
    // The slider is not bound to the shared size, so its value is copied in by hand, without a
    // notification that would reach the owner while controls are still being built.
    size->slider->setValue(shared.brushSize, juce::dontSendNotification);
    SxSlider* opacity = addSlider("brushOpacity", "Opacity:", "210, 3, left + 90, top + 23",
                                  "manualBrushOpacitySlider", "Adjust the strength of the brush strokes", 262);
    opacity->slider->setValue(shared.opacity, juce::dontSendNotification);
}

// With suppressControls set, no tool is created or registered at all. A null owner means the layer
// the add-on was made for.
void HandTintBrushPointListAddon::buildControls(Layer* owner)
{
    if (suppressControls)
        return;
    createTools();
    Layer& layer = owner != nullptr ? *owner : getOwner();
    layer.addTool(brushOnTool);
    layer.addTool(brushOffTool);
    layer.addTool(eyeDropperTool);
    // Needs the tools from createTools. In the other layout these controls are put on the page by
    // buildPanel.
    if (usesToolBarLayout())
    {
        addToolBarOptions(*brushOnTool);
        addToolBarOptions(*brushOffTool);
    }
    showSharedSettings(false);
}

// Each value is kept in range, so a damaged state cannot give an unusable brush or colour. A
// missing entry sets its default and does not leave the present value. Neither the strokes nor the
// colour's alpha are read here.
void HandTintBrushPointListAddon::loadState(SxPropertySet& set, LayerStateOptions*)
{
    shared.brushSize = storedBoundedFloat(set, "HandTintBrushBrushSize", 120.0f, addonMinimumBrushSize, addonMaximumBrushSize);
    shared.opacity = storedBoundedFloat(set, "HandTintBrushBrushOpacity", 1.0f, 0.0f, 1.0f);
    const int tool = set.getIntValue("HandTintBrushSelectedTool", 0);
    // -1 is kept, as it stands for no tool; a stored 7, for example, becomes 0, the paint brush.
    shared.selectedTool = tool >= -1 && tool <= 2 ? tool : 0;
    color.red = (std::uint8_t) storedBoundedFloat(set, "brushColor.red", 120.0f, 0.0f, 255.0f);
    color.green = (std::uint8_t) storedBoundedFloat(set, "brushColor.green", 120.0f, 0.0f, 255.0f);
    color.blue = (std::uint8_t) storedBoundedFloat(set, "brushColor.blue", 120.0f, 0.0f, 255.0f);
    paletteLabelText = set.getValue("SxLabelColorPickerWithColorHistoryPaletteName", "Color Palette : ");
    // The default above covers a missing entry; this covers one that was stored empty.
    if (paletteLabelText.isEmpty())
        paletteLabelText = "Color Palette : ";
}

// Uses the same keys as loadState, so a key renamed in one has to be renamed in the other.
void HandTintBrushPointListAddon::saveState(SxPropertySet& set, LayerStateOptions*)
{
    set.setFloatValue("HandTintBrushBrushSize", shared.brushSize);
    set.setFloatValue("HandTintBrushBrushOpacity", shared.opacity);
    set.setIntValue("HandTintBrushSelectedTool", shared.selectedTool);
    set.setFloatValue("brushColor.red", color.red);
    set.setFloatValue("brushColor.green", color.green);
    set.setFloatValue("brushColor.blue", color.blue);
    set.setValue("SxLabelColorPickerWithColorHistoryPaletteName", paletteLabelText);
}

void HandTintBrushPointListAddon::imageChanged(SxImageRgbaBytes*, bool)
{
    updateActiveToolCursor();
}

// The order matters: read which tool is active, detach the picker, then drop the tools and clear
// the pointers. If none of the three tools is active, the last selected index is kept for the next
// opening.
void HandTintBrushPointListAddon::controlsClosed()
{
    if (brushOnTool != nullptr && brushOnTool->isActive())
        shared.selectedTool = 0;
    else if (brushOffTool != nullptr && brushOffTool->isActive())
        shared.selectedTool = 1;
    else if (eyeDropperTool != nullptr && eyeDropperTool->isActive())
        shared.selectedTool = 2;
    // Done while both pointers are still valid. The colour history can go on after the picker is
    // deleted and would otherwise call it.
    if (colorPicker != nullptr && colorHistory != nullptr
        && colorHistory->getChangedCallback() == static_cast<ColorHistoryChangedCallback*>(colorPicker))
        colorHistory->setChangedCallback(nullptr);
    dropAddonTool(getOwner(), brushOnTool);
    // Needed for the next opening: createTools returns at once while this pointer is set and would
    // keep a dropped tool in use.
    brushOnTool = nullptr;
    dropAddonTool(getOwner(), brushOffTool);
    brushOffTool = nullptr;
    dropAddonTool(getOwner(), eyeDropperTool);
    eyeDropperTool = nullptr;
    // The page deletes its components; none of them is reached again.
    clearSelectionButton = nullptr;
    tabController = nullptr;
    colorPicker = nullptr;
    panelPage = nullptr;
    // From here toolActivated ignores activations until a new panel is complete.
    panelBuilt = false;
}

// To be paired with restoreScale: between the two calls the strokes are in the scale of the target
// image, and savedStrokes carries what is needed to return.
void HandTintBrushPointListAddon::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    rescaleAddonStrokes(strokes, savedStrokes, from, to);
}

void HandTintBrushPointListAddon::restoreScale(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
    restoreAddonStrokes(strokes, savedStrokes);
}

//==== Other callbacks ===================================================================

void HandTintBrushPointListAddon::colorChanged(juce::Component* source, SxRgbaPixel colour)
{
    // Set before the owner is told, so that whatever runs on the notification, such as saving the
    // colour to the settings, sees the new one.
    color = colour;
    static_cast<SxControlChangedCallback&>(getOwner()).controlChanged(source);
}

void HandTintBrushPointListAddon::toolActivated(SxTool* tool, bool active)
{
    // buildPanel itself activates a tool while panelBuilt is false; passing that on would run
    // controlChanged against a half-built page. Deactivation is ignored too, so the index keeps
    // the last tool chosen.
    if (!active || !panelBuilt || tool == nullptr)
        return;
    const juce::String name = tool->getName();
    if (name == "brushOnTool")
        shared.selectedTool = 0;
    else if (name == "brushOffTool")
        shared.selectedTool = 1;
    else if (name == "eyeDropperTool")
        shared.selectedTool = 2;
    // Follows the index update, because the tab controller reads shared.selectedTool when it is
    // updated.
    static_cast<SxControlChangedCallback&>(getOwner()).controlChanged(tool);
}

void HandTintBrushPointListAddon::pointPicked(SxEyeDropperTool* tool, const SxStrokePoint& imagePoint, bool shiftHeld)
{
    // The add-on does nothing with the picked point itself; without a delegate the pick has no
    // effect.
    if (delegate != nullptr)
        delegate->colorPointPicked(tool, imagePoint, shiftHeld);
}

//==== The panel ==========================================================================

void HandTintBrushPointListAddon::buildPanel(SxLayoutComponent& page)
{
    // The tools must exist before the tool row and activateSelectedTool use them, even when the
    // panel is built ahead of buildControls.
    createTools();
    panelPage = &page;
    panelBuilt = false;
    Layer& owner = getOwner();
    const bool toolBar = usesToolBarLayout();

    if (!toolBar)
    {
        auto* reset = makeAddonResetButton(owner, "Resets all paint strokes");
        addAddonToolRow(page, "tool_divider_2or4", reset,
                        {{brushOnTool, "33, 3, left + 24, top + 24"},
                         {brushOffTool, "86, 3, left + 24, top + 24"},
                         {eyeDropperTool, "140, 3, left + 24, top + 24"},
                         {reset, "194, 3, left + 24, top + 24"}});
    }

    // The controller holds the address of the shared index, so page numbers and tool numbers have
    // to agree: 0 paint, 1 restore, 2 eyedropper.
    tabController = new SxTabController(&shared.selectedTool, "toolEffectTabController");
    sxSetBounds(*tabController, "0, 0, left + 230, top + 200");
    page.addRow(tabController, false);
    tabController->addPages(3, 0, 0);
    auto& pages = tabController->pages;

    // The sliders on both tabs are bound to the same shared fields, so a size set for painting is
    // also the size for restoring. The number n only keeps their names apart.
    const auto addBrushSliders = [&](SxLayoutComponent& tab, int n, const juce::String& sizeTooltip) {
        auto* size = new SxProBrushSizeSlider("manualBrushSizeSlider0" + juce::String(n), nullptr, "Brush Size",
                                              false);
        size->bindFloatValue(&shared.brushSize);
        size->setListener(this);
        size->slider->setTooltip(sizeTooltip);
        size->setRange(addonMinimumBrushSize, addonMaximumBrushSize, 0.0);
        tab.addFullWidthRow(size, false);
        auto* opacity = new SxLabelSliderPro("manualBrushOpacitySlider0" + juce::String(n), nullptr, "Brush Opacity",
                                             false);
        opacity->bindFloatValue(&shared.opacity);
        opacity->setListener(this);
        opacity->slider->setTooltip("Adjust the strength of the brush strokes");
        tab.addFullWidthRow(opacity, false);
    };

    if (!toolBar)
        addBrushSliders(*pages[0], 1, {});
    // Only paint style 0 has a colour to choose. With another style colorPicker stays null, which
    // is why its other users test it.
    if (getPaintStrokeStyle() == 0)
    {
        // The picker is handed the address of the add-on's own colour, so the add-on has to
        // outlive the page.
        colorPicker = new SxLabelColorPickerWithColorHistory("HandTintBrushColorPicker", "Brush Color", colorHistory,
                                                             &color, true, false);
        colorPicker->controlCallback = &controlForwarder;
        pages[0]->addRow(colorPicker, false);
        if (colorPicker->paletteLabel != nullptr)
            colorPicker->paletteLabel->setText(paletteLabelText, juce::dontSendNotification);
        if (colorPicker->picker != nullptr)
            colorPicker->picker->setTooltip("Click to choose a color to paint on your image");
    }
    pages[0]->layoutRows();

    if (!toolBar)
        addBrushSliders(*pages[1], 2, "Increase the size of the brush strokes : keyboard ( ] )");
    pages[1]->layoutRows();

    if (!toolBar)
    {
        auto* variance = new SxLabelSliderPro("hueVarianceSlider", nullptr, "Color Variance", false);
        variance->bindFloatValue(&shared.hueVariance);
        variance->setListener(&owner);
        variance->slider->setTooltip(
            "Move the slider right to add similar colors to the mask or move left to reduce the amount");
        pages[2]->addFullWidthRow(variance, false);

        auto* clear = new SxThreeImageButton("clearSelectionButton", "Clear Selection", false);
        clear->setPositioner(nullptr);
        sxSetBounds(*clear, "15, 0, left + 214, top + 23");
        clear->addListener(&owner);
        // Starts disabled. The pointer kept below is set only without the tool bar layout, so it
        // can be null while the panel is open.
        clear->setEnabled(false);
        clear->setTooltip("Remove the Color Selection mask (You can also press X in the top left corner of your "
                          "image)");
        pages[2]->addRow(clear, true);
        clearSelectionButton = clear;
    }
    // Laid out even when the tool bar layout has put no rows on this page.
    pages[2]->layoutRows();

    tabController->update();
    showSharedSettings(false);
    activateSelectedTool();
    // Set last: the activation just above must still count as part of the build, and only later
    // ones as the user's choice.
    panelBuilt = true;
}
