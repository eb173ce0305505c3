#pragma once

#include <cstddef>
#include <string>

#include <juce_core/juce_core.h>

// A Linux file name is bytes, not text: "caf\xE9.png" (a Latin-1 name) is as
// good a name as any. The framework's strings hold Unicode, and its UTF-8
// code trusts its input (a byte that is not UTF-8 makes it count, cut and
// search the text wrongly, and read past its end). So a path's bytes become a
// juce::String only through fromBytes, which keeps every byte that is not
// part of well-formed UTF-8 as a character of its own in a private-use range
// (byte 0xNN as U+10FFNN, for 0x80-0xFF), and go back to the system only
// through toBytes, which turns those characters into their bytes again:
//
//     toBytes(fromBytes(b)) == b   for every b without a zero byte.
//
// A well-formed sequence that itself encodes a character of that range is
// kept byte by byte too, so the round trip holds for every name. Paths inside
// the program are these strings; the system calls below take them, while the
// framework's own file calls see other bytes and find nothing (a name with no
// byte outside UTF-8 is the same either way). For people, forDisplay shows
// each such byte as U+FFFD.
namespace SxOsPath
{
// The characters that stand for single bytes: firstByteChar + 0x80 ... + 0xFF.
constexpr juce::juce_wchar firstByteChar = 0x10FF00;

// The path of these bytes; a zero byte ends it.
juce::String fromBytes(const char* bytes, std::size_t size);
juce::String fromBytes(const char* nulTerminated);
// The bytes to hand the system for this path.
std::string toBytes(const juce::String& path);
// True when the path holds a byte outside UTF-8 (the framework's own file
// calls cannot reach it).
bool hasForeignBytes(const juce::String& path);
// The path for people to read: every byte outside UTF-8 shown as U+FFFD.
juce::String forDisplay(const juce::String& path);
// The path in a string the framework made from the system's bytes (a dropped
// file, a name listed by its file browser), which may hold those bytes as they
// came: read back as bytes. Only for such strings: a path already made by
// fromBytes would lose its private-use characters.
juce::String fromFrameworkText(const juce::String& text);
juce::File fromFrameworkFile(const juce::File& file);

// The process's working folder.
juce::File getWorkingFolder();

enum class Kind
{
    missing,
    file,
    folder,
    other
};
// What is at the path (following links).
Kind getKind(const juce::File& file);

// A file's bytes, mapped read-only. getData is null for an empty file or
// when it cannot be opened (getError tells the errno then; 0 when empty).
class MappedFile
{
public:
    explicit MappedFile(const juce::File& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* getData() const noexcept { return data; }
    std::size_t getSize() const noexcept { return size; }
    int getError() const noexcept { return error; }

private:
    void* data = nullptr;
    std::size_t size = 0;
    int error = 0;
};

// An open folder, whatever bytes its path holds: files with plain names in it
// are reached by the framework through getChild ("/proc/self/fd/N/name"), and
// renamed to names of any bytes with rename.
class Folder
{
public:
    explicit Folder(const juce::File& folder);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool isOpen() const noexcept { return descriptor >= 0; }
    // name holds no byte outside UTF-8 and no "/".
    juce::File getChild(const juce::String& name) const;
    // Renames the entry from to to (both names in this folder), replacing to.
    bool rename(const juce::String& from, const juce::String& to) const;
    bool remove(const juce::String& name) const;

private:
    int descriptor = -1;
};
} // namespace SxOsPath
