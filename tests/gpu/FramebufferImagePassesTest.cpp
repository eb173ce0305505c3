/*
 * Checks the passes that move pictures into and out of a framebuffer. A picture is drawn in whole
 * or by region, then read back either raw, as the framebuffer holds it, or with the colours
 * divided by alpha again. Opaque pictures can be compared exactly, because premultiplying by full
 * alpha changes nothing.
 */
#include "tests/gpu/GpuTestSupport.h"

#include "gpu/FramebufferImagePasses.h"
#include "gpu/TiledGpuPasses.h"

using FramebufferImagePassesTest = GpuTest;

namespace
{
// Owns both GL names and deletes them when it goes out of scope, so it has to be declared after
// the ScopedGpuRender.
struct Framebuffer
{
    GLuint framebuffer = 0, texture = 0;
    Framebuffer(int w, int h) { createClearedFramebuffer(framebuffer, texture, float(w), float(h)); }
    ~Framebuffer()
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
};
} // namespace

// Drawn in premultiplied and read back un-premultiplied, an opaque picture
// comes back byte for byte; alpha 128 holds half the colour in the
// framebuffer and the whole colour again after reading; alpha 0 reads as 0.
TEST_F(FramebufferImagePassesTest, DrawAndReadBackRoundTrip)
{
    const ScopedGpuRender render;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());

    SxImageRgbaBytes opaque = makeOpaqueRandomImage(19, 11, 4);
    {
        Framebuffer target(19, 11);
        ASSERT_TRUE(drawImageToFramebuffer(target.framebuffer, &opaque));
        SxImageRgbaBytes back(19, 11);
        ASSERT_TRUE(readFramebufferTexture(target.framebuffer, target.texture, &back));
        EXPECT_TRUE(sameBytes(back, opaque)) << "largest difference " << maxByteDifference(back, opaque);
        // Starts at -1 so that the 0 must come from GL: the read leaves no framebuffer of its own
        // bound.
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
    }

    SxImageRgbaBytes half(2, 1);
    half.setPixel(SxRgbaPixel::fromArgb(128, 200, 100, 50), 0, 0);
    half.setPixel(SxRgbaPixel::fromArgb(0, 200, 100, 50), 1, 0);
    Framebuffer target(2, 1);
    ASSERT_TRUE(drawImageToFramebuffer(target.framebuffer, &half));
    SxImageRgbaBytes raw(2, 1), full(2, 1);
    ASSERT_TRUE(readFramebufferTextureRaw(target.framebuffer, target.texture, &raw));
    ASSERT_TRUE(readFramebufferTexture(target.framebuffer, target.texture, &full));
    // Premultiplied, 200 x 128 / 255 is 100.4, stored as 100; dividing again gives 100 x 255 / 128
    // = 199.2. The lost fraction is why the second check allows 2.
    EXPECT_TRUE(nearColour(raw.getPixel(0, 0), SxRgbaPixel::fromArgb(128, 100, 50, 25), 1));
    EXPECT_TRUE(nearColour(full.getPixel(0, 0), SxRgbaPixel::fromArgb(128, 200, 100, 50), 2));
    EXPECT_EQ(full.getPixel(1, 0), SxRgbaPixel::fromArgb(0, 0, 0, 0));
}

TEST_F(FramebufferImagePassesTest, RegionLandsAtTheFramebufferOrigin)
{
    const ScopedGpuRender render;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    SxImageRgbaBytes image = makeOpaqueRandomImage(12, 9, 8);
    Framebuffer target(5, 4);
    const SxFloatRect region(3, 2, 7, 5);
    ASSERT_TRUE(drawImageRegionToFramebuffer(target.framebuffer, &image, &region));
    SxImageRgbaBytes back(5, 4);
    ASSERT_TRUE(readFramebufferTexture(target.framebuffer, target.texture, &back));
    // Covers columns 3 to 7 and rows 2 to 5 of the picture; framebuffer pixel (4, 3) must equal
    // picture pixel (7, 5).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.getPixel(x, y), image.getPixel(x + 3, y + 2)) << x << "," << y;
}
