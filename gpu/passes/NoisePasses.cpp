#include "gpu/passes/NoisePasses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "generated/ShaderTexts.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageNoiseFilters.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The improved-noise permutation.
constexpr std::uint8_t permutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The sixteen gradient directions.
constexpr int gradients[16][3] = {{0, 1, 1},  {0, 1, -1},  {0, -1, 1},  {0, -1, -1}, {1, 0, 1},  {1, 0, -1},
                                  {-1, 0, 1}, {-1, 0, -1}, {1, 1, 0},   {1, -1, 0},  {-1, 1, 0}, {-1, -1, 0},
                                  {1, 0, -1}, {-1, 0, -1}, {0, -1, 1},  {0, 1, 1}};

constexpr int permutationTextureUnit = 4;

// The permutation texture, made on first use and kept until GPU rendering stops.
class PermutationTexture : public GpuKeptObject
{
public:
    PermutationTexture()
    {
        std::vector<std::uint8_t> texels(256 * 256 * 4);
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j)
            {
                const auto texel = permutationTexel(i, j);
                std::copy(texel.begin(), texel.end(), texels.begin() + (i * 256 + j) * 4);
            }
        glActiveTexture(GL_TEXTURE0 + permutationTextureUnit);
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glActiveTexture(GL_TEXTURE0);
    }
    ~PermutationTexture() override
    {
        if (name != 0)
            glDeleteTextures(1, &name);
    }
    GLuint name = 0;
};

// The kept texture (the context is current).
GLuint permutationTexture()
{
    auto& kept = getKeptObject("NoisePasses.permutationTexture");
    if (kept == nullptr)
        kept = std::make_unique<PermutationTexture>();
    return static_cast<PermutationTexture&>(*kept).name;
}

double scaleFactor(int width, int height)
{
    return static_cast<double>(std::max(width, height)) / 1024.0;
}

// A whole number of pixels from a reach that may be huge or not a number.
int wholeMargin(double reach)
{
    if (!std::isfinite(reach) || reach <= 0.0)
        return 0;
    return static_cast<int>(std::min(reach, 1.0e6));
}

// Sets the filter up from a stored text, draws the image through it with
// tiles of at most tileLimit and the margin, each tile told its origin.
bool runGuided(const char* name, SxImageRgbaBytes* image, const char* vertexText,
               const ScrambledShaderText& fragmentText, int passes, int margin, int tileLimit,
               const std::function<void(GPUImageGuidedFilter&)>& configure)
{
    if (image == nullptr)
        return false;
    if (image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    GPUImageGuidedFilter filter;
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    filter.programName = name;
    bool ok = filter.initWithShadersAndPasses(vertexText, shaderTextOf(fragmentText), std::max(1, passes));
    if (ok)
    {
        configure(filter);
        ok = runTiledFilterChain(image, &filter, &filter, static_cast<float>(margin), tileLimit,
                                 [&](const SxFloatRect& rect) { filter.setTileOrigin(rect.left, rect.top); });
    }
    else
        logGpuFailure(juce::String(name) + ": the shader could not be built; the image is left unchanged");
    filter.cleanUp();
    return ok;
}

enum class NoiseForm
{
    mask,
    tone,
    shift
};

bool runNoise(const char* name, SxImageRgbaBytes* image, NoiseForm form, float scale, float strength,
              float roughness, float seed)
{
    if (image == nullptr)
        return false;
    const ScrambledShaderText& text = form == NoiseForm::mask   ? noiseFragmentText
                                      : form == NoiseForm::tone ? noiseStrengthFragmentTextA
                                                                : noiseStrengthFragmentTextB;
    const int margin = noisePassMargin(image->getWidth(), image->getHeight(), scale, strength, form == NoiseForm::shift);
    return runGuided(name, image, defaultVertexText, text, 1, margin, 2000, [&](GPUImageGuidedFilter& filter) {
        if (form != NoiseForm::mask)
            filter.setFloatUniform(strength, "strength");
        filter.setFloatUniform(shaderSeed(seed), "seed");
        filter.setFloatUniform(0.325f * scale, "scale");
        const auto weights = noiseOctaveWeights(roughness);
        for (int k = 0; k < 7; ++k)
            filter.setFloatUniform(weights[static_cast<std::size_t>(k)], "weight" + juce::String(k + 1));
        filter.setFloatUniform(static_cast<float>(image->getWidth()), "imageWidth");
        filter.setFloatUniform(static_cast<float>(image->getHeight()), "imageHeight");
        filter.bindExtraTexture(permutationTextureUnit, permutationTexture(), "permTexture");
    });
}
} // namespace

