// The new-project page driven through its controls: the choices it opens
// with and remembers, the sizes, the photo paths (chooser, drop, swatch),
// the tips' arrows and the ways it closes.
#include <gtest/gtest.h>

#include <memory>

#include "extras/controls/SxNewProjectSizeControls.h"
#include "extras/controls/SxNewProjectWizard.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/ImageListFixtures.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabel.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"

namespace
{
struct Owner : SxNewProjectWizardCallback
{
    void newProjectRequested(SxNewProjectRequest* r) override { requests.emplace_back(r); }
    void wizardClosed(SxNewProjectWizard*) override { ++closed; }
    void openProjectRequested(SxNewProjectWizard*) override { ++opens; }
    std::vector<std::unique_ptr<SxNewProjectRequest>> requests;
    int closed = 0;
    int opens = 0;
};

// The papers and their thumbnails, as the process's pack for the test.
struct PaperPack
{
    PaperPack()
    {
        SxResourcePackWriter writer(true);
        for (const char* group : {"ScrapbookPapers", "Thumbnail_ScrapbookPapers"})
            for (int i = 0; i < names.size(); ++i)
                writer.addImage(group, names[i] + ".jpg", thumbnail(i));
        writer.writeToFile(folder.file("papers.bin"));
        setResourcePackFile(folder.file("papers.bin"));
    }
    ~PaperPack()
    {
        for (const auto& name : names)
            for (const auto& key : {name, "Thumbnail_ScrapbookPapers" + name, "ScrapbookPapers" + name})
                SxImageCache::removeImageByName(key);
        setResourcePackFile({});
    }
    juce::StringArray names{"kraft02", "sketch01", "linen03"};
    ScratchFolder folder;
};

struct WizardFixture : testing::Test
{
    WizardFixture() { host.useScratchSettings(); }
    ~WizardFixture() override
    {
        if (wizard != nullptr)
            delete wizard.getComponent();
        SxCustomImageComponent::chooserLauncherForTests = nullptr;
    }

    SxNewProjectWizard& open(int tips = 3)
    {
        juce::Array<juce::Image> images;
        juce::StringArray texts;
        for (int i = 0; i < tips; ++i)
        {
            images.add(juce::Image(juce::Image::RGB, 40, 30, true));
            texts.add("Tip " + juce::String(i));
        }
        auto* fresh = new SxNewProjectWizard(&owner, images, "https://dovomar.example/more", texts);
        wizard = fresh;
        fresh->setSize(900, 560);
        fresh->setVisible(true);
        fresh->buildPage();
        return *fresh;
    }
    SxNewProjectWizard& w() { return *wizard; }
    juce::PropertiesFile& settings() { return *host.settings; }
    // A click on a size tile, as the user makes it.
    void clickTile(int mode)
    {
        auto* tile = w().sizeTiles[mode];
        tile->mouseDown(mouseEventAt(*tile, {5, 5}));
        tile->mouseUp(mouseEventAt(*tile, {5, 5}));
    }
    void chooseBackground(int mode)
    {
        w().backgroundMode = mode; // the segment bar writes its int first
        w().controlChanged(w().segmentControl);
    }
    int startRowY() { return w().animator.getComponentDestination(w().startRow).getY(); }
    juce::StringArray litTiles()
    {
        juce::StringArray lit;
        for (auto* tile : w().sizeTiles)
            if (tile->isSelected())
                lit.add(tile->getName());
        return lit;
    }
    juce::String shownSwatch()
    {
        juce::StringArray shown;
        juce::Component* swatches[] = {w().customImage, w().colorPicker, (juce::Component*)w().paperList};
        for (auto* swatch : swatches)
            if (swatch->isVisible())
                shown.add(swatch->getName());
        return shown.joinIntoString(",");
    }

    PaperPack papers;
    FakeToolkitHost host;
    Owner owner;
    juce::Component::SafePointer<SxNewProjectWizard> wizard;
};
} // namespace

