#pragma once

// The exerciser's way into the product's main component: only the buttons of
// its action table, the preset strip's thumbnails (never their delete or
// favourite icons), the shown page of the selected (or first effect) layer and
// the open crop panel's Apply.
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/GenericAppComponent.h"
#include "extras/tools/TestAutomatedAddon.h"
#include "layers/LayerManager.h"
#include "panels/PresetImageList.h"
#include "panels/PresetImageListButton.h"
#include "panels/PresetManager.h"
#include "tests/support/ComponentSearch.h"
#include "tools/CropController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxMainTabController.h"

class ExerciserProgram : public TestAutomatedAddon::Program
{
  public:
    explicit ExerciserProgram(GenericAppComponent& component) : component(component) {}

    bool isRenderInProgress() override { return component.isRenderInProgress(); }
    void invokeCommand(int commandId) override
    {
        component.invoke(juce::ApplicationCommandTarget::InvocationInfo(commandId), false);
    }
    // Only the buttons the exerciser's table names; anything else is refused.
    juce::Button* findMainButton(const juce::String& name) override
    {
        static const juce::StringArray allowed{"randomizeButton", "cropButton", "zoomInButton", "zoomOutButton",
                                               "savePhotoButton"};
        if (!allowed.contains(name))
        {
            refusedNames.add(name);
            return nullptr;
        }
        return findButton(component, name);
    }
    int getPresetThumbnailCount() override
    {
        auto* list = presetList();
        return list != nullptr ? list->thumbnailButtons.size() : 0;
    }
    juce::Button* getPresetThumbnail(int index) override
    {
        auto* list = presetList();
        return list != nullptr ? list->thumbnailButtons[index] : nullptr;
    }
    // The clicked thumbnail's own preset, not the folder listing's entry at
    // that index (the strip puts favourites first and adds layer presets).
    juce::String getPresetThumbnailName(int index) override
    {
        auto* list = presetList();
        auto* button = list != nullptr ? list->thumbnailButtons[index] : nullptr;
        return button != nullptr ? button->presetFile.getFileNameWithoutExtension() : juce::String();
    }
    void randomizeSelectedLayer() override { component.randomizeCurrentEffect(); }
    void undo() override { component.undo(); }
    void redo() override { component.redo(); }
    // The first page shown for the layer; null when the panel shows another
    // layer's pages (a layer's pages exist only while they are shown).
    juce::Component* getLayerFirstPage(bool selectedOnly) override
    {
        auto* document = component.getDocument();
        if (document == nullptr)
            return nullptr;
        LayerManager& manager = document->getLayerManager();
        Layer* layer = manager.getSelectedLayer();
        if (layer == nullptr && !selectedOnly)
            layer = manager.getFirstEffectLayer();
        auto* pages = dynamic_cast<SxMainTabController*>(findDescendantNamed(component, "effectTabController"));
        if (layer == nullptr || pages == nullptr || pages->getNumPages() == 0 ||
            pages->layer != dynamic_cast<SxTabPageOwner*>(layer))
            return nullptr;
        return pages->getPage(0);
    }
    juce::Button* getCropApplyButton() override
    {
        auto* panel = component.getCropPanel();
        return panel != nullptr ? panel->applyButton : nullptr;
    }

    juce::StringArray refusedNames;

  private:
    PresetImageList* presetList()
    {
        auto* browser = component.getPresetBrowser();
        return browser != nullptr ? browser->presetList : nullptr;
    }
    static juce::Button* findButton(juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*>(child))
                if (button->getName() == name || button->getComponentID() == name)
                    return button;
            if (auto* found = findButton(*child, name))
                return found;
        }
        return nullptr;
    }

    GenericAppComponent& component;
};
