#pragma once

#include <cstdint>

#include <juce_graphics/juce_graphics.h>

// The pictures of the preset thumbnails, read from untrusted files: the JPEG
// stored inside a preset (or project) file and an older ".jpg" beside it.
//
// A preset file starts with the stack files' "VER3" header (magic, the byte
// offset of the stored JPEG and its length; layers/StackFileHeader.h reads
// it). The picture is read only inside the file: at most the smallest of the
// stored length, the rest of the file and maxPictureBytes; a preview cut off
// by the end of the file is read as far as it goes. A picture declaring more
// than maxPictureSide pixels a side is not decoded. Every failure gives the
// null image and one log line naming the file.
namespace PresetThumbnailReader
{
constexpr std::int64_t maxPictureBytes = 4 * 1024 * 1024;
constexpr int maxPictureSide = 4096;
// Decoded pictures are kept at most this size a side (the hover panel's).
constexpr int keptPictureSide = 300;

// The stored JPEG bytes of a preset file; false (out empty, why in problem)
// when the file has none that may be read. declaredLength, when given,
// receives the length the header declares (more than was read when the
// picture runs past the end of the file or over maxPictureBytes).
bool readStoredPictureBytes(const juce::File& preset, juce::MemoryBlock& out, juce::String& problem,
                            std::int64_t* declaredLength = nullptr);

// Decodes picture bytes under the side cap and shrinks the result to fit
// keptPictureSide; the null image (why in problem) on failure.
juce::Image decodePictureBytes(const void* data, size_t size, juce::String& problem);

// The stored picture of a preset file, shrunk; null (logged) when none.
juce::Image loadStoredPicture(const juce::File& preset);
// A picture file under the same caps, shrunk; null (logged) when none.
juce::Image loadPictureFile(const juce::File& picture);

// The image scaled by area averaging so that it fits w x h with its
// proportions kept; the image itself when it fits already.
juce::Image shrinkToFit(const juce::Image& image, int w, int h);
// The image scaled by area averaging to exactly w x h (a sharp thumbnail at
// the size it is drawn).
juce::Image resampleTo(const juce::Image& image, int w, int h);
// The image covering w x h with its proportions kept (cut at two edges),
// area-averaged to exactly that size.
juce::Image coverTo(const juce::Image& image, int w, int h);
} // namespace PresetThumbnailReader

// The process-wide cache of decoded thumbnail pictures, keyed by a file's
// path, size and modification time, at most maxBytes of pixels; the least
// recently used go first. Thread-safe.
class PresetPictureCache
{
public:
    static constexpr std::int64_t maxBytes = 64 * 1024 * 1024;

    static PresetPictureCache& getInstance();

    // The cached picture of the file as it is now, in a variant (0 the kept
    // picture, otherwise the side it is drawn at); null when none.
    juce::Image find(const juce::File& file, int variant = 0);
    void store(const juce::File& file, const juce::Image& image, int variant = 0);
    void clear();
    std::int64_t getByteCount();

private:
    struct Entry
    {
        juce::String key;
        juce::Image image;
        std::int64_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    static juce::String keyFor(const juce::File& file, int variant);

    juce::CriticalSection lock;
    std::vector<Entry> entries;
    std::int64_t total = 0;
    std::uint64_t useCounter = 0;
};
