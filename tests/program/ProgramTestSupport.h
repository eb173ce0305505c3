#pragma once

// The real program under test: a virtual X server of the test's own, the
// program started on it with folders of its own, its exit and its output, and
// the windows it shows (read with xwininfo).
#include <chrono>
#include <memory>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "platform/SxOsPath.h"
#include "tests/support/ScratchFolder.h"

extern char** environ;

// A started process: its id, and its exit once it ended.
class StartedProcess
{
public:
    // Starts program with the arguments; stdout and stderr go to the files
    // (when given), the environment is this process's with the extra entries
    // ("NAME=value") in front, descriptor extraFd (when not -1) becomes 3; it
    // runs in workingFolder when one is given. Arguments are paths as SxOsPath
    // reads them: a name that is not UTF-8 goes as its own bytes.
    StartedProcess(const juce::StringArray& argv, const juce::StringArray& extraEnvironment,
                   const juce::File& out = {}, const juce::File& err = {}, int extraFd = -1,
                   const juce::File& workingFolder = {})
    {
        std::vector<std::string> args, env;
        for (const auto& a : argv)
            args.push_back(SxOsPath::toBytes(a));
        for (const auto& e : extraEnvironment)
            env.push_back(e.toStdString());
        for (char** e = environ; *e != nullptr; ++e)
        {
            const juce::String entry(*e);
            const juce::String name = entry.upToFirstOccurrenceOf("=", true, false);
            bool overridden = false;
            for (const auto& extra : extraEnvironment)
                overridden = overridden || extra.startsWith(name);
            if (!overridden)
                env.push_back(*e);
        }
        std::vector<char*> argp, envp;
        for (auto& a : args)
            argp.push_back(a.data());
        argp.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (out != juce::File())
            posix_spawn_file_actions_addopen(&actions, 1, out.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err != juce::File())
            posix_spawn_file_actions_addopen(&actions, 2, err.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (extraFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        if (workingFolder != juce::File())
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.getFullPathName().toRawUTF8());
        if (posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~StartedProcess() { stop(); }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    bool started() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    // Waits up to timeoutMs for the end; true when it ended.
    bool waitForExit(int timeoutMs)
    {
        if (status)
            return true;
        if (pid <= 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            int s = 0;
            if (waitpid(pid, &s, WNOHANG) == pid)
            {
                status = s;
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    bool isRunning() { return pid > 0 && !waitForExit(0); }

    // The exit code, or -1 when it did not exit normally (or has not ended).
    int exitCode() const { return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1; }
    // The signal that ended it, or 0.
    int endingSignal() const { return status && WIFSIGNALED(*status) ? WTERMSIG(*status) : 0; }

    void signal(int number)
    {
        if (isRunning())
            kill(pid, number);
    }

    // Ends it (SIGTERM, then SIGKILL) unless it has ended.
    void stop()
    {
        if (!isRunning())
            return;
        kill(pid, SIGTERM);
        if (!waitForExit(3000))
        {
            kill(pid, SIGKILL);
            waitForExit(10000);
        }
    }

private:
    pid_t pid = -1;
    std::optional<int> status;
};

// The program's log, in the data folder of this test process (which the
// program shares).
inline juce::File programLogFile()
{
    return juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
        .getChildFile("Velumbra Pro/Velumbra Pro.log");
}

// An Xvfb of the test's own on a display number it picks itself.
class VirtualDisplay
{
public:
    explicit VirtualDisplay(int width = 1280, int height = 800)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        server = std::make_unique<StartedProcess>(
            juce::StringArray{"Xvfb", "-displayfd", "3", "-screen", "0",
                              juce::String(width) + "x" + juce::String(height) + "x24", "-nolisten", "tcp"},
            juce::StringArray(), juce::File("/dev/null"), juce::File("/dev/null"), fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name = ":" + juce::String(number);
    }

    bool isUp() const { return name.isNotEmpty(); }
    const juce::String& getName() const { return name; }

private:
    std::unique_ptr<StartedProcess> server;
    juce::String name;
};

// One top-level window as xwininfo lists it.
struct ShownWindow
{
    juce::String title;
    int x = 0, y = 0, width = 0, height = 0;
};

// The named windows on the display, children of the root.
inline std::vector<ShownWindow> listWindows(const juce::String& display)
{
    juce::ChildProcess xwininfo;
    std::vector<ShownWindow> windows;
    // Titles come as UTF-8 whatever the caller's locale (without one, xwininfo
    // escapes every byte outside ASCII).
    if (!xwininfo.start(
            juce::StringArray{"env", "DISPLAY=" + display, "LC_ALL=C.UTF-8", "xwininfo", "-root", "-children"}))
        return windows;
    const juce::String text = xwininfo.readAllProcessOutput();
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        // 0x1200003 "Velumbra Pro": ("Velumbra Pro" "Velumbra Pro")  1024x601+128+99  +128+99
        if (!line.trim().startsWith("0x") || !line.contains("\": "))
            continue;
        ShownWindow window;
        window.title = line.fromFirstOccurrenceOf("\"", false, false).upToFirstOccurrenceOf("\": ", false, false);
        const juce::String placed = line.fromLastOccurrenceOf(")", false, false).trim().upToFirstOccurrenceOf(" ", false, false);
        const juce::String geometry = placed.upToFirstOccurrenceOf("+", false, false);
        window.width = geometry.upToFirstOccurrenceOf("x", false, false).getIntValue();
        window.height = geometry.fromFirstOccurrenceOf("x", false, false).getIntValue();
        // The last "+x+y" is the position on the screen.
        const juce::String position = line.trim().fromLastOccurrenceOf(" ", false, false);
        window.x = position.fromFirstOccurrenceOf("+", false, false).upToFirstOccurrenceOf("+", false, false).getIntValue();
        window.y = position.fromLastOccurrenceOf("+", false, false).getIntValue();
        windows.push_back(window);
    }
    return windows;
}

// Waits until a window whose title contains the text is listed.
inline std::optional<ShownWindow> waitForWindow(const juce::String& display, const juce::String& title,
                                                int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        for (const auto& window : listWindows(display))
            if (window.title.contains(title))
                return window;
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
