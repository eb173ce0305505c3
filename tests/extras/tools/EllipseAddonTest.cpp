// The ellipse add-on: the stored frame and hostile sets, the Add, Delete and
// Invert buttons with the tool, the widened and screened mask that is
// repeatable and rebuilt only when stale, and the tool handed back when the
// panel closes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/SxPropertySet.h"
#include "foundation/SxWorkerPool.h"
#include "tests/extras/tools/AddonHostLayer.h"
#include "tests/layers/StubLayers.h"
#include "tools/SxEllipseTool.h"
#include "widgets/SxImageButton.h"

namespace
{
// The main component with a working image of a chosen size.
struct SizedHost : ToolSwitchingHost
{
    SxImageRgbaBytes* getWorkingImage() override { return sized.get(); }
    // Replaces the image outright, so a pointer taken from getWorkingImage before this call
    // dangles. The tests resize only between calls into the add-on.
    void setWorkingSize(int width, int height) { sized = std::make_unique<SxImageRgbaBytes>(width, height); }
    std::unique_ptr<SxImageRgbaBytes> sized = std::make_unique<SxImageRgbaBytes>(200, 100);
};

struct EllipseHost : testing::Test
{
    // Declaration order matters: the layer takes the host's address and the reference is read out
    // of the layer, so the host is built first and destroyed last.
    SizedHost host;
    AddonHostLayer<EllipseAddon> layer{&host};
    EllipseAddon& addon = *layer.addon;

    // The add-on's mask for a render of width x height.
    const SxImageAlphaByte& processAt(int width, int height)
    {
        // The input is held in a member because the screening test hands the same image to a
        // second add-on. The returned mask belongs to the add-on and a later call can rebuild it,
        // so a result that is to be compared across renders must be copied first.
        input = std::make_unique<SxImageRgbaBytes>(width, height);
        LayerRenderParams params;
        params.inputImage = input.get();
        addon.process(&params);
        return *addon.getDetailMask();
    }
    std::unique_ptr<SxImageRgbaBytes> input;
};

bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    // The sizes are compared first because memcmp reads width x height bytes from both buffers.
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight()
           && std::memcmp(a.getData(), b.getData(), (size_t) a.getWidth() * (size_t) a.getHeight()) == 0;
}
} // namespace

TEST_F(EllipseHost, EllipsesAreStoredInAThousandPixelFrameAndFollowTheImageSize)
{
    host.setWorkingSize(2000, 1000);
    // Three ellipses with different centres, so the stored keys show both the scaling and which
    // entry went where.
    addon.getEllipses() = {hostEllipseAt(1000, 500, 400, 200, 0.05), hostEllipseAt(200, 100, 60, 30),
                           hostEllipseAt(1800, 900, 100, 100)};
    SxPropertySet set;
    addon.saveState(set, nullptr);
    EXPECT_EQ(set.getIntValue("numberEllipses"), 3);
    // The first entry's keys have no suffix, so the third ellipse has suffix 2. Its x of 1800 in
    // an image 2000 wide is stored as 1800 x 1000 / 2000 = 900.
    EXPECT_FLOAT_EQ((float) set.getDoubleValue("ellipseXValue2"), 900.0f);
    EXPECT_EQ(addon.getEllipses()[1].center.x, 200.0f); // the working list stays in image pixels

    // Half the width the ellipses were saved at, so everything comes back halved: x 1000 gives
    // 500, the y radius 200 gives 100, and the third centre's y 900 gives 450.
    host.setWorkingSize(1000, 500);
    addon.getEllipses().clear();
    addon.loadState(set, nullptr);
    const auto& loaded = addon.getEllipses();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_FLOAT_EQ(loaded[0].center.x, 500.0f);
    EXPECT_FLOAT_EQ(loaded[0].radii.y, 100.0f);
    EXPECT_NEAR(loaded[0].orientation, 0.05, 1e-6);
    EXPECT_FLOAT_EQ(loaded[2].center.y, 450.0f);
    // Loading selects the first ellipse and leaves the second unselected.
    EXPECT_TRUE(loaded[0].selected);
    EXPECT_FALSE(loaded[1].selected);

    // With no ellipses nothing is written: earlier keys stay.
    addon.getEllipses().clear();
    addon.saveState(set, nullptr);
    EXPECT_EQ(set.getIntValue("numberEllipses"), 3);
}

