// Aged Paint: the crack simulation, the relief, and the composite of the
// dirty rectangle split between the class's worker and the calling thread.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/SxAppServices.h"
#include "foundation/SxPointList.h"
#include "image/SxBrushDabStamping.h"
#include "image/SxCrackBrush.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "image/SxNoise.h"
#include "image/SxShading.h"
#include "layers/AgedPaint.h"
#include "layers/SharedStrokeMask.h"
#include "layers/SplitRenderWorker.h"

namespace
{
constexpr float agedTwoPi = 6.2831853071795865f;

SxStrokePoint agedScaledTo(SxStrokePoint v, float length) noexcept
{
    // A zero vector comes back unchanged, which avoids a division by 0. Otherwise only the length
    // changes: (3, 4) scaled to 0.8 becomes (0.48, 0.64).
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    if (l > 0.0f)
    {
        v.x = v.x / l * length;
        v.y = v.y / l * length;
    }
    return {v.x, v.y};
}

float agedHash(int a, int s) noexcept
{
    // Callers treat the result as a fraction and subtract 0.5 where they need an offset to either
    // side.
    return (float) noiseHash(a, s) / 65535.0f;
}

// The photo's brightness factor at a working position: 1 on white, and
// 1 - sensitivity on black.
float agedBrightnessAt(const SxImageRgbaBytes& photo, float x, float y, float workScale, float sensitivity) noexcept
{
    // Dividing by workScale leads from working pixels back to photo pixels; the clamp covers
    // positions at or beyond the border.
    const int px = std::clamp((int) (x / workScale), 0, photo.getWidth() - 1);
    const int py = std::clamp((int) (y / workScale), 0, photo.getHeight() - 1);
    const SxRgbaPixel p = photo.getPixel(px, py);
    // 765 is the sum of three full channels. A pixel whose channels add up to 255 has brightness
    // 1/3, and with sensitivity 0.5 the factor is 1 - 2/3 * 0.5, about 0.67.
    return 1.0f - (1.0f - (float) (p.red + p.green + p.blue) / 765.0f) * sensitivity;
}

} // namespace

float AgedPaint::workScaleFor(int width, int height) noexcept
{
    if (width <= 0 || height <= 0)
        return 1.0f;
    // The largest box of the output's shape inside 3000 x 3000.
    const long long sw = width - 1, sh = height - 1;
    // Works with the last pixel indices, width - 1 and height - 1. For 6000 x 4000 the height
    // would come to 1999, so b stays 2999 and the factor is 3000 / 6000 = 0.5. For 4000 x 6000 the
    // height would be 4498, so b becomes 1999 and the factor is 2000 / 4000 = 0.5. Small outputs
    // are enlarged: 1500 x 1000 gives 2.
    long long b = 2999;
    // A width of one pixel would divide by 0 below; b = 0 makes the factor 1.
    if (sw <= 0)
        b = 0;
    else if (sh > 0 && sh * 2999 / sw > 2999)
        b = 2999 * sw / sh;
    return (float) (b + 1) / (float) width;
}

