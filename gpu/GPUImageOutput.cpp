/*
 * Implements the source side of a filter node: it owns an output texture and keeps the list of
 * targets that read it. Linking a target hands it the texture at once, through the virtual
 * setTextureForTarget so that a subclass can offer a different one. targets and
 * targetTextureIndices run in parallel, and every change to one must be made to the other at the
 * same position.
 */
#include "gpu/GPUImageOutput.h"

#include <algorithm>

#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"

void GPUImageOutput::init()
{
    // Does nothing when a texture exists, so a repeated init neither leaks it nor changes the name
    // targets already hold.
    if (outputTexture == 0)
        createOutputTexture();
}

void GPUImageOutput::cleanUp()
{
    removeAllTargets();
    deleteOutputTexture();
}

void GPUImageOutput::createOutputTexture()
{
    outputTexture = generateOutputTexture(GL_TEXTURE0);
}

GLuint GPUImageOutput::generateOutputTexture(GLenum unit)
{
    // Stays 0 when no context is available, which the rest of the class takes as no texture.
    GLuint texture = 0;
    if (GPUImageOpenGLESContext::acquire())
    {
        glActiveTexture(unit);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        setLinearClampedTexture();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    GPUImageOpenGLESContext::release();
    return texture;
}

void GPUImageOutput::deleteTextureName(GLuint& texture)
{
    if (texture == 0)
        return;
    if (GPUImageOpenGLESContext::acquire())
        glDeleteTextures(1, &texture);
    texture = 0;
}

void GPUImageOutput::setTextureForTarget(GPUImageInput* target, int textureIndex)
{
    target->setInputTexture(outputTexture, textureIndex);
}

void GPUImageOutput::addTargetAtIndex(GPUImageInput* target, int textureIndex)
{
    // A target that is already linked keeps its first texture index, even if another one is asked
    // for now.
    if (std::find(targets.begin(), targets.end(), target) != targets.end())
        return;
    setTextureForTarget(target, textureIndex);
    targets.push_back(target);
    targetTextureIndices.push_back(textureIndex);
}

void GPUImageOutput::addTarget(GPUImageInput* target)
{
    addTargetAtIndex(target, target->nextTextureIndex());
    // There is one slot, so the last such target added replaces an earlier one.
    if (target->ignoreUpdatesAsTarget)
        ignoredTarget = target;
}

// Unlinks the target and also deletes it, so it must be heap-allocated, have no other owner and
// not be used afterwards. A target that is not in the list is left alone.
void GPUImageOutput::removeTarget(GPUImageInput* target)
{
    const auto it = std::find(targets.begin(), targets.end(), target);
    if (it == targets.end())
        return;
    if (target == ignoredTarget)
        ignoredTarget = nullptr;
    const auto position = static_cast<size_t>(it - targets.begin());
    // Read before the erase. The remaining targets are not renumbered: removing the first of two
    // with indices 0 and 1 leaves the other at 1.
    const int index = targetTextureIndices[position];
    target->setInputSize(zeroSize(), index);
    target->setInputTexture(0, index);
    targets.erase(it);
    targetTextureIndices.erase(targetTextureIndices.begin() + static_cast<std::ptrdiff_t>(position));
    if (auto* node = dynamic_cast<GPUImageOutput*>(target))
        node->cleanUp();
    delete target;
}

void GPUImageOutput::removeAllTargets()
{
    // Unlike removeTarget, this only forgets the targets: they are neither told nor deleted.
    targets.clear();
    targetTextureIndices.clear();
}

void GPUImageOutput::deleteOutputTexture()
{
    deleteTextureName(outputTexture);
}

std::uint8_t* GPUImageOutput::readPixelsToNewBuffer(int& rowStride)
{
    rowStride = 0;
    return nullptr;
}

bool GPUImageOutput::readPixelsIntoImage(SxImageRgbaBytes*)
{
    return false;
}
