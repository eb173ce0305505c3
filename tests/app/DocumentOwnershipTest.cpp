// What keeps the open document's images alive while they are used: the view
// painting in a real window while a render runs after the stack changed under
// it, photos handed over by a second start while a preset or a project is
// written, and the whole-document render holding the process's render lock.
#include "app/PresetsFeature.h"
#include "app/ProjectsFeature.h"
#include "tests/app/ProjectAndPresetFixtures.h"

#include <cstring>
#include <thread>

#include "app/DovoMainWindow.h"
#include "app/HandOffQueue.h"
#include "app/SaveWorkerGate.h"
#include "app/StackRenderLock.h"
#include "app/SxCommandLine.h"
#include "panels/LayerController.h"
#include "platform/SxSingleInstance.h"
#include "tests/support/QuietXErrors.h"
#include "widgets/SxActivity.h"

namespace
{
// Counts the paints of the view it lies over: the window paints the view
// first, then this child, for every repaint of the view.
class ViewPaintCounter : public juce::Component
{
  public:
    ViewPaintCounter()
    {
        setInterceptsMouseClicks(false, false);
        setOpaque(false);
    }
    void paint(juce::Graphics&) override { ++paints; }
    int paints = 0;
};

// The main component as the content of a desktop window on the display
// (which has no window manager).
struct WindowedComponent
{
    explicit WindowedComponent(FilesTestComponent& component)
        : window("Ownership", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        window.setUsingNativeTitleBar(true);
        window.setContentNonOwned(&component, true);
        window.setTopLeftPosition(0, 0);
        window.setVisible(true);
    }
    ~WindowedComponent() { window.clearContentComponent(); }

    const ScopedQuietXErrors quiet;
    juce::DocumentWindow window;
};

// True when view shows exactly the pixels of painting.
bool viewShows(const GenericAppDocument& view, const SxImageRgbaBytes& painting)
{
    const juce::Image& shown = view.getImageCache();
    const juce::Image expected = painting.toImage();
    if (!shown.isValid() || shown.getWidth() != expected.getWidth() || shown.getHeight() != expected.getHeight() ||
        shown.getFormat() != expected.getFormat())
        return false;
    const juce::Image::BitmapData a(shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(expected, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < shown.getHeight(); ++y)
        if (std::memcmp(a.getLinePointer(y), b.getLinePointer(y), (size_t)shown.getWidth() * (size_t)a.pixelStride) != 0)
            return false;
    return true;
}

// The "Saving ..." box of an activity window shown over the view, or null.
SxActivityContainer* shownActivityBox(GenericAppDocument& view, const juce::String& title)
{
    for (auto* child : view.getChildren())
        if (auto* box = dynamic_cast<SxActivityContainer*>(child))
            if (box->isVisible() && box->getTitle() == title)
                return box;
    return nullptr;
}
} // namespace

class DocumentOwnershipTest : public ProjectAndPresetTest
{
  protected:
    // A windowed component with the layers panel and a photo, rendered.
    std::unique_ptr<FilesTestComponent> makeShownComponent()
    {
        auto component = makeFilesComponent(scratch);
        component->buildUserInterface();
        EXPECT_TRUE(openAndRender(*component, writePhoto(scratch, "first.png", 300, 200)));
        return component;
    }

    // A preset of two holding effects, written without the component.
    juce::File writeTwoLayerPreset()
    {
        SxPropertySet set;
        set.setIntValue("LayerCount", 2);
        for (int i : {1, 2})
        {
            set.setStringValue("ClassName" + juce::String(i), "HoldingEffect");
            set.setStringValue("EffectDictionary" + juce::String(i),
                               "<plist><dict><key>level</key><string>" + juce::String(i * 3) +
                                   "</string></dict></plist>");
        }
        const juce::File preset = scratch.file("Look.pre");
        juce::String problem;
        EXPECT_TRUE(writeStackFile(preset, set, {}, true, problem)) << problem;
        return preset;
    }

