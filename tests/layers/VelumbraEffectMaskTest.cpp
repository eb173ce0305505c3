// Alla Prima's brush mask: live strokes committed into the mask, the history
// that replays them at any size, Fill / Clear / Invert, and new ellipses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "PaintingLayerFixtures.h"
#include "image/SxImageAlphaByte.h"
#include "tools/SxTool.h"
#include "layers/SharedStrokeMask.h"
#include "image/SxStrokePointStorage.h"
#include "layers/VelumbraEffect.h"
#include "tests/support/ImageComparison.h"

namespace
{
class MaskTool : public SxTool
{
public:
    MaskTool() : SxTool("maskTool", {}, {}, {}) { setActive(true); }
};

// Gives the tests the mask and an output image of a chosen size.
class MaskedEffect : public VelumbraEffect
{
public:
    using VelumbraEffect::brushMask;

    MaskedEffect(int width, int height, bool full)
    {
        SxImageRgbaBytes input(width, height);
        LayerRenderParams params;
        params.inputImage = &input;
        allocateOutputImage(&params);
        brushMask = new SxImageAlphaByte(width, height);
        brushMask->fill(full ? 255 : 0);
        initialFill = full;
        brushOnTool = &onTool;
        brushOffTool = &offTool;
    }

    void stroke(SxTool& tool, const SxStrokePointList& points)
    {
        for (const auto& p : points)
            stampDab(&tool, p, p, nullptr, false);
        strokeCommitted(&tool, points);
    }

    MaskTool onTool;
    MaskTool offTool;
};

struct BrushSettingsGuard
{
    BrushSettingsGuard(float size, float on, float off)
    {
        VelumbraEffect::sharedBrushSize = size;
        VelumbraEffect::paintOnOpacity = on;
        VelumbraEffect::paintOffOpacity = off;
    }
    ~BrushSettingsGuard()
    {
        VelumbraEffect::sharedBrushSize = 120.0f;
        VelumbraEffect::paintOnOpacity = 0.75f;
        VelumbraEffect::paintOffOpacity = 1.0f;
        releaseSharedStrokeMask();
    }
};

std::unique_ptr<SxImageAlphaByte> replay(VelumbraEffect& effect, int width, int height)
{
    auto mask = std::make_unique<SxImageAlphaByte>(width, height);
    effect.renderBrushMask(mask.get(), nullptr);
    return mask;
}

const SxStrokePointList strokePoints{{20.0f, 20.0f}, {26.0f, 22.0f}, {32.0f, 25.0f}, {38.0f, 30.0f}};
} // namespace

TEST(VelumbraEffectBrushMask, AnEraserStrokeLeavesTheComplementAndReplaysExactly)
{
    BrushSettingsGuard brush(16.0f, 0.75f, 1.0f);
    MaskedEffect effect(64, 48, true);
    for (const auto& p : strokePoints)
        effect.stampDab(&effect.offTool, p, p, nullptr, true);
    EXPECT_TRUE(effect.isStrokeInProgress());
    // The committed mask is untouched until the stroke ends.
    EXPECT_EQ(effect.brushMask->getValue(20, 20), 255);
    const SxImageAlphaByte stroke(peekSharedStrokeMask());
    effect.strokeCommitted(&effect.offTool, strokePoints);

    EXPECT_FALSE(effect.isStrokeInProgress());
    ASSERT_EQ(effect.getPointMasks().size(), 1u);
    EXPECT_TRUE(effect.getPointMasks()[0].shouldRemove);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].brushSize, 16.0f);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].brushOpacity, 1.0f);

    // Where the stroke was full the mask is empty, where it did not reach the
    // mask stays full, and in between it is the complement.
    int full = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const int s = stroke.getValue(x, y);
            full += s == 255 ? 1 : 0;
            EXPECT_NEAR(effect.brushMask->getValue(x, y), 255 - s, 1) << x << ", " << y;
            if (s == 0 || s == 255)
            {
                EXPECT_EQ(effect.brushMask->getValue(x, y), 255 - s);
            }
        }
    EXPECT_GT(full, 0);
    EXPECT_GT(stroke.getBoundsAbove(0).right, 40.0f);
    // The shared stroke mask is empty again.
    EXPECT_EQ(peekSharedStrokeMask()->getBoundsAbove(0).right, 0.0f);

    EXPECT_TRUE(sameBytes(*replay(effect, 64, 48), *effect.brushMask));
}

