// velumbra_pro [PHOTO | -r PHOTO,OUTPUT]
// The desktop application. Before the framework starts anything:
// 1. a start that only tells the user about a crash shows the "Exception" box
//    and ends (no lock, no GL, no main window);
// 2. the per-user instance lock is taken; when another instance holds it,
//    this start hands its command line over (relative paths made absolute)
//    and ends with 0, or with 1 for a batch request, which cannot run in the
//    running instance;
// 3. the application runs (VelumbraApp).
// The arguments are read as the bytes they are (SxOsPath): a file name that is
// not UTF-8 keeps its bytes, and the framework gets the arguments in that
// reversible form, so it never meets bytes it cannot read.
// From step 2 on, the framework's logger writes to the program's log
// ("Velumbra Pro.log" in the data folder): the terminal gets only what the
// user must know.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/HostBridge.h"
#include "app/SxCommandLine.h"
#include "app/VelumbraProApplication.h"
#include "platform/SxCrashHandler.h"
#include "platform/SxLogFile.h"
#include "platform/SxMallocSettings.h"
#include "platform/SxOsPath.h"
#include "platform/SxPlatformFolders.h"
#include "platform/SxSingleInstance.h"
#include "platform/SxXLibraries.h"

namespace
{
juce::JUCEApplicationBase* createVelumbraApp()
{
    return new VelumbraApp();
}

juce::JUCEApplicationBase* createCrashNotice()
{
    return new CrashNoticeApplication();
}

int showCrashNotice(int argc, char* argv[])
{
    std::cerr << SxCrashHandler::noticeTitle << ": " << SxCrashHandler::noticeText << "\n";
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        return 0;
    sxKeepXLibrariesLoaded();
    juce::JUCEApplicationBase::createInstance = &createCrashNotice;
    return juce::JUCEApplicationBase::main(argc, (const char**)argv);
}

// The second start: hands the command line to the running instance.
int handOver(const SxSingleInstance& instance, const juce::StringArray& arguments)
{
    const juce::String line = SxSingleInstance::buildHandOffCommandLine(arguments, SxOsPath::getWorkingFolder());
    if (SxCommandLine::isBatchRequest(line))
    {
        std::cerr << "Velumbra Pro is already running: a batch request (-r) runs only when it is not. "
                     "Quit it and start the request again.\n";
        return 1;
    }
    if (!instance.sendToPrimary(line))
    {
        std::cerr << "Velumbra Pro is already running but did not answer; the request was not handed over.\n";
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    sxRestartWithHugePageMalloc();
    if (SxCrashHandler::isCrashNoticeRequest(argc, argv))
        return showCrashNotice(argc, argv);

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(SxOsPath::fromBytes(argv[i]));
    // What the framework reads as its command line: the program's path, then
    // the arguments as read above (UTF-8 throughout).
    static std::vector<std::string> frameworkArguments;
    static std::vector<const char*> frameworkArgv;
    frameworkArgv.push_back(argv[0]);
    for (const auto& argument : arguments)
        frameworkArguments.push_back(argument.toStdString());
    for (const auto& argument : frameworkArguments)
        frameworkArgv.push_back(argument.c_str());
    frameworkArgv.push_back(nullptr);

    const juce::String appName = "Velumbra Pro";
    const SxLogFile log(SxPlatformFolders::getUserDataFolder(appName).getChildFile(appName + ".log"));
    auto instance = std::make_unique<SxSingleInstance>(appName);
    switch (instance->tryBecomePrimary())
    {
        case SxSingleInstance::Role::secondary:
            // A host's plug-in waits for its own editor's answer: the running
            // window cannot give it, so a plug-in start runs on its own.
            if (hostKindForText(findHostText(arguments.joinIntoString(" "))) == 0)
                return handOver(*instance, arguments);
            instance.reset();
            break;
        case SxSingleInstance::Role::unavailable:
            std::cerr << "No private runtime folder for the instance lock: running without it.\n";
            break;
        case SxSingleInstance::Role::primary:
        case SxSingleInstance::Role::undecided:
            break;
    }
    GenericApplication::adoptSingleInstance(std::move(instance));

    sxKeepXLibrariesLoaded();
    juce::JUCEApplicationBase::createInstance = &createVelumbraApp;
    return juce::JUCEApplicationBase::main(argc, frameworkArgv.data());
}
