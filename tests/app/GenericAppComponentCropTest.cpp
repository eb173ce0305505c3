// Cropping from the photo as first opened: the panel in its call-out box, the
// clamped cut, the next crop starting from the original with the last
// rectangle, closing without a crop, and a copy that cannot be read.
#include "tests/app/AppComponentFixtures.h"

#include "tools/CropController.h"
#include "widgets/SxCallOutBox.h"

namespace
{
// Answers the "Crop Image?" question with yes while it lives.
struct CropConfirmed
{
    CropConfirmed() : saved(CropController::confirmCrop()) { CropController::confirmCrop() = [] { return true; }; }
    ~CropConfirmed() { CropController::confirmCrop() = saved; }
    std::function<bool()> saved;
};

// Collects the log lines written while it lives.
class CropLogLines : public juce::Logger
{
  public:
    CropLogLines() { juce::Logger::setCurrentLogger(this); }
    ~CropLogLines() override { juce::Logger::setCurrentLogger(nullptr); }
    void logMessage(const juce::String& message) override { lines.add(message); }
    int count(const juce::String& text) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    juce::StringArray lines;
};

SxCallOutBox* boxOf(CropController& panel)
{
    return dynamic_cast<SxCallOutBox*>(panel.getParentComponent());
}

void expectRect(const SxFloatRect& r, float left, float top, float right, float bottom)
{
    EXPECT_NEAR(r.left, left, 1e-4f);
    EXPECT_NEAR(r.top, top, 1e-4f);
    EXPECT_NEAR(r.right, right, 1e-4f);
    EXPECT_NEAR(r.bottom, bottom, 1e-4f);
}

// The crop panel's Apply clicked, as the user does.
void clickApply(CropController& panel)
{
    panel.applyButton->triggerClick();
}
} // namespace

TEST_F(AppComponentTest, CropCutsTheClampedRectangleAndTheNextCropStartsFromTheOriginal)
{
    const ScratchFolder scratch;
    const CropConfirmed confirmed;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 2000, 1000)));
    SxHeld<SxImageRgbaBytes> original(component->getDocument()->getSourceImage()->clone());

    component->openCropPanel();
    CropController* panel = component->getCropPanel();
    ASSERT_NE(panel, nullptr);
    // e = min(1280 / 1.5, 800 / 1.5), in a modal call-out box.
    EXPECT_EQ(panel->getWidth(), 533);
    EXPECT_EQ(panel->getHeight(), 533);
    ASSERT_NE(boxOf(*panel), nullptr);
    EXPECT_TRUE(boxOf(*panel)->isCurrentlyModal(false));
    EXPECT_EQ(panel->sourceImage->getWidth(), 2000);

    panel->restoreState({-0.1f, 0.0f, 1.2f, 0.5f}, 0);
    clickApply(*panel);
    ASSERT_TRUE(pumpUntil([&] { return component->getCropPanel() == nullptr && !component->isRenderInProgress(); }));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    SxImageRgbaBytes* cropped = component->getDocument()->getSourceImage();
    ASSERT_EQ(cropped->getWidth(), 2000);
    ASSERT_EQ(cropped->getHeight(), 500);
    for (const auto& [x, y] : {std::pair{0, 0}, {1999, 499}, {700, 250}})
        EXPECT_EQ(cropped->getPixel(x, y).toWord(), original->getPixel(x, y).toWord());
    expectRect(component->getLastCropRect(), 0.0f, 0.0f, 1.0f, 0.5f);
    // The view shows the new working image, of the cut's aspect.
    EXPECT_EQ(component->getDocumentViewComponent()->getImageWidth(), 1751);
    EXPECT_EQ(component->getDocumentViewComponent()->getImageHeight(), 437);

    // The next crop: the whole original again, the last rectangle preset; a
    // square this time, in the lower right.
    component->openCropPanel();
    panel = component->getCropPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->sourceImage->getWidth(), 2000);
    EXPECT_EQ(panel->sourceImage->getHeight(), 1000);
    int mode = -1;
    expectRect(panel->getState(mode), 0.0f, 0.0f, 1.0f, 0.5f);
    EXPECT_EQ(mode, 0);
    panel->restoreState({0.5f, 0.5f, 1.0f, 1.0f}, 1);
    clickApply(*panel);
    ASSERT_TRUE(pumpUntil([&] { return component->getCropPanel() == nullptr && !component->isRenderInProgress(); }));
    cropped = component->getDocument()->getSourceImage();
    EXPECT_EQ(cropped->getWidth(), 1000);
    EXPECT_EQ(cropped->getHeight(), 500);
    EXPECT_EQ(cropped->getPixel(0, 0).toWord(), original->getPixel(1000, 500).toWord());
    EXPECT_EQ(component->getLastCropMode(), 1);
    component->shutdownComponent();
}

