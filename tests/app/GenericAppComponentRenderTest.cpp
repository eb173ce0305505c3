// Render dispatch of the main component: whole-document renders on one
// worker behind a modal overlay, region renders, and what may and may not
// happen while a render runs (opening, drops, quitting).
#include "tests/app/AppComponentFixtures.h"
#include "tests/support/ImageComparison.h"

#include "app/RenderThread.h"
#include "widgets/SxActivity.h"

namespace
{
HoldingEffect* selectedEffect(TestAppComponent& component)
{
    return dynamic_cast<HoldingEffect*>(component.getDocument()->getLayerManager().getSelectedLayer());
}
} // namespace

TEST_F(AppComponentTest, OpeningRendersOnTheWorkerAndShowsTheWorkingSize)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    // 4000 x 3000 and 800 x 600 both fill the 1750 bound, counted inclusively.
    struct Case
    {
        int width, height, workingWidth, workingHeight;
    };
    for (const Case& c : {Case{4000, 3000, 1751, 1313}, Case{800, 600, 1751, 1312}})
    {
        SCOPED_TRACE(juce::String(c.width) + " x " + juce::String(c.height));
        const juce::File photo = writePhoto(scratch, "photo" + juce::String(c.width) + ".jpg", c.width, c.height);
        HoldingEffect::shared().reset();
        ASSERT_TRUE(component->openImage(photo, false));
        EXPECT_TRUE(component->isRenderInProgress());
        ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

        SxImageRgbaBytes* working = component->getDocument()->getWorkingImage();
        ASSERT_NE(working, nullptr);
        EXPECT_EQ(working->getWidth(), c.workingWidth);
        EXPECT_EQ(working->getHeight(), c.workingHeight);
        EXPECT_EQ(HoldingEffect::shared().workerRenders.load(), 1);
        EXPECT_EQ(HoldingEffect::shared().messageThreadRenders.load(), 0);
        // The view shows the painting the worker made, the overlay is gone.
        EXPECT_EQ(component->getRenderedImageSize(), juce::Point<int>(c.workingWidth, c.workingHeight));
        EXPECT_EQ(component->getDocumentViewComponent()->getImageCache().getWidth(), c.workingWidth);
        EXPECT_FALSE(component->getDocumentViewComponent()->isShowingPlaceholder());
        EXPECT_EQ(component->getActivityOverlay(), nullptr);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_TRUE(component->areControlsEnabled());
    }
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), scratch.file("photo800.jpg").getFullPathName());
}

TEST_F(AppComponentTest, WhileARenderRunsRequestsRegionRendersAndPhotosWait)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    const juce::File first = writePhoto(scratch, "first.png", 300, 200);
    const juce::File second = writePhoto(scratch, "second.TIFF", 200, 300);
    ASSERT_TRUE(openAndRender(*component, first));

    HoldingEffect::Shared& shared = HoldingEffect::shared();
    ASSERT_TRUE(startHeldRender(*component));
    RenderThread* running = component->getActiveRenderThread();
    ASSERT_NE(running, nullptr);
    const int serial = running->getSerial();

    // The second request is dropped: no second worker.
    component->requestRender();
    EXPECT_EQ(component->getActiveRenderThread()->getSerial(), serial);
    // The overlay is shown and modal over the view.
    ASSERT_NE(component->getActivityOverlay(), nullptr);
    EXPECT_EQ(component->getActivityOverlay()->getTitle(), "Rendering...");
    EXPECT_TRUE(component->getActivityOverlay()->isCurrentlyModal(false));
    EXPECT_FALSE(component->areControlsEnabled());

    // A region render is skipped: the stack belongs to the worker.
    const juce::Rectangle<int> repainted = component->getDocumentViewComponent()->getLastRegionRepainted();
    component->renderRegionNow({0.0f, 0.0f, 50.0f, 50.0f}, false);
    EXPECT_EQ(shared.messageThreadRenders.load(), 0);
    EXPECT_EQ(component->getDocumentViewComponent()->getLastRegionRepainted(), repainted);

    // The message thread keeps running: a message posted now is handled while
    // the render is still held.
    bool handled = false;
    juce::MessageManager::callAsync([&handled] { handled = true; });
    ASSERT_TRUE(pumpUntil([&handled] { return handled; }, 5000));
    EXPECT_TRUE(component->isRenderInProgress());

    // Drops are refused, both when asked and when delivered late; a
    // handed-over path is refused too (its caller waits for the render).
    const juce::StringArray dropped{second.getFullPathName()};
    EXPECT_FALSE(component->isInterestedInFileDrag(dropped));
    component->filesDropped(dropped, 10, 10);
    EXPECT_FALSE(component->openImage(second, true));
    EXPECT_EQ(component->getDocument()->getCurrentPhotoFile(), first);
    EXPECT_EQ(component->getDocument()->getSourceImage()->getWidth(), 300);

    shared.hold = false;
    shared.released.signal();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(shared.workerRenders.load(), 1);
    EXPECT_EQ(component->getActiveRenderThread(), nullptr);
    EXPECT_EQ(component->getActivityOverlay(), nullptr);

    // Once idle, the drop is taken; a text file never is.
    EXPECT_TRUE(component->isInterestedInFileDrag(dropped));
    EXPECT_FALSE(component->isInterestedInFileDrag({scratch.file("notes.txt").getFullPathName()}));
    component->filesDropped(dropped, 10, 10);
    EXPECT_EQ(component->getDocument()->getCurrentPhotoFile(), second);
    EXPECT_EQ(component->getDocument()->getSourceImage()->getWidth(), 200);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
}

