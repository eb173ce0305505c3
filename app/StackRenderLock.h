#pragma once

#include <juce_core/juce_core.h>

// Held around every render of a layer stack in the process (the document's
// and the preset previews' private stacks): the layers share process-wide
// state (the split-mask workers, the linked settings), so two stacks never
// render at once. Recursive: a render may nest inside one of the same thread.
// The whole-document render's worker holds it and may wait for the
// message-manager lock meanwhile (the view's setters): the message thread
// renders nothing of the document while that worker runs (the document's busy
// token refuses it), so it never waits for this lock then.
juce::CriticalSection& stackRenderLock();