AgedPaint::CrackSetup AgedPaint::makeCrackSetup(int width, int height) const
{
    CrackSetup c;
    c.workScale = workScaleFor(width, height);
    c.W = (int) ((float) width * c.workScale);
    c.H = (int) ((float) height * c.workScale);
    // With spacing 0.5 and W = 3000 the cell is 0.6 * 600 * 1.15 = 414 pixels and the step between
    // seeds about 124. The lower bounds keep the steps positive, without which the loops in
    // seedCracks would not advance on tiny images.
    c.cellX = std::max((spacing * 0.8f + 0.2f) * ((float) c.W * 0.2f) * 1.15f, 2.0f);
    c.cellY = std::max((spacing * 0.8f + 0.2f) * ((float) c.H * 0.2f) * 1.15f, 2.0f);
    c.stepX = std::max(c.cellX * 0.3f, 8.0f);
    c.stepY = std::max(c.cellY * 0.3f, 8.0f);
    // Two seeds 1000 apart give separate draws for the same id: variation 0.5 yields 500 and 1500.
    c.seedA = (int) (variation * 1000.0f);
    c.seedB = (int) (variation * 1000.0f + 1000.0f);
    c.offX = agedHash(0, c.seedA) * c.cellX;
    c.offY = agedHash(1, c.seedA) * c.cellY;
    c.irr = irregularity * 0.25f + 0.25f;
    // Runs from 0.5 at alignment 0 down to 0 at alignment 1, where the seed jitter vanishes as
    // well.
    c.alignInv = 1.0f - (alignment * 0.5f + 0.5f);
    // Falls from 95 at branching 0 to 60 at 1. That takes br from 0.72 to 0.51 and lengthBase from
    // 5.5 to 9 steps of the seed grid, so a higher setting makes longer cracks with a slightly
    // smaller chance of a branch at each step.
    const float branchBase = (100.0f - branching * 100.0f) * 0.35f + 60.0f;
    c.br = branchBase * 0.006f + 0.15f;
    c.jitter = c.br * c.br * c.alignInv * 100.0f * 0.25f * 0.5f * c.irr * 2.0f;
    c.wander = std::sqrt(c.irr);
    c.lengthBase = (1.5f - branchBase * 0.01f) * c.stepX * 10.0f;
    c.depthFactor = depth * 1.75f + 0.25f;
    // At full strength a dab's alpha is 55 of 255, so the colour builds up where dabs overlap.
    c.baseAlpha = (int) (shadowColorStrength * 55.0f);
    return c;
}

std::vector<AgedPaint::SxCrack> AgedPaint::seedCracks(const CrackSetup& s, const SxImageRgbaBytes& photo,
                                                      int& j) const
{
    std::vector<SxCrack> cracks;
    const int W = s.W, H = s.H;
    if (W <= 0 || H <= 0 || photo.getWidth() <= 0 || photo.getHeight() <= 0)
        return cracks;
    // The grid starts up to one cell outside the image, so variation moves the whole pattern and
    // cracks can grow in from the border. The photo is sampled at the clamped position.
    for (float y = -s.offY; y < (float) H; y += s.stepY)
    {
        const int ry = std::clamp((int) y, 0, H - 1);
        for (float x = -s.offX; x < (float) W; x += s.stepX)
        {
            const int rx = std::clamp((int) x, 0, W - 1);
            const float Y = agedBrightnessAt(photo, (float) rx, (float) ry, s.workScale, paintSensitivity);
            // Drops a grid point only when its draw is not above 0; j is then not advanced.
            if (!(agedHash(j + 7777 + rx, s.seedA) > 0.0f))
                continue;
            SxCrack c;
            c.position = {x + (agedHash(j, s.seedA) - 0.5f) * s.stepX * s.jitter,
                          y + (agedHash(j, s.seedB) - 0.5f) * s.stepY * s.jitter};
            const float a = 4.0f * agedHash(j + 999, s.seedA);
            // The angle is counted in turns. Linear takes it from the setting, 1.5707964 giving
            // 0.25. Angled draws it: a = 2.6 with alignInv 0.5 gives 1.05 + 1 = 2.05 turns, which
            // is 18 degrees past two full ones.
            const float turns = crackStyle == 1 ? (a - 0.5f) * (1.0f - s.alignInv) + std::trunc(a) * s.alignInv
                                                : direction / agedTwoPi;
            c.direction = agedScaledTo({std::cos(turns * agedTwoPi), std::sin(turns * agedTwoPi)}, 0.8f);
            c.initialDirection = c.direction;
            const float U = (1.0f - 0.25f * agedHash(j + 555, s.seedB)) * s.lengthBase * 0.5f;
            // The visible length is shorter than the life: with br = 0.6 a crack fades out after
            // 0.5 U steps but goes on for 2.2 U.
            c.visibleLength = (1.1f - s.br) * U;
            c.lifeLength = 1.1f * U;
            c.id = j;
            c.sensitivity = Y;
            // Depths are negative because cracks are cut into the height plane. White paint with
            // depth 0.5 gives -0.01 * 1.125 = -0.01125, and darker paint a shallower cut.
            c.depth = Y * -0.01f * s.depthFactor;
            // The twin shares the start, the lengths and the depth, but its own id gives it other
            // draws, so the two halves do not mirror each other.
            SxCrack twin = c;
            twin.direction = {-c.direction.x, -c.direction.y};
            twin.initialDirection = twin.direction;
            twin.id = j + 1;
            cracks.push_back(c);
            cracks.push_back(twin);
            j += 2;
        }
    }
    return cracks;
}