TEST_F(AppComponentTest, RegionRenderRefreshesOnlyItsRectangleAtOnce)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 400, 300)));
    GenericAppDocument* view = component->getDocumentViewComponent();
    view->setZoomAndOffset(2.0f, {10.0f, 20.0f});

    HoldingEffect* effect = selectedEffect(*component);
    ASSERT_NE(effect, nullptr);
    effect->setDirty(true);
    HoldingEffect::shared().reset();
    component->renderRegionNow({5.0f, 6.0f, 14.5f, 20.0f}, true);
    EXPECT_EQ(HoldingEffect::shared().messageThreadRenders.load(), 1);
    EXPECT_FALSE(component->isRenderInProgress());
    // floor(5) x 2 + 10 = 20 ... ceil(ceil(15.5) x 2 + 10) = 42.
    EXPECT_EQ(view->getLastRegionRepainted(), juce::Rectangle<int>(20, 32, 22, 30));
}

TEST_F(AppComponentTest, AFileThatCannotBeDecodedChangesNothingAndIsLogged)
{
    struct CapturingLogger : juce::Logger
    {
        void logMessage(const juce::String& message) override
        {
            if (message.startsWith("Cannot open"))
                lines.add(message);
        }
        juce::StringArray lines;
    } logger;
    juce::Logger::setCurrentLogger(&logger);

    const ScratchFolder scratch;
    auto component = makeComponent();
    const juce::File photo = writePhoto(scratch, "photo.png", 300, 200);
    ASSERT_TRUE(openAndRender(*component, photo));
    SxImageRgbaBytes* working = component->getDocument()->getWorkingImage();
    const int layers = component->getDocument()->getLayerManager().getNumLayers();

    const juce::File broken = scratch.file("broken.jpg");
    ASSERT_TRUE(broken.replaceWithText("not a picture"));
    EXPECT_FALSE(component->openImage(broken, false));
    EXPECT_FALSE(component->openImage(scratch.file("missing.png"), false));
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_TRUE(sharePixels(component->getDocument()->getWorkingImage(), working));
    EXPECT_EQ(component->getDocument()->getLayerManager().getNumLayers(), layers);
    EXPECT_EQ(component->getDocument()->getCurrentPhotoFile(), photo);
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), photo.getFullPathName());
    EXPECT_FALSE(component->isRenderInProgress());
    ASSERT_EQ(logger.lines.size(), 2);
    EXPECT_TRUE(logger.lines[0].startsWith("Cannot open " + broken.getFullPathName()));
    EXPECT_TRUE(logger.lines[1].startsWith("Cannot open " + scratch.file("missing.png").getFullPathName()));
}

TEST_F(AppComponentTest, ShutdownDuringARenderWhoseWorkerWaitsForTheMessageThreadEnds)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));

    HoldingEffect::Shared& shared = HoldingEffect::shared();
    shared.reset();
    shared.hold = true;
    shared.touchViewWhileHeld = true;
    component->getDocument()->getLayerManager().markAllDirty();
    component->requestRender();
    ASSERT_TRUE(shared.entered.wait(20000));
    // The worker now waits for the message-manager lock, which this (the
    // message) thread holds while it shuts down; let the render end once the
    // view update has given up.
    std::thread releaser([&shared] {
        while (!shared.viewUpdateSkipped)
            juce::Thread::sleep(1);
        shared.released.signal();
    });
    EXPECT_TRUE(component->quitRequested());
    component->shutdownComponent();
    releaser.join();
    EXPECT_TRUE(shared.viewUpdateSkipped);
    EXPECT_EQ(component->getActiveRenderThread(), nullptr);
    EXPECT_FALSE(component->isRenderInProgress());
    // The render's completion message, still queued, finds nothing to do.
    pumpFor(50);
    component.reset();
    pumpFor(20);
}

