#include <gtest/gtest.h>

#include "panels/SxInfoWizardController.h"
#include "panels/SxProShareController.h"
#include "panels/SxProShareSendToAppController.h"
#include "platform/SxOpener.h"
#include "tests/app/AppComponentFixtures.h"
#include "tests/platform/PlatformTestSupport.h"

namespace
{
class ShareTipsAppComponent : public TestAppComponent
{
  public:
    bool hasProductTips() const override { return true; }
};

// The main component with its interface, send-to looking in a folder with
// one receiver program, and the opener replaced by a recorder.
struct ShareAppSetup
{
    ScratchFolder scratch{"share-app"};
    juce::File programs = scratch.file("programs");
    juce::File received = scratch.file("received");
    juce::File opened = scratch.file("opened");
    juce::File opener = writeRecordingProgram(scratch.file("opener"), opened);
    ScopedEnvironment openerVariable{"VELUMBRA_OPENER", opener.getFullPathName().toRawUTF8()};
    std::unique_ptr<ShareTipsAppComponent> component = std::make_unique<ShareTipsAppComponent>();

    ShareAppSetup()
    {
        programs.createDirectory();
        writeRecordingProgram(programs.getChildFile("Receiver"), received);
        component->setSize(1280, 800);
        component->sendToProgramFolder = programs;
        component->sendToPictureFolder = scratch.file("Pictures").getChildFile("Dovomar");
        component->initialiseComponent();
        component->buildUserInterface();
        component->createShareController();
        component->getShareFeature().getSendToController()->waitForScan(10000);
    }
    ~ShareAppSetup()
    {
        if (component != nullptr)
            component->shutdownComponent();
    }

    juce::Button* saveButton() const
    {
        return dynamic_cast<juce::Button*>(component->findChildWithID("savePhotoButton") != nullptr
                                               ? component->findChildWithID("savePhotoButton")
                                               : findNamed(*component, "savePhotoButton"));
    }
    static juce::Component* findNamed(juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;
            if (auto* found = findNamed(*child, name))
                return found;
        }
        return nullptr;
    }
    juce::String lastOpened()
    {
        return waitForFile(opened) ? opened.loadFileAsString() : juce::String("(nothing opened)");
    }
};
} // namespace

// The stand-alone save button opens the share panel in a modal box at the
// button, with the found program under "Send To..."; Escape closes and
// resets it, and the next opening shows the same rows.
TEST_F(AppComponentTest, TheSaveButtonOpensTheSharePanelAfreshEachTime)
{
    ShareAppSetup s;
    juce::Button* save = s.saveButton();
    ASSERT_NE(save, nullptr);
    s.component->controlChanged(save);
    SxProShareController* panel = s.component->getShareFeature().getSharePanel();
    ASSERT_NE(s.component->getShareFeature().getShareBox(), nullptr);
    EXPECT_TRUE(s.component->getShareFeature().getShareBox()->isCurrentlyModal(false));
    EXPECT_EQ(panel->getHeight(), 353);
    EXPECT_EQ(panel->getEntries().back()->name, "Receiver");
    EXPECT_EQ(panel->getEntries().back()->id, 100);

    s.component->controlChanged(save); // already open: nothing added
    EXPECT_EQ(panel->getEntries().size(), 6u);
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(s.component->getShareFeature().getShareBox(), nullptr);
    EXPECT_FALSE(panel->isBuilt());
    ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));

    // A click on "Newsletter Signup" closes the box and resets the panel from
    // inside the click, then opens the page.
    s.component->controlChanged(save);
    EXPECT_EQ(panel->getEntries().size(), 6u);
    auto* newsletter = dynamic_cast<juce::Button*>(ShareAppSetup::findNamed(*panel, "9"));
    ASSERT_NE(newsletter, nullptr);
    newsletter->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return s.component->getShareFeature().getShareBox() == nullptr; }));
    EXPECT_FALSE(panel->isBuilt());
    EXPECT_EQ(s.lastOpened(), "https://" + juce::String(SxOpener::defaultMakerWebHost) +
                                  "/newsletter-signup.html\n--end--\n");
    pumpFor(20);
}