bool runOnGreyMask(SxImageAlphaByte* image, const std::function<bool(SxImageRgbaBytes*)>& pass)
{
    if (image == nullptr)
        return false;
    if (image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    SxImageRgbaBytes grey(image->getWidth(), image->getHeight());
    grey.copyFromAlpha(image);
    if (!pass(&grey))
        return false;
    image->setFromRgbaAverage(grey);
    return true;
}

float shaderSeed(float seed) noexcept
{
    if (!std::isfinite(seed))
        return 0.0f;
    const double whole = std::fmod(std::floor(static_cast<double>(seed)), 289.0);
    return static_cast<float>(whole < 0.0 ? whole + 289.0 : whole);
}

std::array<float, 7> noiseOctaveWeights(float roughness) noexcept
{
    const float p = 0.3f * roughness + 0.55f;
    std::array<float, 7> terms {};
    float power = 0.5f, sum = 0.0f;
    for (float& term : terms)
    {
        term = power;
        sum += power;
        power *= p;
    }
    for (float& term : terms)
        term = sum != 0.0f && std::isfinite(sum) ? term / sum : 0.0f;
    return terms;
}

std::array<std::uint8_t, 4> permutationTexel(int row, int column) noexcept
{
    const int v = permutation[(permutation[row & 255] + (column & 255)) & 255];
    const int* g = gradients[v & 15];
    return {static_cast<std::uint8_t>(64 * g[0] + 64), static_cast<std::uint8_t>(64 * g[1] + 64),
            static_cast<std::uint8_t>(64 * g[2] + 64), static_cast<std::uint8_t>(v)};
}

int noisePassMargin(int width, int height, float scale, float strength, bool alternative) noexcept
{
    double reach = 2.0 * static_cast<double>(scale) * scaleFactor(width, height);
    if (alternative)
        reach = std::max(reach, std::floor(std::fabs(static_cast<double>(strength)) * 16.0 *
                                               std::max(0.325 * static_cast<double>(scale), 0.01) + 0.5) + 1.0);
    return wholeMargin(reach);
}

int diffuseMargin(int width, int height, float diffuse, int passes) noexcept
{
    const double spread = std::fabs(static_cast<double>(diffuse));
    return wholeMargin(std::max(2.0 * spread * scaleFactor(width, height),
                                std::floor(spread + 0.5) * std::max(1, passes)));
}

int multiPass3x3Margin(int width, int height, int passes) noexcept
{
    return wholeMargin(std::max(10.0 * scaleFactor(width, height), static_cast<double>(std::max(1, passes))));
}

int multiPassMargin(int width, int height) noexcept
{
    return wholeMargin(20.0 * scaleFactor(width, height));
}

bool noiseRoughenGpu(SxImageAlphaByte* image, float scale, float roughness, float seed)
{
    if (image == nullptr)
        return false;
    if (image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    SxHeld<SxImageRgbaBytes> blank(new SxImageRgbaBytes(image->getWidth(), image->getHeight()));
    if (!runNoise("noiseRoughenGpu", blank.get(), NoiseForm::mask, scale, 0.0f, roughness, seed))
        return false;
    // Only red reaches the mask.
    const SxRgbaPixel* pixels = blank->getData();
    std::uint8_t* values = image->getData();
    const std::size_t count = static_cast<std::size_t>(image->getWidth()) * static_cast<std::size_t>(image->getHeight());
    for (std::size_t i = 0; i < count; ++i)
        values[i] = pixels[i].red;
    return true;
}

bool noiseRoughenGpu(SxImageRgbaBytes* image, float scale, float strength, float roughness, float seed)
{
    return runNoise("noiseRoughenGpu", image, NoiseForm::tone, scale, strength, roughness, seed);
}

bool noiseRoughenAltGpu(SxImageRgbaBytes* image, float scale, float strength, float roughness, float seed)
{
    return runNoise("noiseRoughenAltGpu", image, NoiseForm::shift, scale, strength, roughness, seed);
}

bool diffuseGpu(SxImageRgbaBytes* image, float diffuse, int passes, float seed)
{
    if (image == nullptr)
        return false;
    return runGuided("diffuseGpu", image, defaultVertexText, diffuseFragmentText, passes,
                     diffuseMargin(image->getWidth(), image->getHeight(), diffuse, passes), 2000,
                     [&](GPUImageGuidedFilter& filter) {
                         filter.setFloatUniform(diffuse, "diffuse");
                         filter.setFloatUniform(shaderSeed(seed), "seed");
                     });
}

bool diffuseGpu(SxImageAlphaByte* image, float diffuse, int passes, float seed)
{
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) { return diffuseGpu(grey, diffuse, passes, seed); });
}

bool multiPass3x3Gpu(SxImageRgbaBytes* image, int passes)
{
    if (image == nullptr)
        return false;
    return runGuided("multiPass3x3Gpu", image, sampling3x3VertexText, neighbourhoodFragmentText, passes,
                     multiPass3x3Margin(image->getWidth(), image->getHeight(), passes), 1024,
                     [](GPUImageGuidedFilter&) {});
}

bool multiPass3x3Gpu(SxImageAlphaByte* image, int passes)
{
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) { return multiPass3x3Gpu(grey, passes); });
}

bool multiPassGpu(SxImageRgbaBytes* image, int passes)
{
    if (image == nullptr)
        return false;
    return runGuided("multiPassGpu", image, defaultVertexText, multiPassFragmentText, passes,
                     multiPassMargin(image->getWidth(), image->getHeight()), 2000, [](GPUImageGuidedFilter&) {});
}

bool multiPassGpu(SxImageAlphaByte* image, int passes)
{
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) { return multiPassGpu(grey, passes); });
}
