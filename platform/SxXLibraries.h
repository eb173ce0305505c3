#pragma once

// The framework loads the X libraries itself (with its first window) and
// unloads them at exit, before the leak checker of the sanitizer build looks:
// what they keep for the process would then be reported from an unknown place,
// past the suppressions that name them. Loaded once more here and never
// unloaded, they stay mapped. Does nothing in a build without the sanitizer.
void sxKeepXLibrariesLoaded();