// The entries open their addresses through the opener: the newsletter page
// on the maker host over https, the social page and the support e-mail only
// once they are set; a program entry sends the painting to it.
TEST_F(AppComponentTest, ShareEntriesOpenTheirAddressesAndSendThePainting)
{
    ShareAppSetup s;
    juce::PropertiesFile& settings = *s.component->getSettings();
    settings.setValue(SxOpener::makerWebHostKey, "maker.example:8443");

    // Unset, the user is told where the setting goes; nothing is opened.
    s.component->getShareFeature().shareItemChosen(8);
    s.component->getShareFeature().shareItemChosen(10);
    juce::Thread::sleep(200);
    EXPECT_FALSE(s.opened.exists());
    ASSERT_EQ(s.component->messageBoxes.size(), 2);
    EXPECT_TRUE(s.component->messageBoxes[0].startsWith("Follow Us: No social page is set."));
    EXPECT_TRUE(s.component->messageBoxes[0].contains(settings.getFile().getFullPathName()));
    EXPECT_TRUE(s.component->messageBoxes[1].startsWith("Email Support: No support address is set."));
    s.component->messageBoxes.clear();

    s.component->getShareFeature().shareItemChosen(9);
    EXPECT_EQ(s.lastOpened(), "https://maker.example:8443/newsletter-signup.html\n--end--\n");
    s.opened.deleteFile();
    settings.setValue(GenericAppComponent::socialPageKey, "https://social.example/dovomar");
    s.component->getShareFeature().shareItemChosen(8);
    EXPECT_EQ(s.lastOpened(), "https://social.example/dovomar\n--end--\n");
    s.opened.deleteFile();
    settings.setValue(GenericAppComponent::supportAddressKey, "help@maker.example");
    s.component->getShareFeature().shareItemChosen(10);
    EXPECT_EQ(s.lastOpened(), "mailto:help@maker.example?subject=Request%20For%20Service%20%3A%20Velumbra%20Test%20%20"
                              "Platform%20%3A%20" +
                                  juce::URL::addEscapeChars(juce::SystemStats::getOperatingSystemName(), true) +
                                  "%20&Body=%20\n--end--\n");
    EXPECT_TRUE(s.component->messageBoxes.isEmpty());

    // Set, but no opener can be started: the user is told that too.
    setenv("VELUMBRA_OPENER", s.scratch.file("no such opener").getFullPathName().toRawUTF8(), 1);
    s.component->getShareFeature().shareItemChosen(8);
    s.component->getShareFeature().shareItemChosen(10);
    setenv("VELUMBRA_OPENER", s.opener.getFullPathName().toRawUTF8(), 1);
    ASSERT_EQ(s.component->messageBoxes.size(), 2);
    EXPECT_TRUE(s.component->messageBoxes[0].startsWith("Follow Us: The page https://social.example/dovomar could not be opened"));
    EXPECT_TRUE(s.component->messageBoxes[1].contains("Please write to help@maker.example."));
    s.component->messageBoxes.clear();

    const ScratchFolder photos;
    ASSERT_TRUE(openAndRender(*s.component, writePhoto(photos, "holiday snap.png", 64, 48)));
    s.component->getShareFeature().shareItemChosen(100);
    ASSERT_TRUE(waitForFile(s.received));
    EXPECT_EQ(s.received.loadFileAsString(),
              s.component->sendToPictureFolder.getChildFile("holiday snap.png").getFullPathName() + "\n--end--\n");
}

// The tips open by themselves once, from the info button every time, with
// the four built-in pages.
TEST_F(AppComponentTest, TheTipsWizardOpensOnceByItselfAndAlwaysFromTheInfoButton)
{
    ShareAppSetup s;
    ASSERT_TRUE(s.component->getShareFeature().openTipsWizard(false));
    SxInfoWizardController* wizard = s.component->getShareFeature().getTipsWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->getNumPages(), 4);
    // Centred on the adjust panel's left edge (1024) and the preset browser's top.
    const juce::Component* presets = s.component->findChildWithID("presetControlComponent");
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(wizard->getBounds(), juce::Rectangle<int>(1024 / 2 - 340, presets->getY() / 2 - 230, 680, 512));
    EXPECT_TRUE(wizard->isCurrentlyModal(false));
    wizard->close();
    EXPECT_EQ(s.component->getShareFeature().getTipsWizard(), nullptr);
    pumpFor(20);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    EXPECT_FALSE(s.component->getShareFeature().openTipsWizard(false));
    s.component->controlChanged(ShareAppSetup::findNamed(*s.component, "infoButton"));
    ASSERT_NE(s.component->getShareFeature().getTipsWizard(), nullptr);
    s.component->getShareFeature().getTipsWizard()->close();
    pumpFor(20);
}

// Quitting while the save pop-over or the tips are open: the main component
// goes with its children and the share panel's box among them, each deleted
// once, and nothing stays modal.
TEST_F(AppComponentTest, TheMainComponentGoesWithTheSavePopoverOrTheTipsOpen)
{
    for (const bool popover : {true, false})
    {
        SCOPED_TRACE(popover ? "save pop-over" : "tips wizard");
        ShareAppSetup s;
        if (popover)
        {
            s.component->controlChanged(s.saveButton());
            ASSERT_NE(s.component->getShareFeature().getShareBox(), nullptr);
        }
        else
            ASSERT_TRUE(s.component->getShareFeature().openTipsWizard(true));
        ASSERT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
        s.component->quitRequested();
        s.component.reset();
        pumpFor(20);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}