// Empty settings: Color (white), Wide, no custom boxes, the start row high;
// New Project sends exactly that and the wizard is gone.
TEST_F(WizardFixture, OpensWithDefaultsAndSendsThem)
{
    open();
    EXPECT_TRUE(w().isBuilt());
    EXPECT_EQ(w().segmentControl->segmentController->getSelectedIndex(), 1);
    EXPECT_EQ(shownSwatch(), "backgroundColorPicker");
    EXPECT_EQ(litTiles(), juce::StringArray({"wideImageSizeButton"}));
    EXPECT_FALSE(w().customSizePanel->isVisible());
    EXPECT_EQ(w().startRow->getY(), 343);

    w().buttonClicked(w().doneButton);
    EXPECT_EQ(wizard, nullptr);
    EXPECT_EQ(owner.closed, 1);
    ASSERT_EQ(owner.requests.size(), 1u);
    const auto& r = *owner.requests[0];
    EXPECT_EQ(r.width, 3360);
    EXPECT_EQ(r.height, 2376);
    EXPECT_EQ(r.backgroundMode, 1);
    EXPECT_EQ(r.backgroundColor, SxRgbaPixel::fromArgb(255, 255, 255, 255));
    EXPECT_EQ(r.textureName, "sketch01");
    EXPECT_EQ(r.imageFile, juce::File());
}

// Tall stores its mode and size; Custom then shows that size in the boxes,
// fades them in and moves the start row down; a fixed tile reverses both.
TEST_F(WizardFixture, SizeTilesStoreTheirSizeAndMoveTheStartRow)
{
    open();
    clickTile(1);
    EXPECT_EQ(settings().getIntValue("newProjectWizardCurrentSelectedSizeMode"), 1);
    EXPECT_EQ(settings().getIntValue("newProjectWizardCustomWidth"), 2376);
    EXPECT_EQ(settings().getIntValue("newProjectWizardCustomHeight"), 3360);
    EXPECT_EQ(litTiles(), juce::StringArray({"tallImageSizeButton"}));

    clickTile(3);
    EXPECT_EQ(litTiles(), juce::StringArray({"customImageSizeButton"}));
    EXPECT_EQ(w().widthBox->label->getText(), "2376");
    EXPECT_EQ(w().heightBox->label->getText(), "3360");
    EXPECT_TRUE(w().customSizePanel->isVisible());
    EXPECT_TRUE(w().animator.isAnimating(w().startRow));
    EXPECT_EQ(startRowY(), 403);
    EXPECT_EQ(settings().getIntValue("newProjectWizardCurrentSelectedSizeMode"), 3);

    clickTile(0);
    EXPECT_FALSE(w().customSizePanel->isVisible());
    EXPECT_EQ(startRowY(), 343);
    EXPECT_TRUE(w().suppressSizeBoxCommit);
    w().buttonClicked(w().doneButton);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0]->width, 3000);
    EXPECT_EQ(owner.requests[0]->height, 3000);
}

