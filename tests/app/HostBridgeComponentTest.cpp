// The main component as a host's editor, in-process: the host's image read
// through the exchange files, painted and written back through the host's
// selection; the action replay; refused exchanges; the path hosts; and the
// quit alert of plug-in mode with its Apply, Quit and Cancel.
#include <gtest/gtest.h>

#include "app/HostBridge.h"
#include "image/SxImageAlphaByte.h"
#include "tests/app/AppComponentFixtures.h"
#include "tests/support/HostExchangeFiles.h"
#include "widgets/SxAlertComponent.h"
#include "widgets/SxImageButton.h"

namespace
{
// Records refusals instead of ending the test process.
class BridgeTestComponent : public TestAppComponent
{
  public:
    juce::StringArray refusals;

  protected:
    void refuseHostExchange(const juce::String& reason) override { refusals.add(reason); }
};

class HostBridgeComponent : public AppComponentTest
{
  protected:
    std::unique_ptr<BridgeTestComponent> makeHostComponent(int kind)
    {
        auto component = std::make_unique<BridgeTestComponent>();
        component->setSize(1280, 800);
        component->initialiseComponent();
        component->setHostKind(kind);
        component->setExchangeFolder(scratch.folder);
        return component;
    }

    // An RGBA 8-bit exchange of 40 x 30 with padded rows and a selection that
    // covers the left half.
    HostExchangeRequest makeRequest()
    {
        HostExchangeRequest request;
        request.record = makeHostRecord(40, 30, 3, 4, 4);
        request.pixels.assign((std::size_t)request.record.rowBytes * 30, 0);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
            {
                std::uint8_t* p = request.pixels.data() + (std::size_t)y * request.record.rowBytes + x * 4;
                p[0] = (std::uint8_t)(x * 6);
                p[1] = (std::uint8_t)(y * 8);
                p[2] = 90;
                p[3] = 255;
            }
        request.record.maskPresent = 1;
        request.record.maskRight = 40;
        request.record.maskBottom = 30;
        request.record.maskRowBytes = 40;
        request.mask.assign(40 * 30, 0);
        for (int y = 0; y < 30; ++y)
            std::fill_n(request.mask.begin() + y * 40, 20, 255);
        return request;
    }

    void placeExchange(const HostExchangeRequest& request, bool withFlag = true)
    {
        ASSERT_TRUE(writeHostExchangeRequest(paths.image, request));
        if (withFlag)
        {
            ASSERT_TRUE(paths.flag.replaceWithText({}));
        }
    }

    // The host's byte at (x, y), channel c.
    static std::uint8_t hostByte(const HostExchangeRequest& request, int x, int y, int c)
    {
        return request.pixels[(std::size_t)y * request.record.rowBytes + (std::size_t)x * 4 + (std::size_t)c];
    }

    ScratchFolder scratch{"bridge"};
    HostExchangePaths paths = HostExchangePaths::inFolder(scratch.folder);
};
} // namespace

// The painting (the holding effect inverts) comes back inside the selection,
// the host's own pixels outside it, in the host's padded layout.
TEST_F(HostBridgeComponent, TheHostsImageIsPaintedAndWrittenBackThroughTheSelection)
{
    for (int kind : {2, 9, 10})
    {
        SCOPED_TRACE(testing::Message() << "host kind " << kind);
        const HostExchangeRequest request = makeRequest();
        placeExchange(request);
        auto component = makeHostComponent(kind);
        component->checkExchangeFiles();
        component->reloadHostImage();
        ASSERT_TRUE(component->refusals.isEmpty()) << component->refusals.joinIntoString("; ");
        EXPECT_FALSE(paths.image.exists()) << "the host's file is consumed";
        SxImageRgbaBytes* source = component->getDocument()->getSourceImage();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->getWidth(), 40);
        EXPECT_EQ(source->getPixel(5, 7).toWord(), SxRgbaPixel::fromArgb(255, 30, 56, 90).toWord());
        ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

        component->savePhoto();
        EXPECT_EQ(component->quits, 1);
        HostExchangeResult result;
        ASSERT_TRUE(readHostExchangeResult(paths.image, result));
        EXPECT_EQ(result.appName, "Velumbra Test");
        EXPECT_TRUE(juce::String(result.actionData).contains("<key>EffectName</key>"));
        ASSERT_EQ(result.pixels.size(), request.pixels.size());
        for (const auto& [x, y] : {std::pair{3, 4}, std::pair{19, 29}, std::pair{20, 0}, std::pair{39, 29}})
        {
            const bool painted = x < 20;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(result.pixels[(std::size_t)y * 164 + (std::size_t)x * 4 + (std::size_t)c],
                          painted ? 255 - hostByte(request, x, y, c) : hostByte(request, x, y, c))
                    << x << ", " << y << " channel " << c;
        }
        EXPECT_EQ(result.pixels[163], 0) << "padding stays zero";
        juce::MemoryBlock done;
        ASSERT_TRUE(paths.data.loadFileAsData(done));
        EXPECT_EQ(done.getSize(), 4u);
        EXPECT_EQ(done[0], 0x20);
        component.reset();
        paths.image.deleteFile();
        paths.data.deleteFile();
    }
}

