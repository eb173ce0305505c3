#pragma once

#include <vector>

#include "gpu/GPUImageInput.h"

class SxImageRgbaBytes;

// The base of every source in a filter graph (the raw-data input, filters,
// filter groups). A source owns an output texture and an ordered list of
// targets, each receiving the texture at its own index.
//
// Protocol: construct, init, addTarget for each downstream node (the output
// texture must exist by then), frames (setInputSize then newFrameReady on
// each target in order), then cleanUp on every node and delete every node.
// A node deletes no GL object and no target in its destructor: clean it up
// first. removeTarget is the one operation that disposes of a target.
class GPUImageOutput : public GPUImageInput
{
public:
    ~GPUImageOutput() override = default;

    // Second-phase set-up: creates the output texture when there is none.
    virtual void init();
    // removeAllTargets, then deleteOutputTexture.
    virtual void cleanUp();
    // A texture name with linear filtering and clamped edges, no storage yet;
    // pairs its own acquire and release.
    virtual void createOutputTexture();
    virtual void setTextureForTarget(GPUImageInput* target, int textureIndex);
    // Appends target at that index unless it is already a target.
    virtual void addTargetAtIndex(GPUImageInput* target, int textureIndex);
    // At the target's nextTextureIndex; remembers a target that ignores updates.
    virtual void addTarget(GPUImageInput* target);
    // Tells the target the zero size and texture 0, removes it, cleans it up
    // and deletes it. The caller must not touch it afterwards.
    virtual void removeTarget(GPUImageInput* target);
    // Forgets every target without telling or deleting them.
    virtual void removeAllTargets();
    virtual void deleteOutputTexture();
    virtual void forceInputSize(SxStrokePoint size) {}
    virtual void forceMaximumOutputSize(SxStrokePoint size) {}
    // Filters override the read-backs; the base has nothing to read.
    virtual std::uint8_t* readPixelsToNewBuffer(int& rowStride);
    virtual void freeReadPixelsBuffer() {}
    virtual bool readPixelsIntoImage(SxImageRgbaBytes* image);

    const std::vector<GPUImageInput*>& getTargets() const noexcept { return targets; }
    const std::vector<int>& getTargetTextureIndices() const noexcept { return targetTextureIndices; }
    GLuint getOutputTexture() const noexcept { return outputTexture; }
    SxStrokePoint getInputTextureSize() const noexcept { return inputTextureSize; }
    GPUImageInput* getIgnoredTarget() const noexcept { return ignoredTarget; }
    // The target that is not told of new frames (null: none).
    void setIgnoredTarget(GPUImageInput* target) noexcept { ignoredTarget = target; }

protected:
    // A texture name on that unit with linear filtering and clamped edges, no
    // storage yet; pairs its own acquire and release (0 without a context).
    static GLuint generateOutputTexture(GLenum unit);
    // Deletes the texture unless it is 0, and sets it to 0.
    static void deleteTextureName(GLuint& texture);

    std::vector<GPUImageInput*> targets;
    std::vector<int> targetTextureIndices;
    GLuint outputTexture = 0;
    SxStrokePoint inputTextureSize = zeroSize();
    GPUImageInput* ignoredTarget = nullptr; // compared, never dereferenced
};
