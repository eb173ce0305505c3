#pragma once

// The exchange with a host image editor whose plug-in uses this application as
// its editor: the exchange files, their primitives, the host's pixel layouts,
// the ICC conversion, the host detection rule and two path helpers.
//
// The host's plug-in writes ".DovoImg.dat" (the image, its mask, its profile
// and a record of its pixel layout) and ".DovoFlag.dat" into the user's data
// folder and starts the application; the application paints, then writes the
// result back into ".DovoImg.dat" and signals the end with ".DovoData.dat".
//
// The reader trusts nothing in the file: every length, rectangle, layout and
// row size is checked against the bytes present, and anything else refuses
// the whole exchange (readHostExchange says why).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxPropertySet;

// The host's pixel layout, read as 14 int32 values in this order; each field
// keeps its width in memory.
struct HostParameterRecord
{
    std::int16_t highestPlane = 0;
    std::int16_t lowestPlane = 0;
    std::int16_t imageLeft = 0, imageTop = 0, imageRight = 0, imageBottom = 0;
    // 1 grey 8-bit, 3 RGB 8-bit, 10 grey 16-bit, 11 RGB 16-bit.
    std::int16_t imageMode = 0;
    std::int32_t rowBytes = 0;
    std::uint8_t maskPresent = 0;
    std::int16_t maskLeft = 0, maskTop = 0, maskRight = 0, maskBottom = 0;
    std::int32_t maskRowBytes = 0;

    int width() const noexcept { return imageRight - imageLeft; }
    int height() const noexcept { return imageBottom - imageTop; }
    int planes() const noexcept { return highestPlane - lowestPlane + 1; }
    // Bytes of one pixel for a known mode and plane pair, else 0.
    int bytesPerPixel() const noexcept;
};

// The four exchange files, directly in one folder.
struct HostExchangePaths
{
    juce::File image, flag, data, actionData;

    static HostExchangePaths inFolder(const juce::File& folder);
};

// Primitives on a file opened in binary mode; all integers are 32-bit
// little-endian. The readers never read past the end of the file and fail
// (false) instead.
namespace HostExchangeIo
{
bool readInt32(std::FILE* file, std::int32_t& value);
// int32 n, then n bytes taken up to the first NUL.
bool readString(std::FILE* file, std::string& text);
// n bytes; false when fewer remain.
bool readBytes(std::FILE* file, std::int64_t n, std::vector<std::uint8_t>& bytes);
bool writeInt32(std::FILE* file, std::int32_t value);
// int32 (length + 1), the characters and a NUL.
bool writeString(std::FILE* file, const std::string& text);
// int32 n, then the n bytes.
bool writeBlock(std::FILE* file, const void* bytes, std::size_t n);
// The 14 values; reading fails for a value that does not fit its field.
bool readRecord(std::FILE* file, HostParameterRecord& record);
bool writeRecord(std::FILE* file, const HostParameterRecord& record);
// Bytes between the file position and its end.
std::int64_t bytesLeft(std::FILE* file);
} // namespace HostExchangeIo

// What the host wrote into ".DovoImg.dat".
struct HostExchangeImage
{
    std::string hostString;
    std::int32_t replayLength = 0;
    HostParameterRecord record;
    std::vector<std::uint8_t> iccProfile, pixels, mask;
};

// The host string and the replay length only (the opaque block that follows
// is skipped). False, with a sentence in problem, when they are damaged.
bool readHostExchangeHeader(std::FILE* file, HostExchangeImage& exchange, juce::String& problem);
// The whole file. False, with a sentence in problem, when any item is
// damaged: lengths beyond the file, a rectangle that is empty or outside
// int16, an unknown mode and plane pair, or rows that do not fit the buffers.
bool readHostExchange(std::FILE* file, HostExchangeImage& exchange, juce::String& problem);
// The same on a file's path.
bool readHostExchangeFile(const juce::File& file, HostExchangeImage& exchange, juce::String& problem,
                          bool headerOnly = false);

// The action data sent back to the host: the stack's set as XML, lines
// wrapped at 60 columns.
std::string hostActionDataText(const SxPropertySet& set);
// The stack a replay rebuilds: ".DovoActionData.dat", a property set as XML
// (what writeHostExchangeResult sent back as action data), read into set.
// False, with set as it was, when the file is missing or is not such a text.
bool readHostActionData(const juce::File& file, SxPropertySet& set);

// The host's pixels as an image of width x height (the caller owns it);
// hostMask (width x height) receives the inverted mask plane of a 5-plane
// layout. The record must have passed readHostExchange.
SxImageRgbaBytes* hostPixelsToImage(const HostParameterRecord& record, const std::uint8_t* pixels,
                                    SxImageAlphaByte* hostMask);
// Copies width bytes of each mask row (stride: mask row bytes) into hostMask
// and inverts them.
void copyHostMask(const HostParameterRecord& record, const std::uint8_t* mask, SxImageAlphaByte& hostMask);
// The image in the host's layout: height x row bytes, padding bytes zero;
// hostMask (inverted, or null) gives the mask plane of a 5-plane layout.
std::vector<std::uint8_t> imageToHostPixels(const HostParameterRecord& record, const SxImageRgbaBytes& image,
                                            const SxImageAlphaByte* hostMask);

// Converts the image between the ICC profile and sRGB (toSrgb: profile to
// sRGB, else sRGB to profile), perceptual intent. An empty profile, or one
// Little CMS cannot use, leaves the image as it was (false).
bool convertImageProfile(SxImageRgbaBytes& image, const std::vector<std::uint8_t>& profile, bool toSrgb);

// Writes the result for the host: ".DovoData.dat" is removed first, then
// ".DovoImg.dat" gets the application name, the action data and the pixels
// as a block, and ".DovoData.dat" one int32 32, each through a temporary
// renamed over it, ".DovoData.dat" last. False, with a sentence, on failure.
bool writeHostExchangeResult(const HostExchangePaths& paths, const juce::String& appName,
                             const std::string& actionData, const std::vector<std::uint8_t>& pixels,
                             juce::String& problem);

// Host detection: the kind the host text names (a path or a command line):
// "lightroom" 4, "photoshop" 2, "paintshop" 9 (any case), a file-name stem of
// exactly "Photo" 10, "affinity" (any case) 10, else 0.
int hostKindForText(const juce::String& hostText);
// The host text of this process: the command line when it is exactly
// "photoshop ", else the parent process's program path, else the command
// line. Logs "PID: ...; PPID: ..." (the program's log).
juce::String findHostText(const juce::String& commandLine);

// Path helpers for the host's relative paths ('\' becomes '/').
void resolveRelativePath(std::string& path, const std::string& base);
void stripLastPathComponent(std::string& path);
