/*
 * Drives filters through whole draw cycles and compares what is read back with what was uploaded.
 * Pixels go up through a GPUImageRawDataInput, which hands its texture to the filters added as
 * targets; processData sends a frame down that chain, and a filter's read-back ends it. The order
 * is init, upload, addTarget, processData, read-back, cleanUp, under a ScopedGpuRender that
 * outlives the GL work. The rotation test needs neither guard nor init, because it checks plain
 * arithmetic and a constant table.
 */
#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/TestFilters.h"

#include "gpu/GLProgram.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/ProgramCache.h"

#include <cstring>

namespace
{
// Runs one image through one filter and reads it back into a new image of the same size.
bool runThrough(GPUImageFilter& filter, const SxImageRgbaBytes& in, SxImageRgbaBytes& out)
{
    // The input lives for this one call, while the filter belongs to the caller and keeps its
    // output afterwards. A failed upload does not return early, so cleanUp is reached in either
    // case and the failure shows in the result.
    GPUImageRawDataInput input;
    const bool uploaded = input.uploadBytes(in.getData(), SxStrokePoint(float(in.getWidth()), float(in.getHeight())));
    input.addTarget(&filter);
    input.processData();
    const bool read = filter.readPixelsIntoImage(&out);
    input.cleanUp();
    return uploaded && read;
}

// Writes its int uniform "a" and float uniform "b" into the output.
class UniformProbeFilter : public GPUImageFilter
{
public:
    void init() override
    {
        // Dividing by 255 makes the int come back as the same number in an 8-bit channel: 4 / 255
        // is stored as 4. The float is divided by 10 to bring it into the 0 to 1 range a channel
        // can hold.
        initWithFragmentShader("precision highp float; uniform int a; uniform float b;"
                               "void main() { gl_FragColor = vec4(float(a) / 255.0, b / 10.0, 0.0, 1.0); }");
    }
};

// undefinedThing is declared nowhere, so compilation fails. The fixed program name gives the test
// a key to look up in the program cache.
class BrokenFilter : public GPUImageFilter
{
public:
    void init() override { initWithFragmentShader("void main() { gl_FragColor = undefinedThing; }"); }
    juce::String getDefaultProgramName() const override { return "BrokenFilter"; }
};
} // namespace

using GPUImageFilterTest = GpuTest;

// The stored byte order (alpha, red, green, blue) goes up and comes back
// through swizzleIn and swizzleOut unchanged, for every byte value.
TEST_F(GPUImageFilterTest, SwizzlePassReturnsTheBytesUnchanged)
{
    const ScopedGpuRender render;
    CopyTestFilter filter;
    filter.init();
    ASSERT_TRUE(filter.isReady());

    // One pixel with four different channel values comes first: if two channels were exchanged,
    // the failure would show directly which ones. The larger random picture then covers many
    // values at once.
    SxImageRgbaBytes known(1, 1);
    known.setPixel(SxRgbaPixel::fromArgb(255, 10, 20, 30), 0, 0);
    SxImageRgbaBytes knownOut(1, 1);
    ASSERT_TRUE(runThrough(filter, known, knownOut));
    EXPECT_EQ(knownOut.getPixel(0, 0), SxRgbaPixel::fromArgb(255, 10, 20, 30));

    const SxImageRgbaBytes in = makeRandomImage(37, 23, 7);
    SxImageRgbaBytes out(37, 23);
    ASSERT_TRUE(runThrough(filter, in, out));
    EXPECT_TRUE(sameBytes(in, out)) << "largest difference " << maxByteDifference(in, out);
    filter.cleanUp();
}

TEST_F(GPUImageFilterTest, StoredUniformsAreReplacedByNameAndAppliedAtEveryDraw)
{
    const ScopedGpuRender render;
    UniformProbeFilter filter;
    filter.init();
    filter.setIntUniform(3, "a");
    filter.setFloatUniform(1.5f, "b");
    // The second value for "a" must overwrite the first in place. One entry holding 4 is expected;
    // two entries would mean that setting a uniform before each frame makes the list grow.
    filter.setIntUniform(4, "a");
    ASSERT_EQ(filter.getIntUniforms().size(), 1u);
    EXPECT_EQ(filter.getIntUniforms()[0], std::make_pair(juce::String("a"), 4));
    ASSERT_EQ(filter.getFloatUniforms().size(), 1u);

    SxImageRgbaBytes in(2, 2), out(2, 2);
    ASSERT_TRUE(runThrough(filter, in, out));
    // The probe's shader does not reorder channels, so its red output lands in the first stored
    // byte and its green in the second. The bytes are therefore read by position and not through
    // getPixel.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.getData());
    EXPECT_EQ(bytes[0], 4);
    EXPECT_NEAR(bytes[1], 38, 1); // 0.15 of 255
    filter.cleanUp();
}