TEST_F(EllipseHost, HostileSetsLoadOnlyTheFiniteEntriesPresent)
{
    host.setWorkingSize(1000, 1000);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Writes the five keys of one entry. Only x and the x radius vary, so a rejected entry can be
    // traced to a single value.
    const auto entry = [](SxPropertySet& set, const juce::String& suffix, double x, double rx) {
        set.setFloatValue("ellipseXValue" + suffix, (float) x);
        set.setFloatValue("ellipseYValue" + suffix, 100.0f);
        set.setFloatValue("ellipseRadiusXValue" + suffix, (float) rx);
        set.setFloatValue("ellipseRadiusYValue" + suffix, 50.0f);
        set.setFloatValue("mOrientation" + suffix, 0.0f);
    };
    struct Case
    {
        const char* what;
        int count;
        double secondX, secondRadius;
        size_t expected;
    };
    // The first entry is good in each case, so one ellipse must survive. A count of 2000000000
    // stops at the two entries present, -5 still yields the first, and a NaN centre or infinite
    // radius drops the second alone.
    for (const Case& c : {Case{"a count far beyond the entries", 2000000000, 300, 40, 2},
                          Case{"a negative count", -5, 300, 40, 1},
                          Case{"a centre that is not a number", 3, nan, 40, 1},
                          Case{"an endless radius", 3, 300, inf, 1}})
    {
        SxPropertySet set;
        entry(set, {}, 100, 40);
        entry(set, "1", c.secondX, c.secondRadius);
        set.setIntValue("numberEllipses", c.count);
        addon.loadState(set, nullptr);
        EXPECT_EQ(addon.getEllipses().size(), c.expected) << c.what;
    }

    // A first entry without a size, or a missing one, gives no first ellipse.
    SxPropertySet empty;
    addon.loadState(empty, nullptr);
    EXPECT_TRUE(addon.getEllipses().empty());
}

TEST_F(EllipseHost, TheButtonsAddUpToTheToolsMaximumAndDeleteWithTheToolMadeCurrent)
{
    host.setWorkingSize(500, 250);
    layer.buildToolButtons();
    ASSERT_NE(addon.getEllipseTool(), nullptr);
    EXPECT_EQ(layer.getTools().size(), 1u);
    EXPECT_FALSE(addon.getRemoveButton()->isEnabled());
    // These buttons are not the ones the layer built and share only their names, so the change
    // must be recognised by name and not by pointer.
    juce::TextButton add("addEllipseTool"), remove("removeEllipseTool"), invert("invertEllipseButton");

    // The maximum is four: Add is still enabled before the fourth click and disabled after it. The
    // fifth change, sent past the disabled button, must leave the list at four.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(addon.getAddButton()->isEnabled());
        layer.controlChanged(&add);
    }
    ASSERT_EQ(addon.getEllipses().size(), 4u);
    EXPECT_FALSE(addon.getAddButton()->isEnabled());
    EXPECT_TRUE(addon.getRemoveButton()->isEnabled());
    layer.controlChanged(&add);
    EXPECT_EQ(addon.getEllipses().size(), 4u);
    // The new ellipse: the middle, a fifth of each side, alone selected.
    EXPECT_EQ(addon.getEllipses()[3].center.x, 250.0f);
    // The working image is 500 x 250, so the centre's x is 250 and the y radius is 250 / 5 = 50.
    EXPECT_EQ(addon.getEllipses()[3].radii.y, 50.0f);
    EXPECT_TRUE(addon.getEllipses()[3].selected);
    EXPECT_FALSE(addon.getEllipses()[0].selected);
    EXPECT_TRUE(addon.getEllipseTool()->isActive());
    EXPECT_GT(host.documentRepaints, 0);

    // Nothing is selected by hand between the deletes, yet four of them must empty the list.
    for (int i = 0; i < 4; ++i)
        layer.controlChanged(&remove);
    EXPECT_TRUE(addon.getEllipses().empty());
    EXPECT_FALSE(addon.getRemoveButton()->isEnabled());
    EXPECT_TRUE(addon.getAddButton()->isEnabled());

    layer.controlChanged(&invert);
    EXPECT_TRUE(addon.isInverted());
}

