/*
 * Restarts the running process in place with one tunable added to its environment. An empty result
 * from sxTunablesWithHugePages means the tunable is already there; this is also what ends the
 * cycle, since the restarted program finds it set and carries on.
 */
#include "platform/SxMallocSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace
{
constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
constexpr const char* hugePageTunable = "glibc.malloc.hugetlb";
} // namespace

std::string sxTunablesWithHugePages(const char* existing)
{
    const std::string current = existing != nullptr ? existing : "";
    // Tunables are name=value pairs separated by colons.
    size_t start = 0;
    while (start <= current.size())
    {
        const size_t end = std::min(current.find(':', start), current.size());
        const std::string pair = current.substr(start, end - start);
        // The "=" keeps a longer name with the same beginning from matching. Any value counts, so
        // a user's own setting wins.
        if (pair.rfind(std::string(hugePageTunable) + "=", 0) == 0)
            return {};
        start = end + 1;
    }
    const std::string added = std::string(hugePageTunable) + "=1";
    return current.empty() ? added : current + ":" + added;
}

void sxRestartWithHugePageMalloc() noexcept
{
    try
    {
        const std::string tunables = sxTunablesWithHugePages(std::getenv(tunablesVariable));
        if (tunables.empty())
            return;

        // The arguments as the program got them.
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> arguments;
        // Each argument ends in a zero byte: "prog\0-x\0" yields "prog" and "-x". Empty arguments
        // are kept.
        for (size_t start = 0; start < line.size();)
        {
            const size_t end = line.find('\0', start);
            arguments.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (arguments.empty())
            return;
        std::vector<char*> argv;
        // These pointers lead into arguments, which must stay unchanged until execv.
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        const char* previous = std::getenv(tunablesVariable);
        // Copied because setenv may invalidate the text getenv returned.
        const std::string kept = previous != nullptr ? previous : "";
        if (setenv(tunablesVariable, tunables.c_str(), 1) != 0)
            return;
        execv("/proc/self/exe", argv.data());
        // Still here: the restart failed; the environment is put back.
        if (previous != nullptr)
            setenv(tunablesVariable, kept.c_str(), 1);
        else
            unsetenv(tunablesVariable);
    }
    catch (...)
    {
    }
}