TEST_F(AppComponentTest, ClosingTheCropPanelWithoutApplyingKeepsThePhotoAndTheLastCrop)
{
    const ScratchFolder scratch;
    const CropConfirmed confirmed;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 400, 300)));
    component->openCropPanel();
    component->getCropPanel()->restoreState({0.25f, 0.0f, 0.75f, 1.0f}, 0);
    clickApply(*component->getCropPanel());
    ASSERT_TRUE(pumpUntil([&] { return component->getCropPanel() == nullptr && !component->isRenderInProgress(); }));
    ASSERT_EQ(component->getDocument()->getSourceImage()->getWidth(), 200);

    // Escape in the panel, or the box dismissed (Escape on the box).
    const std::function<void(CropController&)> closings[] = {
        [](CropController& panel) { panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); },
        [](CropController& panel) { boxOf(panel)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); },
    };
    for (const auto& close : closings)
    {
        component->openCropPanel();
        CropController* panel = component->getCropPanel();
        ASSERT_NE(panel, nullptr);
        panel->restoreState({0.0f, 0.0f, 0.5f, 0.5f}, 1);
        close(*panel);
        ASSERT_TRUE(pumpUntil([&] { return component->getCropPanel() == nullptr; }));
        pumpFor(20);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_EQ(component->getDocument()->getSourceImage()->getWidth(), 200);
        EXPECT_EQ(component->getDocument()->getSourceImage()->getHeight(), 300);
        expectRect(component->getLastCropRect(), 0.25f, 0.0f, 0.75f, 1.0f);
        EXPECT_EQ(component->getLastCropMode(), 0);
    }
    component->shutdownComponent();
}

TEST_F(AppComponentTest, AnUnreadableOriginalCopyOpensNoCropPanel)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 80)));
    const juce::File copy = GenericAppComponent::getOriginalCopyFile();

    const std::function<void()> spoil[] = {
        [&] { copy.deleteFile(); },
        [&] { copy.replaceWithData("", 0); },
        [&] { copy.replaceWithText("not a raw image at all"); },
    };
    for (const auto& damage : spoil)
    {
        damage();
        const CropLogLines log;
        component->openCropPanel();
        EXPECT_EQ(component->getCropPanel(), nullptr);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_EQ(log.lines.size(), 1);
        EXPECT_EQ(log.count("Cannot crop"), 1);
        EXPECT_EQ(component->getDocument()->getSourceImage()->getWidth(), 120);
        EXPECT_EQ(component->getDocument()->getSourceImage()->getHeight(), 80);
    }
    component->shutdownComponent();
}

// The component goes while the crop panel is open, or right after Escape on
// its box closed it (the box and the panel still wait for their deletion):
// each goes once, and nothing is left modal.
TEST_F(AppComponentTest, TheComponentGoesCleanlyWithTheCropPanelOpenOrJustClosed)
{
    const ScratchFolder scratch;
    const juce::File photo = writePhoto(scratch, "photo.png", 200, 100);
    for (const bool closedFirst : {false, true})
    {
        SCOPED_TRACE(closedFirst ? "just closed" : "open");
        auto component = makeComponent();
        ASSERT_TRUE(openAndRender(*component, photo));
        component->openCropPanel();
        CropController* panel = component->getCropPanel();
        ASSERT_NE(panel, nullptr);
        if (closedFirst)
        {
            boxOf(*panel)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            ASSERT_EQ(component->getCropPanel(), nullptr);
        }
        component.reset();
        pumpFor(20);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}
