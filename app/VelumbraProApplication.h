#pragma once

#include <memory>
#include <thread>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/MessageLoopQuit.h"
#include "widgets/SxAlertBoxLook.h"

class DovoMainWindow;
class GenericAppComponent;
class HandOffQueue;
class SxSingleInstance;
struct ScopedAppStartup;

// The default look while it lives: the framework's own, with the alert boxes
// of the toolkit's layout. Every alert box is drawn by the default look.
class ScopedDefaultAlertLook
{
public:
    ScopedDefaultAlertLook() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    ~ScopedDefaultAlertLook() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

private:
    SxAlertBoxLook look;
};

// The application object of the maker's desktop programs: the crash handler,
// the start-up of every subsystem, the GPU probe, the main window with the
// main component, the command line, the hand-over from a second start, quit
// and shutdown.
//
// One instance per user runs: main (ProMain.cpp) takes the platform's
// single-instance lock before the framework starts and hands the lock over
// with adoptSingleInstance; a second start has already handed its command
// line over and ended by then. JUCE's own lock (in /var/tmp, shared by every
// user) and hand-off (empty on Linux) are not used: moreThanOneInstanceAllowed
// answers true.
class GenericApplication : public juce::JUCEApplication
{
public:
    // Installs the crash handler (reports in DovomarCommon/CrashDumps).
    GenericApplication();
    ~GenericApplication() override;

    // The one application, or null (no program running: tests, commands).
    static GenericApplication* getApplication() noexcept;

    const juce::String getApplicationName() override { return "GenericApp"; }
    const juce::String getApplicationVersion() override { return "1.8.14"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    // The main component the window shows: the existing one, else a new one.
    virtual GenericAppComponent* createAppComponent();

    const juce::String& getCommandLine() const noexcept { return commandLine; }
    DovoMainWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    GenericAppComponent* getMainComponent() const noexcept { return mainComponent; }
    // Set by the main window's constructor.
    void setMainComponent(GenericAppComponent* component) noexcept { mainComponent = component; }

    // Ends the program with exit code 1 after saying why on stderr: a batch
    // request that could not be carried out.
    void failBatch(const juce::String& reason);

    // Ends the message loop without asking the main component (it has decided).
    void quitMessageLoop() { loopQuit.quit(); }

    // The single-instance lock main took; the application listens on it for
    // the command lines of later starts and lets it go at shutdown.
    static void adoptSingleInstance(std::unique_ptr<SxSingleInstance> instance);

private:
    juce::String commandLine;
    std::unique_ptr<ScopedAppStartup> subsystems;
    std::unique_ptr<ScopedDefaultAlertLook> alertLook;
    std::unique_ptr<DovoMainWindow> mainWindow;
    GenericAppComponent* mainComponent = nullptr; // owned by the window
    std::unique_ptr<HandOffQueue> handOffs;
    std::thread gpuProbe;
    // Every quit goes through it: the batch form quits right after a nested loop.
    MessageLoopQuit loopQuit;
};

// The product: Velumbra Pro.
class VelumbraApp : public GenericApplication
{
public:
    const juce::String getApplicationName() override { return "Velumbra Pro"; }
    GenericAppComponent* createAppComponent() override;
};

// What a program started only to tell the user about a crash runs instead of
// the application (the crash handler starts it with its private argument):
// the "Exception" box, nothing else: no lock, no GL, no window of its own.
class CrashNoticeApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Velumbra Pro"; }
    const juce::String getApplicationVersion() override { return "1.8.14"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override;
    void shutdown() override { alertLook.reset(); }
    void systemRequestedQuit() override { quit(); }

private:
    std::unique_ptr<ScopedDefaultAlertLook> alertLook;
};