// A replay renders the recorded stack on the host's image at full size,
// writes back and quits without asking. A record that is not XML, or one
// with a layer this version cannot read, is a damaged exchange: refused,
// nothing written back (the host keeps its picture rather than getting it
// back unpainted or with layers missing as if replayed).
TEST_F(HostBridgeComponent, AReplayRendersWritesBackAndQuits)
{
    std::string recorded;
    {
        auto recorder = makeComponent();
        ASSERT_TRUE(openAndRender(*recorder, writePhoto(scratch, "photo.png", 60, 40)));
        recorded = recorder->makeActionData();
    }
    ASSERT_TRUE(juce::String(recorded).contains("Holding"));
    juce::String unknownLayer(recorded);
    unknownLayer = unknownLayer.replace("HoldingEffect", "HologramEffect");
    ASSERT_NE(unknownLayer, juce::String(recorded));

    const struct
    {
        const char* name;
        juce::String record;
        const char* refusal; // part of the reason; null: replayed
    } cases[] = {
        {"recorded stack", juce::String(recorded), nullptr},
        {"not XML", "EffectName", "cannot be read"},
        {"a layer of an unknown class", unknownLayer, "HologramEffect"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HostExchangeRequest request = makeRequest();
        request.replayBlock = {7, 7};
        request.record.maskPresent = 0;
        request.mask.clear();
        placeExchange(request);
        ASSERT_TRUE(paths.actionData.replaceWithText(c.record));
        auto component = makeHostComponent(2);
        component->reloadHostImage();
        EXPECT_EQ(component->getHostReplayLength(), 2);
        if (c.refusal != nullptr)
        {
            ASSERT_EQ(component->refusals.size(), 1);
            EXPECT_TRUE(component->refusals[0].contains(c.refusal)) << component->refusals[0];
            EXPECT_EQ(component->quits, 0);
            pumpFor(300);
            EXPECT_FALSE(paths.image.exists()) << "nothing written back";
            EXPECT_FALSE(paths.data.exists());
            component.reset();
            continue;
        }
        EXPECT_TRUE(component->refusals.isEmpty());
        EXPECT_EQ(component->quits, 1);
        HostExchangeResult result;
        ASSERT_TRUE(readHostExchangeResult(paths.image, result));
        ASSERT_EQ(result.pixels.size(), request.pixels.size());
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{25, 17}, std::pair{39, 29}})
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(result.pixels[(std::size_t)y * 164 + (std::size_t)x * 4 + (std::size_t)c],
                          255 - hostByte(request, x, y, c));
        component.reset();
        paths.image.deleteFile();
        paths.data.deleteFile();
    }
}

// Missing or damaged exchange files refuse the exchange and write nothing.
TEST_F(HostBridgeComponent, MissingOrDamagedExchangesAreRefused)
{
    auto component = makeHostComponent(2);
    component->checkExchangeFiles();
    EXPECT_EQ(component->refusals.size(), 1) << "no flag file";

    HostExchangeRequest request = makeRequest();
    placeExchange(request, false);
    component->checkExchangeFiles();
    EXPECT_EQ(component->refusals.size(), 2) << "no flag file with an image";

    request.record.rowBytes = 10;
    placeExchange(request);
    const juce::int64 damagedSize = paths.image.getSize();
    component->reloadHostImage();
    EXPECT_EQ(component->refusals.size(), 3);
    EXPECT_EQ(paths.image.getSize(), damagedSize) << "the host's file is left alone";
    EXPECT_FALSE(paths.data.exists());
    EXPECT_EQ(component->getDocument()->getSourceImage(), nullptr);

    paths.image.deleteFile();
    component->reloadHostImage();
    EXPECT_EQ(component->refusals.size(), 4) << "no image file";
}

