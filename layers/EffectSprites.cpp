#include "layers/EffectSprites.h"

#include <algorithm>
#include <utility>

#include "gpu/Sprite.h"
#include "image/SxRandomNumbers.h"

void shuffleSprites(std::vector<Sprite*>& sprites)
{
    const int n = (int) sprites.size();
    for (int i = 0; i < n; ++i)
    {
        const int j = std::min((int) (nextSharedRandomFloat() * (float) n), n - 1);
        std::swap(sprites[(size_t) i], sprites[(size_t) j]);
    }
}

void deleteSprites(std::vector<Sprite*>& sprites) noexcept
{
    for (auto* sprite : sprites)
        delete sprite;
    sprites.clear();
}
