#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The preview-image store: small pictures kept in SQLite database files in the
// per-user data folder, one key/value table per image list ("key TEXT PRIMARY
// KEY, value BLOB"). A list reads from it when it is given a store name: the
// store name is the database file, the list's group name the table and the
// item names the keys. Values are PNG bytes XORed with sxScrambleKey.
//
// Free functions on the message thread; each call opens and closes its own
// connection and keeps nothing between calls. No error reaches the caller: a
// reader gives no keys, an empty value or a null image, a writer returns
// false, and every failure writes one line to the log. A database locked by
// another connection is never waited for: the call fails at once.
//
// The table name reaches SQL only as a quoted identifier; the database name
// must be a plain file name (no folder separator, not "." or "..") or every
// call refuses it. Values over sxPreviewStoreMaxValueBytes and pictures over
// sxPreviewStoreMaxSide pixels a side are not loaded.

// The largest value the store reads back (16 MiB).
constexpr std::size_t sxPreviewStoreMaxValueBytes = 16u * 1024u * 1024u;
// The largest width or height of a picture the store decodes.
constexpr int sxPreviewStoreMaxSide = 4096;

// The database file: databaseName in the per-user data folder, without an
// added extension; File() when databaseName is not a plain file name.
juce::File getPreviewStorePath(const juce::String& databaseName);

// The keys of every row of the table, in the order of a plain select (the
// table is created when missing).
std::vector<juce::String> getPreviewStoreKeys(const juce::String& table, const juce::String& databaseName);
// The number of keys of the table.
int getPreviewStoreCount(const juce::String& table, const juce::String& databaseName);

// The picture stored under key, or the null image (no value, an empty or
// oversized value, or one that does not decode).
juce::Image loadPreviewImage(const juce::String& key, const juce::String& table, const juce::String& databaseName);
// The same picture as a new image owned by the caller, or null.
SxImageRgbaBytes* loadPreviewImageRgba(const juce::String& key, const juce::String& table,
                                       const juce::String& databaseName);
// A new alpha image of the picture's size holding (R + G + B) / 3 of each
// pixel, owned by the caller, or null.
SxImageAlphaByte* loadPreviewImageAlpha(const juce::String& key, const juce::String& table,
                                        const juce::String& databaseName);

// Fills value with the unscrambled bytes stored under key; value is left
// empty when there are none. True when a value was read.
bool readPreviewValue(const juce::String& key, const juce::String& table, const juce::String& databaseName,
                      juce::MemoryBlock& value);

// Stores the picture as PNG under key. False when it cannot be encoded or
// written (an existing key keeps its value and gives false).
bool storePreviewImageRgba(const SxImageRgbaBytes& image, const juce::String& key, const juce::String& table,
                           const juce::String& databaseName);
bool storePreviewImageAlpha(const SxImageAlphaByte& image, const juce::String& key, const juce::String& table,
                            const juce::String& databaseName);

// Stores a scrambled copy of size bytes under key. A plain insert: when the
// key exists the stored value stays and the call returns false.
bool writePreviewValue(const void* data, std::size_t size, const juce::String& key, const juce::String& table,
                       const juce::String& databaseName);

// Removes the row with that key. False when the statement fails (a missing
// key is no failure).
bool deletePreviewValue(const juce::String& key, const juce::String& table, const juce::String& databaseName);