//==== Images ===============================================================================

void AgedPaint::deleteRenderImages() noexcept
{
    // The colour image is given up through release(), the relief map deleted directly. Both
    // pointers are cleared, so repeated calls do no harm.
    if (agedColour != nullptr)
        agedColour->release();
    agedColour = nullptr;
    delete reliefMap;
    reliefMap = nullptr;
}

void AgedPaint::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    BrushMaskLayer::sourceImageChanged(image, flag);
    releaseImages();
    // The strokes belong to the previous picture and are dropped with it.
    pointMasks.clear();
}

void AgedPaint::releaseImages()
{
    BrushMaskLayer::releaseImages();
    if (agedColour != nullptr)
        agedColour->release();
    // The relief map may stay: renderWithCache finds no colour layer and has process rebuild both.
    agedColour = nullptr;
    deleteStrokeBrush();
}

void AgedPaint::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    BrushMaskLayer::rescaleToImage(from, to);
    deleteStrokeBrush();
    // Without a relief map the next renderWithCache runs process again at the new size.
    delete reliefMap;
    reliefMap = nullptr;
    // With a missing or empty image there is no ratio to scale by, so the strokes keep their
    // coordinates.
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    rescalePointMasks({(float) to->getWidth(), (float) to->getHeight()},
                      {(float) from->getWidth(), (float) from->getHeight()});
}

void AgedPaint::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    // Scaling back is the same operation with the two images exchanged.
    rescaleToImage(to, from);
}

//==== The simulation =======================================================================

