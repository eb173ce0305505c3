/*
 * Splits crash handling into a part that runs in normal conditions and a part that runs inside the
 * signal handler. install formats each text into fixed buffers, blocks the signals while it does
 * so, and then registers onCrash. When a signal arrives, onCrash writes the report from those
 * buffers, starts the notice process if wanted, and hands the signal to its default action. The
 * two parts share the static prepared data, so whatever the handler needs must be put there by
 * install and not built during the crash.
 */
#include "platform/SxCrashHandler.h"

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

// Handed to execve, so the restarted program gets the environment of the crashed one.
extern char** environ;

namespace
{
// install blocks and registers exactly this list. A signal added here also needs a case in
// signalName, or its report says just "signal".
constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Must hold the handler's whole call chain; writeReport alone places two SafeText buffers of 4096
// bytes each on it.
constexpr size_t alternateStackSize = 256 * 1024;
constexpr size_t textCapacity = 4096;

// Everything the handler needs, prepared outside it. Written only by install.
struct Prepared
{
    char reportPathPrefix[textCapacity]; // "<folder>/<app>-" : time and pid follow
    char header[textCapacity];           // the report's fixed lines
    char restartProgram[textCapacity];
    char argument0[textCapacity];
    char noticeArgument[64];
    // Points into argument0 and noticeArgument of the same object, with a null at the end as
    // execve requires.
    char* restartArgv[3];
    bool restart;
};

Prepared prepared;
// Set once the first crash is being handled and not cleared again.
volatile sig_atomic_t handling = 0;
volatile sig_atomic_t installed = 0;

bool copyText(char* destination, size_t capacity, const juce::String& text)
{
    const char* source = text.toRawUTF8();
    const size_t length = std::strlen(source);
    // The extra byte is the terminator: a 64-byte buffer takes 63 bytes of text and refuses 64. A
    // text that is too long is refused whole, since a cut path would name another file.
    if (length + 1 > capacity)
        return false;
    std::memcpy(destination, source, length + 1);
    return true;
}

// Async-signal-safe text building: a fixed buffer that drops what no longer fits.
struct SafeText
{
    char text[textCapacity];
    size_t length = 0;

    void add(const char* s)
    {
        // One byte is kept back for the terminator, so at most 4095 characters are stored and text
        // stays a valid C string after each add.
        while (*s != 0 && length + 1 < sizeof(text))
            text[length++] = *s++;
        text[length] = 0;
    }

    // Digits come out lowest first and are then reversed: 26 in base 16 gives 'a', then '1', and
    // is added as "1a". The do loop makes zero print as "0". The buffer suits the bases used here,
    // as a 64-bit value needs at most 20 digits in base 10 and 16 in base 16.
    void addNumber(unsigned long long value, unsigned base = 10)
    {
        char digits[32];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);
        char reversed[33];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = 0;
        add(reversed);
    }
};

const char* signalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void writeAll(int descriptor, const char* data, size_t size)
{
    // write may take only part of the data: if 100 of 300 bytes go out, the loop continues with
    // the remaining 200. An interrupted call is repeated; another error gives up, as there is
    // nobody to report it to.
    while (size > 0)
    {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void writeReport(int signal, const siginfo_t* info)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With the prefix "/r/App-", time 1700000000 and process 4242 the path is
    // "/r/App-1700000000-4242.txt".
    SafeText path;
    path.add(prepared.reportPathPrefix);
    path.addNumber(static_cast<unsigned long long>(now.tv_sec));
    path.add("-");
    path.addNumber(static_cast<unsigned long long>(::getpid()));
    path.add(".txt");

    // O_EXCL and O_NOFOLLOW make the open fail if the name already exists or is a link, so no
    // existing file is overwritten. Mode 0600 keeps the report to the user.
    const int report = ::open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (report < 0)
        return;

    SafeText lines;
    lines.add(prepared.header);
    lines.add("Signal : ");
    lines.addNumber(static_cast<unsigned long long>(signal));
    lines.add(" (");
    lines.add(signalName(signal));
    lines.add(")\nCode : ");
    lines.addNumber(static_cast<unsigned long long>(info != nullptr ? info->si_code : 0));
    lines.add("\nAddress : 0x");
    lines.addNumber(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr)), 16);
    lines.add("\nBacktrace :\n");
    // Written before the backtrace is taken, so the signal and address are on file even if walking
    // a damaged stack crashes again.
    writeAll(report, lines.text, lines.length);

    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, report);
    ::close(report);
}

