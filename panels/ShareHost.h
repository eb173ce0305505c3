#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/PanelsAppHost.h"

class SxImageRgbaBytes;
class SxInfoWizardController;

// The owner of the share panel: told the id of the chosen entry, or that the
// panel should close (Escape, the bubble dismissed). The defaults do nothing.
class SxProShareDialogCallback
{
public:
    virtual ~SxProShareDialogCallback() = default;
    // Not used by the panel; kept for owners that want to hear of its opening.
    virtual void shareDialogOpened() {}
    virtual void shareItemChosen(int id) {}
    virtual void closeShareDialog() {}
};

// What the tips wizard and send-to need of the main component. Everything is
// called on the message thread.
class ShareHost : public PanelsAppHost
{
public:
    ~ShareHost() override = default;

    // The settings store ("SxInfoWizardControllerShouldOpen_..."); may be null.
    virtual juce::PropertiesFile* getShareSettings() = 0;
    virtual juce::String getShareAppName() = 0;

    //==== The tips wizard =========================================================================
    // The component the wizard is shown on (the main component).
    virtual juce::Component* getWizardParent() = 0;
    // The left edge of the adjust panel and the top edge of the preset
    // browser, as terms of a bounds expression in the parent (a sibling's edge,
    // or a number): the wizard centres itself on them and follows them as the
    // panels slide.
    virtual std::pair<juce::String, juce::String> getWizardAnchor() = 0;
    // Modal display without a modal loop (the main controls are disabled meanwhile).
    virtual void showShareModal(juce::Component* component, bool flag) = 0;
    virtual void endShareModal(juce::Component* component) = 0;
    // The product's information page; any other address in the browser.
    virtual void showProductInfo() = 0;
    virtual void openAddress(const juce::String& url) = 0;
    // The main component's own file drop target.
    virtual bool isInterestedInDroppedFiles(const juce::StringArray& files) = 0;
    virtual void dropFiles(const juce::StringArray& files, int x, int y) = 0;
    // The wizard has closed (its modal state ended, hidden): the host deletes
    // it once the event that closed it has returned.
    virtual void wizardClosed(SxInfoWizardController* wizard) = 0;

    //==== Send-to ================================================================================
    // The painting at full size (the caller owns it), or null without a photo.
    virtual SxImageRgbaBytes* renderPictureAtFullSize() = 0;
    // The open photo's file name without its extension.
    virtual juce::String getPhotoBaseName() = 0;
    // The busy overlay with "Saving..." and a spinner, or none.
    virtual void showSavingOverlay(bool show) = 0;
    // A message box.
    virtual void tellUser(const juce::String& title, const juce::String& text) = 0;
};