void AgedPaint::process(LayerRenderParams* params)
{
    Layer::process(params);
    SxImageRgbaBytes* input = params->inputImage;
    if (input == nullptr || outputImage == nullptr)
        return;
    const int width = input->getWidth();
    const int height = input->getHeight();

    rebuildBrushMask(width, height, params);

    deleteRenderImages();
    const float workScale = workScaleFor(width, height);
    agedColour = new SxImageRgbaBytes(width, height);
    // The height plane and the colour layer have the output's size, while the cracks move in
    // working pixels; positions are divided by workScale when a dab is stamped.
    auto heights = std::make_unique<SxFloatPlane>(width, height);

    const CrackSetup setup = makeCrackSetup(width, height);
    const int W = setup.W, H = setup.H;
    const int seedA = setup.seedA, seedB = setup.seedB;
    const float irr = setup.irr, br = setup.br, wander = setup.wander, lengthBase = setup.lengthBase;
    const int baseAlpha = setup.baseAlpha;
    SxRgbaPixel crackColour = shadowColor;
    crackColour.alpha = (std::uint8_t) std::clamp(baseAlpha, 0, 255);
    const auto u = [](int a, int s) { return (float) noiseHash(a, s) / 65535.0f; };

    // The brightness comes from the base image when there is one, otherwise from the layer's
    // input.
    const SxImageRgbaBytes* photo = params->baseImage != nullptr ? params->baseImage : input;
    const auto brightness = [&](float x, float y) { return agedBrightnessAt(*photo, x, y, workScale, paintSensitivity); };

    // Marks the working pixels that cracks have passed, so that others can stop there. At least 1
    // x 1, even when the working size rounds down to 0.
    SxImageAlphaByte occupied(std::max(W, 1), std::max(H, 1));
    SxCrackBrush brush((int) (params->scale * 3.0f), 1.0f, 1.0f);
    brush.buildDab();

    int j = 0;
    std::vector<SxCrack> cracks = seedCracks(setup, *photo, j);

    // Growth, in passes; cracks born in a pass first move in the next one.
    std::vector<SxCrack> born;
    // The loop ends because every crack ages by one step in each pass and dies at twice its
    // lifeLength, and branches have no branches of their own.
    while (!cracks.empty())
    {
        for (SxCrack& c : cracks)
        {
            // The draws depend on id, step and seed and not on a running generator, so the order
            // in which ids are handed out is part of the result.
            const float dx = u(c.id + c.step, seedA) - 0.5f;
            const float dy = u(c.id + c.step, seedB) - 0.5f;
            // In its first step a crack stays at its birthplace apart from the small wander added
            // below.
            if (c.step > 0)
            {
                c.position.x += c.direction.x;
                c.position.y += c.direction.y;
            }
            c.position.x += dx * wander;
            c.position.y += dy * wander;
            const int xi = (int) c.position.x;
            const int yi = (int) c.position.y;
            // Outside the area a crack neither paints nor marks anything, but it keeps moving and
            // ageing and may still come in.
            if (xi >= 0 && xi < W && yi >= 0 && yi < H)
            {
                // The depth fades with the square of the age: after half the visible length three
                // quarters are left, so -0.01125 becomes about -0.0084.
                const float r = (float) c.step / c.visibleLength;
                const float fade = (1.0f - r * r) * c.depth;
                const float m = (1.0f - (u((int) ((float) c.id * 770.0f + (float) c.step * 0.1f), seedB) - 0.5f) * irr)
                                * fade;
                // Beyond the visible length the fade turns positive, and the minimum holds it at
                // 0. The crack then paints nothing more but still marks its pixels and can stop
                // others.
                const float V = std::min(0.0f, m);
                if (V < 0.0f)
                {
                    // A step of depth 0 stamps nothing: its strength and its
                    // colour's alpha are both 0.
                    const float q = V / -0.01f;
                    // A depth V of -0.005 gives q = 0.5 and w = 0.525, so a baseAlpha of 55
                    // becomes 28. The height dab is q * 1.5 * V = -0.00375 and thus shrinks with
                    // the square of the depth, faster than the colour.
                    const float w = std::clamp(q * 1.05f, 0.0f, 1.0f);
                    SxRgbaPixel colour = crackColour;
                    colour.alpha = (std::uint8_t) (int) ((float) baseAlpha * w);
                    const SxStrokePoint p(c.position.x / workScale, c.position.y / workScale, 1.0f, 0.0f, 0.0f, 0.0f);
                    stampCrackBrushDab(*heights, nullptr, p, q * 1.5f * V, brush);
                    stampColorBrushDab(*agedColour, nullptr, p, colour, brush, 1.0f);
                }

                // Entering a pixel that is already marked ends the crack. The first steps are
                // exempt because twins share a start and a branch begins on its parent's line;
                // without that they would die at once. A dying crack still finishes this step and
                // is removed after the pass.
                if ((xi != c.lastX || yi != c.lastY) && occupied.getValue(xi, yi) != 0 && c.step > 4)
                    c.dead = true;
                // A crack that enters the area from outside has no last pixel
                // to draw from: it marks its own pixel only.
                if (c.step == 0 || c.lastX < 0)
                    occupied.setValue(xi, yi, 255);
                else
                    occupied.drawLine({(float) c.lastX, (float) c.lastY}, {(float) xi, (float) yi}, 255);
                // Updated only inside the area, so a crack that leaves and returns is joined to
                // its last pixel inside by a straight line.
                c.lastX = xi;
                c.lastY = yi;

                const float h = u(c.id * 111 + c.step + 567, seedB);
                if (h < 0.5f)
                {
                    // About half of the steps turn, to either side: h = 0.05 with irr 0.375 gives
                    // -0.2 * 2.25 = -0.45. Adding part of the initial direction then pulls the
                    // crack back toward its first course, and rescaling restores the step length
                    // of 0.8.
                    c.direction.rotate((h - 0.25f) * 6.0f * irr);
                    const float h2 = u(c.id * 111 + c.step + 157, seedB);
                    c.direction = agedScaledTo({c.direction.x + h2 * c.initialDirection.x,
                                                c.direction.y + h2 * c.initialDirection.y},
                                               0.8f);
                }

                // With br = 0.6 the chance is 0.012 per step, roughly one branch in 83 steps.
                if (!c.isBranch && br * 0.02f > u(c.id * 777 + c.step + 123, seedB))
                {
                    SxCrack b;
                    b.position = {(float) xi, (float) yi};
                    const bool side = u(c.id * 777 + c.step + 456, seedA) < 0.5f;
                    b.direction = agedScaledTo(c.direction.getPerpendicular(side), 0.8f);
                    b.initialDirection = b.direction;
                    const float U2 = u(c.id + 555, seedB) * lengthBase;
                    b.lifeLength = U2;
                    b.visibleLength = 0.75f * U2;
                    b.isBranch = true;
                    b.sensitivity = brightness(c.position.x, c.position.y);
                    // The branch starts from the parent's present depth, so one born after the
                    // parent has faded out has depth 0 and paints nothing.
                    b.depth = b.sensitivity * V;
                    // Ids continue after those of seedCracks, so no two cracks share one.
                    b.id = j++;
                    // The parent bends away from its branch: heading (0.8, 0) with a branch toward
                    // (0, 0.8), it becomes (0.8, -0.64), rescaled to about (0.62, -0.5).
                    c.direction = agedScaledTo({c.direction.x - 0.8f * b.direction.x,
                                                c.direction.y - 0.8f * b.direction.y},
                                               0.8f);
                    // Collected apart because growing the vector being walked would invalidate the
                    // loop's iterators and the reference c.
                    born.push_back(b);
                }
            }
            // Counted outside the area too; otherwise a crack that drifted away would never die
            // and the loop would not end.
            c.step += 1;
            if ((float) c.step >= 2.0f * c.lifeLength)
                c.dead = true;
        }
        cracks.erase(std::remove_if(cracks.begin(), cracks.end(), [](const SxCrack& c) { return c.dead; }),
                     cracks.end());
        cracks.insert(cracks.end(), born.begin(), born.end());
        born.clear();
    }

    // The relief: the height plane lit by the default light, flat at 125.
    SxMaterial material;
    material.specularWeight = 0.0f;
    material.environmentMix = 0.0f;
    material.heightDepth = 0.0f;
    material.textureScale = 0.5f;
    material.tiled = false;
    material.displacementStrength = 0.0f;
    material.heightTexture = nullptr;
    material.unusedTexture = nullptr;
    material.prepare(heights.get(), params->memorySaving);
    SxShading shading;
    shading.prepare(*agedColour, material, true);
    reliefMap = new SxImageAlphaByte(width, height);
    shading.shadeHeightPlane(*reliefMap, heights.get(), material, SxFloatRect::ofImage(width, height));

    // Nothing shows where the layers below are transparent.
    agedColour->multiplyAlphaByImageAlpha(input);
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* relief = reliefMap->getRowPointer(y);
        const SxRgbaPixel* in = input->getData() + (std::ptrdiff_t) y * width;
        for (int x = 0; x < width; ++x)
            relief[x] = (std::uint8_t) (int) ((float) in[x].alpha / 255.0f * (float) relief[x]);
    }
    // Nothing is composed here; renderRegion fills the output from the input and the images made
    // above.
    outputImage->clear();
}