void restartForNotice()
{
    const pid_t child = ::fork();
    if (child != 0)
        return; // the crashed process goes on to end; the child is not waited for
    // The handler runs with the signal blocked, and execv keeps the mask.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(prepared.restartProgram, prepared.restartArgv, environ);
    ::_exit(127);
}

void onCrash(int signal, siginfo_t* info, void*)
{
    if (handling == 0)
    {
        // Set before any work: the handler's signal mask is empty, so a different handled signal
        // can interrupt it. That nested call skips the report and restart and goes straight to the
        // default action.
        handling = 1;
        writeReport(signal, info);
        if (prepared.restart)
            restartForNotice();
    }
    // End as the signal would have ended the process: a fault happens again
    // when the handler returns, a raised signal is delivered once it does.
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof(fallback));
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}
} // namespace

bool SxCrashHandler::install(const Settings& settings)
{
    if (!settings.reportFolder.isDirectory() && !settings.reportFolder.createDirectory())
        return false;

    const juce::String program = settings.restartProgram.isNotEmpty() ? settings.restartProgram
                                                                      : juce::String("/proc/self/exe");
    juce::String header;
    header << settings.appName << " crashed\n"
           << "Version : " << settings.version << "\n"
           << "OS Name : " << getOperatingSystemName() << "\n";

    // Block the signals while the prepared values change.
    sigset_t blocked, previous;
    ::sigemptyset(&blocked);
    for (int signal : handledSignals)
        ::sigaddset(&blocked, signal);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    // A text that does not fit ends the chain. The restart is then switched off and install
    // returns false.
    const bool fits =
        copyText(prepared.reportPathPrefix, textCapacity,
                 settings.reportFolder.getChildFile(settings.appName + "-").getFullPathName())
        && copyText(prepared.header, textCapacity, header) && copyText(prepared.restartProgram, textCapacity, program)
        && copyText(prepared.argument0, textCapacity, program)
        && copyText(prepared.noticeArgument, sizeof(prepared.noticeArgument), noticeArgument);
    prepared.restartArgv[0] = prepared.argument0;
    prepared.restartArgv[1] = prepared.noticeArgument;
    prepared.restartArgv[2] = nullptr;
    prepared.restart = settings.restart && fits;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!fits)
        return false;

    // backtrace loads its unwinder on first use, which is not safe inside a
    // handler: use it once here.
    void* frame[2];
    ::backtrace(frame, 2);

    // A later successful call keeps the stack already in place and only renews the settings and
    // handlers.
    if (installed == 0)
    {
        static char* alternateStack = new char[alternateStackSize];
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = alternateStackSize;
        if (::sigaltstack(&stack, nullptr) != 0)
            return false;
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = onCrash;
    // SA_ONSTACK lets the handler run when the normal stack is exhausted; SA_SIGINFO selects the
    // three-argument form that carries the faulting address.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    for (int signal : handledSignals)
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    installed = 1;
    return true;
}

bool SxCrashHandler::isCrashNoticeRequest(int argc, const char* const* argv)
{
    // argv counts the program's name, so one argument means argc is 2; the list in the other
    // overload is tested without that name, hence size 1. Further arguments make it an ordinary
    // start.
    return argc == 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], noticeArgument) == 0;
}

bool SxCrashHandler::isCrashNoticeRequest(const juce::StringArray& arguments)
{
    return arguments.size() == 1 && arguments[0] == noticeArgument;
}

juce::String getOperatingSystemName()
{
    utsname name{};
    if (::uname(&name) != 0)
        return "Linux";
    return juce::String::fromUTF8(name.sysname) + " " + juce::String::fromUTF8(name.release);
}
