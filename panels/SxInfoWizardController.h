#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/ShareHost.h"
#include "widgets/SxComponent.h"

class SxImageButton;
class SxImageComponent;
class SxThreeImageButton;

// The tips wizard: a modal pop-up on the main component that pages through
// pictures with left and right arrows, page dots and an optional "More
// Info..." button under them. It opens by itself once per wizard name (the
// setting "SxInfoWizardControllerShouldOpen_" + name, stored as shown before
// it opens) or whenever the caller forces it. A click on the picture turns
// the page; on the last page it closes the wizard, as do Escape, the dismiss
// hook and a file dropped on it (the file then goes on to the main component).
//
// Modal without a modal loop: open returns at once and the host hears of the
// closing through wizardClosed, after which it deletes the wizard.
class SxInfoWizardController : public SxComponent,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget,
                               public juce::TextEditor::Listener
{
public:
    static constexpr int barHeight = 35;

    // Shows the wizard unless it was shown before and force is clear (then
    // null). pages holds at least one picture (none: null); size is the page
    // picture size; infoLink "infoPage" (any case) opens the product
    // information, another text that address, an empty one shows no button.
    static SxInfoWizardController* open(ShareHost& host, const juce::Array<juce::Image>& pages,
                                        const juce::String& name, bool force, const juce::String& infoLink,
                                        juce::Point<float> size);
    static juce::String shouldOpenKey(const juce::String& name)
    {
        return "SxInfoWizardControllerShouldOpen_" + name;
    }

    ~SxInfoWizardController() override;

    virtual void updateFramePath();
    virtual void updatePageDots();
    // The sign-up controls are not built: nothing calls it.
    virtual void submitSignUp() {}

    int getCurrentPage() const noexcept { return currentPage; }
    int getNumPages() const noexcept { return pages.size(); }
    bool isClosed() const noexcept { return closed; }
    // Ends the modal state, hides the wizard and tells the host (once).
    void close();

    void buttonClicked(juce::Button* button) override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override { submitSignUp(); }
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void dismiss() override { close(); }

    SxImageButton* rightButton = nullptr;
    SxImageButton* leftButton = nullptr;
    SxThreeImageButton* urlButton = nullptr;
    juce::Array<SxImageComponent*> pageDots;
    SxComponent* dotHolder = nullptr;

private:
    SxInfoWizardController(ShareHost& host, const juce::Array<juce::Image>& pages, const juce::String& infoLink,
                           juce::Point<float> size);
    void pageChanged();

    ShareHost& host;
    juce::Array<juce::Image> pages;
    juce::String infoLink;
    juce::Path framePath;
    int currentPage = 0;
    bool closed = false;
};