// A read-back buffer is out: the filter neither draws nor takes a new size,
// but still passes the frame on; afterwards drawing resumes.
TEST_F(GPUImageFilterTest, ReadBackBufferHoldsTheFilterUntilItIsFreed)
{
    const ScopedGpuRender render;
    CopyTestFilter filter, downstream;
    filter.init();
    downstream.init();
    filter.addTarget(&downstream);

    SxImageRgbaBytes first = makeRandomImage(3, 2, 1), second = makeRandomImage(3, 2, 2);
    GPUImageRawDataInput input;
    input.uploadBytes(first.getData(), SxStrokePoint(3, 2));
    input.addTarget(&filter);
    input.processData();

    int stride = 0;
    std::uint8_t* buffer = filter.readPixelsToNewBuffer(stride);
    ASSERT_NE(buffer, nullptr);
    // Three pixels of four bytes give a stride of 12, and two such rows give the 24 bytes compared
    // below.
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(std::memcmp(buffer, first.getData(), 24), 0);

    // The buffer is still out, so this second picture must not reach the filter's output: the
    // buffer keeps the first picture, and downstream is handed the first one again.
    input.uploadBytes(second.getData(), SxStrokePoint(3, 2));
    input.processData();
    EXPECT_EQ(std::memcmp(buffer, first.getData(), 24), 0);
    SxImageRgbaBytes seen(3, 2);
    ASSERT_TRUE(downstream.readPixelsIntoImage(&seen));
    EXPECT_TRUE(sameBytes(seen, first)) << "the frame is passed on, the old picture unchanged";

    const SxImageRgbaBytes larger = makeRandomImage(5, 5, 3);
    input.updateBytes(larger.getData(), SxStrokePoint(5, 5)); // a size the filter must ignore
    input.processData();
    EXPECT_EQ(filter.getInputTextureSize().x, 3.0f);

    // Freeing the buffer ends the hold. The second picture is uploaded again at 3 by 2, because
    // the input was left holding the 5 by 5 one, and this time it must arrive downstream.
    filter.freeReadPixelsBuffer();
    input.uploadBytes(second.getData(), SxStrokePoint(3, 2));
    input.processData();
    ASSERT_TRUE(downstream.readPixelsIntoImage(&seen));
    EXPECT_TRUE(sameBytes(seen, second));

    input.cleanUp();
    filter.cleanUp();
    downstream.cleanUp();
}

TEST_F(GPUImageFilterTest, FramebufferFollowsTheInputSize)
{
    const ScopedGpuRender render;
    NeighbourAverageTestFilter filter;
    filter.init();

    // An empty size is accepted but creates nothing: the framebuffer id stays 0, binding reports
    // failure and the set-up hook is not run.
    filter.setInputSize(SxStrokePoint(0, 0), 0);
    EXPECT_EQ(filter.getFramebuffer(), 0u);
    EXPECT_FALSE(filter.bindFramebuffer());
    EXPECT_EQ(filter.setupCount, 0);

    filter.setInputSize(SxStrokePoint(8, 6), 0);
    EXPECT_NE(filter.getFramebuffer(), 0u);
    EXPECT_EQ(filter.setupCount, 1);
    filter.setInputSize(SxStrokePoint(8, 6, 0.5f, 1, 2, 3), 0); // only x and y count
    EXPECT_EQ(filter.setupCount, 1);
    // A change in one dimension is enough for a new set-up. The first stored float uniform must
    // then be 1 / 4 = 0.25 for the new width; 0.125 would be left over from the width of 8.
    filter.setInputSize(SxStrokePoint(4, 6), 0);
    EXPECT_EQ(filter.setupCount, 2);
    EXPECT_EQ(filter.getFloatUniforms()[0].second, 0.25f);
    filter.cleanUp();
    EXPECT_EQ(filter.getFramebuffer(), 0u);
    EXPECT_EQ(filter.getOutputTexture(), 0u);
}

