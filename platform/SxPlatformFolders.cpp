/*
 * Resolves the user's folders from environment variables, with defaults below the home folder. The
 * getters for settings, data, common files and crash reports take a root, append a name and pass
 * the result through createdFolder, so merely asking for one of these paths creates the folder;
 * the two roots are returned as they are. The runtime folder takes a stricter way through
 * makePrivateFolder, which checks type, owner and mode, and whose failure reaches the caller as
 * File(). The environment is read again on each call, as nothing is cached here.
 */
#include "platform/SxPlatformFolders.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The value of an XDG variable when it is an absolute path, else the default
// below the home folder.
juce::File xdgFolder(const char* variable, const char* defaultBelowHome)
{
    if (const char* value = std::getenv(variable))
    {
        const juce::String path = juce::String::fromUTF8(value);
        // An empty value or a relative one such as "cfg" fails this test and falls through to the
        // default.
        if (path.startsWithChar('/'))
            return juce::File(path);
    }
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(defaultBelowHome);
}

juce::File createdFolder(const juce::File& folder)
{
    if (!folder.isDirectory())
        folder.createDirectory();
    return folder;
}
} // namespace

juce::File SxPlatformFolders::getConfigRoot()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

juce::File SxPlatformFolders::getDataRoot()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

juce::File SxPlatformFolders::getSettingsFolder(const juce::String& appName)
{
    return createdFolder(getConfigRoot().getChildFile(appName));
}

juce::File SxPlatformFolders::getSettingsFile(const juce::String& appName)
{
    return getSettingsFolder(appName).getChildFile(appName + ".plist");
}

juce::File SxPlatformFolders::getUserDataFolder(const juce::String& appName)
{
    return createdFolder(getDataRoot().getChildFile(appName));
}

juce::File SxPlatformFolders::getCommonFolder()
{
    return createdFolder(getDataRoot().getChildFile(commonFolderName));
}

juce::File SxPlatformFolders::getCrashReportFolder()
{
    return createdFolder(getCommonFolder().getChildFile(crashReportFolderName));
}

bool SxPlatformFolders::makePrivateFolder(const juce::File& folder)
{
    const juce::String path = folder.getFullPathName();
    if (!folder.getParentDirectory().isDirectory() && !folder.getParentDirectory().createDirectory())
        return false;
    // mkdir makes one level only, hence the parent first. Giving the mode here leaves no moment
    // with wider access; EEXIST goes on to the checks below.
    if (::mkdir(path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;

    struct stat info;
    // lstat does not follow a link, so a link to a directory fails S_ISDIR.
    if (::lstat(path.toRawUTF8(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // The mask also covers the setuid, setgid and sticky bits. A folder found with 0755 is set to
    // 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.toRawUTF8(), 0700) != 0)
        return false;
    return true;
}

juce::File SxPlatformFolders::getRuntimeFolder(const juce::String& appName)
{
    juce::File folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const juce::String runtimePath = runtime != nullptr ? juce::String::fromUTF8(runtime) : juce::String();
    // A variable naming a folder that does not exist is passed over rather than having that folder
    // created.
    if (runtimePath.startsWithChar('/') && juce::File(runtimePath).isDirectory())
        folder = juce::File(runtimePath).getChildFile(appName);
    else
        folder = getUserDataFolder(appName).getChildFile("Runtime");
    return makePrivateFolder(folder) ? folder : juce::File();
}