TEST_F(EllipseHost, ClosingThePanelHandsTheToolBackAndForgetsTheButtons)
{
    layer.buildToolButtons();
    // The tool is made active first, so that closing has something to give up and the host must
    // not be left pointing at it.
    host.setActiveTool(addon.getEllipseTool());
    layer.destroyControls();
    EXPECT_TRUE(layer.getTools().empty());
    EXPECT_EQ(host.active, nullptr);
    EXPECT_EQ(addon.getAddButton(), nullptr);
    EXPECT_EQ(addon.getRemoveButton(), nullptr);

    // Nothing of the closed panel is touched afterwards (ASan would tell).
    juce::TextButton add("addEllipseTool");
    layer.controlChanged(&add);
    EXPECT_TRUE(addon.getEllipses().empty());
    SxImageRgbaBytes photo(20, 10);
    addon.imageChanged(&photo, false);
}

TEST_F(EllipseHost, EllipsesAreDrawnAFifthWiderThanShown)
{
    // Radii of 100 x 50 are drawn as 120 x 60, so the mask ends at x = 320 and y = 210. The probes
    // at 325 and 212 lie just past that, while 300 and 200 lie on the shown outline.
    addon.getEllipses() = {hostEllipseAt(200, 150, 100, 50)};
    const SxImageAlphaByte& mask = processAt(400, 300);
    EXPECT_LE(mask.getValue(200, 150), 2);   // the core
    EXPECT_LT(mask.getValue(300, 150), 230); // on the shown outline: still falling off
    EXPECT_LT(mask.getValue(200, 200), 230);
    EXPECT_GE(mask.getValue(325, 150), 253); // beyond 1.2 radii
    EXPECT_GE(mask.getValue(200, 212), 253);
    EXPECT_EQ(addon.getEllipses()[0].radii.x, 100.0f); // the stored ellipse keeps its size
}

TEST_F(EllipseHost, OverlappingEllipsesAreScreenedTogether)
{
    // Two copies of one ellipse, cores 255: each pixel combines two
    // near-equal values v into v + (255 - v) v / 255.
    const SxDetailEllipse e = hostEllipseAt(100, 60, 50, 30);
    // A second add-on on the same layer, so the mask of one copy and the mask of two can be read
    // side by side.
    EllipseAddon& single = *new EllipseAddon(layer);
    single.getEllipses() = {e};
    // Inversion puts 255 in the core and 0 outside, the sense in which the screening formula
    // applies directly to the mask values.
    single.setInverted(true);
    addon.getEllipses() = {e, e};
    addon.setInverted(true);
    const SxImageAlphaByte& both = processAt(200, 120);
    LayerRenderParams params;
    params.inputImage = input.get();
    single.process(&params);
    const SxImageAlphaByte& one = *single.getDetailMask();

    int compared = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const int s = one.getValue(x, y);
            // In the middle of the falloff screening differs clearly from taking the larger value
            // or adding: s = 128 gives 128 + 127 x 128 / 255 = 191, not 128 or 255. The tolerance
            // of 5 covers dither and rounding.
            if (s >= 100 && s <= 160)
            {
                ++compared;
                ASSERT_NEAR(both.getValue(x, y), s + (255 - s) * s / 255, 5) << x << ", " << y;
            }
            if (s >= 254) // both cores: 255 but for the dither
            {
                ASSERT_GE(both.getValue(x, y), 253);
            }
        }
    // Without this the loop could pass having compared no pixel at all.
    EXPECT_GT(compared, 50);
}

