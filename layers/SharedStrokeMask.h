#pragma once

class SxImageAlphaByte;

// The one mask that holds the brush stroke being painted, shared by every
// layer that is edited with the brush-line tools (only one stroke is painted
// at a time, on the current layer). Used on the message thread.

// The mask at width x height: a new zeroed mask replaces it when it is
// missing or has another size.
SxImageAlphaByte* getSharedStrokeMask(int width, int height);

// The mask as it is, or null.
SxImageAlphaByte* peekSharedStrokeMask() noexcept;

// Frees the mask.
void releaseSharedStrokeMask() noexcept;
