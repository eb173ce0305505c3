/*
 * Builds the deterministic input that the sprite benchmarks draw. The sheet is painted pixel by
 * pixel together with a property set describing its frames, and both are handed to the sheet's
 * loader. The dabs then take their frames from that sheet, so it is made first and passed in by
 * reference. Fixed seeds and formulas give each run the same scene, which keeps timings
 * comparable.
 */
#pragma once

// The brush-dab scene the sprite renderer benchmarks draw: a sheet of soft,
// streaky dabs, seeded dabs scattered over a picture, a sine canvas texture.
#include <cmath>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxPropertySet.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

// A 512 x 256 sheet of eight 128 x 128 soft, streaky dabs.
inline std::unique_ptr<SpriteSheet> makeSheet()
{
    auto* image = new SxImageRgbaBytes(512, 256);
    SxPropertySet atlas;
    atlas.setIntValue("count", 8);
    for (int f = 0; f < 8; ++f)
    {
        // Frames fill the sheet row by row, four to a row: frame 5 starts at (128, 128).
        const int ox = (f % 4) * 128, oy = (f / 4) * 128;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                // The dab is an ellipse with radii of 60 and 40 pixels, so it fades to zero before
                // reaching its tile's border and cannot spill into a neighbouring frame.
                const float dx = (x - 64.0f) / 60.0f, dy = (y - 64.0f) / 40.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float streak = 0.75f + 0.25f * std::sin(y * (0.9f + 0.1f * f));
                const float a = d < 1.0f ? (1.0f - d * d) * streak : 0.0f;
                image->setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(255 * a), 255, 255, 255), ox + x,
                                oy + y);
            }
        // Atlas keys count from 1 ("1_x" to "8_height"), while the loop counts frames from 0.
        const juce::String n(f + 1);
        atlas.setIntValue(n + "_x", ox);
        atlas.setIntValue(n + "_y", oy);
        atlas.setIntValue(n + "_width", 128);
        atlas.setIntValue(n + "_height", 128);
    }
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->load(image, atlas.createXml()->toString(), 1.0f);
    return sheet;
}

struct Dabs
{
    // The list holds raw pointers to the sprites owned here. Growing this vector moves only the
    // smart pointers, so the addresses in the list stay valid as long as the owner does.
    std::vector<std::unique_ptr<Sprite>> owned;
    SpriteList list;

    Dabs(SpriteSheet& sheet, int dabCount, int targetWidth, int targetHeight)
    {
        juce::Random random(42);
        for (int i = 0; i < dabCount; ++i)
        {
            auto dab = std::make_unique<Sprite>();
            dab->setTextureStrength(0.3f);
            dab->setSheetFrame(sheet, random.nextInt(8));
            const float size = 20.0f + 60.0f * random.nextFloat();
            dab->setSize(size, size * 0.7f);
            dab->setPosition(random.nextFloat() * targetWidth - size * 0.5f,
                             random.nextFloat() * targetHeight - size * 0.5f);
            dab->setOrientation(random.nextFloat() * 6.28f);
            // The OR forces the low byte of the random word to 255; the other three bytes stay
            // random.
            dab->setColor(SxRgbaPixel::fromWord(static_cast<std::uint32_t>(random.nextInt()) | 0xffu));
            dab->setOpacity(0.9f);
            dab->setOptions(random.nextFloat(), 0.0f, 0.0f);
            list.push_back(dab.get());
            owned.push_back(std::move(dab));
        }
    }
};

inline SxImageAlphaByte* makeCanvas()
{
    auto* canvas = new SxImageAlphaByte(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            canvas->setValue(x, y, static_cast<std::uint8_t>(127.5 + 127.0 * std::sin(x * 0.39) * std::sin(y * 0.39)));
    return canvas;
}