TEST_F(EllipseHost, SeveralEllipsesEachKeepTheirRegionInEitherSense)
{
    addon.getEllipses() = {hostEllipseAt(60, 60, 30, 30), hostEllipseAt(200, 60, 30, 30)};
    for (const bool inverted : {false, true})
    {
        addon.setInverted(inverted);
        const SxImageAlphaByte& mask = processAt(260, 120);
        const int core = inverted ? 255 : 0, outside = inverted ? 0 : 255;
        for (const int x : {60, 200})
            EXPECT_NEAR(mask.getValue(x, 60), core, 2) << inverted << " " << x;
        // Drawn radii are 30 x 1.2 = 36, so the ellipses reach x = 96 and x = 164. The probe at
        // 130 lies outside both.
        EXPECT_NEAR(mask.getValue(130, 60), outside, 2) << inverted;
    }
}

TEST_F(EllipseHost, TheMaskIsRepeatableOnAnyThreadCountAndBuiltOnlyWhenStale)
{
    const SxImageAlphaByte& empty = processAt(64, 48);
    EXPECT_EQ(empty.getWidth(), 64);
    // With no ellipses the mask is 0 throughout, although outside an ellipse it is 255.
    EXPECT_EQ(empty.getValue(32, 24), 0);
    EXPECT_EQ(empty.getValue(63, 47), 0);

    addon.getEllipses() = {hostEllipseAt(300, 200, 120, 80, 0.3), hostEllipseAt(420, 260, 90, 140)};
    sxSetWorkerThreadCount(1);
    // Copied, because the next renders rebuild the same mask and a reference would compare it with
    // itself.
    SxImageAlphaByte oneThread(&processAt(640, 480));
    sxSetWorkerThreadCount(0);
    // Rendering once inverted makes the mask stale. Without this detour the unchanged shapes would
    // be answered from the mask built on one thread, and the comparison would prove nothing.
    addon.setInverted(true);
    processAt(640, 480);
    addon.setInverted(false);
    const SxImageAlphaByte& manyThreads = processAt(640, 480);
    EXPECT_TRUE(sameBytes(oneThread, manyThreads));
    const int builds = addon.getMaskBuildCount();

    // Unchanged shapes cost nothing; a selection is no change.
    addon.getEllipses()[1].selected = true;
    processAt(640, 480);
    EXPECT_EQ(addon.getMaskBuildCount(), builds);
    addon.getEllipses()[1].center.x += 1.0f;
    processAt(640, 480);
    processAt(320, 240);
    // One build for the moved centre and one for the new render size; the selection above added
    // none.
    EXPECT_EQ(addon.getMaskBuildCount(), builds + 2);
    EXPECT_EQ(addon.getDetailMask()->getWidth(), 320);
}

TEST_F(EllipseHost, AFullSizeRenderSeesScaledEllipsesAndTheOldOnesComeBack)
{
    addon.getEllipses() = {hostEllipseAt(100.3f, 80.7f, 33.3f, 21.1f, 0.2)};
    SxImageRgbaBytes working(400, 300), full(1200, 600);
    // The axes scale separately: 1200 / 400 = 3 across and 600 / 300 = 2 down, so 100.3 becomes
    // 300.9 and 80.7 becomes 161.4.
    addon.rescaleToImage(&working, &full);
    EXPECT_FLOAT_EQ(addon.getEllipses()[0].center.x, 300.9f);
    EXPECT_FLOAT_EQ(addon.getEllipses()[0].center.y, 161.4f);
    addon.restoreScale(&working, &full);
    EXPECT_NEAR(addon.getEllipses()[0].center.x, 100.3f, 1e-4);
    EXPECT_NEAR(addon.getEllipses()[0].radii.y, 21.1f, 1e-4);
}