TEST(VelumbraEffectBrushMask, TheHistoryReplaysAtAnotherSizeAsTheStrokeWouldPaintThere)
{
    BrushSettingsGuard brush(16.0f, 0.6f, 1.0f);
    MaskedEffect small(64, 48, false);
    small.stroke(small.onTool, strokePoints);
    EXPECT_FLOAT_EQ(small.getPointMasks()[0].brushOpacity, 0.6f);
    EXPECT_TRUE(sameBytes(*replay(small, 64, 48), *small.brushMask));

    SxImageRgbaBytes from(64, 48);
    SxImageRgbaBytes to(128, 96);
    small.rescaleToImage(&from, &to);

    // The same stroke painted at twice the size.
    VelumbraEffect::sharedBrushSize = 32.0f;
    MaskedEffect large(128, 96, false);
    SxStrokePointList doubled = strokePoints;
    for (auto& p : doubled)
        p = SxStrokePoint(p.x * 2.0f, p.y * 2.0f);
    large.stroke(large.onTool, doubled);

    EXPECT_TRUE(sameBytes(*replay(small, 128, 96), *large.brushMask));
}

TEST(VelumbraEffectBrushMask, FillClearAndInvert)
{
    BrushSettingsGuard brush(10.0f, 1.0f, 1.0f);
    WorkingImageCallback callback(40, 30);
    MaskedEffect effect(40, 30, false);
    effect.callback = &callback;
    effect.stroke(effect.onTool, {{10.0f, 10.0f}});
    effect.stroke(effect.offTool, {{12.0f, 10.0f}});
    EXPECT_EQ(callback.changes, 2);

    // Inverting twice gives back the mask and its history.
    const SxImageAlphaByte before(effect.brushMask);
    effect.invertBrushMaskImage();
    EXPECT_EQ(effect.brushMask->getValue(0, 0), 255);
    EXPECT_TRUE(effect.initialFill);
    EXPECT_TRUE(effect.getPointMasks()[0].shouldRemove);
    // Screening turns into multiplying by the inverse: the inverted history
    // replays the inverted mask up to the rounding of the byte arithmetic.
    EXPECT_LE(maxByteDifference(*replay(effect, 40, 30), *effect.brushMask), 1);
    effect.invertBrushMaskImage();
    EXPECT_TRUE(sameBytes(before, *effect.brushMask));
    EXPECT_FALSE(effect.initialFill);
    EXPECT_FALSE(effect.getPointMasks()[0].shouldRemove);
    EXPECT_TRUE(effect.getPointMasks()[1].shouldRemove);

    effect.fillBrushMask();
    EXPECT_TRUE(effect.getPointMasks().empty());
    EXPECT_EQ(effect.brushMask->getBoundsAbove(254), SxFloatRect(0.0f, 0.0f, 39.0f, 29.0f));
    EXPECT_EQ(replay(effect, 40, 30)->getBoundsAbove(254), SxFloatRect(0.0f, 0.0f, 39.0f, 29.0f));

    effect.stroke(effect.offTool, {{5.0f, 5.0f}});
    effect.clearBrushMask();
    EXPECT_TRUE(effect.getPointMasks().empty());
    EXPECT_FALSE(effect.initialFill);
    EXPECT_EQ(effect.brushMask->getBoundsAbove(0).right, 0.0f);
    EXPECT_EQ(callback.changes, 2 + 2 + 1 + 2);
}

TEST(VelumbraEffectBrushMask, ARecordWithoutPointsChangesNothing)
{
    VelumbraEffect effect;
    effect.initialFill = true;
    effect.getPointMasks().emplace_back(SxStrokePointList{}, 40.0f, 1.0f, true);
    effect.getPointMasks().emplace_back(SxStrokePointList{}, 40.0f, 1.0f, false);
    const auto mask = replay(effect, 20, 10);
    EXPECT_EQ(mask->getBoundsAbove(254), SxFloatRect(0.0f, 0.0f, 19.0f, 9.0f));
}

