#pragma once

// Sprite sheets and sprites made up for the tests.

#include <cmath>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxPropertySet.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageRgbaBytes.h"

struct FrameSpec
{
    double x, y, width, height;
};

// The XML property list of an atlas with these frames ("count" and the
// numbered keys), named "frame1", "frame2", ...
inline juce::String atlasText(const std::vector<FrameSpec>& frames, const juce::String& count = {})
{
    SxPropertySet set;
    set.setStringValue("count", count.isNotEmpty() ? count : juce::String(static_cast<int>(frames.size())));
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const juce::String n(static_cast<int>(i) + 1);
        set.setStringValue(n + "_name", "frame" + n);
        set.setStringValue(n + "_x", juce::String(frames[i].x));
        set.setStringValue(n + "_y", juce::String(frames[i].y));
        set.setStringValue(n + "_width", juce::String(frames[i].width));
        set.setStringValue(n + "_height", juce::String(frames[i].height));
    }
    return set.createXml()->toString();
}

// A two-frame atlas of 16 x 16 frames: frame 0 a dome (alpha falling from 1
// at the centre to 0 at the rim), frame 1 an opaque square; white throughout.
inline std::unique_ptr<SpriteSheet> makeTwoFrameSheet()
{
    auto* image = new SxImageRgbaBytes(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float dx = (x + 0.5f - 8.0f) / 7.0f, dy = (y + 0.5f - 8.0f) / 7.0f;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const auto dome = static_cast<std::uint8_t>(255.0f * (1.0f - d * d));
            image->setPixel(SxRgbaPixel::fromArgb(dome, 255, 255, 255), x, y);
            image->setPixel(SxRgbaPixel::fromArgb(255, 255, 255, 255), x + 16, y);
        }
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->load(image, atlasText({{0, 0, 16, 16}, {16, 0, 16, 16}}), 1.0f);
    return sheet;
}

struct SpriteSet
{
    std::vector<std::unique_ptr<Sprite>> owned;
    SpriteList list;

    Sprite& add()
    {
        owned.push_back(std::make_unique<Sprite>());
        list.push_back(owned.back().get());
        return *owned.back();
    }
};

// Seeded dabs of both frames scattered over (and past the edges of) a picture.
inline void addRandomDabs(SpriteSet& set, SpriteSheet& sheet, int count, int width, int height, juce::int64 seed)
{
    juce::Random random(seed);
    for (int i = 0; i < count; ++i)
    {
        Sprite& s = set.add();
        s.setTextureStrength(random.nextFloat());
        s.setSheetFrame(sheet, random.nextInt(2));
        const float size = 4.0f + random.nextFloat() * 20.0f;
        s.setSize(size, size * (0.5f + random.nextFloat()));
        s.setPosition(random.nextFloat() * (width + 20) - 15.0f, random.nextFloat() * (height + 20) - 15.0f);
        s.setOrientation(random.nextFloat() * 6.28f);
        s.setColor(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(128 + random.nextInt(128)),
                                         static_cast<std::uint8_t>(random.nextInt(256)),
                                         static_cast<std::uint8_t>(random.nextInt(256)),
                                         static_cast<std::uint8_t>(random.nextInt(256))));
        s.setOpacity(0.3f + 0.7f * random.nextFloat());
        s.setOptions(random.nextFloat(), 0.0f, 0.0f);
    }
}
