// Sharing from the main component: the save pop-over of the stand-alone save
// button (the share panel in a call-out box), what its entries do, send-to
// (the maker's other installed programs) and the product tips wizard.
//
// The share panel is built and filled each time it opens and reset when it
// closes (a choice, Escape or the box dismissed). Addresses open through the
// shell's opener: pages on the maker's web host as https:// + "makerWebHost"
// + path; the social page ("makerSocialPage", a full https address) and the
// support address ("makerSupportAddress") are settings, empty by default, and
// their entries then open nothing.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxResourceTables.h"
#include "image/SxImageRgbaBytes.h"
#include "panels/PresetManager.h"
#include "panels/SxInfoWizardController.h"
#include "panels/SxProShareController.h"
#include "panels/SxProShareSendToAppController.h"
#include "platform/SxOpener.h"
#include "widgets/SxActivity.h"
#include "widgets/SxCallOutBox.h"

namespace
{
// A support address: one '@' between plain name characters.
bool isPlainMailAddress(const juce::String& address)
{
    const int at = address.indexOfChar('@');
    // "a@b" passes with the sign at 1. "@b" fails on position 0, a text without the sign on -1,
    // "a@" on the sign being last, and "a@b@c" because the first and last signs differ.
    if (at <= 0 || at != address.lastIndexOfChar('@') || at == address.length() - 1 || address.length() > 254)
        return false;
    // Leaves out spaces, '?' and '&', which would otherwise end the address inside the mailto link
    // and start further fields.
    return address.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._%+-@");
}
} // namespace

// Everything the share panel, send-to and the tips wizard need from the main component, together
// with the objects themselves. They call back through the interfaces implemented here, and most
// calls go straight on to the component. It keeps a plain reference to that component and so must
// not outlive it.
struct GenericAppShareState : public ShareHost, public SxProShareDialogCallback, public SxControlChangedCallback
{
    explicit GenericAppShareState(GenericAppComponent& owner) : component(owner) {}
    ~GenericAppShareState() override
    {
        // The box is cut off first so that its end cannot call back into this half-destroyed
        // state. It goes before the panel because it was built around the panel. The wizard is not
        // named here and goes with the members.
        if (box != nullptr)
            box->owner = nullptr;
        box.reset();
        panel.reset();
        sendTo.reset();
    }

    //==== ShareHost ==================================================================================
    juce::PropertiesFile* getShareSettings() override { return component.getSettings(); }
    juce::String getShareAppName() override { return component.getAppName(); }
    juce::Component* getWizardParent() override { return &component; }
    juce::Point<int> getWizardAnchor() override
    {
        const juce::Component* adjust = component.effectControlComponent;
        const juce::Component* presets = component.presetPanel;
        // The left edge of the effect controls and the top of the preset panel, where those exist.
        // Otherwise 256 pixels in from the right and the bottom edge: x is 744 in a component 1000
        // wide.
        return {adjust != nullptr ? adjust->getX() : component.getWidth() - 256,
                presets != nullptr ? presets->getY() : component.getHeight()};
    }
    void showShareModal(juce::Component* c, bool flag) override { component.showModal(c, flag); }
    void endShareModal(juce::Component* c) override { component.endModal(c); }
    void showProductInfo() override { component.showInfo(); }
    void openAddress(const juce::String& url) override { component.openUrl(url); }
    bool isInterestedInDroppedFiles(const juce::StringArray& files) override
    {
        return component.isInterestedInFileDrag(files);
    }
    void dropFiles(const juce::StringArray& files, int x, int y) override { component.filesDropped(files, x, y); }
    void wizardClosed(SxInfoWizardController* closed) override
    {
        // A late notice from a wizard that is no longer the current one is ignored.
        if (wizard.get() != closed)
            return;
        // Deleted once the click or drop that closed it has returned.
        std::shared_ptr<SxInfoWizardController> retired(wizard.release());
        // The empty call is there for its capture, which keeps the wizard alive until the message
        // loop has run it. The wizard pointer is already null by then, so openTipsWizard() can
        // make a new one in the meantime.
        juce::MessageManager::callAsync([retired] {});
    }
    // Gives up the holder's reference with the raw pointer: the caller has to take it over, and
    // gets null when nothing was rendered.
    SxImageRgbaBytes* renderPictureAtFullSize() override { return component.renderFullResolution().release(); }
    juce::String getPhotoBaseName() override
    {
        PaintingDocument* document = component.getDocument();
        return document != nullptr ? document->getCurrentPhotoFile().getFileNameWithoutExtension() : juce::String();
    }
    void showSavingOverlay(bool show) override
    {
        // The document stays as it is while send-to writes the painting.
        sendToBusy = show ? component.busy.hold() : DocumentBusyToken::Hold();
        if (show)
            component.showActivityOverlay("Saving...", true, true);
        else
            component.removeActivityOverlay();
    }
    void tellUser(const juce::String& title, const juce::String& text) override
    {
        component.showShareMessage(title, text);
    }

