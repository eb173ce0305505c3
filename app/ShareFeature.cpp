/*
 * Runs the share panel's call-out box, carries out the entry picked in it, and owns the send-to
 * controller and the tips wizard. The panel and the send-to controller are made on first need and
 * then kept until destruction, while the box and the wizard come and go. A choice enters at
 * shareItemChosen, which closes the box first and then passes the work to the host or to send-to.
 * A window that may be closed from inside its own click is handed to sxDeleteWhenIdle, so its code
 * can finish before it is deleted.
 */
#include "app/ShareFeature.h"

#include "foundation/SxResourceTables.h"
#include "image/SxImageRgbaBytes.h"
#include "panels/SxInfoWizardController.h"
#include "panels/SxProShareController.h"
#include "panels/SxProShareSendToAppController.h"
#include "platform/SxDeferredDelete.h"
#include "platform/SxOpener.h"
#include "widgets/SxCallOutBox.h"

namespace
{
// A support address: one '@' between plain name characters.
bool isPlainMailAddress(const juce::String& address)
{
    // A missing '@' gives -1 and a leading one 0, so at <= 0 refuses both. "a@b" passes with at =
    // 1 and length 3; "a@" fails because 1 is its last index.
    const int at = address.indexOfChar('@');
    if (at <= 0 || at != address.lastIndexOfChar('@') || at == address.length() - 1 || address.length() > 254)
        return false;
    // Neither '?' nor '&' is in the set: the address goes unescaped into the mailto link, where
    // either would run into the query fields.
    return address.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._%+-@");
}
// The settings file as the user finds it.
juce::String settingsFileName(juce::PropertiesFile* settings)
{
    return settings != nullptr ? settings->getFile().getFullPathName() : juce::String("the settings file");
}
} // namespace

ShareFeature::ShareFeature(ShareFeatureHost& shareHost) : host(shareHost) {}


ShareFeature::~ShareFeature()
{
    // The box was made around a raw pointer to the panel, so it has to go before the panel does.
    closeWindows();
    panel.reset();
    sendTo.reset();
}

void ShareFeature::wizardClosed(SxInfoWizardController* closed)
{
    // A late call from an earlier wizard must not take down the present one.
    if (wizard.get() != closed)
        return;
    // Deleted once the click or drop that closed it has returned.
    sxDeleteWhenIdle(std::move(wizard));
}

void ShareFeature::showSavingOverlay(bool show)
{
    // One member keeps the hold, so calls do not nest: a single hide gives it up however often
    // show was called.
    sendToBusy = show ? host.holdDocument() : DocumentBusyToken::Hold();
    if (show)
        host.showActivityOverlay("Saving...", true, true);
    else
        host.removeActivityOverlay();
}

void ShareFeature::controlChanged(juce::Component* control)
{
    if (box != nullptr && control == box.get())
        closeShareDialog();
}

void ShareFeature::createControllers()
{
    if (sendTo == nullptr)
        sendTo = std::make_unique<SxProShareSendToAppController>(
            static_cast<ShareHost*>(this), host.getSendToProgramFolder(), host.getSendToPictureFolder());
    if (panel == nullptr)
    {
        panel = std::make_unique<SxProShareController>(static_cast<SxProShareDialogCallback*>(this));
        panel->setTopLeftPosition(0, 0);
        // A provisional height; openSavePopover sets it from the filled panel before making the
        // box.
        panel->setSize(280, 1640);
    }
}

juce::Component* ShareFeature::getShareBox() const noexcept
{
    return box.get();
}

void ShareFeature::closeWindows()
{
    wizard.reset();
    if (box != nullptr)
    {
        // Cleared first, so that ending the box cannot come back through controlChanged and move
        // it away while it is used here.
        box->owner = nullptr;
        // false asks whether the box is modal at all, so one lying beneath another modal component
        // also leaves that state.
        if (box->isCurrentlyModal(false))
            box->exitModalState(0);
        box.reset();
    }
}

void ShareFeature::openSavePopover()
{
    createControllers();
    if (box != nullptr)
        return;
    // closeWindows drops the box without resetting the panel, so the panel can still be filled
    // here.
    if (!panel->isBuilt())
    {
        std::vector<SxShareProgramEntry> programs;
        for (const auto& program : sendTo->getFoundPrograms())
            programs.push_back(
                {program.getFileNameWithoutExtension(), sendTo->getAppIcon(program.getFullPathName())});
        fillShareController(*panel, programs, host.offersSaveProjectInShare());
    }
    panel->setSize(280, shareControllerHeight(*panel));

    juce::Component& parent = host.getFeatureParent();
    // Without a save button the box points at the middle of the top edge: x is 500 in a parent
    // 1000 wide.
    juce::Rectangle<int> target(parent.getWidth() / 2, 0, 1, 1);
    if (auto* saveButton = host.getSaveButton())
        target = parent.getLocalArea(saveButton, saveButton->getLocalBounds());
    box = std::make_unique<SxCallOutBox>(panel.get(), target, &parent, false);
    box->owner = this;
    host.showModal(box.get(), false);
    if (panel->isShowing())
        panel->grabKeyboardFocus();
}

