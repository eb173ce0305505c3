#pragma once

#include "panels/PresetManager.h"
#include "widgets/SxNamingDialog.h"

// The preset browser whose tabs are user categories: the sub-folders of
// "EffectPresets", sorted naturally, optionally led by "Projects", a category
// that lists saved projects beside presets. Choosing a project opens it; the
// save button in "Projects" saves the document as a project there.
class PresetManagerCategory : public PresetManager, public SxNamingDialogCallback
{
public:
    static constexpr int saveProjectTimer = 1000;
    static constexpr int openProjectTimer = 1001;
    static constexpr int askAgainTimer = 512;
    static constexpr int projectDelayMilliseconds = 100;
    static constexpr int askAgainMilliseconds = 400;

    explicit PresetManagerCategory(PresetBrowserHost& host);

    void selectCategoryByName(const juce::String&) override {}
    juce::String getPresetFolder() override;
    juce::StringArray getCategoryNames() override;
    void build() override;
    void selectCategory(int index) override;
    virtual void selectCategoryByNameAsClicked(const juce::String& name);
    virtual void setShowsProjectsCategory(bool shows);

    juce::Array<juce::File> getCategoryFolders();

    void setEnabled(bool shouldBeEnabled);
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    void presetChosen(const juce::File& preset) override;
    void presetSegmentChosen(int index, PresetSegmentController* controller, juce::Button* tile) override;
    void nameEntered(juce::String text, SxNamingDialog* dialog) override;
    void projectNameEntered(const juce::String& name);

    bool showsProjects = false;
    // The project being saved or opened, from its choice to its timer.
    static juce::File pendingProjectFile;

private:
    void saveProjectAs(const juce::File& target);
    void showProjectNamingDialog();
    bool isProjectsCategory();
};
