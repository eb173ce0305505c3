#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Blends of a texture image into an image in place on the GPU, the texture
// stretched over the whole image each axis by its own ratio whatever the two
// sizes (as applyOverlayTextureGpu does), in tiles without margins. The
// texture is only read. The caller holds the GPU render lock
// (ScopedGpuRender); each returns false (logged) when the GPU could not do
// the work, the image then as it was. An image with no pixels is left alone.

// Overlay, then multiply by the texture; tiles up to the GL limit.
bool applyOverlayMultiplyTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength);
// The lighter of image and texture x strength; tiles of min(2000, 0.95 x the GL limit).
bool applyLightenTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength);
// Vivid light, then colour burn by the texture; tiles of 4000 (2000 on a
// machine of one processor) within the GL limit.
bool applyVividLightColorBurnTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength);

// The source where the mask (of the image's size) is 0, the image where mask
// x strength is 1.
bool applyMaskBlendGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                       float strength);
// The image's brightness mapped through the source's colours.
bool applyHandTintGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* source, float strength);

// The tile edge of the vivid-light pass (pure): 4000, or 2000 with fewer
// than 2 processors, within the GL limit.
int vividLightTileEdge(int maxTextureSize, int processorCount);