//==== The composite ========================================================================

SxImageRgbaBytes* AgedPaint::renderWithCache(LayerRenderParams* params)
{
    SxImageRgbaBytes* input = params->inputImage;
    if (input == nullptr)
        return outputImage;
    const auto sameSize = [input](int w, int h) { return w == input->getWidth() && h == input->getHeight(); };
    // The cached images are used only while all of them exist and match the input's size, since
    // renderRegion addresses their rows with one common width.
    if (isDirty() || outputImage == nullptr || agedColour == nullptr || reliefMap == nullptr
        || !sameSize(agedColour->getWidth(), agedColour->getHeight())
        || !sameSize(outputImage->getWidth(), outputImage->getHeight())
        || !sameSize(reliefMap->getWidth(), reliefMap->getHeight()))
    {
        process(params);
        setDirty(false);
    }
    if (outputImage == nullptr)
        return nullptr;

    SxFloatRect rect = params->dirtyRect;
    rect.clipTo(SxFloatRect::ofImage(outputImage->getWidth(), outputImage->getHeight()));
    // The edges are inclusive, so equal edges still mean one row or column. An empty rectangle
    // skips the composite but not the clean-up below.
    if (rect.right >= rect.left && rect.bottom >= rect.top)
    {
        // Both row ranges read this one copy through a reference, so it has to live until
        // renderSplitRows has finished with them.
        const LayerRenderParams shared = *params;
        renderSplitRows("AgedGenerateThread", rect,
                        [this, &shared](const SxFloatRect& rows) { renderRegion(shared, rows); });
    }

    // Giving up the colour layer means that the next call simulates the cracks again: time is
    // traded for memory.
    if (params->memorySaving)
    {
        if (agedColour != nullptr)
            agedColour->release();
        agedColour = nullptr;
        releaseBrushMask();
        releaseSharedStrokeMask();
    }
    return outputImage;
}