// Typing into a size box and pressing Return picks Custom and stores the
// size, brought into 1 to 9999.
TEST_F(WizardFixture, TypedSizeSelectsCustomWithinBounds)
{
    struct Case
    {
        const char* typed;
        int stored;
    } cases[] = {{"2500", 2500}, {"0", 1}, {"-5", 1}, {"-", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        open();
        auto& box = *w().widthBox;
        box.beginEdit();
        box.editor->setText(c.typed, false);
        box.textEditorReturnKeyPressed(*box.editor);
        EXPECT_EQ(litTiles(), juce::StringArray({"customImageSizeButton"}));
        EXPECT_EQ(settings().getIntValue("newProjectWizardCurrentSelectedSizeMode"), 3);
        EXPECT_EQ(settings().getIntValue("newProjectWizardCustomWidth"), c.stored);
        EXPECT_EQ(w().widthBox->label->getText(), juce::String(c.stored));
        delete wizard.getComponent();
    }
}

// Values in the store that no dialog writes read as defaults or bounded.
TEST_F(WizardFixture, StoredValuesAreBoundedWhenRead)
{
    settings().setValue("newProjectWizardBackgroundMode", 7);
    settings().setValue("newProjectWizardCurrentSelectedSizeMode", 3);
    settings().setValue("newProjectWizardCustomWidth", 120000);
    settings().setValue("newProjectWizardCustomHeight", -40);
    settings().setValue("newProjectWizardImageColor.red", 300);
    settings().setValue("newProjectWizardImageColor.green", -2);
    settings().setValue("newProjectWizardImageColor.blue", 17);
    open();
    EXPECT_EQ(w().backgroundMode, 1);
    EXPECT_EQ(w().width, 9999);
    EXPECT_EQ(w().height, 1);
    EXPECT_EQ(w().backgroundColor, SxRgbaPixel::fromArgb(255, 255, 0, 17));
    EXPECT_TRUE(w().customSizePanel->isVisible());
    EXPECT_EQ(w().startRow->getY(), 403);
    delete wizard.getComponent();

    settings().setValue("newProjectWizardCurrentSelectedSizeMode", -3);
    settings().setValue("newProjectWizardBackgroundMode", 2);
    open();
    EXPECT_EQ(w().sizeMode, 2);
    EXPECT_EQ(shownSwatch(), "imageList");
}

// "Image" without a photo opens the chooser at once; cancelling it goes back
// to Color, and "Image" is never what the store keeps.
TEST_F(WizardFixture, ImageWithoutPhotoOpensChooserAndCancelFallsBackToColour)
{
    std::vector<SxCustomImageComponent::ChooserCompletion> pending;
    SxCustomImageComponent::chooserLauncherForTests = [&](SxCustomImageComponent::ChooserCompletion done) {
        pending.push_back(std::move(done));
    };
    open();
    chooseBackground(2);
    EXPECT_EQ(settings().getIntValue("newProjectWizardBackgroundMode"), 2);
    EXPECT_EQ(shownSwatch(), "imageList");

    chooseBackground(0);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(shownSwatch(), "customImageComponent");
    EXPECT_EQ(settings().getIntValue("newProjectWizardBackgroundMode"), 2);

    pending[0](juce::File());
    EXPECT_EQ(w().backgroundMode, 1);
    EXPECT_EQ(w().segmentControl->segmentController->getSelectedIndex(), 1);
    EXPECT_EQ(shownSwatch(), "backgroundColorPicker");
    EXPECT_EQ(settings().getIntValue("newProjectWizardBackgroundMode"), 1);
}

// A photo chosen in the swatch hides the page and starts the project on the
// next timer tick; the swatch's removal report is no choice.
TEST_F(WizardFixture, ChosenPhotoStartsTheProjectOnTheTimer)
{
    open();
    chooseBackground(1);
    w().imageChosen(nullptr, juce::File());
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().isTimerRunning(SxNewProjectWizard::startTimerId));

    SxImageRgbaBytes photo(4, 4);
    const juce::File file("/tmp/holiday.png");
    w().imageChosen(&photo, file);
    EXPECT_FALSE(w().isVisible());
    ASSERT_TRUE(w().isTimerRunning(SxNewProjectWizard::startTimerId));
    EXPECT_TRUE(owner.requests.empty());
    w().timerCallback(SxNewProjectWizard::startTimerId);
    EXPECT_EQ(wizard, nullptr);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0]->backgroundMode, 0);
    EXPECT_EQ(owner.requests[0]->imageFile, file);
}