TEST_F(GPUImageFilterTest, RotationModesMapCoordinatesAndSizes)
{
    GPUImageFilter filter;
    // Since 1 - 0.75 = 0.25, modes 1 and 3 share an expected result here, and so do modes 2 and 4.
    // The size check further down separates them, as 1 and 2 exchange the sides and 3 and 4 do
    // not. Quarters are exact in binary, so the floats can be compared for equality.
    const SxStrokePoint p(0.25f, 0.75f, 0.9f, 1, 2, 3);
    const struct
    {
        int mode;
        float x, y;
    } cases[] = {{1, 0.25f, 0.25f}, {2, 0.75f, 0.75f}, {3, 0.25f, 0.25f}, {4, 0.75f, 0.75f}, {5, 0.75f, 0.25f},
                 {9, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        const SxStrokePoint r = filter.rotateTextureCoordinates(p, c.mode);
        EXPECT_EQ(r.x, c.x) << "mode " << c.mode;
        EXPECT_EQ(r.y, c.y) << "mode " << c.mode;
        // A mapped point carries coordinates alone, its other fields being reset. Mode 0 is the
        // exception and returns the point whole, as the next check shows. Mode 9, outside the
        // range 0 to 5, gives the zero point.
        EXPECT_EQ(r.pressure, 0.0f);
    }
    const SxStrokePoint same = filter.rotateTextureCoordinates(p, 0);
    EXPECT_EQ(same.pressure, 0.9f);
    EXPECT_EQ(same.tiltY, 3.0f);

    for (int mode = 0; mode <= 5; ++mode)
    {
        filter.setInputRotation(mode, 0);
        const SxStrokePoint s = filter.rotatedSize(SxStrokePoint(640, 480), 0);
        const bool exchanged = mode == 1 || mode == 2 || mode == 5;
        EXPECT_EQ(s.x, exchanged ? 480.0f : 640.0f) << "mode " << mode;
        // The coordinate table agrees with the formulas at each corner.
        const GLfloat* t = GPUImageFilter::textureCoordinatesForRotation(mode);
        // This order must match the table's layout: entries 2k and 2k + 1 hold x and y for corner
        // k.
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k)
        {
            const SxStrokePoint c = filter.rotateTextureCoordinates(SxStrokePoint(corners[k][0], corners[k][1]), mode);
            EXPECT_EQ(t[2 * k], c.x) << "mode " << mode << " corner " << k;
            EXPECT_EQ(t[2 * k + 1], c.y) << "mode " << mode << " corner " << k;
        }
    }
}

// A text that does not compile gives a filter that reports failure, is not
// cached for the next filter of its name, and produces no picture.
TEST_F(GPUImageFilterTest, BrokenShaderIsReportedAndNeverDrawnWith)
{
    const ScopedGpuRender render;
    BrokenFilter filter;
    // With the cache switched on, a failed program could be stored under its name, so the empty
    // lookup below has something to prove.
    filter.useProgramCache = true;
    filter.init();
    EXPECT_FALSE(filter.isReady());
    EXPECT_EQ(getProgramCache().find("BrokenFilter"), nullptr);

    SxImageRgbaBytes in = makeRandomImage(4, 4, 3), out(4, 4);
    // This copy shows that a failed read leaves the destination as it was.
    const SxImageRgbaBytes before(out);
    EXPECT_FALSE(runThrough(filter, in, out));
    EXPECT_TRUE(sameBytes(out, before));
    // Starting from -1 proves that the failing call itself writes the 0.
    int stride = -1;
    EXPECT_EQ(filter.readPixelsToNewBuffer(stride), nullptr);
    EXPECT_EQ(stride, 0);

    // A good filter behind the broken one does not turn its non-picture into one.
    CopyTestFilter after;
    after.init();
    // The chain is input, broken filter, good filter. The frame still travels along it, so the
    // good filter has to be told that what it receives is no picture, or it would draw and report
    // a valid frame.
    filter.addTarget(&after);
    GPUImageRawDataInput input;
    input.uploadBytes(in.getData(), SxStrokePoint(4, 4));
    input.addTarget(&filter);
    input.processData();
    EXPECT_FALSE(after.hasValidFrame());
    EXPECT_FALSE(after.readPixelsIntoImage(&out));
    input.cleanUp();
    filter.cleanUp();
    after.cleanUp();
}
