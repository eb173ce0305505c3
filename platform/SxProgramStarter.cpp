/*
 * Starts a program as a detached process: the file is checked, an argument vector is built, and
 * posix_spawn runs it in a new session. The child's id then goes to sxReapChildAside, which
 * collects the exit status. True therefore means that the process was spawned, not that it did its
 * work.
 */
#include "platform/SxProgramStarter.h"

#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/SxSpawnedChild.h"

extern char** environ;

bool SxProgramStarter::isExecutableFile(const juce::File& file)
{
    if (file == juce::File())
        return false;
    const std::string path = file.getFullPathName().toStdString();
    struct stat info {};
    // The regular-file test is needed because directories usually pass X_OK too.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool SxProgramStarter::startDetached(const juce::File& program, const juce::StringArray& arguments)
{
    if (!isExecutableFile(program))
    {
        juce::Logger::writeToLog("Cannot start " + program.getFullPathName() + ": not an executable file");
        return false;
    }
    std::vector<std::string> texts;
    texts.push_back(program.getFullPathName().toStdString());
    for (const auto& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    // These pointers lead into texts, so it must be complete by now: another push_back could move
    // the strings.
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int failed = ::posix_spawn(&child, texts.front().c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
    {
        juce::Logger::writeToLog("Cannot start " + program.getFullPathName() + ": " + juce::String(std::strerror(failed)));
        return false;
    }
    sxReapChildAside(child);
    return true;
}
