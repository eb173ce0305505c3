/*
 * Keeps snapshots in a fixed array with two indices: current marks the one last stored or loaded,
 * top the newest that redo may reach, and a push sets both to the same slot.
 */
#include "app/SxUndo.h"

#include <algorithm>

void SxUndo::push(const SxPropertySet& set)
{
    int i = current + 1;
    if (i > capacity - 1)
    {
        // With current at 4, the oldest snapshot rotates from slot 0 to slot 4, where the new one
        // overwrites it.
        std::rotate(snapshots.begin(), snapshots.begin() + 1, snapshots.end());
        i = capacity - 1;
    }
    current = top = i;
    snapshots[(size_t)i] = set;
}

SxPropertySet SxUndo::undo()
{
    const int i = current - 1;
    if (i < 0)
    {
        current = 0;
        return {};
    }
    current = i;
    return snapshots[(size_t)i];
}

SxPropertySet SxUndo::redo()
{
    const int i = std::min(current + 1, capacity - 1);
    if (i > top)
    {
        current = top;
        return {};
    }
    current = i;
    return snapshots[(size_t)i];
}

void SxUndo::reset()
{
    for (SxPropertySet& each : snapshots)
        each = SxPropertySet();
    current = top = -1;
}
