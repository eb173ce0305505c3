#include "extras/tools/SxToolLayoutController.h"

#include <algorithm>

#include "tools/SxTool.h"
#include "tools/SxToolHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

SxToolLayoutComponent::SxToolLayoutComponent(const juce::String& entryName, juce::Component* options, SxTool* entryTool)
    : name(entryName), optionComponent(options), tool(entryTool)
{
    if (tool != nullptr)
    {
        normalImage = tool->images[0];
        overImage = tool->images[1];
        onImage = tool->images[2];
    }
}

SxToolLayoutComponent::~SxToolLayoutComponent()
{
    delete optionComponent;
}

SxToolLayoutController::SxToolLayoutController() : SxComponent(juce::String()) {}

SxToolLayoutController::~SxToolLayoutController()
{
    clearStrip();
    for (auto* entry : entries)
        delete entry;
}

void SxToolLayoutController::addEntry(SxToolLayoutComponent* entry)
{
    // Owned entries appear once: a second copy would be deleted twice.
    if (entry != nullptr && std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(entry);
}

void SxToolLayoutController::addTool(const juce::String& name, juce::Component* optionComponent, SxTool* tool)
{
    addEntry(new SxToolLayoutComponent(name, optionComponent, tool));
}

SxImageButton* SxToolLayoutController::buttonOf(const SxToolLayoutComponent* entry) const
{
    size_t index = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == entry)
            index = i;
    return index < buttons.size() ? buttons[index] : nullptr;
}

void SxToolLayoutController::showButtonChosen(SxToolLayoutComponent* entry, bool chosen)
{
    auto* button = buttonOf(entry);
    if (button == nullptr || entry == nullptr)
        return;
    const juce::Colour none = juce::Colours::transparentBlack;
    if (chosen)
        button->setImages(false, true, true, entry->onImage, 0.9f, none, entry->overImage, 1.0f, none,
                          entry->normalImage, 1.0f, none, 0.0f);
    else
        button->setImages(false, true, true, entry->normalImage, 0.9f, none, entry->overImage, 1.0f, none,
                          entry->onImage, 1.0f, none, 0.0f);
}

void SxToolLayoutController::selectEntry(SxToolLayoutComponent* entry)
{
    if (entry == nullptr || entry->selected)
        return;
    if (currentEntry != nullptr)
    {
        showButtonChosen(currentEntry, false);
        currentEntry->selected = false;
    }
    currentEntry = entry;
    entry->selected = true;
    if (currentToolComponent == nullptr)
        return;
    currentToolComponent->removeAllChildren();
    if (entry->optionComponent != nullptr)
    {
        currentToolComponent->addAndMakeVisible(entry->optionComponent);
        entry->optionComponent->setTopLeftPosition(0, 0);
    }
    if (auto* host = SxToolHost::getInstance())
        host->setActiveTool(entry->tool);
    showButtonChosen(entry, true);
    currentToolComponent->setVisible(true);
}

void SxToolLayoutController::toggleCurrentTool()
{
    if (currentEntry == nullptr)
        return;
    auto* host = SxToolHost::getInstance();
    const bool active = currentEntry->tool != nullptr && currentEntry->tool->isActive();
    showButtonChosen(currentEntry, !active);
    if (host != nullptr)
        host->setActiveTool(active ? nullptr : currentEntry->tool);
    if (currentToolComponent != nullptr)
        currentToolComponent->setVisible(!active);
}

void SxToolLayoutController::clearStrip()
{
    if (currentToolComponent != nullptr)
        currentToolComponent->removeAllChildren();
    buttons.clear();
    currentToolComponent = nullptr;
    delete insideComponent;
    insideComponent = nullptr;
}

void SxToolLayoutController::buildLayout()
{
    if (entries.empty())
        return;
    clearStrip();
    if (currentEntry == nullptr)
        selectEntry(entries.front());

    insideComponent = new SxComponent(juce::String());
    insideComponent->setComponentID("insideComponent");
    addAndMakeVisible(insideComponent);
    auto* row = new SxComponent(juce::String());
    row->setComponentID("mainToolsComponent");
    insideComponent->addAndMakeVisible(row);
    row->setSize(1000, 50);

    int x = 0;
    int widest = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto* entry = entries[i];
        auto* button = new SxImageButton(juce::String(static_cast<int>(i)));
        row->addAndMakeVisible(button);
        const juce::Image& picture = entry->tool != nullptr ? entry->tool->images[0] : entry->normalImage;
        button->setSize(picture.getWidth() / 2, picture.getHeight() / 2);
        button->setTopLeftPosition(x, 0);
        if (entry->tool != nullptr)
            button->setTooltip(entry->tool->getTooltip());
        button->addListener(this);
        buttons.push_back(button);
        showButtonChosen(entry, entry->selected);
        x += button->getWidth() + 5;
        if (entry->optionComponent != nullptr)
            widest = std::max(widest, entry->optionComponent->getWidth());
    }
    row->setBounds(0, 0, x, getHeight());

    auto* divider = new SxImageComponent();
    insideComponent->addAndMakeVisible(divider);
    divider->setImage(sxInterfaceImage("tool_divider-line"), juce::RectanglePlacement::stretchToFit);
    divider->setBounds(row->getWidth() + 5, 4, 2, 19);

    currentToolComponent = new SxComponent(juce::String());
    currentToolComponent->setComponentID("currentToolComponent");
    insideComponent->addAndMakeVisible(currentToolComponent);
    currentToolComponent->setBounds(
        juce::String::formatted("%d, 0, left + %d, top + parent.height", row->getWidth() + 15, widest));
    if (currentEntry != nullptr && currentEntry->optionComponent != nullptr)
    {
        currentToolComponent->addAndMakeVisible(currentEntry->optionComponent);
        currentEntry->optionComponent->setTopLeftPosition(0, 0);
    }

    const int optionWidth = widest;
    insideComponent->setBounds(juce::String::formatted("(parent.width / 2) - %d, 0, left + %d, top + parent.height",
                                                       optionWidth / 2 + row->getWidth() / 2,
                                                       optionWidth + row->getWidth() + 15));
}

void SxToolLayoutController::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    const int index = button->getName().getIntValue();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    auto* entry = entries[static_cast<size_t>(index)];
    if (entry == currentEntry)
        toggleCurrentTool();
    else
        selectEntry(entry);
}
