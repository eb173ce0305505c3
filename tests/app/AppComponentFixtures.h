#pragma once

// The main component in-process, without a window peer: a message manager for
// the test, a document whose one effect the test can hold in the middle of a
// render, and a component that counts its message boxes and quits instead of
// showing and ending them.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/SxPhotoSaving.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/LayerRenderParams.h"
#include "panels/PresetImageList.h"
#include "panels/PresetManager.h"
#include "tests/support/ScratchFolder.h"

// An effect with one setting ("level") that inverts its input, records on which
// thread it rendered, and can be held inside its render until the test lets
// it go. The hold and the counts are shared by every instance.
class HoldingEffect : public Layer
{
  public:
    struct Shared
    {
        std::atomic<bool> hold{false};
        // While held: the worker asks the view to refresh a region (the
        // message-manager lock) before waiting.
        std::atomic<bool> touchViewWhileHeld{false};
        juce::WaitableEvent entered{true};
        juce::WaitableEvent released{true};
        std::atomic<int> workerRenders{0};
        std::atomic<int> messageThreadRenders{0};
        std::atomic<bool> viewUpdateSkipped{false};
        // Layers' settings stored off the message thread: a save that reads
        // the live stack on its worker instead of the snapshot taken for it.
        std::atomic<int> liveSettingsReads{0};

        void reset()
        {
            hold = false;
            touchViewWhileHeld = false;
            entered.reset();
            released.reset();
            workerRenders = 0;
            messageThreadRenders = 0;
            viewUpdateSkipped = false;
            liveSettingsReads = 0;
        }
    };
    static Shared& shared()
    {
        static Shared instance;
        return instance;
    }

    juce::String getClassName() const override { return "HoldingEffect"; }
    juce::String getTypeName() const override { return "Holding"; }
    Layer* createInstance() const override { return new HoldingEffect(); }
    void saveState(SxPropertySet& set, LayerStateOptions* options) override
    {
        Layer::saveState(set, options);
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++shared().liveSettingsReads;
        set.setIntValue("level", level);
    }
    void loadState(SxPropertySet& set, LayerStateOptions* options) override
    {
        Layer::loadState(set, options);
        level = set.getIntValue("level", 0);
    }
    void process(LayerRenderParams* params) override
    {
        Layer::process(params);
        Shared& s = shared();
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++s.messageThreadRenders;
        else
            ++s.workerRenders;
        if (s.hold && !juce::MessageManager::getInstance()->isThisTheMessageThread())
        {
            s.entered.signal();
            if (s.touchViewWhileHeld)
                if (auto* component = GenericAppComponent::getInstance())
                    if (auto* view = component->getDocumentViewComponent())
                        if (!view->updateImageRegion({0.0f, 0.0f, 10.0f, 10.0f}))
                            s.viewUpdateSkipped = true;
            s.released.wait(-1);
        }
        if (outputImage != nullptr && params->inputImage != nullptr)
        {
            outputImage->copyPixelsFrom(params->inputImage);
            outputImage->invertColours();
        }
    }

    int level = 0;
};

// The product's working bound, the holding effect as the group's effect 0.
class HoldingDocument : public PaintingDocument
{
  public:
    SxFloatRect getMaxWorkingSize() const override { return {0.0f, 0.0f, 1750.0f, 1750.0f}; }
    void registerEffects() override
    {
        bool registered = false;
        for (Layer* each : getLayerPrototypes())
            registered = registered || each->getClassName() == "HoldingEffect";
        if (!registered)
            registerLayerPrototype(new HoldingEffect());
        registerEffect(&prototype);
    }

  private:
    HoldingEffect prototype;
};

class TestAppComponent : public GenericAppComponent
{
  public:
    juce::String getAppName() const override { return "Velumbra Test"; }
    bool appliesStartupSettings() const override { return true; }
    std::unique_ptr<PaintingDocument> createDocument() override { return std::make_unique<HoldingDocument>(); }

    juce::StringArray messageBoxes;
    int quits = 0;

    using GenericAppComponent::startupStep;

  protected:
    void showMessageBox(const juce::String& title, const juce::String& text) override
    {
        messageBoxes.add(title + ": " + text);
    }
    void quitApplication() override { ++quits; }
};

// The message manager for one test process, and a fresh holding state.
class AppComponentTest : public testing::Test
{
  protected:
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    void SetUp() override { HoldingEffect::shared().reset(); }
    void TearDown() override
    {
        HoldingEffect::shared().hold = false;
        HoldingEffect::shared().released.signal();
    }

    // The component's preset browser, or null before its interface is built.
    static PresetManager* presetBrowserOf(GenericAppComponent& component)
    {
        return dynamic_cast<PresetManager*>(component.findChildWithID("presetControlComponent"));
    }
    // The pointer enters target, as when it moves onto it.
    static void hover(juce::Component& target)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent enter(juce::Desktop::getInstance().getMainMouseSource(), {4.0f, 4.0f}, {},
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target,
                                     &target, now, {4.0f, 4.0f}, now, 1, false);
        target.mouseEnter(enter);
    }

    // Runs the message loop until done answers true or timeoutMs pass.
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        const auto start = juce::Time::getMillisecondCounter();
        while (!done())
        {
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32)timeoutMs)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }
    static void pumpFor(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }
    // Starts a whole-document render that the holding effect keeps in its
    // worker until the test signals HoldingEffect::shared().released; true
    // once the worker is inside.
    static bool startHeldRender(GenericAppComponent& component)
    {
        HoldingEffect::Shared& shared = HoldingEffect::shared();
        shared.reset();
        shared.hold = true;
        component.getDocument()->getLayerManager().markAllDirty();
        component.requestRender();
        return shared.entered.wait(20000);
    }

    // A photo file of the size: a gradient with a bar, so scaling shows.
    static juce::File writePhoto(const ScratchFolder& scratch, const juce::String& name, int width, int height)
    {
        auto* image = new SxImageRgbaBytes(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(SxRgbaPixel::fromArgb(255, (juce::uint8)(x * 255 / juce::jmax(1, width - 1)),
                                                      (juce::uint8)(y * 255 / juce::jmax(1, height - 1)),
                                                      (juce::uint8)(x > width / 3 && x < width / 2 ? 200 : 40)),
                                x, y);
        const juce::File file = scratch.file(name);
        EXPECT_EQ(savePhotoFile(*image, file, {}), SxPhotoSaveResult::saved);
        image->release();
        return file;
    }

    // An initialised component of window size with a photo open and rendered.
    std::unique_ptr<TestAppComponent> makeComponent()
    {
        auto component = std::make_unique<TestAppComponent>();
        component->setSize(1280, 800);
        component->initialiseComponent();
        return component;
    }
    bool openAndRender(TestAppComponent& component, const juce::File& file)
    {
        if (!component.openImage(file, false))
            return false;
        return pumpUntil([&component] { return !component.isRenderInProgress(); });
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
