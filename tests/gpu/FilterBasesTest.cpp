/*
 * Runs the filter base classes with small shaders whose arithmetic can be done by hand, and
 * compares drawn bytes, uniforms and call logs with worked-out values. Each helper filter passes
 * its shader to the base class in init, so a test calls init before it sets uniforms or draws.
 * Where a CopyTestFilter is attached, its picture must match the read-back of the node under test.
 * ScopedGpuRender is declared first in the drawing tests, so it is destroyed last, after the
 * filters.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <memory>
#include <string>

#include "gpu/GLProgram.h"
#include "gpu/GPUImage3x3TextureSamplingFilter.h"
#include "gpu/GPUImageFilterGroup.h"
#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPUImageTextureSamplingFilter.h"
#include "gpu/GPUImageTwoInputFilter.h"
#include "gpu/GPUImageTwoPassFilter.h"
#include "gpu/ProgramCache.h"
#include "gpu/GPURenderGlobals.h"
#include "tests/gpu/TestFilters.h"

namespace
{
// Collects the messages logged while it lives. The current logger is one global pointer, and the
// destructor sets it to null and does not restore a former one, so two captures must not overlap.
struct BaseLogCapture : juce::Logger
{
    BaseLogCapture() { juce::Logger::setCurrentLogger(this); }
    ~BaseLogCapture() override { juce::Logger::setCurrentLogger(nullptr); }
    void logMessage(const juce::String& message) override { messages.add(message); }
    juce::StringArray messages;
};

// A member that counts what reaches it and says when it is cleaned up and deleted.
struct CountingMember : GPUImageOutput
{
    // The destructor still writes to log, so the vector must outlive whatever deletes this member.
    CountingMember(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~CountingMember() override { log.push_back(name + " deleted"); }
    void newFrameReady() override { log.push_back(name + " frame"); }
    int nextTextureIndex() override { return 7; }
    void cleanUp() override { log.push_back(name + " cleanUp"); }
    std::vector<std::string>& log;
    std::string name;
};

// A group whose members the test sets up by hand.
struct HandBuiltGroup : GPUImageFilterGroup
{
    // Puts the member in two lists: that of addFilter, whose members cleanUp deletes, and the
    // entry list, which newFrameReady serves. A member given to addFilter alone gets no frame from
    // the group.
    void addEntry(GPUImageOutput* member)
    {
        addFilter(member);
        entryFilters.push_back(member);
    }
    void setExit(GPUImageOutput* member) { exitFilter = member; }
    void ignoreEntry(GPUImageInput* member) { ignoredEntryFilter = member; }
};

// With the same pixel everywhere, a sample is the same wherever the shader reads it, so only the
// shader's arithmetic can change the result.
SxImageRgbaBytes uniformImage(int width, int height, SxRgbaPixel pixel)
{
    SxImageRgbaBytes image(width, height);
    image.fill(pixel);
    return image;
}

// Scales every stored byte by "factor" (a stored uniform).
const char* const scaleFragmentText = "precision highp float; varying vec2 textureCoordinate; "
                                      "uniform sampler2D inputImageTexture; uniform float factor; "
                                      "void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate) "
                                      "* factor; }";

// Records the passes: red counts them up by 10 levels, green holds this
// pass's number x 20 levels, blue the previous pass's green.
const char* const passRecordingFragmentText =
    "precision highp float; varying vec2 textureCoordinate; uniform sampler2D inputImageTexture; "
    "uniform int filterPass; uniform float texelWidth; uniform float texelHeight; "
    "void main() { vec4 c = texture2D(inputImageTexture, textureCoordinate); "
    "gl_FragColor = vec4(c.r + 10.0 / 255.0, float(filterPass) * 20.0 / 255.0, c.g, 1.0); }";

// The mean of the two inputs.
const char* const meanOfTwoFragmentText =
    "precision highp float; varying vec2 textureCoordinate; varying vec2 textureCoordinate2; "
    "uniform sampler2D inputImageTexture; uniform sampler2D inputImageTexture2; "
    "void main() { gl_FragColor = 0.5 * (texture2D(inputImageTexture, textureCoordinate) "
    "+ texture2D(inputImageTexture2, textureCoordinate2)); }";

// The same as a pass of a separable filter: "shift" steps (0 unless set)
// along the pass's texel offset.
const char* const steppedScaleFragmentText =
    "precision highp float; varying vec2 textureCoordinate; uniform sampler2D inputImageTexture; "
    "uniform float factor; uniform float shift; uniform float texelWidthOffset; uniform float texelHeightOffset; "
    "void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate "
    "+ shift * vec2(texelWidthOffset, texelHeightOffset)) * factor; }";

// GL sets uniforms to 0 when a program is linked, so this filter draws only zeros until factor is
// set.
struct ScaleFilter : GPUImageFilter
{
    void init() override { initWithFragmentShader(scaleFragmentText); }
    juce::String getDefaultProgramName() const override { return "ScaleTestFilter"; }
};

// Halves the picture in each pass, so a stored 200 becomes 100 and then 50. Each pass has its own
// program and needs its own factor. With shift left at 0 the texel offsets do not move the sample,
// but their use in the shader keeps them readable through uniformValue.
struct HalvingTwoPass : GPUImageTwoPassTextureSamplingFilter
{
    void init() override
    {
        initWithShaders(steppedScaleFragmentText, steppedScaleFragmentText);
        setFloatUniform(0.5f, "factor");
        setSecondFloatUniform(0.5f, "factor");
    }
    juce::String getDefaultProgramName() const override { return "HalvingTwoPassTest"; }
};

struct PassRecorder : GPUImageMultiPassTextureSamplingFilter
{
    explicit PassRecorder(int passes) : passes(passes) {}
    void init() override { initWithShadersAndPasses(defaultVertexText, passRecordingFragmentText, passes); }
    juce::String getDefaultProgramName() const override { return "PassRecorderTest"; }
    int passes;
};

struct MeanOfTwo : GPUImageTwoInputFilter
{
    void init() override { initWithFragmentShader(meanOfTwoFragmentText); }
    juce::String getDefaultProgramName() const override { return "MeanOfTwoTest"; }
};

// Asks GL for the value the program holds, not the filter's own record of it. If the name is no
// active uniform the query fails and value stays -1, which no test here expects.
GLfloat uniformValue(GLProgram& program, const char* name)
{
    GLfloat value = -1.0f;
    glGetUniformfv(program.getProgramName(), program.uniformIndex(name), &value);
    return value;
}
} // namespace

using FilterGroupTest = GpuTest;

// Members a and b are entries, a is also ignored, and c is no entry, so just b hears of the frame.
// The test deletes none of them because cleanUp does.
TEST_F(FilterGroupTest, EntryFiltersGetFramesExceptTheIgnoredOneAndCleanUpDeletesEveryMemberOnce)
{
    std::vector<std::string> log;
    HandBuiltGroup empty;
    EXPECT_EQ(empty.nextTextureIndex(), 0);
    empty.newFrameReady(); // no entry filters: nothing happens

    HandBuiltGroup group;
    auto* a = new CountingMember(log, "a");
    auto* b = new CountingMember(log, "b");
    auto* c = new CountingMember(log, "c");
    group.addEntry(a);
    group.addEntry(b);
    group.addFilter(c);
    group.setExit(c);
    group.ignoreEntry(a);
    EXPECT_EQ(group.nextTextureIndex(), 7);
    EXPECT_EQ(group.filterAtIndex(2)->nextTextureIndex(), 7);
    EXPECT_EQ(group.filterAtIndex(3), nullptr);
    group.newFrameReady();
    EXPECT_EQ(log, (std::vector<std::string>{"b frame"}));

    log.clear();
    group.cleanUp();
    // Each member is cleaned up and deleted before the next one's turn, in the order added.
    // Members a and b are in both lists, yet must be deleted once.
    EXPECT_EQ(log, (std::vector<std::string>{"a cleanUp", "a deleted", "b cleanUp", "b deleted", "c cleanUp",
                                             "c deleted"}));
    EXPECT_EQ(group.getExitFilter(), nullptr);
    EXPECT_TRUE(group.getFilters().empty());
    EXPECT_TRUE(group.getEntryFilters().empty());
    log.clear();
    group.cleanUp();
    EXPECT_TRUE(log.empty());
}

// Makes six calls that need an exit filter on a group that has none. The two reads report failure
// through their results, and the six calls together leave four messages.
TEST_F(FilterGroupTest, WithoutAnExitFilterTargetsAndReadBacksFailLogged)
{
    const ScopedGpuRender render;
    BaseLogCapture logged;
    HandBuiltGroup group;
    group.addEntry(new ScaleFilter);
    CopyTestFilter target;
    group.addTargetAtIndex(&target, 0);
    group.addTarget(&target);
    int stride = -1;
    EXPECT_EQ(group.readPixelsToNewBuffer(stride), nullptr);
    EXPECT_EQ(stride, 0);
    SxImageRgbaBytes image(4, 4);
    EXPECT_FALSE(group.readPixelsIntoImage(&image));
    group.setExitIgnoredTarget(&target);
    group.removeAllTargets();
    EXPECT_EQ(logged.messages.size(), 4);
    EXPECT_TRUE(logged.messages[0].contains("without an exit filter"));
    group.cleanUp();
}

// Two real filters in a group: the group's source feeds the entry, its read
// and its targets come from the exit.
TEST_F(FilterGroupTest, ChainedMembersDrawAsOneNode)
{
    const ScopedGpuRender render;
    HandBuiltGroup group;
    auto* first = new ScaleFilter;
    auto* second = new ScaleFilter;
    for (auto* f : {first, second})
    {
        f->init();
        f->setFloatUniform(0.5f, "factor");
    }
    group.addEntry(first);
    group.addFilter(second);
    first->addTarget(second);
    group.setExit(second);
    CopyTestFilter target;
    target.init();
    // The target is handed on to the exit filter, so setExit has to come first; the test above
    // shows what happens without one.
    group.addTarget(&target);

    // The values divide by four, so both halvings give whole numbers, as in 200 to 100 to 50. The
    // allowed difference of 1 leaves room for rounding on the GPU.
    const SxImageRgbaBytes image = uniformImage(6, 5, SxRgbaPixel::fromArgb(200, 100, 40, 240));
    const SxImageRgbaBytes quarter = uniformImage(6, 5, SxRgbaPixel::fromArgb(50, 25, 10, 60));
    EXPECT_LE(maxByteDifference(drawThrough(image, group, group), quarter), 1);
    SxImageRgbaBytes fromTarget(6, 5);
    ASSERT_TRUE(target.readPixelsIntoImage(&fromTarget));
    EXPECT_LE(maxByteDifference(fromTarget, quarter), 1);
    target.cleanUp();
    group.cleanUp();
}

using TwoInputFilterTest = GpuTest;

// A source gets the index the filter offers when addTarget is called, so the order of those calls
// decides which of the two textures it fills.
TEST_F(TwoInputFilterTest, SourcesTakeIndicesInTurnAndTheDrawMixesBoth)
{
    const ScopedGpuRender render;
    MeanOfTwo filter;
    filter.init();
    GPUImageRawDataInput a, b, c;
    const SxImageRgbaBytes one = uniformImage(5, 3, SxRgbaPixel::fromArgb(200, 0, 100, 50));
    const SxImageRgbaBytes two = uniformImage(5, 3, SxRgbaPixel::fromArgb(100, 200, 0, 250));
    ASSERT_TRUE(a.uploadBytes(one.getData(), SxStrokePoint(5, 3)));
    ASSERT_TRUE(b.uploadBytes(two.getData(), SxStrokePoint(5, 3)));
    a.addTarget(&filter);
    b.addTarget(&filter);
    EXPECT_EQ(a.getTargetTextureIndices()[0], 0);
    EXPECT_EQ(b.getTargetTextureIndices()[0], 1);

    filter.setInputSize(SxStrokePoint(9, 9), 1); // the second input's size is not the output's
    EXPECT_EQ(filter.getInputTextureSize().x, 0.0f);

    a.processData();
    b.processData();
    SxImageRgbaBytes out(5, 3);
    ASSERT_TRUE(filter.readPixelsIntoImage(&out));
    // The means are (200 + 100) / 2 = 150, (0 + 200) / 2 = 100, (100 + 0) / 2 = 50 and (50 + 250)
    // / 2 = 150.
    EXPECT_LE(maxByteDifference(out, uniformImage(5, 3, SxRgbaPixel::fromArgb(150, 100, 50, 150))), 1);

    filter.setInputSize(GPUImageInput::zeroSize(), 0); // the first source goes
    // A zero size at index 0 frees that index while b still holds 1, so the next source, c, fills
    // the gap.
    EXPECT_EQ(filter.nextTextureIndex(), 0);
    c.addTarget(&filter);
    EXPECT_EQ(c.getTargetTextureIndices()[0], 0);
    for (auto* input : {&a, &b, &c})
        input->cleanUp();
    filter.cleanUp();
}

using TextureSamplingFilterTest = GpuTest;

TEST_F(TextureSamplingFilterTest, TexelSizeFollowsTheOutputSize)
{
    const ScopedGpuRender render;
    GPUImageTextureSamplingFilter filter;
    filter.initWithFragmentShader(copyFragmentText);
    // Setting the size is enough, without drawing a frame: a texel is 1 / 200 = 0.005 wide and 1 /
    // 100 = 0.01 high.
    filter.setInputSize(SxStrokePoint(200, 100), 0);
    EXPECT_FLOAT_EQ(filter.getTexelWidth(), 0.005f);
    EXPECT_FLOAT_EQ(filter.getTexelHeight(), 0.01f);
    filter.cleanUp();
}

using TwoPassFilterTest = GpuTest;

// The second pass is the output: a target and a read-back both see both passes.
TEST_F(TwoPassFilterTest, TargetsAndReadBacksGetTheSecondPass)
{
    const ScopedGpuRender render;
    HalvingTwoPass filter;
    filter.init();
    CopyTestFilter target;
    target.init();
    filter.addTarget(&target);
    const SxImageRgbaBytes image = uniformImage(7, 4, SxRgbaPixel::fromArgb(200, 100, 40, 240));
    const SxImageRgbaBytes quarter = uniformImage(7, 4, SxRgbaPixel::fromArgb(50, 25, 10, 60));
    // A result taken after the first pass alone would show 100 where 50 is expected.
    EXPECT_LE(maxByteDifference(drawThrough(image, filter, filter), quarter), 1);
    SxImageRgbaBytes fromTarget(7, 4);
    ASSERT_TRUE(target.readPixelsIntoImage(&fromTarget));
    EXPECT_LE(maxByteDifference(fromTarget, quarter), 1);
    target.cleanUp();
    filter.cleanUp();
}

TEST_F(TwoPassFilterTest, CachedFiltersShareBothProgramsAndEachPassStepsAlongItsAxis)
{
    const ScopedGpuRender render;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    const int before = getProgramCache().size();
    HalvingTwoPass first, second;
    for (auto* f : {&first, &second})
    {
        // The flag has to be set before init, which is where the programs are made or taken from
        // the cache.
        f->useProgramCache = true;
        f->init();
    }
    // Without sharing, two filters of two programs each would add four entries. Comparing with the
    // earlier size keeps programs already cached out of the count.
    EXPECT_EQ(getProgramCache().size(), before + 2);
    EXPECT_NE(getProgramCache().find("secondProgramHalvingTwoPassTest"), nullptr);

    // At 400 x 200 the first pass steps one texel along the height, 1 / 200 = 0.005. Rotation 1
    // swaps the axes, so the same step moves to the width. The second pass steps 1 / 400 = 0.0025
    // along the width in both cases.
    const struct
    {
        int rotation;
        float firstWidth, firstHeight;
    } cases[] = {{0, 0.0f, 0.005f}, {1, 0.005f, 0.0f}};
    for (const auto& c : cases)
    {
        HalvingTwoPass filter;
        filter.init();
        filter.setInputRotation(c.rotation, 0);
        filter.setInputSize(SxStrokePoint(400, 200), 0);
        EXPECT_FLOAT_EQ(uniformValue(*filter.getProgram(), "texelWidthOffset"), c.firstWidth) << c.rotation;
        EXPECT_FLOAT_EQ(uniformValue(*filter.getProgram(), "texelHeightOffset"), c.firstHeight) << c.rotation;
        EXPECT_FLOAT_EQ(uniformValue(*filter.getSecondProgram(), "texelWidthOffset"), 0.0025f);
        EXPECT_FLOAT_EQ(uniformValue(*filter.getSecondProgram(), "texelHeightOffset"), 0.0f);
        filter.cleanUp();
    }
    first.cleanUp();
    second.cleanUp();
}

using MultiPassFilterTest = GpuTest;

// Each pass reads the one before; the result is the last pass's, for targets
// and read-backs alike, whatever the parity of the pass count.
TEST_F(MultiPassFilterTest, PassesChainAndTheLastOneIsTheResult)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = uniformImage(6, 6, SxRgbaPixel::fromArgb(0, 0, 0, 0));
    // Stored bytes (r, g, b, a) after the passes: red 10 a pass, green the
    // last pass x 20, blue the pass before x 20.
    const struct
    {
        // Three passes traced from a picture of zeros: pass 0 gives (10, 0, 0), pass 1 gives (20,
        // 20, 0) and pass 2 gives (30, 40, 20). A pass that read the wrong texture would spoil the
        // red count or the blue.
        int passes, red, green, blue;
    } cases[] = {{1, 10, 0, 0}, {2, 20, 20, 0}, {3, 30, 40, 20}, {4, 40, 60, 40}};
    for (const auto& c : cases)
    {
        PassRecorder filter(c.passes);
        filter.init();
        CopyTestFilter target;
        target.init();
        filter.addTarget(&target);
        // The shader works on the stored bytes as they lie, so its red is expected in the alpha
        // argument of fromArgb, and its alpha of 1.0 as 255 in the blue argument.
        const SxImageRgbaBytes expected = uniformImage(6, 6, SxRgbaPixel::fromArgb(std::uint8_t(c.red),
                                                                                   std::uint8_t(c.green),
                                                                                   std::uint8_t(c.blue), 255));
        for (int frame = 0; frame < 2; ++frame) // a second frame starts again at pass 0
        {
            EXPECT_LE(maxByteDifference(drawThrough(image, filter, filter), expected), 1) << c.passes;
            SxImageRgbaBytes fromTarget(6, 6);
            ASSERT_TRUE(target.readPixelsIntoImage(&fromTarget));
            EXPECT_LE(maxByteDifference(fromTarget, expected), 1) << c.passes;
        }
        // After a frame the counter rests at the pass count, one more than the last pass's number,
        // so the second frame is right only if it starts from 0 again.
        EXPECT_EQ(filter.getCurrentPass(), c.passes);
        target.cleanUp();
        filter.cleanUp();
    }
}

using ConvolutionFilterTest = GpuTest;

TEST_F(ConvolutionFilterTest, IdentityAfterInitDoublingAndAnyKernelAgainstThePlainSum)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes image = makeRandomImage(9, 7, 5);
    GPUImage3x3ConvolutionFilter filter;
    filter.init();
    EXPECT_TRUE(sameBytes(drawThrough(image, filter, filter), image)); // no kernel set: the identity

    const float doubling[9] = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    filter.setConvolutionKernel(doubling);
    const SxImageRgbaBytes doubled = drawThrough(image, filter, filter);
    // This kernel differs from its transpose and its mirror images, so swapped rows and columns or
    // a reversed direction would show in the result.
    const float sharpen[9] = {0.0f, -0.5f, 0.25f, -1.0f, 3.0f, 0.0f, 0.5f, -0.25f, 0.0f};
    filter.setConvolutionKernel(sharpen);
    const SxImageRgbaBytes sharpened = drawThrough(image, filter, filter);

    const auto* in = reinterpret_cast<const std::uint8_t*>(image.getData());
    const auto* twice = reinterpret_cast<const std::uint8_t*>(doubled.getData());
    const auto* sharp = reinterpret_cast<const std::uint8_t*>(sharpened.getData());
    int worst = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            for (int ch = 0; ch < 4; ++ch)
            {
                const int at = (y * 9 + x) * 4 + ch;
                ASSERT_NEAR(twice[at], std::min(255, 2 * in[at]), 1);
                float sum = 0.0f;
                for (int k = 0; k < 9; ++k)
                {
                    // k walks the kernel row by row from the top left: k = 5 gives a column step
                    // of 5 % 3 - 1 = 1 and a row step of 5 / 3 - 1 = 0, the right-hand neighbour.
                    // Clamping repeats the edge pixels, and the shader's sampling has to do the
                    // same for the border to agree.
                    const int nx = std::clamp(x + k % 3 - 1, 0, 8), ny = std::clamp(y + k / 3 - 1, 0, 6);
                    sum += sharpen[k] * float(in[(ny * 9 + nx) * 4 + ch]);
                }
                // The sum is clamped only when complete, because the negative weights can take it
                // below 0 on the way.
                worst = std::max(worst, std::abs(int(sharp[at]) - int(std::lround(std::clamp(sum, 0.0f, 255.0f)))));
            }
    EXPECT_LE(worst, 2);
    filter.cleanUp();
}

TEST_F(ConvolutionFilterTest, AHandSetTexelSizeOutlivesSizeChanges)
{
    const ScopedGpuRender render;
    GPUImage3x3ConvolutionFilter filter;
    filter.init();
    filter.setInputSize(SxStrokePoint(40, 20), 0);
    EXPECT_FLOAT_EQ(filter.getTexelWidth(), 0.025f);
    // From here on the width is no longer derived. The next size, 80 x 10, would make it 1 / 80 =
    // 0.0125 but leaves it at 0.5, while the untouched height follows to 1 / 10 = 0.05.
    filter.setTexelWidth(0.5f);
    filter.setInputSize(SxStrokePoint(80, 10), 0);
    EXPECT_FLOAT_EQ(filter.getTexelWidth(), 0.5f);
    EXPECT_FLOAT_EQ(filter.getTexelHeight(), 0.05f);
    EXPECT_FLOAT_EQ(uniformValue(*filter.getProgram(), "texelWidth"), 0.5f);
    filter.cleanUp();
}