    // Repaints the view and waits for the window to have painted it.
    bool paintView(GenericAppDocument& view, ViewPaintCounter& counter)
    {
        const int before = counter.paints;
        view.repaint();
        return pumpUntil([&] { return counter.paints > before; }, 5000);
    }

    // The line a second start hands over for file, and the queue the
    // application opens such lines through.
    static juce::String handOffLine(const juce::File& file)
    {
        return SxSingleInstance::buildHandOffCommandLine({file.getFullPathName()}, file.getParentDirectory());
    }
    static std::unique_ptr<HandOffQueue> makeHandOffQueue(FilesTestComponent& component)
    {
        return std::make_unique<HandOffQueue>([&component] { return component.isHandOffHeld(); },
                                              [&component](const juce::String& line) {
                                                  openRequestedFile(component,
                                                                    SxCommandLine::readHandedOverCommandLine(
                                                                        line, juce::File::getCurrentWorkingDirectory()));
                                              });
    }

    ScratchFolder scratch;
};

// The top layer's painting is what the view shows; each of these changes
// deletes that layer and starts a render, while the window keeps painting.
TEST_F(DocumentOwnershipTest, TheViewPaintsWhileARenderRunsAfterTheShownLayerWent)
{
    struct Case
    {
        const char* change;
        std::function<void(FilesTestComponent&, const juce::File& preset)> apply;
    };
    const Case cases[] = {
        {"the top row removed",
         [](FilesTestComponent& component, const juce::File&) {
             LayerController* panel = component.getLayerPanel();
             panel->removeRowAt((int)panel->getRows().size() - 1);
         }},
        {"an undo of the added layer", [](FilesTestComponent& component, const juce::File&) { component.undo(); }},
        {"a preset applied",
         [](FilesTestComponent& component, const juce::File& preset) {
             EXPECT_TRUE(component.getPresetsFeature().applyPresetFile(preset));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        auto component = makeShownComponent();
        WindowedComponent shown(*component);
        const juce::File preset = writeTwoLayerPreset();
        ASSERT_NE(component->addEffectLayer(0), nullptr);
        ASSERT_TRUE(settle(*component));
        GenericAppDocument* view = component->getDocumentViewComponent();
        ViewPaintCounter counter;
        view->addAndMakeVisible(counter);
        counter.setBounds(view->getLocalBounds());
        ASSERT_TRUE(paintView(*view, counter));
        const int shownWidth = view->getImageWidth(), shownHeight = view->getImageHeight();

        // The render after the change waits in its worker, the change's
        // layers dirty, while the view is painted again and again.
        HoldingEffect::Shared& held = HoldingEffect::shared();
        held.reset();
        held.hold = true;
        layersOf(*component).markAllDirty();
        c.apply(*component, preset);
        ASSERT_TRUE(held.entered.wait(20000));
        EXPECT_TRUE(component->isRenderInProgress());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(paintView(*view, counter));
        // Until the result comes, the view keeps the painting it had.
        EXPECT_EQ(juce::Point<int>(shownWidth, shownHeight),
                  juce::Point<int>(view->getImageWidth(), view->getImageHeight()));

        held.hold = false;
        held.released.signal();
        ASSERT_TRUE(settle(*component));
        ASSERT_TRUE(paintView(*view, counter));
        ASSERT_NE(component->getDocument()->getRenderResult(), nullptr);
        EXPECT_TRUE(viewShows(*view, *component->getDocument()->getRenderResult()));
        view->removeChildComponent(&counter);
    }
}

// A second start hands a photo over while the "Saving ..." window's worker
// writes the open document: the photo waits, the file is complete and the
// document is the one saved until the photo opens after the save.
TEST_F(DocumentOwnershipTest, APhotoHandedOverDuringASaveOpensAfterIt)
{
    struct Case
    {
        const char* title;
        // Saves the open document; the file that was written.
        std::function<juce::File(FilesTestComponent&, const ScratchFolder&)> save;
    };
    const Case cases[] = {
        {"Saving Preset...",
         [](FilesTestComponent& component, const ScratchFolder&) {
             component.showSavePresetDialog();
             juce::Component::SafePointer<SxNamingDialog> dialog(component.getPresetsFeature().getCurrentNamingDialog());
             component.presetNameEntered("Handed", dialog.getComponent());
             delete dialog.getComponent();
             return component.presetFolder.getChildFile("Handed.pre");
         }},
        {"Saving Project...",
         [](FilesTestComponent& component, const ScratchFolder& scratch) {
             const juce::File project = scratch.file("handed.dovp");
             EXPECT_TRUE(component.getProjectsFeature().saveProjectTo(project));
             return project;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        auto component = makeShownComponent();
        WindowedComponent shown(*component);
        setLevels(*component, {3, 8});
        const juce::String stack = stackOf(*component);
        const juce::File first = component->getDocument()->getCurrentPhotoFile();
        const juce::File second = writePhoto(scratch, "second.png", 120, 90);
        auto handOffs = makeHandOffQueue(*component);

        // The save's worker waits at its gate until the photo has come; the
        // photo comes inside the save window's loop. The worker writes the
        // snapshot taken for it and never reads the live layers.
        HoldingEffect::Shared& held = HoldingEffect::shared();
        held.reset();
        juce::WaitableEvent photoCame;
        saveWorkerGate() = [&photoCame] { photoCame.wait(20000); };
        bool cameDuringSave = false;
        juce::MessageManager::callAsync([&] {
            cameDuringSave = shownActivityBox(*component->getDocumentViewComponent(), c.title) != nullptr;
            handOffs->add(handOffLine(second));
            photoCame.signal();
        });
        const juce::File written = c.save(*component, scratch);
        saveWorkerGate() = nullptr;
        EXPECT_TRUE(cameDuringSave);
        EXPECT_EQ(held.liveSettingsReads.load(), 0) << "the save read the live layers on its worker";

        // The document is still the saved one, and the file holds it whole.
        EXPECT_EQ(first, component->getDocument()->getCurrentPhotoFile());
        EXPECT_EQ(stack, stackOf(*component));
        const StackFileContents contents = readStackFile(written);
        ASSERT_TRUE(contents.isValid()) << contents.problem;
        EXPECT_GT(contents.previewLength, 0);
        EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");

        // Then the photo opens.
        ASSERT_TRUE(pumpUntil([&] { return handOffs->getWaitingCount() == 0; }, 5000));
        ASSERT_TRUE(settle(*component));
        EXPECT_EQ(second, component->getDocument()->getCurrentPhotoFile());
        EXPECT_EQ(120, component->getDocument()->getSourceImage()->getWidth());

        // What was written opens as the stack that was saved.
        const bool preset = written.hasFileExtension(".pre");
        if (preset)
        {
            EXPECT_TRUE(component->getPresetsFeature().applyPresetFile(written));
        }
        else
        {
            component->openProject(written);
        }
        ASSERT_TRUE(settle(*component));
        EXPECT_EQ(stack, stackOf(*component));
        EXPECT_EQ(preset ? 120 : 300, component->getDocument()->getSourceImage()->getWidth());
    }
}

// A whole-document render holds the process's render lock for as long as its
// worker reads the stack, so no other stack renders meanwhile.
TEST_F(DocumentOwnershipTest, TheWholeDocumentRenderHoldsTheRenderLock)
{
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    ASSERT_TRUE(startHeldRender(*component));
    bool otherRenderCouldStart = true;
    std::thread other([&otherRenderCouldStart] {
        otherRenderCouldStart = stackRenderLock().tryEnter();
        if (otherRenderCouldStart)
            stackRenderLock().exit();
    });
    other.join();
    EXPECT_FALSE(otherRenderCouldStart);
    HoldingEffect::shared().hold = false;
    HoldingEffect::shared().released.signal();
    ASSERT_TRUE(settle(*component));
}
