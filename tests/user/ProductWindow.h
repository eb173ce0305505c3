#pragma once

// The product's main window in this process, started as the program starts
// it (the subsystems' start-up, the default alert look, the window with the
// product component, the command line's photo, then the start-up step on the
// loop's first pass), with a user's hands on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/AppStartup.h"
#include "app/DovoMainWindow.h"
#include "app/GenericAppComponent.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"
#include "app/VelumbraProApplication.h"
#include "panels/SxInfoWizardController.h"
#include "tests/support/QuietXErrors.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UserInput.h"

class ProductWindow
{
public:
    // photo: opened as the command line opens it (none when it does not exist).
    // prepare: given the component before the command line and the start-up
    // step (where settings read only at start-up are set).
    explicit ProductWindow(const juce::File& photo = {},
                           const std::function<void(GenericAppComponent&)>& prepare = {})
    {
        window = std::make_unique<DovoMainWindow>();
        if (prepare)
            prepare(*window->getMainComponent());
        if (photo.existsAsFile())
            handleCommandLine(*window, "\"" + photo.getFullPathName() + "\"");
        juce::Component::SafePointer<GenericAppComponent> started(window->getMainComponent());
        juce::MessageManager::callAsync([started] {
            if (started != nullptr)
                started->onStartupComplete();
        });
        UserInput::waitFor([this] { return window->isShowing() && window->getPeer() != nullptr; });
        UserInput::settle(300);
    }

    ~ProductWindow()
    {
        // As the application's shutdown: the component stops its threads first.
        while (juce::Component::getNumCurrentlyModalComponents() > 0)
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState(0);
            else
                break;
        UserInput::settle(100);
        if (auto* component = window->getMainComponent())
            component->shutdownComponent();
        window.reset();
        UserInput::settle(50);
    }

    DovoMainWindow& getWindow() { return *window; }

    // The window on a sample photo of width x height written to photo, as a
    // user finds it after starting: the first render over (within
    // renderTimeoutMs) and the start-up tips closed. Null, with the failure
    // recorded, when it does not come that far.
    static std::unique_ptr<ProductWindow> openOnSamplePhoto(UserInput& user, const juce::File& photo, int width,
                                                            int height,
                                                            const std::function<void(GenericAppComponent&)>& prepare = {},
                                                            int renderTimeoutMs = 180000)
    {
        if (!writeSamplePhoto(photo, width, height))
        {
            ADD_FAILURE() << "cannot write " << photo.getFullPathName();
            return nullptr;
        }
        auto product = std::make_unique<ProductWindow>(photo, prepare);
        if (!product->waitUntilIdle(renderTimeoutMs) || !product->component().hasWorkingImage())
        {
            ADD_FAILURE() << "the photo was not painted";
            return nullptr;
        }
        if (!product->closeStartupTips(user))
        {
            ADD_FAILURE() << "the start-up tips stay";
            return nullptr;
        }
        return product;
    }

    // The tips tour a first start shows, closed as a user closes it (Escape);
    // false when it stays.
    bool closeStartupTips(UserInput& user)
    {
        if (!UserInput::waitFor([this] { return component().getShareFeature().getTipsWizard() != nullptr; }, 3000))
            return true;
        user.moveTo(*component().getShareFeature().getTipsWizard());
        user.key(juce::KeyPress(juce::KeyPress::escapeKey));
        return UserInput::waitFor([this] {
            auto* tips = component().getShareFeature().getTipsWizard();
            return tips == nullptr || !tips->isShowing();
        }, 5000);
    }
    GenericAppComponent& component() { return *window->getMainComponent(); }

    // No whole-document render runs and nothing waits to be rendered.
    bool waitUntilIdle(int timeoutMs = 180000)
    {
        return UserInput::waitFor([this] { return !component().isRenderInProgress(); }, timeoutMs);
    }

    // A photo of the sample generator's, written to file (JPEG or PNG by its ending).
    static bool writeSamplePhoto(const juce::File& file, int width = 900, int height = 600, std::uint32_t seed = 1)
    {
        std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> photo(
            makeSamplePhoto(width, height, seed, 4), [](SxImageRgbaBytes* image) { image->release(); });
        if (photo == nullptr)
            return false;
        auto* format = juce::ImageFileFormat::findImageFormatForFileExtension(file);
        if (format == nullptr)
            return false;
        file.deleteFile();
        juce::FileOutputStream out(file);
        return out.openedOk() && format->writeImageToStream(photo->toImage(), out);
    }

private:
    const ScopedQuietXErrors quiet;
    const ScopedAppStartup subsystems;
    const ScopedDefaultAlertLook alertLook;
    std::unique_ptr<DovoMainWindow> window;
};
