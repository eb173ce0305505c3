#pragma once

// Files the tests write. TestMain gives every test process a folder of its
// own (removed when the process ends), so tests that run in parallel, here or
// in another checkout, never meet over a file name in /tmp.
#include <juce_core/juce_core.h>

// The folder of this test process.
inline juce::File testProcessFolder()
{
    const juce::String home = juce::SystemStats::getEnvironmentVariable("VELUMBRA_TEST_HOME", {});
    return home.isNotEmpty() ? juce::File(home) : juce::File::getSpecialLocation(juce::File::tempDirectory);
}

// A new, empty folder in the process's folder for one test, deleted with
// everything in it when the object goes.
class ScratchFolder
{
public:
    explicit ScratchFolder(const juce::String& name = "scratch")
        : folder(testProcessFolder().getNonexistentChildFile(name, {}, false))
    {
        folder.createDirectory();
    }
    ~ScratchFolder() { folder.deleteRecursively(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }

    const juce::File folder;
};
