/*
 * Carries Linux paths between bytes and juce::String without loss and makes the system calls that
 * need the real bytes. fromBytes and toBytes are the two directions; getKind, MappedFile and
 * Folder take a juce::File and turn its path into bytes with toBytes just before the call.
 * MappedFile and Folder own what they open and release it in their destructors. A failed open
 * leaves them empty, so callers ask getData, getError or isOpen before they rely on them.
 */
#include "platform/SxOsPath.h"
#include "platform/SxTextBytes.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::uint32_t lastByteChar = SxOsPath::firstByteChar + 0xFF;

bool standsForByte(std::uint32_t c) noexcept
{
    // A byte below 0x80 is valid UTF-8 by itself and needs no such character, so only U+10FF80 to
    // U+10FFFF count.
    return c >= SxOsPath::firstByteChar + 0x80 && c <= lastByteChar;
}

// Writes c in one to four bytes without checking it: U+10FFE9 becomes F4 8F BF A9.
void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <typename Visit>
void forEachChar(const juce::String& text, Visit visit)
{
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        visit(static_cast<std::uint32_t>(p.getAndAdvance()));
}
} // namespace

namespace SxOsPath
{
juce::String fromBytes(const char* bytes, std::size_t size)
{
    if (bytes == nullptr)
        return {};
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
    std::string utf8;
    // Only a first guess: a byte kept as a character of its own takes four bytes in the text.
    utf8.reserve(size);
    for (std::size_t i = 0; i < size && p[i] != 0;)
    {
        if (p[i] < 0x80)
        {
            utf8 += static_cast<char>(p[i++]);
            continue;
        }
        std::uint32_t value = 0;
        const int length = sxReadUtf8Sequence(p + i, size - i, value);
        // A valid sequence for a character of the reserved range takes the other branch: kept
        // whole, toBytes would turn its four bytes into one. So F4 8F BF A9 becomes four
        // characters, the first of them U+10FFF4.
        if (length > 0 && !standsForByte(value))
        {
            utf8.append(reinterpret_cast<const char*>(p + i), static_cast<std::size_t>(length));
            i += static_cast<std::size_t>(length);
        }
        else
            appendUtf8(utf8, firstByteChar + p[i++]);
    }
    return juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

juce::String fromBytes(const char* nulTerminated)
{
    return nulTerminated == nullptr ? juce::String() : fromBytes(nulTerminated, std::strlen(nulTerminated));
}

std::string toBytes(const juce::String& path)
{
    std::string bytes;
    forEachChar(path, [&bytes](std::uint32_t c) {
        // U+10FFE9 minus firstByteChar is 0xE9, the byte as the system gave it.
        if (standsForByte(c))
            bytes += static_cast<char>(c - firstByteChar);
        else
            appendUtf8(bytes, c);
    });
    return bytes;
}

bool hasForeignBytes(const juce::String& path)
{
    bool found = false;
    forEachChar(path, [&found](std::uint32_t c) { found = found || standsForByte(c); });
    return found;
}

juce::String forDisplay(const juce::String& path)
{
    if (!hasForeignBytes(path))
        return path;
    std::string utf8;
    // The byte's value is lost here, so the result cannot be used to reach the file again.
    forEachChar(path, [&utf8](std::uint32_t c) { appendUtf8(utf8, standsForByte(c) ? 0xFFFD : c); });
    return juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

juce::String fromFrameworkText(const juce::String& text)
{
    // The framework keeps the bytes it was given as they came: read them
    // without its UTF-8 functions.
    return fromBytes(text.toRawUTF8());
}

juce::File fromFrameworkFile(const juce::File& file)
{
    const juce::String path = file.getFullPathName();
    return path.isEmpty() ? juce::File() : juce::File(fromFrameworkText(path));
}

juce::File getWorkingFolder()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return juce::File(fromBytes(buffer.data()));
        // ERANGE means the buffer is too small: it doubles from 4096 bytes, and 2 MiB is the last
        // size tried. Other errors, such as ENOENT for a deleted folder, go to the framework's
        // answer at once.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return juce::File::getCurrentWorkingDirectory();
        buffer.resize(buffer.size() * 2);
    }
}

Kind getKind(const juce::File& file)
{
    const std::string bytes = toBytes(file.getFullPathName());
    struct stat info;
    // Every failure of stat counts as missing, so a dangling link or a path that may not be
    // searched gives missing too.
    if (bytes.empty() || ::stat(bytes.c_str(), &info) != 0)
        return Kind::missing;
    if (S_ISREG(info.st_mode))
        return Kind::file;
    if (S_ISDIR(info.st_mode))
        return Kind::folder;
    return Kind::other;
}

//==============================================================================
MappedFile::MappedFile(const juce::File& file)
{
    const std::string bytes = toBytes(file.getFullPathName());
    const int descriptor = bytes.empty() ? -1 : ::open(bytes.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        // An empty path is not handed to open, so errno would hold the result of some earlier
        // call.
        error = bytes.empty() ? ENOENT : errno;
        return;
    }
    struct stat info;
    // Asked of the descriptor and not of the path, so it describes the very file that gets mapped.
    // Linux lets a folder be opened read-only, so the type has to be tested here.
    if (::fstat(descriptor, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    else if (info.st_size > 0)
    {
        // mmap refuses a length of 0, so an empty file skips this and keeps null data with error
        // 0. The mapping outlives the descriptor, which is closed below in every case.
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (mapped == MAP_FAILED)
            error = errno;
        else
        {
            data = mapped;
            size = static_cast<std::size_t>(info.st_size);
        }
    }
    ::close(descriptor);
}

MappedFile::~MappedFile()
{
    if (data != nullptr)
        ::munmap(data, size);
}

//==============================================================================
Folder::Folder(const juce::File& folder)
{
    const std::string bytes = toBytes(folder.getFullPathName());
    // O_DIRECTORY makes open fail on anything but a folder. The descriptor then stays -1, getChild
    // gives a null file, and rename and remove give false.
    if (!bytes.empty())
        descriptor = ::open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

Folder::~Folder()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

juce::File Folder::getChild(const juce::String& name) const
{
    jassert(!hasForeignBytes(name) && !name.containsChar('/'));
    if (descriptor < 0)
        return {};
    // The path contains the descriptor's number, so it is good only while this Folder lives: once
    // closed, the number may be given to another file.
    return juce::File("/proc/self/fd/" + juce::String(descriptor)).getChildFile(name);
}

bool Folder::rename(const juce::String& from, const juce::String& to) const
{
    // Both names are looked up from the open descriptor, so this still works when the folder
    // itself has been moved or renamed since.
    return descriptor >= 0 && ::renameat(descriptor, toBytes(from).c_str(), descriptor, toBytes(to).c_str()) == 0;
}

bool Folder::remove(const juce::String& name) const
{
    // With flags 0 unlinkat removes files and links, not folders.
    return descriptor >= 0 && ::unlinkat(descriptor, toBytes(name).c_str(), 0) == 0;
}
} // namespace SxOsPath
