#pragma once

// Preset files written the way the shell writes them, for the preset
// browser's tests, snapshot scenes and timings.
#include <cstdint>

#include <juce_graphics/juce_graphics.h>

// A picture as the JPEG a preset stores.
inline juce::MemoryBlock presetFixtureJpeg(const juce::Image& image, float quality = 0.9f)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(quality);
    jpeg.writeImageToStream(image, out);
    return out.getMemoryBlock();
}

// A preset file as the shell writes it: "VER3", the picture's offset and
// length, a settings stream, then the JPEG. Offset and length may be forced.
inline juce::File writeFixturePreset(const juce::File& file, const juce::MemoryBlock& jpeg,
                                     std::int64_t forcedOffset = -1, std::int64_t forcedLength = -1)
{
    file.getParentDirectory().createDirectory();
    juce::MemoryOutputStream out;
    const juce::String settings = "<plist><dict><key>layerCount</key><string>1</string></dict></plist>";
    const int offset = 12 + (int)settings.getNumBytesAsUTF8();
    out.writeInt(0x33524556);
    out.writeInt(forcedOffset >= 0 ? (int)forcedOffset : offset);
    out.writeInt(forcedLength >= 0 ? (int)forcedLength : (int)jpeg.getSize());
    out.write(settings.toRawUTF8(), settings.getNumBytesAsUTF8());
    out.write(jpeg.getData(), jpeg.getSize());
    file.replaceWithData(out.getData(), out.getDataSize());
    return file;
}