void ShareFeature::closeShareDialog()
{
    if (panel != nullptr)
        panel->reset();
    if (box == nullptr)
    {
        // Does nothing when the panel is not a child of the main component.
        if (panel != nullptr)
            host.getFeatureParent().removeChildComponent(panel.get());
        return;
    }
    // The box goes once the click or key that closed it has returned.
    auto* closing = box.get();
    // Without an owner, dismiss() cannot re-enter this method. When the dismissal itself led here,
    // the check below skips a second one.
    closing->owner = nullptr;
    if (!closing->isDismissed())
        closing->dismiss();
    host.endModal(closing);
    closing->setVisible(false);
    // The move leaves box null at once, so openSavePopover can make a new one before the old is
    // deleted.
    sxDeleteWhenIdle(std::move(box));
}

void ShareFeature::shareItemChosen(int id)
{
    closeShareDialog();
    juce::PropertiesFile* settings = host.getSettings();
    switch (id)
    {
    case 0:
        // After the box has gone: the save dialog comes next.
        host.savePhotoAfterPopover();
        break;
    case 1:
        host.runSaveProjectCommand();
        break;
    case 2:
        host.runSavePresetCommand();
        break;
    case 4:
        host.showInfo();
        break;
    case 5:
        host.openProductsPage();
        break;
    case 8:
    {
        const juce::String page = settings != nullptr ? settings->getValue(socialPageKey) : juce::String();
        // An unset page and missing settings fail this test too, and get the same message.
        if (!page.startsWithIgnoreCase("https://"))
            tellUser("Follow Us", "No social page is set. Its https address goes in the setting \"" +
                                      juce::String(socialPageKey) + "\" of " + settingsFileName(settings) + ".");
        else if (!host.openUrl(page))
            tellUser("Follow Us", "The page " + page + " could not be opened: no program to open web pages (" +
                                      SxOpener::getOpenerProgram() + ") could be started.");
        break;
    }
    case 9:
        host.openMakerPage("/newsletter-signup.html");
        break;
    case 10:
    {
        const juce::String address =
            settings != nullptr ? settings->getValue(supportAddressKey) : juce::String();
        if (!isPlainMailAddress(address))
        {
            tellUser("Email Support", "No support address is set. The address goes in the setting \"" +
                                          juce::String(supportAddressKey) + "\" of " + settingsFileName(settings) +
                                          ".");
            break;
        }
        // Send-to exists only after createControllers; without it the subject just ends sooner.
        const juce::String details = sendTo != nullptr ? sendTo->getPlatformDetails() : juce::String();
        const juce::String subject = "Request For Service : " + host.getAppName() +
                                     "  Platform : " + juce::SystemStats::getOperatingSystemName() + " " +
                                     details;
        // Escaping keeps a '&' or a space in the subject from breaking up the link.
        if (!host.openUrl("mailto:" + address + "?subject=" + juce::URL::addEscapeChars(subject, true) +
                          "&Body=%20"))
            tellUser("Email Support", "No e-mail program could be started (" + SxOpener::getOpenerProgram() +
                                          "). Please write to " + address + ".");
        break;
    }
    case 11:
        host.showEmailSignupDialog();
        break;
    default:
        if (id >= 100 && id <= 199 && sendTo != nullptr)
            sendTo->sendImageToApp(id);
        break;
    }
}

bool ShareFeature::openTipsWizard(bool force)
{
    if (!host.hasProductTips())
        return false;
    createControllers();
    // An open wizard counts as success, even with force, and is not rebuilt.
    if (wizard != nullptr)
        return true;
    juce::Array<juce::Image> pages;
    for (const char* name :
         {"velumbraWizardPage_01", "velumbraWizardPage_02", "velumbraWizardPage_03", "velumbraWizardPage_04"})
    {
        // A page that does not load is skipped; the others keep their order.
        SxHeld<SxImageRgbaBytes> page(loadWizardPageImage(name));
        if (page != nullptr)
            pages.add(page->toImage());
    }
    wizard.reset(SxInfoWizardController::open(*this, pages, "velumbraStartupTips", force, "infoPage",
                                              {680.0f, 477.0f}));
    if (wizard != nullptr && wizard->isShowing())
        wizard->grabKeyboardFocus();
    return wizard != nullptr;
}

void ShareFeature::showStartupTips()
{
    // Only in the stand-alone application on the screen: a batch render, an
    // editing session of a host (whose replay paints, writes back and quits
    // by itself) or a component without a window shows nothing.
    if (host.isInteractiveSession() && host.getFeatureParent().isShowing())
        openTipsWizard(false);
}
