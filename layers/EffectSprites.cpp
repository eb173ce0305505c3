/*
 * Makes, filters, shuffles and frees the heap-allocated dabs that the painting effects draw. A
 * caller sizes its grid with gridCellCount, jitters each centre, makes a dab there, then hands it
 * to a list, which owns it until deleteSprites. The random steps share one generator, so the order
 * of calls shapes the picture.
 */
#include "layers/EffectSprites.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "platform/SxTextBytes.h"

void shuffleSprites(std::vector<Sprite*>& sprites)
{
    const int n = (int) sprites.size();
    for (int i = 0; i < n; ++i)
    {
        // The cap keeps j inside the list should the product round up to n.
        const int j = std::min((int) (nextSharedRandomFloat() * (float) n), n - 1);
        std::swap(sprites[(size_t) i], sprites[(size_t) j]);
    }
}

void keepDabIfVisible(std::vector<Sprite*>& sprites, Sprite* dab)
{
    if (dab->opacity > 0.01f && dab->width >= 1.0f && dab->height >= 1.0f)
        sprites.push_back(dab);
    else
        delete dab;
}

void deleteSprites(std::vector<Sprite*>& sprites) noexcept
{
    for (auto* sprite : sprites)
        delete sprite;
    sprites.clear();
}

int gridCellCount(int side, float extent, float factor)
{
    // The negated test also catches NaN, which fails every comparison.
    if (!(extent > 0.0f) || !std::isfinite(extent))
        return 1;
    const double count = (double) side / (double) extent * (double) factor;
    // Clamped while still a double, since casting an oversized value to int is undefined.
    return (int) std::clamp(count, 1.0, 1.0e6);
}

int jitterAround(int centre, float size)
{
    return (int) (nextSharedRandomFloat() * size - size / 2.0f + (float) centre);
}

Sprite* makeSheetDab(SpriteSheet& sheet, float textureStrength, float size, float sizeJitter, float variation, int x,
                     int y)
{
    auto* sprite = new Sprite();
    sprite->setTextureStrength(textureStrength);
    const int frames = sheet.getFrameCount();
    // A sheet without frames gives frame 0.
    const int frame = std::min((int) (nextSharedRandomFloat() * (float) frames), std::max(0, frames - 1));
    const SxStrokePoint fitted = sheet.getFittedSize(frame, {size, size});
    const float k = 1.0f + nextSharedRandomFloat() * sizeJitter * variation;
    sprite->setSheetFrame(sheet, frame);
    sprite->setSize(fitted.x * k, fitted.y * k);
    sprite->setPosition((float) x - sprite->width / 2.0f, (float) y - sprite->height / 2.0f);
    return sprite;
}

