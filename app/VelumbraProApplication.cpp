#include "app/VelumbraProApplication.h"

#include <iostream>

#include <GLES2/gl2.h>

#include "app/AppStartup.h"
#include "app/DovoMainWindow.h"
#include "app/GenericAppComponent.h"
#include "app/HandOffQueue.h"
#include "app/VelumbraAppComponent.h"
#include "foundation/SxAppServices.h"
#include "foundation/SxSystemRandom.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "platform/SxCrashHandler.h"
#include "platform/SxPlatformFolders.h"
#include "platform/SxSingleInstance.h"
#include "widgets/SxSlider.h"

namespace
{
GenericApplication* theApplication = nullptr;

std::unique_ptr<SxSingleInstance>& singleInstance()
{
    static std::unique_ptr<SxSingleInstance> instance;
    return instance;
}

// Posted at the end of initialise: runs on the first pass of the message
// loop, after the window has been shown.
struct InitializeCompleteMessage : public juce::CallbackMessage
{
    void messageCallback() override
    {
        if (auto* application = GenericApplication::getApplication())
            if (auto* component = application->getMainComponent())
                component->onStartupComplete();
    }
};

// VELUMBRA_SEED, a whole number, seeds the settings' random source and the
// strokes' shared generator: the same photo then gets the same painting.
void applySeedFromEnvironment()
{
    const juce::String text = juce::SystemStats::getEnvironmentVariable("VELUMBRA_SEED", {}).trim();
    if (text.isEmpty())
        return;
    const juce::String digits = text.startsWithChar('-') ? text.substring(1) : text;
    if (digits.isEmpty() || !digits.containsOnly("0123456789") || digits.length() > 9)
    {
        std::cerr << "VELUMBRA_SEED must be a whole number; \"" << text << "\" is ignored.\n";
        return;
    }
    SxSystemRandom::setSeed(text.getLargeIntValue());
    seedSharedRandom(text.getIntValue());
}

// Makes the shared GL context current once, as every later render will, and
// reads what the GL is; the window itself never gets a GL context. Starting
// the GL (display, driver, compiler) takes longer than building the window,
// so it runs on a thread of its own beside it; it holds the GPU render lock
// throughout, so a render that comes first waits for it.
void probeGpu()
{
    ScopedGpuRender gpu;
    if (GPUImageOpenGLESContext::acquire())
        juce::ignoreUnused(glGetString(GL_VERSION));
    GPUImageOpenGLESContext::release();
    juce::ignoreUnused(GPUImageOpenGLESContext::getMaxTextureSize());
}
} // namespace

//==============================================================================
GenericApplication::GenericApplication()
{
    SxCrashHandler::Settings crash;
    crash.reportFolder = SxPlatformFolders::getCrashReportFolder();
    crash.appName = SxAppServices::getAppName();
    crash.version = "1.8.14";
    if (!SxCrashHandler::install(crash))
        std::cerr << "The crash handler could not be installed in " << crash.reportFolder.getFullPathName() << ".\n";
    theApplication = this;
}

GenericApplication::~GenericApplication()
{
    if (gpuProbe.joinable())
        gpuProbe.join();
    mainWindow.reset();
    if (theApplication == this)
        theApplication = nullptr;
}

GenericApplication* GenericApplication::getApplication() noexcept
{
    return theApplication;
}

void GenericApplication::adoptSingleInstance(std::unique_ptr<SxSingleInstance> instance)
{
    singleInstance() = std::move(instance);
}

void GenericApplication::initialise(const juce::String& line)
{
    SxAppServices::setAppName(getApplicationName());
    subsystems = std::make_unique<ScopedAppStartup>();
    alertLook = std::make_unique<ScopedDefaultAlertLook>();
    if (getResourcePackState() != SxResourcePackState::loaded)
        std::cerr << "The resource pack " << getProcessResourcePack().getFile().getFullPathName()
                  << " is missing or damaged: the brushes and textures of the painting are in it.\n";
    applySeedFromEnvironment();

    gpuProbe = std::thread(probeGpu);
    commandLine = line;
    juce::Desktop::getInstance().setOrientationsEnabled(juce::Desktop::upright);

    mainWindow.reset();
    mainWindow = std::make_unique<DovoMainWindow>();
    if (mainComponent != nullptr)
    {
        mainWindow->setName(mainComponent->getAppName());
        // The batch render's end: exit code 0, or 1 with the reason on stderr.
        mainComponent->onBatchFinished = [this](const juce::String& problem) {
            if (problem.isNotEmpty())
                failBatch(problem);
            else
                loopQuit.quit();
        };
    }
    handleCommandLine(*mainWindow, line);

    handOffs = std::make_unique<HandOffQueue>(
        [this] { return mainComponent != nullptr && mainComponent->isHandOffHeld(); },
        [this](const juce::String& handedOver) {
            if (mainWindow != nullptr)
                openFileFromOtherInstance(*mainWindow, handedOver);
        });
    if (auto& instance = singleInstance())
        instance->setCallback([this](const juce::String& handedOver) { anotherInstanceStarted(handedOver); });

    (new InitializeCompleteMessage())->post();
}

void GenericApplication::shutdown()
{
    if (gpuProbe.joinable())
        gpuProbe.join();
    if (auto& instance = singleInstance())
        instance->setCallback(nullptr);
    handOffs.reset();
    // The component stops its threads (waiting for a whole-document render)
    // before the window deletes it.
    if (mainComponent != nullptr)
        mainComponent->shutdownComponent();
    mainWindow.reset();
    mainComponent = nullptr;
    alertLook.reset();
    // The shared slider look goes after the last slider, before the framework.
    SxSliderLookAndFeel::releaseSharedInstance();
    subsystems.reset();
    singleInstance().reset();
}

void GenericApplication::anotherInstanceStarted(const juce::String& handedOver)
{
    if (handOffs != nullptr)
        handOffs->add(handedOver);
}

void GenericApplication::systemRequestedQuit()
{
    if (mainComponent == nullptr || mainComponent->quitRequested())
        loopQuit.quit();
}

GenericAppComponent* GenericApplication::createAppComponent()
{
    return mainComponent != nullptr ? mainComponent : new GenericAppComponent();
}

void GenericApplication::failBatch(const juce::String& reason)
{
    std::cerr << reason << "\n";
    setApplicationReturnValue(1);
    loopQuit.quit();
}

//==============================================================================
GenericAppComponent* VelumbraApp::createAppComponent()
{
    return new VelumbraAppComponent();
}

//==============================================================================
void CrashNoticeApplication::initialise(const juce::String&)
{
    alertLook = std::make_unique<ScopedDefaultAlertLook>();
    juce::NativeMessageBox::showAsync(juce::MessageBoxOptions()
                                          .withIconType(juce::MessageBoxIconType::WarningIcon)
                                          .withTitle(SxCrashHandler::noticeTitle)
                                          .withMessage(SxCrashHandler::noticeText)
                                          .withButton("OK"),
                                      [](int) { juce::JUCEApplicationBase::quit(); });
}
