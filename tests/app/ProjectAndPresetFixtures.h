#pragma once

// A main component whose choosers and question boxes the test answers, whose
// preset folder is the test's own, and which counts what it asks of the panels.
#include "tests/app/AppComponentFixtures.h"

#include "app/StackFiles.h"
#include "tests/support/PropertySetPairs.h"
#include "widgets/ColorHistoryAddon.h"

class FilesTestComponent : public TestAppComponent
{
  public:
    juce::String getProjectExtension() const override { return "dovp"; }
    juce::File getUserPresetFolder() const override { return presetFolder; }

    juce::File presetFolder;
    // The chooser's answer (File() cancels) and the titles it was shown with.
    juce::File chooserAnswer;
    juce::StringArray chooserTitles;
    // 1 Yes, 2 No, 0 Cancel; the OK/Cancel answer; the questions asked.
    int yesNoCancelAnswer = 0;
    bool okCancelAnswer = true;
    juce::StringArray questions;
    int presetListReloads = 0;
    int tooManyLayersAlerts = 0;
    std::vector<std::pair<juce::String, juce::MemoryBlock>> randomEntries;

  protected:
    void chooseProjectFile(const juce::String& title, bool, const juce::File&,
                           std::function<void(const juce::File&)> answer) override
    {
        chooserTitles.add(title);
        answer(chooserAnswer);
    }
    void askYesNoCancel(const juce::String& title, const juce::String& text, std::function<void(int)> answer) override
    {
        questions.add(title + " " + text);
        answer(yesNoCancelAnswer);
    }
    void askOkCancel(const juce::String& title, const juce::String& text, std::function<void(bool)> answer) override
    {
        questions.add(title + " " + text);
        answer(okCancelAnswer);
    }
    void reloadPresetList() override { ++presetListReloads; }
    void showTooManyLayersAlert() override
    {
        ++tooManyLayersAlerts;
        GenericAppComponent::showTooManyLayersAlert();
    }
    std::vector<std::pair<juce::String, juce::MemoryBlock>> listRandomPresetEntries() override
    {
        return randomEntries;
    }
};

class ProjectAndPresetTest : public AppComponentTest
{
  protected:
    std::unique_ptr<FilesTestComponent> makeFilesComponent(const ScratchFolder& scratch)
    {
        auto component = std::make_unique<FilesTestComponent>();
        component->presetFolder = scratch.folder.getChildFile("EffectPresets");
        component->setSize(1280, 800);
        component->initialiseComponent();
        return component;
    }

    static LayerManager& layersOf(FilesTestComponent& component)
    {
        return component.getDocument()->getLayerManager();
    }
    // The stack as the files keep it, for comparing whole stacks.
    static juce::String stackOf(FilesTestComponent& component)
    {
        SxPropertySet set;
        LayerStateOptions options;
        layersOf(component).saveToPropertySet(set, &options);
        return pairsOf(set);
    }
    // The levels of the effect layers, bottom to top.
    static std::vector<int> levelsOf(FilesTestComponent& component)
    {
        std::vector<int> levels;
        LayerManager& manager = layersOf(component);
        for (int i = 1; i < manager.getNumLayers(); ++i)
            if (auto* effect = dynamic_cast<HoldingEffect*>(manager.getLayer(i)))
                levels.push_back(effect->level);
        return levels;
    }
    // Sets the levels of the existing effect layers and adds more for the rest.
    static void setLevels(FilesTestComponent& component, const std::vector<int>& levels)
    {
        LayerManager& manager = layersOf(component);
        while (manager.getNumLayers() - 1 < (int) levels.size())
            component.showEffect(0, false);
        while (manager.getNumLayers() - 1 > (int) levels.size())
            manager.deleteLayer(manager.getLayer(manager.getNumLayers() - 1));
        for (size_t i = 0; i < levels.size(); ++i)
            dynamic_cast<HoldingEffect*>(manager.getLayer((int) i + 1))->level = levels[i];
        // The painting shown belongs to the stack as it is now.
        component.getDocument()->renderPreview();
    }
    bool settle(FilesTestComponent& component)
    {
        return pumpUntil([&component] { return !component.isRenderInProgress(); });
    }
    // A preset of effect layers with those levels, written by the component itself.
    juce::File writeLevelsPreset(FilesTestComponent& component, const juce::String& name,
                                 const std::vector<int>& levels, int kind)
    {
        const juce::String before = stackOf(component);
        SxPropertySet saved;
        LayerStateOptions options;
        layersOf(component).saveToPropertySet(saved, &options);
        setLevels(component, levels);
        if (kind == 1)
            for (int i = 1; i < layersOf(component).getNumLayers(); ++i)
                layersOf(component).selectLayer(layersOf(component).getLayer(i), false);
        juce::String problem;
        EXPECT_TRUE(component.writePreset(name, kind, problem)) << problem;
        layersOf(component).loadFromPropertySet(saved, component.getDocument(), &options, false);
        component.getDocument()->renderPreview();
        EXPECT_EQ(before, stackOf(component));
        return component.presetFolder.getChildFile(name + (kind == 1 ? ".prel" : ".pre"));
    }
};
