#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/TestFilters.h"

#include "gpu/GLProgram.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/ProgramCache.h"

namespace
{
// One class whose fragment text depends on a value: fills with (value, 0, 0, 1).
class FillTestFilter : public GPUImageFilter
{
public:
    explicit FillTestFilter(int value) : value(value) {}
    void init() override
    {
        initWithFragmentShader("precision highp float; void main() { gl_FragColor = vec4("
                               + juce::String(value) + ".0 / 255.0, 0.0, 0.0, 1.0); }");
    }
    juce::String getDefaultProgramName() const override { return "FillTestFilter"; }

    // Draws a 2 x 2 frame and gives the first byte.
    int draw()
    {
        SxImageRgbaBytes in(2, 2), out(2, 2);
        GPUImageRawDataInput input;
        input.uploadBytes(in.getData(), SxStrokePoint(2, 2));
        input.addTarget(this);
        input.processData();
        const bool ok = readPixelsIntoImage(&out);
        input.cleanUp();
        return ok ? out.getPixel(0, 0).alpha : -1;
    }

    int value;
};
} // namespace

using ProgramCacheTest = GpuTest;

TEST_F(ProgramCacheTest, FiltersOfOneClassShareOneProgram)
{
    const ScopedGpuRender render;
    CopyTestFilter a, b;
    a.useProgramCache = b.useProgramCache = true;
    a.init();
    b.init();
    ASSERT_TRUE(a.isReady() && b.isReady());
    EXPECT_EQ(a.getProgram()->getProgramName(), b.getProgram()->getProgramName());
    EXPECT_EQ(getProgramCache().size(), 1);
    EXPECT_EQ(a.programName, "CopyTestFilter");
    EXPECT_EQ(getProgramCache().fragmentTextOf("CopyTestFilter"), juce::String(copyFragmentText));
    EXPECT_EQ(getProgramCache().fragmentTextOf("NoSuchFilter"), "");

    a.cleanUp(); // the program stays with the cache and with b
    EXPECT_NE(getProgramCache().find("CopyTestFilter"), nullptr);
    EXPECT_TRUE(b.getProgram()->isInitialized());
    b.cleanUp();
}

// Two filters of one class with different texts never share a program. With
// verification the newer replaces the cached one, which stays alive for the
// filter still drawing with it; without, both are cached side by side.
TEST_F(ProgramCacheTest, DifferentTextsNeverShareAndLiveProgramsAreKept)
{
    const ScopedGpuRender render;
    for (const bool verify : {false, true})
    {
        getProgramCache().clear();
        FillTestFilter first(40), second(90), third(40);
        for (auto* f : {&first, &second, &third})
        {
            f->useProgramCache = true;
            f->verifyCachedProgram = verify;
        }
        first.init();
        second.init();
        ASSERT_TRUE(first.getProgram() != nullptr && second.getProgram() != nullptr);
        EXPECT_NE(first.getProgram()->getProgramName(), second.getProgram()->getProgramName());
        EXPECT_EQ(getProgramCache().size(), verify ? 1 : 2);
        EXPECT_EQ(first.draw(), 40) << "verify " << verify;
        EXPECT_EQ(second.draw(), 90) << "verify " << verify;

        third.init(); // the text of the first filter again
        EXPECT_EQ(third.getProgram() == first.getProgram(), !verify) << "verify " << verify;
        EXPECT_EQ(third.draw(), 40);
        for (auto* f : {&first, &second, &third})
            f->cleanUp();
    }
}

TEST_F(ProgramCacheTest, AttributesAreBoundOnceInTheOrderAdded)
{
    const ScopedGpuRender render;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    GLProgram program(defaultVertexText, copyFragmentText);
    program.addAttribute("position");
    program.addAttribute("inputTextureCoordinate");
    program.addAttribute("position");
    EXPECT_EQ(program.getAttributes().size(), 2);
    EXPECT_EQ(program.attributeIndex("position"), 0);
    EXPECT_EQ(program.attributeIndex("inputTextureCoordinate"), 1);
    EXPECT_EQ(program.attributeIndex("neverAdded"), -1);
    ASSERT_TRUE(program.link());
    EXPECT_EQ(program.getVertexShaderName(), 0u);
    EXPECT_EQ(program.getFragmentShaderName(), 0u);
    EXPECT_EQ(glGetAttribLocation(program.getProgramName(), "inputTextureCoordinate"), 1);
    EXPECT_EQ(program.uniformIndex("noSuchUniform"), -1);
    EXPECT_GE(program.uniformIndex("inputImageTexture"), 0);
}