TEST(VelumbraEffectEllipses, ANewEllipseSitsInTheMiddleOfTheWorkingImage)
{
    WorkingImageCallback callback(1001, 751);
    VelumbraEffect effect;
    effect.callback = &callback;
    const SxDetailEllipse e = effect.makeDefaultEllipse();
    EXPECT_EQ(e.center.x, 500.0f);
    EXPECT_EQ(e.center.y, 375.0f);
    EXPECT_EQ(e.radii.x, 200.0f);
    EXPECT_EQ(e.radii.y, 150.0f);
    EXPECT_EQ(e.feather, 0.4);
    EXPECT_TRUE(e.selected);
    EXPECT_LE(std::abs(e.orientation), 0.1);

    effect.getEllipses().push_back(e);
    effect.getEllipses().push_back(e);
    effect.deselectAllEllipses();
    EXPECT_FALSE(effect.getEllipses()[0].selected || effect.getEllipses()[1].selected);
    effect.ellipsesChanged();
    EXPECT_EQ(callback.changes, 1);
}

// Stored brush sizes and points come from files: a size of 20000 aborted the
// process building its dab, 16000 built a dab of 256 MB, and 1e30, NaN or a
// point at 1e30 were undefined float-to-int casts. Sizes are clamped at the
// read to twice the working image's diagonal, points that are not numbers are
// dropped, and the history replays.
TEST(VelumbraEffectBrushMask, StoredSizesAndPointsAreMadeSafeAtTheRead)
{
    const float largest = 2.0f * std::hypot(200.0f, 100.0f);
    struct Case
    {
        const char* size;
        const char* docWidth;
        float expected; // negative: the largest size
    };
    const Case cases[] = {
        {"40", "200", 40.0f},     {"20000", "200", -1.0f}, {"16000", "200", -1.0f}, {"1e30", "200", -1.0f},
        {"inf", "200", -1.0f},    {"nan", "200", 0.0f},    {"-5", "200", 0.0f},     {"40", "0.001", -1.0f},
        {"40", "1e-30", -1.0f},   {"40", "nan", 40.0f},
    };
    WorkingImageCallback callback(200, 100);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.size) + " at width " + c.docWidth);
        SxPropertySet set;
        set.setStringValue("docSize.x", c.docWidth);
        set.setStringValue("docSize.y", "100");
        set.setIntValue("pointMaskListCount", 1);
        const float nan = std::nanf("");
        saveStrokePoints({{10.0f, 10.0f}, {1.0e30f, 5.0f}, {nan, 5.0f}, {10.0f, INFINITY}, {-1.0e30f, -1.0e30f},
                          SxStrokePoint(20.0f, 20.0f, nan, 0.0f, 0.0f, 0.0f)},
                         set, "pointList0");
        set.setStringValue("brushSize0", c.size);
        set.setFloatValue("brushOpacity0", 1.0f);

        VelumbraEffect effect;
        effect.callback = &callback;
        load(effect, set);
        ASSERT_EQ(effect.getPointMasks().size(), 1u);
        const SxPointMask& record = effect.getPointMasks()[0];
        EXPECT_FLOAT_EQ(record.brushSize, c.expected < 0.0f ? largest : c.expected);
        for (const auto& p : record.points)
        {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_TRUE(p.pressure >= 0.0f && p.pressure <= 1.0f);
        }
        const auto mask = replay(effect, 200, 100);
        if (record.brushSize >= 40.0f && juce::String(c.docWidth) == "200")
        {
            EXPECT_GE(mask->getValue(10, 10), 250);
        }
        effect.callback = nullptr;
    }
}

// Sizes that reach the replay some other way are bounded there too, and a
// brush that does not fit in memory is logged, never an abort.
TEST(VelumbraEffectBrushMask, TheReplayBoundsEveryBrush)
{
    VelumbraEffect effect;
    for (const float size : {20000.0f, 1.0e30f, INFINITY, std::nanf("")})
        effect.getPointMasks().emplace_back(SxStrokePointList{{5.0f, 5.0f}, {1.0e30f, 1.0e30f}}, size, 1.0f, false);
    const auto mask = replay(effect, 20, 10);
    EXPECT_EQ(mask->getValue(5, 5), 255);
}
