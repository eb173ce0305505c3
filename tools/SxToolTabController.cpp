/*
 * Builds the strip of tool buttons with the current tool's option panel beside it, and fits that
 * panel into the width left for it. The strip deletes its divider, option holder and cover itself,
 * but buttons and panels belong to the tools, so they are taken out before their containers go. A
 * rebuild clears the row, chooses a tool, places the buttons and the holder, and then asks the
 * host to make that tool current. Tools report back through toolActivated, which changes the
 * panel. The older panel at the end just holds one or two tools.
 */
#include "tools/SxToolTabController.h"

#include <algorithm>

#include "tools/SxTool.h"
#include "tools/SxToolHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxSlider.h"

namespace
{
bool listed(const std::vector<SxTool*>& tools, const SxTool* tool)
{
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

// Kept on each control: its bounds before the first fit, so that later fits do not start from
// narrowed ones, and whether the fit itself hid it.
const juce::Identifier laidOutBoundsKey("toolRowLaidOutBounds");
const juce::Identifier hiddenToFitKey("toolRowHiddenToFit");

// The option holder: fits the shown option panel into its width whenever
// its size changes.
class ToolOptionHolder : public SxComponent
{
  public:
    ToolOptionHolder() : SxComponent("toolInsideUIComponent") {}
    void resized() override { fitShownPanels(); }
    void fitShownPanels()
    {
        // The holder and the strip reach past their parents' right edges by
        // their own left edges; only what lies inside every parent shows.
        int room = getWidth();
        // A parent can only lower the room: a holder 500 wide with a parent whose right edge lies
        // at 380 in holder coordinates gets 380.
        for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            room = std::min(room, getLocalArea(parent, parent->getLocalBounds()).getRight());
        for (auto* panel : getChildren())
            fitToolOptionRow(*panel, room - panel->getX());
    }
};

void showInHolder(SxComponent& holder, juce::Component& panel)
{
    holder.addAndMakeVisible(panel);
    // Adding a panel does not resize the holder, so resized() would not do this fit.
    if (auto* fitting = dynamic_cast<ToolOptionHolder*>(&holder))
        fitting->fitShownPanels();
}
} // namespace

// Works in three passes: collect the controls with their laid-out bounds, narrow the sliders until
// the overhang is gone or they reach the minimum, then move controls left and hide those that
// still pass the edge. As it starts from the stored bounds each time, repeated calls do not add up
// and a wider row gets its layout back.
void fitToolOptionRow(juce::Component& row, int width, int minimumSliderWidth)
{
    struct Control
    {
        juce::Component* component;
        juce::Rectangle<int> laidOut;
        int shrink = 0;
    };
    std::vector<Control> controls;
    for (auto* child : row.getChildren())
    {
        auto& properties = child->getProperties();
        // A control hidden by an earlier fit must take part again, or it would not return when the
        // row widens. One hidden by other code is left out, and so is one whose bounds depend on
        // the parent.
        const bool hiddenToFit = properties[hiddenToFitKey];
        if ((!child->isVisible() && !hiddenToFit) || sxStoredBoundsExpression(*child).contains("parent."))
            continue;
        if (!properties.contains(laidOutBoundsKey))
        {
            // From here on the row places the control: its bounds expression
            // would put it back at its laid-out place as a neighbour moves.
            child->setPositioner(nullptr);
            properties.set(laidOutBoundsKey, child->getBounds().toString());
        }
        controls.push_back({child, juce::Rectangle<int>::fromString(properties[laidOutBoundsKey].toString())});
    }

    // Starts as if the furthest right edge were 0; a negative value is spare room. A right edge at
    // 360 in a width of 300 gives 60.
    int deficit = -width;
    for (const auto& control : controls)
        deficit = std::max(deficit, control.laidOut.getRight() - width);
    // The sliders share the deficit; one that reaches its minimum leaves the
    // rest to the others.
    std::vector<Control*> sliders;
    for (auto& control : controls)
        if (dynamic_cast<SxSlider*>(control.component) != nullptr &&
            control.laidOut.getWidth() > minimumSliderWidth)
            sliders.push_back(&control);
    // Narrowest first, so that what a small slider cannot give passes to the wider ones. With a
    // deficit of 60, a minimum of 40 and widths of 50 and 120, the first is asked for 30 but gives
    // 10, and the second gives the other 50.
    std::sort(sliders.begin(), sliders.end(), [](const Control* a, const Control* b) {
        return a->laidOut.getWidth() < b->laidOut.getWidth();
    });
    for (size_t i = 0; i < sliders.size() && deficit > 0; ++i)
    {
        const int remaining = (int) (sliders.size() - i);
        // Rounded up so that no pixel is left over: 61 between two sliders is 31, then 30.
        const int share = (deficit + remaining - 1) / remaining;
        auto& slider = *sliders[i];
        slider.shrink = std::min(share, slider.laidOut.getWidth() - minimumSliderWidth);
        deficit -= slider.shrink;
    }

    for (auto& control : controls)
    {
        int shift = 0;
        // Only narrowed sliders that end at or before the control's left edge move it. With cuts
        // of 10 and 50, a control right of both moves by 60, and one between them by 10.
        for (const auto* slider : sliders)
            if (slider->shrink > 0 && slider->laidOut.getRight() <= control.laidOut.getX())
                shift += slider->shrink;
        const auto bounds = control.laidOut.withX(control.laidOut.getX() - shift)
                                .withWidth(control.laidOut.getWidth() - control.shrink);
        control.component->setBounds(bounds);
        const bool fits = bounds.getRight() <= width;
        control.component->getProperties().set(hiddenToFitKey, !fits);
        control.component->setVisible(fits);
    }
}

SxToolTabController::SxToolTabController(SxToolHost* toolHost) : SxComponent(juce::String()), host(toolHost) {}

SxToolTabController::~SxToolTabController()
{
    clearRow();
    // clearRow only detaches the cover, since a rebuild puts it back, so it has to be deleted
    // here.
    delete blockingCover;
    blockingCover = nullptr;
}

SxToolHost* SxToolTabController::getHost() const
{
    // Looked up on each call, so a host installed after the strip was made is still found.
    return host != nullptr ? host : SxToolHost::getInstance();
}

void SxToolTabController::clearRow()
{
    if (optionsHolder != nullptr)
        optionsHolder->removeAllChildren();
    // A deleted tool reads as null here, and the callback test spares a tool that has since been
    // given another listener.
    for (auto& tool : shownTools)
        if (auto* t = tool.getComponent(); t != nullptr && t->toolCallback == this)
            t->toolCallback = nullptr;
    shownTools.clear();
    removeAllChildren();
    delete divider;
    divider = nullptr;
    delete optionsHolder;
    optionsHolder = nullptr;
}

void SxToolTabController::rebuildToolRow(bool showToolsOfLayer, bool showOptions)
{
    clearRow();
    // Put back before the early returns, so a disabled strip stays covered even when it has no
    // tools. The buttons added later would lie above it, hence the toFront at the end.
    if (blockingCover != nullptr)
        addAndMakeVisible(blockingCover);
    auto* h = getHost();
    if (h == nullptr)
        return;
    const auto appTools = h->getAppTools();
    const auto layerTools = h->getToolsOfSelectedLayer();
    if (appTools.empty() && layerTools.empty())
        return;

    // Which tool the strip makes current: the one it had while it is still
    // listed, else the layer's, else the default one.
    auto* current = currentTool.getComponent();
    if (!listed(appTools, current) && !listed(layerTools, current))
        current = nullptr;
    // Being listed is not enough to keep the earlier tool: if it is not active, the layer's
    // current tool replaces it.
    if (auto* layerCurrent = h->getCurrentToolOfSelectedLayer())
        if (current == nullptr || !current->isActive())
            current = layerCurrent;
    if (current == nullptr)
        current = h->getDefaultTool();
    if (current == nullptr && !layerTools.empty())
        current = layerTools.front();
    currentTool = current;

    // Buttons 24 wide stand 39 apart. Three of them sit at 0, 39 and 78, the divider at 117 + 3 =
    // 120 and the options at 140.
    int x = 0;
    auto place = [this, &x](SxTool* tool) {
        addAndMakeVisible(tool);
        tool->toolCallback = this;
        sxSetBounds(*tool, juce::String::formatted("%d, 3, left + 24, top + 24", x));
        shownTools.emplace_back(tool);
        x += 39;
    };
    for (auto* tool : appTools)
        place(tool);
    if (showToolsOfLayer)
        for (auto* tool : layerTools)
            place(tool);

    x += 3;
    divider = new SxImageComponent();
    addAndMakeVisible(divider);
    divider->setImage(sxInterfaceImage("icon_vert_divider"), juce::RectanglePlacement::stretchToFit);
    sxSetBounds(*divider, juce::String::formatted("%d, 3, left + 2, top + 23", x));

    optionsHolder = new ToolOptionHolder();
    addAndMakeVisible(optionsHolder);
    optionsHolder->setBounds(juce::String::formatted("%d, 0, left + parent.width, top + 24 + 3", x + 20));
    optionsHolder->setVisible(showOptions);

    if (current != nullptr)
    {
        // Comes after the callbacks are set and the holder exists, because activation may call
        // toolActivated, which needs the holder. A tool that is already current may bring no such
        // call, so the panel is also shown here.
        h->setActiveTool(current);
        if (current->toolUIComponent != nullptr)
            showInHolder(*optionsHolder, *current->toolUIComponent);
    }
    if (blockingCover != nullptr)
        blockingCover->toFront(false);
}

void SxToolTabController::toolActivated(SxTool* tool, bool active)
{
    if (optionsHolder == nullptr || tool == nullptr)
        return;
    optionsHolder->removeAllChildren();
    if (!active)
        return;
    // Only an application-wide tool is remembered here; for a layer's tool, rebuildToolRow asks
    // the host.
    if (auto* h = getHost(); h != nullptr && listed(h->getAppTools(), tool))
        currentTool = tool;
    if (tool->toolUIComponent != nullptr)
        showInHolder(*optionsHolder, *tool->toolUIComponent);
}

void SxToolTabController::setEnabled(bool enabled)
{
    // The old cover goes first, so repeated setEnabled(false) calls leave just one.
    delete blockingCover;
    blockingCover = nullptr;
    if (!enabled)
    {
        blockingCover = new SxComponent("blockingComponent");
        addAndMakeVisible(blockingCover);
        blockingCover->setBounds(juce::String("0, 0, left + parent.width, top + parent.height"));
    }
    juce::Component::setEnabled(enabled);
}

//==== The older holding panel ==========================================================

SxToolHoldingComponent::SxToolHoldingComponent(const juce::String& name, const juce::String& caption,
                                               SxTool* first, SxTool* second)
    : SxComponent(name)
{
    // Without a first tool the panel stays empty, even if a second one was passed.
    if (first == nullptr)
        return;
    setBounds(juce::String("0, 0, left + parent.width, top + 50"));
    tools.push_back(first);
    if (second != nullptr)
        tools.push_back(second);

    auto* label = new juce::Label("SxLabelSliderLabel", caption);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setBounds(0, 0, 190, 23);
    addAndMakeVisible(label);

    dividerImage = new SxImageComponent();
    addAndMakeVisible(dividerImage);
    dividerImage->setImage(sxInterfaceImage(second != nullptr ? "tool_divider_2or4" : "tool_divider_1"),
                           juce::RectanglePlacement::stretchToFit);
    sxSetBounds(*dividerImage, "5, 15, left + 251, top + 47");
    if (second == nullptr)
    {
        dividerImage->addAndMakeVisible(first);
        sxSetBounds(*first, "100, 0, left + 50, top + 30");
    }
    else
    {
        dividerImage->addAndMakeVisible(first);
        // Centres the 50-wide button on a fraction of the divider's width of 251: 0.385 puts its
        // left edge near 72 and 0.61 puts the second near 128, about 6 pixels past the first one's
        // end.
        sxSetBounds(*first, "parent.width * 0.385 - (50 / 2), 0, left + 50, top + 30");
        dividerImage->addAndMakeVisible(second);
        sxSetBounds(*second, "parent.width * 0.61 - (50 / 2), 0, left + 50, top + 30");
    }
}

SxToolHoldingComponent::~SxToolHoldingComponent()
{
    // The tools belong to others: they leave before the children go.
    if (dividerImage != nullptr)
        dividerImage->removeAllChildren();
}
