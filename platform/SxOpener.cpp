/*
 * Hands web addresses, files and folders to the desktop's opener as the one argument of a child
 * process. openUrl and openFile check their input and end in spawnOpener, which checks nothing
 * itself; openMakerPage builds its address with makerPageUrl and goes on through openUrl. True
 * means only that the child was started, not that it managed to open anything.
 */
#include "platform/SxOpener.h"

#include <cstring>
#include <spawn.h>

#include "platform/SxSpawnedChild.h"

extern char** environ;

namespace
{
bool isHostCharacter(juce::juce_wchar c)
{
    // ASCII only, without '/', '@' or '?', so a host setting cannot bring in a path, a user name
    // or a query.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isValidHostName(const juce::String& name)
{
    if (name.isEmpty() || name.length() > 253 || name.startsWithChar('.') || name.startsWithChar('-')
        || name.endsWithChar('-') || name.contains(".."))
        return false;
    for (auto c : name)
        if (!isHostCharacter(c))
            return false;
    return true;
}

bool isValidPort(const juce::String& port)
{
    // At most five digits keep the value far from overflow; "65536" passes here and fails the
    // range below.
    if (port.isEmpty() || port.length() > 5 || !port.containsOnly("0123456789"))
        return false;
    const int value = port.getIntValue();
    return value >= 1 && value <= 65535;
}
} // namespace

juce::String SxOpener::getOpenerProgram()
{
    const juce::String program = juce::SystemStats::getEnvironmentVariable("VELUMBRA_OPENER", {});
    return program.isNotEmpty() ? program : juce::String("xdg-open");
}

bool SxOpener::spawnOpener(const juce::String& argument)
{
    const juce::String program = getOpenerProgram();
    // argv takes pointers to writable characters, so both texts are copied into strings that live
    // until the spawn has returned.
    std::string programText = program.toStdString();
    std::string argumentText = argument.toStdString();
    char* argv[] = {programText.data(), argumentText.data(), nullptr};

    pid_t child = 0;
    // The error number is the return value, not errno, which is why strerror gets it below.
    const int failed = ::posix_spawnp(&child, programText.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0)
    {
        juce::Logger::writeToLog("Cannot start " + program + ": " + juce::String(std::strerror(failed)));
        return false;
    }
    // xdg-open may stay until the program it started ends: wait for it aside.
    sxReapChildAside(child);
    return true;
}

bool SxOpener::isAllowedUrl(const juce::String& url)
{
    const juce::String scheme = url.upToFirstOccurrenceOf(":", false, false).toLowerCase();
    if (!url.containsChar(':'))
        return false;
    if (scheme == "http" || scheme == "https")
        return url.substring(scheme.length()).startsWith("://") && url.length() > scheme.length() + 3;
    return scheme == "mailto" && url.length() > scheme.length() + 1;
}

bool SxOpener::openUrl(const juce::String& url)
{
    if (!isAllowedUrl(url))
    {
        juce::Logger::writeToLog("Refused to open an address that is not http, https or mailto: " + url);
        return false;
    }
    return spawnOpener(url);
}

bool SxOpener::openFile(const juce::File& file)
{
    if (file == juce::File() || !file.exists())
        return false;
    return spawnOpener(file.getFullPathName());
}

juce::String SxOpener::makerPageUrl(const juce::String& host, const juce::String& path)
{
    const juce::String name = host.upToFirstOccurrenceOf(":", false, false);
    if (!isValidHostName(name))
        return {};
    // A colon calls for a port. The port is all that follows the first colon, so "host:" and
    // "host:80:90" are both refused.
    if (host.containsChar(':') && !isValidPort(host.fromFirstOccurrenceOf(":", false, false)))
        return {};
    return "https://" + host + (path.startsWithChar('/') ? path : "/" + path);
}

bool SxOpener::openMakerPage(const juce::String& host, const juce::String& path)
{
    const juce::String url = makerPageUrl(host, path);
    if (url.isEmpty())
    {
        juce::Logger::writeToLog("Refused the maker web host setting: " + host);
        return false;
    }
    return openUrl(url);
}
