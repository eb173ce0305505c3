#include "tests/gpu/GpuTestSupport.h"

#include <clocale>
#include <cstring>

#include "generated/ShaderTexts.h"
#include "generated/TestShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUShaderTexts.h"

namespace
{
// The text as a program gets it, each token its set-up replaces given a number.
juce::String fullText(const ShaderTableEntry& entry)
{
    juce::String text = entry.plain != nullptr ? juce::String(entry.plain) : shaderTextOf(*entry.scrambled);
    for (const auto& token : juce::StringArray::fromTokens(entry.tokens != nullptr ? entry.tokens : "", " ", ""))
        text = text.replace(token, "7.00");
    return text;
}

const ShaderTableEntry* findText(const char* name)
{
    for (int i = 0; i < shaderTextTableCount; ++i)
        if (std::strcmp(shaderTextTable[i].name, name) == 0)
            return &shaderTextTable[i];
    return nullptr;
}

// Builds and links one program; the failure message carries the GL logs.
::testing::AssertionResult linksOnTheGpu(const juce::String& vertex, const juce::String& fragment,
                                         const char* name)
{
    GLProgram program(vertex, fragment, name);
    if (!program.didCompile())
        return ::testing::AssertionFailure() << name << " does not compile:\n"
                                             << program.vertexShaderLog() << program.fragmentShaderLog();
    if (!program.link())
        return ::testing::AssertionFailure() << name << " does not link:\n" << program.programLog();
    return ::testing::AssertionSuccess();
}

const char* const trivialFragmentText = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";
} // namespace

using ShaderTextsTest = GpuTest;

// Every text of both tables compiles and links on the real GL: fragment texts
// with the vertex text they are built with, vertex texts with a trivial fragment.
TEST_F(ShaderTextsTest, EveryTextCompilesAndLinks)
{
    const ScopedGpuRender render;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());

    std::vector<const ShaderTableEntry*> entries;
    for (int i = 0; i < shaderTextTableCount; ++i)
        entries.push_back(&shaderTextTable[i]);
    for (int i = 0; i < testShaderTextTableCount; ++i)
        entries.push_back(&testShaderTextTable[i]);

    int fragments = 0, vertices = 0;
    for (const auto* entry : entries)
    {
        if (entry->stage == ShaderStage::vertex)
        {
            ++vertices;
            EXPECT_TRUE(linksOnTheGpu(fullText(*entry), trivialFragmentText, entry->name));
        }
        else if (entry->stage == ShaderStage::fragment)
        {
            ++fragments;
            const auto* vertex = findText(entry->pairedVertexName);
            ASSERT_NE(vertex, nullptr) << entry->name << " names an unknown vertex text";
            EXPECT_TRUE(linksOnTheGpu(fullText(*vertex), fullText(*entry), entry->name));
        }
    }
    EXPECT_GE(vertices, 6);
    EXPECT_GE(fragments, 11);
}

// A text that names its tokens lists them in the table and still holds them,
// so no set-up can compile it with a token left in.
TEST_F(ShaderTextsTest, TokensNamedInTheDirectiveAreListedAndInTheText)
{
    for (const char* name : {"motionBlurFragmentTextA", "motionBlurFragmentTextD"})
    {
        const auto* entry = findText(name);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_NE(entry->tokens, nullptr) << name;
        EXPECT_STREQ(entry->tokens, "HARD_CODED_LENGTH");
        EXPECT_TRUE(shaderTextOf(*entry->scrambled).contains("HARD_CODED_LENGTH")) << name;
    }
    EXPECT_EQ(findText("copyFragmentText")->tokens, nullptr);
}

// The colour-space functions come after the swizzle preamble, with the heads
// the filters' texts call.
TEST_F(ShaderTextsTest, ColourSpaceFunctionsFollowTheSwizzlePreamble)
{
    const juce::String text = shaderTextOf(saturateContrastGammaFragmentText);
    const int swizzleAt = text.indexOf(swizzlePreambleText), coloursAt = text.indexOf(colourSpacePreambleText);
    EXPECT_GT(swizzleAt, 0);
    EXPECT_GT(coloursAt, swizzleAt);
    for (const char* head : {"highp vec3 rgb2hsv(mediump vec3 c)", "highp vec3 hsv2rgb(highp vec3 c)",
                             "mediump vec3 rgb2hsl(mediump vec3 c)", "mediump vec3 hsl2rgb(mediump vec3 hsl)",
                             "const highp mat4 rgbToYuv"})
        EXPECT_TRUE(juce::String(colourSpacePreambleText).contains(head)) << head;
    EXPECT_TRUE(text.contains("uniform highp vec3 CONVERSION_MATRIX;"));
}

TEST_F(ShaderTextsTest, PreamblesAndExactTextsAreAsStored)
{
    EXPECT_EQ(std::strlen(swizzlePreambleText), 158u);
    EXPECT_STREQ(defaultVertexText,
                 "attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 textureCoordinate; "
                 "void main() { gl_Position = position; textureCoordinate = inputTextureCoordinate.xy; }");
    // Fragment texts start with a default precision and then their preambles, in order.
    const juce::String batched(batchedBrushFragmentText);
    EXPECT_TRUE(batched.startsWith(precisionPreambleText));
    const int contrastAt = batched.indexOf(contrastPreambleText), swizzleAt = batched.indexOf(swizzlePreambleText);
    EXPECT_GT(contrastAt, 0);
    EXPECT_GT(swizzleAt, contrastAt);
}

// An include line gives way to the lines of its piece, and a piece's own
// include is named from the piece's folder; no line is added or lost around them.
TEST_F(ShaderTextsTest, IncludeLinesAreReplacedByTheirPieces)
{
    EXPECT_EQ(juce::String(piecedCopyFragmentText),
              juce::String(precisionPreambleText) + "\n" + swizzlePreambleText
                  + "\nvarying vec2 textureCoordinate;\nuniform sampler2D inputImageTexture;\nvoid main()\n{\n"
                    "    gl_FragColor = swizzleOut(swizzleIn(texture2D(inputImageTexture, textureCoordinate)));\n}");
}

TEST_F(ShaderTextsTest, ScrambledTextIsStoredScrambledAndComesBackWithItsPreambles)
{
    const juce::String stored(scrambledCopyFragmentText.scrambled);
    EXPECT_FALSE(stored.contains("swizzle"));
    const juce::String text = shaderTextOf(scrambledCopyFragmentText);
    EXPECT_TRUE(text.startsWith(juce::String(precisionPreambleText) + "\n" + swizzlePreambleText + "\n"));
    EXPECT_TRUE(text.endsWith("gl_FragColor = swizzleOut(swizzleIn(texture2D(inputImageTexture, textureCoordinate)));\n}"));
}

TEST_F(ShaderTextsTest, FloatLiteralsAreLocaleIndependentGlsl)
{
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{2.0, "2.0"}, {0.125, "0.125"}, {-3.5, "-3.5"}, {1e20, "1e+20"}, {0.1, "0.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(shaderFloatLiteral(c.value), c.text);
    if (previous != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}
