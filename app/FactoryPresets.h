#pragma once

#include <juce_core/juce_core.h>

// The factory presets built into the program and the per-user folders they
// are installed into.

// The 32 factory preset file names in installation order.
const juce::StringArray& getFactoryPresetInstallOrder();

// Writes every factory preset found in the built-in table into folder
// (created when missing), in installation order, when the folder did not
// exist or force is set. Each file is written beside its target first and
// then renamed over it, so a failure keeps the file that was there. Answers
// the number of files written; names the table lacks are skipped.
int installFactoryPresetFiles(const juce::File& folder, bool force);

// Whether a start after a run of previousVersion reinstalls the presets even
// when their folder exists: previousVersion below reinstallVersion (not -1)
// and below runningVersion.
bool factoryPresetsNeedReinstall(int previousVersion, int reinstallVersion, int runningVersion);

// Deletes the contents of folder, the application's own data folder: every
// non-hidden file in it and its sub-folders, then the non-hidden sub-folders.
// Links are removed as links, never followed. Refused (false, nothing
// deleted) for an empty application name, a folder that is a link, or one
// not named after the application. False when anything could not be deleted.
bool resetApplicationDataFolder(const juce::File& folder, const juce::String& appName);
