#pragma once

#include <array>

#include "foundation/SxPropertySet.h"

// The undo store: the last five snapshots of the document's settings. push
// stores the newest (dropping the oldest when full, and anything redo could
// still reach); undo and redo step through them and answer a copy of the
// snapshot they land on, or an empty set at either end.
class SxUndo
{
  public:
    static constexpr int capacity = 5;

    void push(const SxPropertySet& set);
    SxPropertySet undo();
    SxPropertySet redo();
    void reset();

    // An older / newer snapshot than the current one is there to load.
    bool canUndo() const noexcept { return current > 0; }
    bool canRedo() const noexcept { return current >= 0 && current < top; }

    int getCurrent() const noexcept { return current; }
    int getTop() const noexcept { return top; }

  private:
    std::array<SxPropertySet, capacity> snapshots;
    int current = -1;
    int top = -1;
};
