#pragma once

#include <juce_core/juce_core.h>

// Where the application keeps its files on Linux, by the XDG base-directory
// rules: a variable counts only when it holds an absolute path, otherwise its
// default under the home folder holds. JUCE 7 answers ~/.config for every
// "application data" question and puts its own settings file in ~/<name>/, so
// the shell asks here instead.
class SxPlatformFolders
{
public:
    // The maker's folder shared by all of its applications, and the crash
    // reports inside it.
    static constexpr const char* commonFolderName = "DovomarCommon";
    static constexpr const char* crashReportFolderName = "CrashDumps";

    // $XDG_CONFIG_HOME (else ~/.config), without the application's name.
    static juce::File getConfigRoot();
    // $XDG_DATA_HOME (else ~/.local/share), without the application's name.
    static juce::File getDataRoot();

    // The settings folder, <config root>/<appName>; created when missing.
    static juce::File getSettingsFolder(const juce::String& appName);
    // The settings store in it, "<appName>.plist" (not created).
    static juce::File getSettingsFile(const juce::String& appName);

    // The per-user data folder, <data root>/<appName>: presets, the colour
    // history, caches and the copy of the image as first opened. Created when
    // missing.
    static juce::File getUserDataFolder(const juce::String& appName);

    // <data root>/DovomarCommon (the crash bookkeeping "Crashes.plist" lies
    // there), created when missing.
    static juce::File getCommonFolder();

    // <data root>/DovomarCommon/CrashDumps, created (with its parents) when
    // missing; a folder that cannot be made is not reported.
    static juce::File getCrashReportFolder();

    // The private folder for the instance lock and the hand-off socket:
    // $XDG_RUNTIME_DIR/<appName> when the variable names an absolute, existing
    // folder, else "Runtime" in the user data folder. The folder is made with
    // mode 0700, a looser mode of an existing one of ours is tightened; a folder
    // that is a link, belongs to another user or cannot be made gives File().
    static juce::File getRuntimeFolder(const juce::String& appName);

    // Makes folder a private directory of the current user (mode 0700), as
    // above. False when that cannot be done.
    static bool makePrivateFolder(const juce::File& folder);
};