    //==== The share panel ============================================================================
    void shareItemChosen(int id) override { component.shareItemChosen(id); }
    void closeShareDialog() override { component.closeShareDialog(); }
    // The call-out box was dismissed.
    void controlChanged(juce::Component* control) override
    {
        // The pointer check keeps out notices from other controls and from a box that
        // closeShareDialog() has already released.
        if (box != nullptr && control == box.get())
            component.closeShareDialog();
    }

    GenericAppComponent& component;
    std::unique_ptr<SxProShareSendToAppController> sendTo;
    // Must outlive the box, which is built around it and does not own it.
    std::unique_ptr<SxProShareController> panel;
    // Set just while the pop-over is open; openSavePopover() and closeShareDialog() tell by it
    // whether there is one.
    std::unique_ptr<SxCallOutBox> box;
    std::unique_ptr<SxInfoWizardController> wizard;
    // Holds the document busy while send-to works. Assigning an empty hold ends the earlier one.
    DocumentBusyToken::Hold sendToBusy;
};

void GenericAppComponent::createShareController()
{
    // Can be called before every use: the state, the send-to controller and the panel are each
    // made just when missing.
    if (shareState == nullptr)
        shareState = std::make_shared<GenericAppShareState>(*this);
    GenericAppShareState& state = *shareState;
    if (state.sendTo == nullptr)
        state.sendTo = std::make_unique<SxProShareSendToAppController>(&state, sendToProgramFolder, sendToPictureFolder);
    if (state.panel == nullptr)
    {
        state.panel = std::make_unique<SxProShareController>(&state);
        state.panel->setTopLeftPosition(0, 0);
        // A provisional height; openSavePopover() sets the real one once the panel has its
        // entries.
        state.panel->setSize(280, 1640);
    }
}

SxProShareController* GenericAppComponent::getSharePanel() const noexcept
{
    return shareState != nullptr ? shareState->panel.get() : nullptr;
}

SxProShareSendToAppController* GenericAppComponent::getSendToController() const noexcept
{
    return shareState != nullptr ? shareState->sendTo.get() : nullptr;
}

juce::Component* GenericAppComponent::getShareBox() const noexcept
{
    return shareState != nullptr ? shareState->box.get() : nullptr;
}

void GenericAppComponent::deleteTipsWizard()
{
    // Deletes at once, unlike wizardClosed(), so it must not be called from inside one of the
    // wizard's own callbacks.
    if (shareState != nullptr)
        shareState->wizard.reset();
}

SxInfoWizardController* GenericAppComponent::getTipsWizard() const noexcept
{
    return shareState != nullptr ? shareState->wizard.get() : nullptr;
}

void GenericAppComponent::openSavePopover()
{
    createShareController();
    GenericAppShareState& state = *shareState;
    SxProShareController& panel = *state.panel;
    // Already open: the box stays as it is and the panel is not filled again.
    if (state.box != nullptr)
        return;
    if (!panel.isBuilt())
    {
        std::vector<SxShareProgramEntry> programs;
        for (const auto& program : state.sendTo->getFoundPrograms())
            programs.push_back({program.getFileNameWithoutExtension(), state.sendTo->getAppIcon(program.getFullPathName())});
        fillShareController(panel, programs, offersSaveProjectInShare());
    }
    // Measured from the entries, so this has to come after the panel is filled and before the box
    // is laid out around it.
    panel.setSize(280, shareControllerHeight(panel));

    // Without a save button the box points at one pixel in the middle of the top edge, x 400 in a
    // component 800 wide.
    juce::Rectangle<int> target(getWidth() / 2, 0, 1, 1);
    if (savePhotoButton != nullptr)
        target = getLocalArea(savePhotoButton, savePhotoButton->getLocalBounds());
    state.box = std::make_unique<SxCallOutBox>(&panel, target, this, false);
    // Lets a dismissal of the box reach controlChanged(), which then calls closeShareDialog().
    state.box->owner = &state;
    showModal(state.box.get(), false);
    if (panel.isShowing())
        panel.grabKeyboardFocus();
}