// Hosts that hand over a path get their own file overwritten with the
// painting; Photos also gets the stack in its settings file.
TEST_F(HostBridgeComponent, PathHostsGetTheirFileOverwritten)
{
    for (int kind : {4, 8})
    {
        SCOPED_TRACE(testing::Message() << "host kind " << kind);
        const juce::File photo = writePhoto(scratch, "handed.png", 50, 30);
        const std::unique_ptr<SxImageRgbaBytes> before(loadImageFile(photo));
        auto component = makeHostComponent(kind);
        const juce::File settings = scratch.file("host.settings");
        component->setHostSettingsFile(settings);
        ASSERT_TRUE(openAndRender(*component, photo));
        component->savePhoto();
        EXPECT_EQ(component->quits, 1);
        const std::unique_ptr<SxImageRgbaBytes> after(loadImageFile(photo));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->getWidth(), 50);
        EXPECT_EQ(after->getPixel(10, 10).red, 255 - before->getPixel(10, 10).red);
        juce::MemoryBlock stored;
        if (kind == 8)
        {
            ASSERT_TRUE(settings.loadFileAsData(stored));
            EXPECT_EQ(juce::String((const char*)stored.getData(), 4), "VER2");
        }
        else
            EXPECT_FALSE(settings.exists());
    }
}

// Closing asks "Quit or Apply?": Cancel keeps the program running with the
// quitting flag clear, Quit quits without writing, Apply writes back and quits.
TEST_F(HostBridgeComponent, TheQuitAlertAppliesQuitsOrCancels)
{
    for (const juce::String choice : {"Cancel", "Quit", "Apply"})
    {
        SCOPED_TRACE(choice);
        placeExchange(makeRequest());
        auto component = makeHostComponent(2);
        component->reloadHostImage();
        ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

        EXPECT_FALSE(component->quitRequested());
        EXPECT_FALSE(component->quitRequested()) << "a second request raises the same alert";
        int alerts = 0;
        for (auto* child : component->getChildren())
            alerts += child->getName() == "pluginQuitAlert" ? 1 : 0;
        EXPECT_EQ(alerts, 1);
        EXPECT_FALSE(component->isQuitting());
        auto* alert = dynamic_cast<SxPluginAlertComponent*>(component->getPluginQuitAlert());
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isCurrentlyModal(false));
        ASSERT_TRUE(pumpUntil([&] { return !alert->animator.isAnimating(); }));

        juce::Button* button = choice == "Cancel" ? alert->cancelButton
                               : choice == "Quit" ? alert->quitButton
                                                  : alert->applyButton;
        button->triggerClick();
        pumpFor(900);
        if (choice == "Cancel")
        {
            EXPECT_EQ(component->getPluginQuitAlert(), nullptr);
            EXPECT_EQ(component->quits, 0);
            EXPECT_FALSE(component->isQuitting());
            EXPECT_FALSE(component->quitRequested()) << "asks again";
            EXPECT_NE(component->getPluginQuitAlert(), nullptr);
        }
        else
        {
            EXPECT_EQ(component->quits, 1);
            EXPECT_TRUE(component->isQuitting());
        }
        EXPECT_EQ(paths.data.exists(), choice == "Apply");
        EXPECT_EQ(paths.image.exists(), choice == "Apply");
        component.reset();
        paths.image.deleteFile();
        paths.data.deleteFile();
    }
}

// Once the component has shut down, none of its deferred actions runs: the
// reload of the host's image in particular must not consume the host's file.
TEST_F(HostBridgeComponent, AShutDownComponentRunsNoTimerAndLeavesTheHostsFile)
{
    placeExchange(makeRequest());
    auto component = makeHostComponent(2);
    for (const int id : AppTimers::allTimerIds)
        component->startTimer(id, 1);
    component->shutdownComponent();
    for (const int id : AppTimers::allTimerIds)
        ASSERT_FALSE(component->isTimerRunning(id)) << "timer " << id;
    pumpFor(50);
    EXPECT_TRUE(paths.image.exists());
    EXPECT_EQ(component->getDocument()->getSourceImage(), nullptr);
    EXPECT_TRUE(component->messageBoxes.isEmpty());
}