// A drop is taken when any file is a photo and sends the first photo file.
TEST_F(WizardFixture, DropSendsTheFirstPhotoFile)
{
    struct Case
    {
        juce::StringArray files;
        const char* sent;
    } cases[] = {
        {{"/tmp/scan.TIFF"}, "/tmp/scan.TIFF"},
        {{"/tmp/notes.txt", "/tmp/b.jpg", "/tmp/c.png"}, "/tmp/b.jpg"},
        {{"/tmp/notes.txt", "/tmp/movie.mov"}, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.files.joinIntoString(" "));
        owner.requests.clear();
        open();
        EXPECT_EQ(w().isInterestedInFileDrag(c.files), c.sent != nullptr);
        if (c.sent == nullptr)
        {
            delete wizard.getComponent();
            continue;
        }
        w().filesDropped(c.files, 10, 10);
        EXPECT_EQ(wizard, nullptr);
        ASSERT_EQ(owner.requests.size(), 1u);
        EXPECT_EQ(owner.requests[0]->backgroundMode, 0);
        EXPECT_EQ(owner.requests[0]->imageFile, juce::File(c.sent));
    }
}

// The arrows page through the tips and do nothing past either end, where
// they are disabled.
TEST_F(WizardFixture, ArrowsStopAtEitherEnd)
{
    open(3);
    for (int i = 0; i < 4; ++i)
        w().buttonClicked(w().leftArrow);
    EXPECT_EQ(w().tipIndex, 0);
    EXPECT_EQ(w().tipCaption->getText(), "Tip 0");
    EXPECT_FALSE(w().leftArrow->isEnabled());
    EXPECT_TRUE(w().rightArrow->isEnabled());

    for (int i = 0; i < 4; ++i)
        w().buttonClicked(w().rightArrow);
    EXPECT_EQ(w().tipIndex, 2);
    EXPECT_EQ(w().tipCaption->getText(), "Tip 2");
    EXPECT_TRUE(w().leftArrow->isEnabled());
    EXPECT_FALSE(w().rightArrow->isEnabled());
}

// "More Info..." opens its address with the desktop's opener and nothing else.
TEST_F(WizardFixture, MoreInfoOpensTheAddress)
{
    ScratchFolder scratch{"wizard-opener"};
    const auto record = scratch.file("opened");
    ScopedEnvironment opener{"VELUMBRA_OPENER",
                             writeRecordingProgram(scratch.file("opener"), record).getFullPathName().toRawUTF8()};
    open();
    for (auto* child : w().getChildren())
        if (child->getName() == "urlButton")
            w().buttonClicked(dynamic_cast<juce::Button*>(child));
    ASSERT_TRUE(waitForFile(record));
    EXPECT_EQ(record.loadFileAsString(), "https://dovomar.example/more\n--end--\n");
    EXPECT_NE(wizard, nullptr);
    EXPECT_TRUE(owner.requests.empty());
    EXPECT_EQ(owner.opens, 0);
}

// A click on the document view closes the wizard without a request; Open
// Project is only passed on.
TEST_F(WizardFixture, DocumentViewClickClosesWithoutRequest)
{
    open();
    for (auto* child : w().getChildren())
        if (child->getName() == "openProjectButton")
            w().buttonClicked(dynamic_cast<juce::Button*>(child));
    EXPECT_EQ(owner.opens, 1);
    EXPECT_NE(wizard, nullptr);

    w().mouseUp(mouseEventAt(w(), {20, 20}));
    EXPECT_NE(wizard, nullptr);
    w().mouseUp(mouseEventAt(host.documentView, {20, 20}));
    EXPECT_EQ(wizard, nullptr);
    EXPECT_EQ(owner.closed, 1);
    EXPECT_TRUE(owner.requests.empty());
}

// A paper chosen in the list is remembered by its name in the papers' group.
TEST_F(WizardFixture, PaperChoiceStoresItsName)
{
    open();
    chooseBackground(2);
    EXPECT_EQ(w().paperList->selectedIndex, 1); // "sketch01", the default
    w().imageListItemChosen(w().paperList, 2);
    EXPECT_EQ(settings().getValue("newProjectWizardTextureImage"), "linen03");
    w().imageListItemChosen(w().paperList, 7); // no such paper: kept
    EXPECT_EQ(w().textureName, "linen03");
    w().buttonClicked(w().doneButton);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0]->backgroundMode, 2);
    EXPECT_EQ(owner.requests[0]->textureName, "linen03");
}
