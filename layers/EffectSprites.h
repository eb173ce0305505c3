#pragma once

#include <vector>

class Sprite;

// The dab lists of the painting effects.

// Shuffles a dab list with the shared stroke generator: for i from 0 to
// n - 1, j = int(r x n), the entries i and j swap.
void shuffleSprites(std::vector<Sprite*>& sprites);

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
