#pragma once

#include "gpu/GPUImageOutput.h"

// The source at the head of every filter chain: uploads a block of 8-bit
// four-channel pixels (rows of width x 4 bytes, no padding) into its output
// texture and runs one frame through its targets.
//
// Bytes go up and come back unchanged: an SxImageRgbaBytes pixel (alpha, red,
// green, blue in memory) arrives in a shader as (r, g, b, a) = (A, R, G, B);
// texts that need real colours use swizzleIn and swizzleOut. Rows are never
// flipped: image row 0 is the first row uploaded and read back.
class GPUImageRawDataInput : public GPUImageOutput
{
public:
    GPUImageRawDataInput() = default;
    ~GPUImageRawDataInput() override = default;

    // Creates the texture when there is none, then uploads. False (logged)
    // when the pixels could not be uploaded; a frame then reaches the targets
    // marked not valid.
    virtual bool uploadBytes(const void* pixels, SxStrokePoint size);

    // Uploads into the existing texture.
    bool updateBytes(const void* pixels, SxStrokePoint size);
    SxStrokePoint getImageSize() const noexcept { return imageSize; }
    bool hasValidUpload() const noexcept { return uploadValid; }

    // Tells every target, in the order added, the size and then that a frame
    // is ready; the whole chain has drawn, depth first, when it returns.
    void processData();

private:
    bool upload(const void* pixels);

    SxStrokePoint imageSize = zeroSize();
    bool uploadValid = false;
};
