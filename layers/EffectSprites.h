#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "gpu/SpriteSheet.h"

class Sprite;
class SpriteSheet;

// The dab lists of the painting effects and the pieces their dab grids share.

// Shuffles a dab list with the shared stroke generator: for i from 0 to
// n - 1, j = int(r x n), the entries i and j swap.
void shuffleSprites(std::vector<Sprite*>& sprites);

// Appends dab to the list when it shows (opacity above 0.01, at least one
// pixel wide and high); deletes it otherwise.
void keepDabIfVisible(std::vector<Sprite*>& sprites, Sprite* dab);

// Deletes every dab of the list and empties it.
void deleteSprites(std::vector<Sprite*>& sprites) noexcept;

// Owns the dabs of a list for one render and deletes them with itself.
struct OwnedSprites
{
    OwnedSprites() = default;
    OwnedSprites(const OwnedSprites&) = delete;
    OwnedSprites& operator=(const OwnedSprites&) = delete;
    ~OwnedSprites() { deleteSprites(list); }

    std::vector<Sprite*> list;
};

// Grid cells across a side of the painting: side / extent x factor, at least
// one (also for a zero or broken extent) and at most a million.
int gridCellCount(int side, float extent, float factor);

// A dab centre jittered around a grid point: int(r x size - size / 2 +
// centre), r drawn from the shared stroke generator.
int jitterAround(int centre, float size);

// A dab of a random frame of the sheet centred on (x, y): the frame fitted
// into a size x size box, enlarged by up to sizeJitter x variation (0.1 = a
// tenth). Draws from the shared stroke generator the frame, then the
// enlargement.
Sprite* makeSheetDab(SpriteSheet& sheet, float textureStrength, float size, float sizeJitter, float variation, int x,
                     int y);
