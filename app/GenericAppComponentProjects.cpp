// The main component's project operations, carried out by its projects
// feature (ProjectsFeature.cpp), and the dialogs and questions they show.
#include "app/GenericAppComponentFeatures.h"

#include "app/SxFileDialog.h"
#include "platform/SxModalAnswer.h"

// Both arguments go through unchanged, so the returned flag and whatever ends up in problem come
// from the projects feature.
bool GenericAppComponent::writeProject(const juce::File& file, juce::String& problem)
{
    return features->projects.writeProject(file, problem);
}

void GenericAppComponent::saveProject(bool loadPendingAfterSave)
{
    features->projects.saveProject(loadPendingAfterSave);
}

void GenericAppComponent::showOpenProjectDialog()
{
    features->projects.showOpenProjectDialog();
}

void GenericAppComponent::openProject(const juce::File& file)
{
    features->projects.openProject(file);
}

//==== Dialogs ==========================================================================================

void GenericAppComponent::chooseProjectFile(const juce::String& title, bool save, const juce::File& start,
                                            std::function<void(const juce::File&)> answer)
{
    // One file dialog at a time over this component. A request made while one is up returns
    // without calling answer, so callers must not count on a reply.
    if (SxFileDialog::findShownOver(*this) != nullptr)
        return;
    const juce::String extension = getProjectExtension();
    // The save filter takes the bare extension and the open filter takes it with a leading dot:
    // for "abc" they get "abc" and ".abc".
    SxFileDialog::show(*this, title, save ? SxFileDialog::Mode::save : SxFileDialog::Mode::open, start,
                       save ? SxFileDialog::projectSaveFilter(extension)
                            : SxFileDialog::projectOpenFilter("." + extension),
                       std::move(answer));
}

void GenericAppComponent::askYesNoCancel(const juce::String& title, const juce::String& text,
                                         std::function<void(int)> answer)
{
    // With a callback the box does not block: this returns at once and the answer comes later.
    // JUCE numbers the results 1 for Yes, 2 for No and 0 for Cancel or Escape.
    juce::AlertWindow::showYesNoCancelBox(juce::MessageBoxIconType::QuestionIcon, title, text, "Yes", "No",
                                          "Cancel", this,
                                          sxModalAnswer(std::move(answer)));
}

void GenericAppComponent::askOkCancel(const juce::String& title, const juce::String& text,
                                      std::function<void(bool)> answer)
{
    // JUCE reports 1 for OK and 0 for Cancel, so any result but 0 becomes true.
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, title, text, "OK", "Cancel", this,
                                       sxModalAnswer([answer = std::move(answer)](int result) { answer(result != 0); }));
}
