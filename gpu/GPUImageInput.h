#pragma once

#include <GLES2/gl2.h>

#include "foundation/SxGeometry.h"

// Everything that can receive frames in a GPU filter graph: a target receives
// its source's texture at a texture index, is told the size, and is told when
// a new frame is ready. Sizes travel as SxStrokePoint values (x the width, y
// the height, pressure 1).
class GPUImageInput
{
public:
    virtual ~GPUImageInput() = default;

    virtual void newFrameReady() {}
    virtual void setInputTexture(GLuint texture, int textureIndex) {}
    virtual int nextTextureIndex() { return 0; }
    virtual void setInputSize(SxStrokePoint size, int textureIndex) {}
    virtual void setInputRotation(int rotationMode, int textureIndex) {}
    virtual SxStrokePoint getMaximumOutputSize() { return zeroSize(); }
    virtual void endProcessing() {}

    // Told before each newFrameReady whether the frame at that index holds a
    // real picture; a source that could not draw or upload says false, so
    // that nothing downstream reads back an image nobody drew.
    virtual void setInputFrameValid(bool valid, int textureIndex) {}

    // Set on a node that its source shall not notify of new frames.
    bool ignoreUpdatesAsTarget = false;

    // (0, 0) with pressure 1.
    static SxStrokePoint zeroSize() noexcept { return SxStrokePoint(0.0f, 0.0f); }
};

// Rotation modes of setInputRotation: how a filter maps its output quad onto
// its input texture. Modes 1, 2 and 5 exchange the axes.
enum GPUImageRotationMode
{
    kGPUImageNoRotation = 0,       // (u, v)
    kGPUImageRotateLeft = 1,       // (1 - v, u)
    kGPUImageRotateRight = 2,      // (v, 1 - u)
    kGPUImageFlipVertical = 3,     // (u, 1 - v)
    kGPUImageFlipHorizontal = 4,   // (1 - u, v)
    kGPUImageRotateRightFlip = 5   // (v, u)
};