void AgedPaint::renderRegion(const LayerRenderParams& params, const SxFloatRect& region)
{
    SxImageRgbaBytes* input = params.inputImage;
    if (input == nullptr || outputImage == nullptr)
        return;
    const int width = outputImage->getWidth();
    SxFloatRect rect = region;
    rect.clipTo(SxFloatRect::ofImage(width, outputImage->getHeight()));
    if (rect.right < rect.left || rect.bottom < rect.top || input->getWidth() != width || input->getHeight() != outputImage->getHeight())
        return;
    const int x0 = (int) rect.left, x1 = (int) rect.right;
    const int y0 = (int) rect.top, y1 = (int) rect.bottom;
    // Starts from fresh input pixels each time, so that repeated composites of the same rectangle
    // do not add up. The + 1 is there because x1 is inclusive.
    for (int y = y0; y <= y1; ++y)
        std::copy(input->getData() + (std::ptrdiff_t) y * width + x0, input->getData() + (std::ptrdiff_t) y * width + x1 + 1,
                  outputImage->getData() + (std::ptrdiff_t) y * width + x0);
    // Without matching images the rows remain a plain copy of the input.
    if (agedColour == nullptr || reliefMap == nullptr || agedColour->getWidth() != width
        || reliefMap->getWidth() != width || agedColour->getHeight() != outputImage->getHeight()
        || reliefMap->getHeight() != outputImage->getHeight())
        return;

    // A mask of another size is ignored, and initialFill then decides whether the cracks show
    // everywhere or nowhere.
    const bool mask = brushMask != nullptr && brushMask->getWidth() == width
                      && brushMask->getHeight() == outputImage->getHeight();
    const std::uint8_t unmasked = initialFill ? 255 : 0;
    const SxImageAlphaByte* stroke = getLiveStroke(params);
    for (int y = y0; y <= y1; ++y)
    {
        SxRgbaPixel* out = outputImage->getData() + (std::ptrdiff_t) y * width;
        const SxRgbaPixel* colour = agedColour->getData() + (std::ptrdiff_t) y * width;
        const std::uint8_t* relief = reliefMap->getRowPointer(y);
        const std::uint8_t* maskRow = mask ? brushMask->getRowPointer(y) : nullptr;
        const std::uint8_t* strokeRow = stroke != nullptr ? stroke->getRowPointer(y) : nullptr;
        for (int x = x0; x <= x1; ++x)
        {
            int m = maskRow != nullptr ? maskRow[x] : unmasked;
            // The stroke being drawn is merged in for this composite only; brushMask itself is not
            // changed.
            if (strokeRow != nullptr)
                m = combineWithLiveStroke(m, strokeRow[x]);
            if (m == 0)
                continue;
            const float w = (float) m / 255.0f;
            const float f = w * opacity;
            out[x].blendColor(colour[x], f);
            // The relief is added after the tint and 127 is neutral: with f = 0.5 a relief of 147
            // brightens each colour by 10 and one of 107 darkens it by 10. Alpha is left out, and
            // the clamp stops the bytes from wrapping.
            const float d = (float) ((int) relief[x] - 127) * f;
            out[x].red = (std::uint8_t) std::clamp((int) ((float) out[x].red + d), 0, 255);
            out[x].green = (std::uint8_t) std::clamp((int) ((float) out[x].green + d), 0, 255);
            out[x].blue = (std::uint8_t) std::clamp((int) ((float) out[x].blue + d), 0, 255);
        }
    }
}
