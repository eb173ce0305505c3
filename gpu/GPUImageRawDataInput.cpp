/*
 * Puts the caller's pixels into the output texture and pushes one frame through the targets. Both
 * public upload methods record the size and share one private upload, whose outcome stays in
 * uploadValid until processData hands it on, so an upload has to come before processData.
 */
#include "gpu/GPUImageRawDataInput.h"

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"

bool GPUImageRawDataInput::uploadBytes(const void* pixels, SxStrokePoint size)
{
    if (outputTexture == 0)
        createOutputTexture();
    imageSize = size;
    return upload(pixels);
}

bool GPUImageRawDataInput::updateBytes(const void* pixels, SxStrokePoint size)
{
    imageSize = size;
    return upload(pixels);
}

bool GPUImageRawDataInput::upload(const void* pixels)
{
    // Cleared first, so that an early return leaves the next frame marked not valid.
    uploadValid = false;
    if (!GPUImageOpenGLESContext::acquire() || outputTexture == 0)
        return false;
    const int width = static_cast<int>(imageSize.x), height = static_cast<int>(imageSize.y);
    // Drains errors left by earlier GL calls, so that those read after the upload belong to it.
    takeGlErrors();
    glBindTexture(GL_TEXTURE_2D, outputTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const juce::String errors = takeGlErrors();
    if (errors.isNotEmpty())
    {
        logGpuFailure("uploading " + juce::String(width) + " x " + juce::String(height) + " pixels failed (GL "
                      + errors + ")");
        return false;
    }
    // GL accepts a zero size or null pixels without an error, but there is no picture then.
    uploadValid = width > 0 && height > 0 && pixels != nullptr;
    return uploadValid;
}

void GPUImageRawDataInput::processData()
{
    for (size_t i = 0; i < targets.size(); ++i)
    {
        GPUImageInput* target = targets[i];
        const int index = targetTextureIndices[i];
        // Validity and size go first because newFrameReady draws with them.
        target->setInputFrameValid(uploadValid, index);
        target->setInputSize(imageSize, index);
        target->newFrameReady();
    }
}
