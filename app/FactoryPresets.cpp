// Installing the factory presets and resetting the user data folder.
#include "app/FactoryPresets.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/SxResourceTables.h"

namespace
{
bool isLink(const juce::File& file)
{
    // lstat reports on the link itself, where stat would follow it. A path that does not exist
    // gives false.
    struct stat info {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A link to a folder does not count as one, which keeps the recursive deletes below from following
// it out of the tree.
bool isRealFolder(const juce::File& file)
{
    struct stat info {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isHiddenName(const juce::String& name)
{
    return name.startsWithChar('.');
}

// Removes file, or folder with everything in it; links go as links.
bool removeTree(const juce::File& file)
{
    if (!isRealFolder(file))
        return ::unlink(file.getFullPathName().toRawUTF8()) == 0;
    bool all = true;
    for (const auto& entry : juce::RangedDirectoryIterator(file, false, "*", juce::File::findFilesAndDirectories))
        all = removeTree(entry.getFile()) && all;
    // rmdir takes only an empty folder, so it fails when an entry was left behind.
    return ::rmdir(file.getFullPathName().toRawUTF8()) == 0 && all;
}

// Every non-hidden file in folder and its (real) sub-folders, depth first.
bool removeVisibleFiles(const juce::File& folder)
{
    bool all = true;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const juce::File child = entry.getFile();
        // Folders are entered whether hidden or not: ".b/y" is deleted, while ".b/.y" and .b
        // itself stay.
        if (isRealFolder(child))
            all = removeVisibleFiles(child) && all;
        else if (!isHiddenName(child.getFileName()))
            all = ::unlink(child.getFullPathName().toRawUTF8()) == 0 && all;
    }
    return all;
}

// The non-hidden files of the folder and its sub-folders, then its
// non-hidden sub-folders with what is left in them.
bool clearFolder(const juce::File& folder)
{
    bool all = removeVisibleFiles(folder);
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findDirectories))
    {
        const juce::File child = entry.getFile();
        // removeTree also takes the hidden files that the first pass left: "a/.x" goes with a.
        // Hidden files and folders directly in the cleared folder stay.
        if (!isHiddenName(child.getFileName()) && isRealFolder(child))
            all = removeTree(child) && all;
    }
    return all;
}
} // namespace

// Each name is used both to look up the built-in data and as the installed file's name, so a
// change here needs the same change in the table.
const juce::StringArray& getFactoryPresetInstallOrder()
{
    static const juce::StringArray names{
        "24 Ultra Prima.pre",     "12 Meringue.pre",        "21 Tache Dabs.pre",      "00 Aged Paint Dark.pre",
        "28 Portrait Light.pre",  "01 Artistic Touch.pre",  "30 Portrait Warm.pre",   "26 Field Flowers.pre",
        "25 Color Strokes.pre",   "16 Natural Light.pre",   "02 Brushed Light.pre",   "23 Ultra Tache.pre",
        "04 Dazzle Light.pre",    "19 Sunset.pre",          "00 Aged Paint Light.pre", "05 Fairy Lights.pre",
        "10 Dusty Lilac.pre",     "20 Tache of Light.pre",  "11 Fading Light.pre",    "27 Portrait.pre",
        "09 Thick Paint.pre",     "03 Silver Lining.pre",   "15 Midnight Magic.pre",  "13 Lemonade.pre",
        "14 Little Blue.pre",     "29 Portrait Medium.pre", "22 Tachism.pre",         "18 Somber Day.pre",
        "17 Poignant Purple.pre", "08 Mottled Strokes.pre", "06 Light Depth.pre",     "07 Mottled Light.pre"};
    return names;
}

int installFactoryPresetFiles(const juce::File& folder, bool force)
{
    // Even an empty folder counts as existing, so presets a user deleted are not brought back
    // without force.
    if (folder.isDirectory() && !force)
        return 0;
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return 0;

    int written = 0;
    for (const juce::String& name : getFactoryPresetInstallOrder())
    {
        const char* data = nullptr;
        int size = 0;
        if (!getFactoryPresetData(name, data, size) || data == nullptr || size <= 0)
            continue;
        const juce::File target = folder.getChildFile(name);
        // Made in the target's own folder, so that the rename stays within one file system and
        // replaces the old file in one step.
        const juce::File temporary = folder.getNonexistentChildFile(".installing", ".tmp", false);
        bool ok = false;
        {
            juce::FileOutputStream out(temporary, 16384);
            ok = !out.failedToOpen() && out.write(data, (size_t) size);
            // Pushes out what is still in the 16384-byte buffer, so that a failed write shows in
            // the status. The end of the block closes the file before it is measured and renamed.
            out.flush();
            ok = ok && out.getStatus().wasOk();
        }
        ok = ok && temporary.getSize() == (juce::int64) size &&
             std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
        if (ok)
            ++written;
        else
            temporary.deleteFile();
    }
    return written;
}

bool factoryPresetsNeedReinstall(int previousVersion, int reinstallVersion, int runningVersion)
{
    // With reinstallVersion 7 and runningVersion 8, a previousVersion of 5 reinstalls and one of 7
    // does not; with runningVersion 5, a previousVersion of 5 does not either.
    return reinstallVersion != -1 && previousVersion < reinstallVersion && runningVersion > previousVersion;
}

bool resetApplicationDataFolder(const juce::File& folder, const juce::String& appName)
{
    // A missing folder is refused too, and the name must match exactly, upper and lower case
    // included. The folder itself is kept.
    if (appName.trim().isEmpty() || folder.getFileName() != appName || isLink(folder) || !isRealFolder(folder))
        return false;
    return clearFolder(folder);
}
