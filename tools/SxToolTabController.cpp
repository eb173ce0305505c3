#include "tools/SxToolTabController.h"

#include <algorithm>

#include "tools/SxTool.h"
#include "tools/SxToolHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
bool listed(const std::vector<SxTool*>& tools, const SxTool* tool)
{
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}
} // namespace

SxToolTabController::SxToolTabController(SxToolHost* toolHost) : SxComponent(juce::String()), host(toolHost) {}

SxToolTabController::~SxToolTabController()
{
    clearRow();
    delete blockingCover;
    blockingCover = nullptr;
}

SxToolHost* SxToolTabController::getHost() const
{
    return host != nullptr ? host : SxToolHost::getInstance();
}

void SxToolTabController::clearRow()
{
    if (optionsHolder != nullptr)
        optionsHolder->removeAllChildren();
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
    if (auto* layerCurrent = h->getCurrentToolOfSelectedLayer())
        if (current == nullptr || !current->isActive())
            current = layerCurrent;
    if (current == nullptr)
        current = h->getDefaultTool();
    if (current == nullptr && !layerTools.empty())
        current = layerTools.front();
    currentTool = current;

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

    optionsHolder = new SxComponent("toolInsideUIComponent");
    addAndMakeVisible(optionsHolder);
    optionsHolder->setBounds(juce::String::formatted("%d, 0, left + parent.width, top + 24 + 3", x + 20));
    optionsHolder->setVisible(showOptions);

    if (current != nullptr)
    {
        h->setActiveTool(current);
        if (current->toolUIComponent != nullptr)
            optionsHolder->addAndMakeVisible(current->toolUIComponent);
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
    if (auto* h = getHost(); h != nullptr && listed(h->getAppTools(), tool))
        currentTool = tool;
    if (tool->toolUIComponent != nullptr)
        optionsHolder->addAndMakeVisible(tool->toolUIComponent);
}

void SxToolTabController::setEnabled(bool enabled)
{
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