void GenericAppComponent::closeShareDialog()
{
    if (shareState == nullptr)
        return;
    GenericAppShareState& state = *shareState;
    // Reset even when no box is open, so the next opening builds the panel afresh with the
    // programs found by then.
    if (state.panel != nullptr)
        state.panel->reset();
    if (state.box == nullptr)
    {
        // Without a box the panel may sit directly in this component. JUCE ignores the call if it
        // does not.
        if (state.panel != nullptr)
            removeChildComponent(state.panel.get());
        return;
    }
    // The box goes once the click or key that closed it has returned.
    std::shared_ptr<SxCallOutBox> retired(state.box.release());
    // Cleared before dismiss(), which could otherwise report back through controlChanged() and
    // enter this method again.
    retired->owner = nullptr;
    if (!retired->isDismissed())
        retired->dismiss();
    endModal(retired.get());
    // Hidden now, because the box itself lives on until the message loop has run the call below.
    retired->setVisible(false);
    juce::MessageManager::callAsync([retired] {});
}

void GenericAppComponent::shareItemChosen(int id)
{
    // Comes first for every id, so the pop-over is no longer modal when the chosen entry opens a
    // window of its own.
    closeShareDialog();
    juce::PropertiesFile* settings = getSettings();
    switch (id)
    {
    case 0:
        // After the box has gone: the save dialog comes next.
        startTimer(savePopoverTimer, 10);
        break;
    case 1:
        // The false makes JUCE carry out the command now, before this call returns, rather than
        // posting it.
        commandManager->invokeDirectly(saveProjectCommand, false);
        break;
    case 2:
        commandManager->invokeDirectly(savePresetCommand, false);
        break;
    case 4:
        showInfo();
        break;
    case 5:
        openProductsPage();
        break;
    case 8:
    {
        const juce::String page = settings != nullptr ? settings->getValue(socialPageKey) : juce::String();
        if (page.startsWithIgnoreCase("https://"))
            openUrl(page);
        break;
    }
    case 9:
        openMakerPage("/newsletter-signup.html");
        break;
    case 10:
    {
        const juce::String address = settings != nullptr ? settings->getValue(supportAddressKey) : juce::String();
        // The address goes into the link unescaped, so it has to pass this check first.
        if (!isPlainMailAddress(address))
            break;
        const juce::String details = getSendToController() != nullptr ? getSendToController()->getPlatformDetails()
                                                                       : juce::String();
        const juce::String subject = "Request For Service : " + getAppName() + "  Platform : " +
                                     juce::SystemStats::getOperatingSystemName() + " " + details;
        // The subject is escaped as a parameter, so "Request For" becomes "Request%20For" and an
        // '&' in the application's name cannot start a new field. The body is a single escaped
        // space.
        openUrl("mailto:" + address + "?subject=" + juce::URL::addEscapeChars(subject, true) + "&Body=%20");
        break;
    }
    case 11:
        showEmailSignupDialog();
        break;
    default:
        // Ids 100 to 199 belong to the send-to programs. Any other unlisted id just closes the
        // pop-over.
        if (id >= 100 && id <= 199 && getSendToController() != nullptr)
            getSendToController()->sendImageToApp(id);
        break;
    }
}

void GenericAppComponent::showShareMessage(const juce::String& title, const juce::String& text)
{
    showMessageBox(title, text);
}

// Tells whether a wizard is open afterwards, so one that was open already also gives true. False
// means the product has no tips or that no wizard was made.
bool GenericAppComponent::openTipsWizard(bool force)
{
    if (!hasProductTips())
        return false;
    createShareController();
    GenericAppShareState& state = *shareState;
    if (state.wizard != nullptr)
        return true;
    juce::Array<juce::Image> pages;
    for (const char* name : {"velumbraWizardPage_01", "velumbraWizardPage_02", "velumbraWizardPage_03",
                             "velumbraWizardPage_04"})
    {
        SxHeld<SxImageRgbaBytes> page(loadWizardPageImage(name));
        // A page whose picture cannot be loaded is left out, so the wizard may get fewer than four
        // pages.
        if (page != nullptr)
            pages.add(page->toImage());
    }
    state.wizard.reset(SxInfoWizardController::open(state, pages, "velumbraStartupTips", force, "infoPage",
                                                    {680.0f, 477.0f}));
    // The open call may give no wizard, and JUCE expects a component to be showing when it is
    // asked to take the focus.
    if (state.wizard != nullptr && state.wizard->isShowing())
        state.wizard->grabKeyboardFocus();
    return state.wizard != nullptr;
}

void GenericAppComponent::showProductTips()
{
    openTipsWizard(true);
}

void GenericAppComponent::showStartupTips()
{
    // Only in the stand-alone application on the screen: a batch render, an
    // editing session of a host (whose replay paints, writes back and quits
    // by itself) or a component without a window shows nothing.
    if (!batchRequested && !isPluginMode() && isShowing())
        openTipsWizard(false);
}