TEST_F(AppComponentTest, QuittingRemovesTheCopyOfTheOpenedPhotoAndSetsTheFlag)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    EXPECT_FALSE(component->isQuitInProgress());
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 80)));
    const juce::File copy = GenericAppComponent::getOriginalCopyFile();
    EXPECT_EQ(copy.getFileName(), "origBeforeEdit.tmp");
    EXPECT_TRUE(copy.existsAsFile());
    EXPECT_TRUE(component->quitRequested());
    EXPECT_FALSE(copy.exists());
    EXPECT_TRUE(component->isQuitInProgress());
}

TEST_F(AppComponentTest, StartupSettingsBuildEveryNewPhotosLayers)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "one.png", 200, 100)));
    LayerManager& manager = component->getDocument()->getLayerManager();
    // Without stored settings: the photo and the group's first effect.
    ASSERT_EQ(manager.getNumLayers(), 2);

    // Two effects, the upper one at level 7, become the defaults.
    HoldingEffect upper;
    component->addLayer(&upper, false);
    ASSERT_EQ(manager.getNumLayers(), 3);
    dynamic_cast<HoldingEffect*>(manager.getLayer(2))->level = 7;
    component->defineCurrentSettingsAsDefaults();
    EXPECT_NE(component->getSettings()->getXmlValue("startupLayerSettings"), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

    for (const char* name : {"two.png", "three.png"})
    {
        SCOPED_TRACE(name);
        HoldingEffect::shared().reset();
        ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, name, 150, 150)));
        ASSERT_EQ(manager.getNumLayers(), 3);
        auto* top = dynamic_cast<HoldingEffect*>(manager.getLayer(2));
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->level, 7);
        EXPECT_EQ(HoldingEffect::shared().workerRenders.load(), 2);
    }
    // Timer 4001 tells the user once.
    ASSERT_TRUE(pumpUntil([&] { return component->messageBoxes.size() == 1; }, 3000));
    EXPECT_TRUE(component->messageBoxes[0].startsWith("Default Settings: Your current layers and effects"));
}

// A render asked for while the full-size render for a save reads the stack
// (a timer's request) starts no second worker on that stack, and a layer's
// change then records no undo step of the stack as it is at full size: both
// wait, and run once the save has let go of the stack.
TEST_F(AppComponentTest, ARenderAskedForDuringAFullSizeSaveWaitsForTheSave)
{
    // Counts the whole-document renders that came back to the message thread.
    struct CountingComponent : public TestAppComponent
    {
        int completed = 0;
        void onRenderComplete() override
        {
            ++completed;
            TestAppComponent::onRenderComplete();
        }
    };
    const ScratchFolder scratch;
    auto component = std::make_unique<CountingComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));

    HoldingEffect::Shared& shared = HoldingEffect::shared();
    shared.reset();
    shared.hold = true;
    component->getDocument()->getLayerManager().markAllDirty();
    bool asked = false, secondWorker = false, startedDuringSave = false;
    const int undoTop = component->getUndoStore().getTop();
    int undoTopDuringSave = -1;
    juce::MessageManager::callAsync([&] {
        startedDuringSave = shared.entered.wait(20000);
        component->requestRender();
        secondWorker = component->getActiveRenderThread() != nullptr;
        component->getDocument()->layerChanged();
        undoTopDuringSave = component->getUndoStore().getTop();
        asked = true;
        shared.hold = false;
        shared.released.signal();
    });
    SxHeld<SxImageRgbaBytes> full = component->renderFullResolution();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(startedDuringSave);
    EXPECT_FALSE(secondWorker) << "a second worker rendered the stack the save was reading";
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getWidth(), 300);
    EXPECT_EQ(full->getHeight(), 200);
    EXPECT_EQ(undoTopDuringSave, undoTop);

    // Then the step is taken and the request that waited is rendered.
    const int completedBefore = component->completed;
    EXPECT_TRUE(pumpUntil([&] { return component->getUndoStore().getTop() == undoTop + 1; }, 5000));
    EXPECT_TRUE(pumpUntil([&] { return component->completed > completedBefore; }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(component->getActivityOverlay(), nullptr);
}
