// The shadow filters (a height field's depth image and the march toward the
// light, checked against the same march in C++) and the passes that tile,
// blur and composite them.
#include "tests/gpu/GpuTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gpu/filters/GPUImageShadowFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/ShadowPasses.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
// A gentle ramp along x with a tall block and a lower bar on it.
SxFloatPlane blockField(int width, int height)
{
    // With 48 x 40 the block covers x 20 to 27 and y 16 to 23 and the bar runs along row 10 from x
    // = 4. The highest value is 27 * 0.5 + 60 = 73.5 and the lowest is 0. The parts add up where
    // they overlap, as on row 4 of a 20 x 16 field.
    SxFloatPlane field(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float v = x * 0.5f;
            if (x >= width / 2 - 4 && x < width / 2 + 4 && y >= height / 2 - 4 && y < height / 2 + 4)
                v += 60.0f;
            if (y == height / 4 && x > 3)
                v += 12.0f;
            field.setValue(x, y, v);
        }
    return field;
}

// Smooth seeded hills plus a few plateaus: a field for the larger passes.
SxFloatPlane hillField(int width, int height, int seed)
{
    // The seed fixes both phases, so two calls with the same size and seed give the same field.
    // TiledEqualsUntiled depends on that, as it builds its second field anew for each run.
    juce::Random random(seed);
    const float px = random.nextFloat() * 6.0f, py = random.nextFloat() * 6.0f;
    SxFloatPlane field(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The waves stay within 20 to 180, and a plateau can lift them to 240.
            float v = 100.0f + 80.0f * std::sin(x * 0.05f + px) * std::cos(y * 0.07f + py);
            // Integer division cuts the field into cells of 60 x 50. Every fourth diagonal of
            // cells is raised, which puts sharp edges between the smooth slopes.
            if ((x / 60 + y / 50) % 4 == 0)
                v += 60.0f;
            field.setValue(x, y, v);
        }
    return field;
}

// The filter's output red bytes for a tile of the depth image's size.
std::vector<int> drawnShadow(GPUImageShadowFilter& filter)
{
    // The tile takes its size from the depth image, so setDepthPlane or setDepthPlanes must have
    // succeeded before this is called.
    const SxImageRgbaBytes* depth = filter.getDepthImage();
    const int width = depth->getWidth(), height = depth->getHeight();
    // The input pixels are all zero, so whatever appears in the output comes from the filter's
    // depth image and settings and not from a picture.
    std::vector<std::uint8_t> zeros(static_cast<size_t>(width) * height * 4, 0);
    std::vector<int> shadow;
    EXPECT_TRUE(runPixelsThrough(zeros.data(), width, height, filter, filter, [&](const std::uint8_t* rows, int stride) {
        // Rows are stepped by the stride given to the callback, which need not equal width * 4.
        // The values are stored row by row, so pixel (x, y) ends up at index y * width + x.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shadow.push_back(rows[y * stride + x * 4 + 1]);
    }));
    // The filter is cleaned up before returning. A caller that still needs the depth image or the
    // displacement takes them out first, as ShaderMarchesMatchTheReferenceMarch does.
    filter.cleanUp();
    return shadow;
}

// Channel 0 is red, which holds the first field's depth. Any other number reads green, where the
// dual-depth filter keeps the second field.
int depthAt(const SxImageRgbaBytes& depth, int x, int y, int channel)
{
    const SxRgbaPixel p = depth.getPixel(x, y);
    return channel == 0 ? p.red : p.green;
}

// The march of the shadow-paper text, in C++: from the
// pixel toward p + D in ceil(|D|) steps, the ray leaving at start and
// climbing 10 x depthScaler over D.
int referenceMarch(const SxImageRgbaBytes& depth, int x, int y, float start, SxStrokePoint d, float depthScaler)
{
    const int width = depth.getWidth(), height = depth.getHeight();
    // A displacement of (-3, -4) has length 5 and gives 5 steps, so each step moves at most one
    // pixel. A zero displacement gives 0 steps: the loop body never runs, nothing is divided by
    // zero and the result is 0.
    const float steps = std::min(std::ceil(std::sqrt(d.x * d.x + d.y * d.y)), 1024.0f);
    for (int i = 1; i <= 1024 && static_cast<float>(i) <= steps; ++i)
    {
        const float t = static_cast<float>(i) / steps;
        // Adding a half and taking the floor rounds to the nearest pixel for negative places too.
        // From x = 0 an offset of -0.8 gives -1, which is outside the image, while a plain cast of
        // -0.3 would give column 0.
        const int qx = static_cast<int>(std::floor(static_cast<float>(x) + d.x * t + 0.5f));
        const int qy = static_cast<int>(std::floor(static_cast<float>(y) + d.y * t + 0.5f));
        const float ray = start + 10.0f * depthScaler * t;
        // Stored depths end at 1.0, so once the ray is above that nothing further along can block
        // it. Leaving the image also ends the march, without a shadow.
        if (qx < 0 || qy < 0 || qx >= width || qy >= height || ray > 1.0f)
            break;
        // The comparison is strict, so level ground does not shade itself. With start 0.2 and
        // depthScaler 0.01 the ray reaches 0.3 at the last step, where a depth byte of 77 blocks
        // it and 76 does not. The answer is all or nothing, with no partial shadow.
        if (static_cast<float>(depthAt(depth, qx, qy, 0)) / 255.0f > ray)
            return 255;
    }
    return 0;
}

// The drop-shadow text in C++: the depth one displacement toward the light
// above the ground, full at a rise of 10 x depthScaler.
int referenceDrop(const SxImageRgbaBytes& depth, int x, int y, SxStrokePoint d, float depthScaler)
{
    const int qx = static_cast<int>(std::floor(static_cast<float>(x) + d.x + 0.5f));
    const int qy = static_cast<int>(std::floor(static_cast<float>(y) + d.y + 0.5f));
    if (qx < 0 || qy < 0 || qx >= depth.getWidth() || qy >= depth.getHeight())
        return 0;
    // With depthScaler 0.01 the divisor is 0.1, so a depth byte of 10 gives 0.392 and a shadow of
    // 100, and from 26 upward the shadow is full. The pixel's own depth plays no part.
    const float above = static_cast<float>(depthAt(depth, qx, qy, 0)) / 255.0f / (10.0f * depthScaler);
    return static_cast<int>(std::lround(std::clamp(above, 0.0f, 1.0f) * 255.0f));
}

// The dual-depth text's march in C++.
int referenceDualMarch(const SxImageRgbaBytes& depth, int x, int y, SxStrokePoint d, float f, int length)
{
    const int width = depth.getWidth(), height = depth.getHeight();
    // The ray starts from the first field alone. The second field can cast a shadow on the pixel
    // but does not lift the pixel itself.
    const float start = static_cast<float>(depthAt(depth, x, y, 0)) / 255.0f;
    float shadow = 0.0f;
    for (int i = 1; i <= length; ++i)
    {
        // Here d is the move for one step and f the climb for one step, unlike referenceMarch,
        // where the displacement and the climb are spread over the whole march.
        const int qx = static_cast<int>(std::floor(static_cast<float>(x) + d.x * static_cast<float>(i) + 0.5f));
        const int qy = static_cast<int>(std::floor(static_cast<float>(y) + d.y * static_cast<float>(i) + 0.5f));
        const float ray = start + f * static_cast<float>(i);
        if (qx < 0 || qy < 0 || qx >= width || qy >= height || ray > 1.0f)
            break;
        const float above =
            static_cast<float>(std::max(depthAt(depth, qx, qy, 0), depthAt(depth, qx, qy, 1))) / 255.0f - ray;
        // The shadow grows with the height above the ray and is full at 4f / 3, so 2f / 3 above
        // gives half. The largest value met along the way is kept, also when the march later
        // leaves the image. f must be above zero.
        shadow = std::max(shadow, std::clamp(above * 3.0f / (4.0f * f), 0.0f, 1.0f));
        if (shadow >= 1.0f)
            break;
    }
    return static_cast<int>(std::lround(shadow * 255.0f));
}

// How many values differ by more than tolerance.
int countDiffering(const std::vector<int>& a, const std::vector<int>& b, int tolerance)
{
    // The loop runs over the length of a, so b must be at least as long. A difference equal to the
    // tolerance is not counted.
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += std::abs(a[i] - b[i]) > tolerance ? 1 : 0;
    return count;
}

// The default light with a crisp shadow of full strength in a colour.
void setCrispLight(SxLight& light, SxRgbaPixel colour)
{
    // Full strength and no blur leave fully shaded pixels in exactly the given colour, which is
    // why the tests using this light can compare with a tolerance of 0.
    light.shadowColor = colour;
    light.shadowStrength = 1.0f;
    light.shadowRadius = 0.0f;
}
} // namespace

using ShadowFiltersTest = GpuTest;

// Checks how heights become depth bytes and a shadow length. The ramp spans 0 to 10, so its middle
// value is 5 / 10 * 255 = 127.5, which is cut to 127 and not rounded up.
TEST_F(ShadowFiltersTest, DepthImageAndShadowHeightOfTheWorkedExamples)
{
    const ScopedGpuRender render;
    SxShading shading;
    SxFloatPlane ramp(3, 1);
    ramp.setValue(0, 0, 0.0f);
    ramp.setValue(1, 0, 5.0f);
    ramp.setValue(2, 0, 10.0f);
    GPUImageRenderShadowPaper paper;
    ASSERT_TRUE(paper.setDepthPlane(ramp, shading, 0, 1.0f));
    EXPECT_EQ(depthAt(*paper.getDepthImage(), 0, 0, 0), 0);
    EXPECT_EQ(depthAt(*paper.getDepthImage(), 1, 0, 0), 127);
    EXPECT_EQ(depthAt(*paper.getDepthImage(), 2, 0, 0), 255);
    EXPECT_EQ(paper.getDepthImage()->getPixel(2, 0).alpha, 0);
    EXPECT_FLOAT_EQ(paper.getShadowHeight(), 1.0f);
    SxStrokePoint expected;
    // The filter's displacement must be the one SxShading itself gives for light 0, so the two
    // cannot drift apart.
    shading.getShadowOffset(expected, 1.0f, 0);
    EXPECT_FLOAT_EQ(paper.getShadowDisplacement().x, expected.x);
    EXPECT_FLOAT_EQ(paper.getShadowDisplacement().y, expected.y);
    paper.cleanUp();

    // A 2048 x 1024 field of the same range: twice the height.
    SxFloatPlane wide(2048, 1024);
    // A single raised pixel is enough to make the range 0 to 10, so only the field's size differs
    // from the ramp's case.
    wide.setValue(5, 5, 10.0f);
    GPUImageDropShadow drop;
    ASSERT_TRUE(drop.setDepthPlane(wide, shading, 0, 1.0f));
    EXPECT_FLOAT_EQ(drop.getShadowHeight(), 2.0f);
    drop.cleanUp();

    EXPECT_EQ(GPUImageRenderShadowPaperDualDepth::marchLengthFor(1.0f), 254);
    EXPECT_EQ(GPUImageRenderShadowPaperDualDepth::marchLengthFor(3.3f), 255);
}

// The depth image has the first field's size, and the second field is read at the same x and y
// without any scaling. It may therefore be larger than the first, but not smaller.
TEST_F(ShadowFiltersTest, DualDepthReadsTheSecondFieldAtTheFirstFieldsPixels)
{
    const ScopedGpuRender render;
    SxShading shading;
    SxFloatPlane first(3, 2), second(5, 4);
    first.setValue(2, 1, 10.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            second.setValue(x, y, static_cast<float>(x + y));
    GPUImageRenderShadowPaperDualDepth dual;
    ASSERT_TRUE(dual.setDepthPlanes(first, second, shading, 0, 1.0f, 1.0f));
    const SxImageRgbaBytes& depth = *dual.getDepthImage();
    ASSERT_EQ(depth.getWidth(), 3);
    ASSERT_EQ(depth.getHeight(), 2);
    EXPECT_EQ(depthAt(depth, 2, 1, 0), 255);
    EXPECT_EQ(depthAt(depth, 1, 1, 1), 51); // 2 of a range of 10
    // The second field holds 2 + 1 = 3 here, and 3 / 10 * 255 = 76.5 is cut to 76.
    EXPECT_EQ(depthAt(depth, 2, 1, 1), 76);

    GPUImageRenderShadowPaperDualDepth tooSmall;
    // With the fields swapped, a 3 x 2 field would have to supply depths for 5 x 4 pixels, so the
    // call is refused.
    EXPECT_FALSE(tooSmall.setDepthPlanes(second, first, shading, 0, 1.0f, 1.0f));
}

// A new SxShading has one light, so 0 is the only valid index and -1 and 1 lie just outside on
// either side. Once the lights are cleared, 0 is refused as well.
TEST_F(ShadowFiltersTest, LightIndexOutsideTheSetIsRefused)
{
    const ScopedGpuRender render;
    SxShading shading;
    const SxFloatPlane field = blockField(20, 16);
    for (const int index : {-1, 1})
    {
        GPUImageRenderShadowPaper paper;
        EXPECT_FALSE(paper.setDepthPlane(field, shading, index, 1.0f)) << index;
        GPUImageDropShadow drop;
        EXPECT_FALSE(drop.setDepthPlane(field, shading, index, 1.0f)) << index;
    }
    shading.clearLights();
    GPUImageRenderShadowPaperDualDepth dual;
    EXPECT_FALSE(dual.setDepthPlanes(field, field, shading, 0, 1.0f, 1.0f));
}

TEST_F(ShadowFiltersTest, FlatFieldAndTileOfAWholeField)
{
    const ScopedGpuRender render;
    SxShading shading;
    SxFloatPlane flat(8, 6);
    for (int i = 0; i < 48; ++i)
        flat.data[i] = 42.0f;
    GPUImageRenderShadowPaper paper;
    ASSERT_TRUE(paper.setDepthPlane(flat, shading, 0, 5.0f));
    // A field without any range gives no shadow length, whatever the depth scale, which is 5 here.
    EXPECT_EQ(paper.getShadowDisplacement().x, 0.0f);
    const auto shadow = drawnShadow(paper);
    EXPECT_EQ(*std::max_element(shadow.begin(), shadow.end()), 0);

    // The same flat tile as part of a field from 0 to 84: mapped to 127
    // with the field's shadow length.
    GPUImageRenderShadowPaper tile;
    // The whole field's range and size must be set before setDepthPlane, which uses them in place
    // of the tile's own. Alone, the flat tile has no range; as part of 0 to 84 its value 42 sits
    // at the middle.
    tile.setWholeField(SxStrokePoint(0.0f, 84.0f), SxStrokePoint(100.0f, 100.0f));
    ASSERT_TRUE(tile.setDepthPlane(flat, shading, 0, 1.0f));
    EXPECT_EQ(depthAt(*tile.getDepthImage(), 3, 3, 0), 127);
    // The ramp's range of 10 gave a height of 1.0 at depth scale 1, so a range of 84 gives 8.4.
    EXPECT_NEAR(tile.getShadowHeight(), 8.4f, 1e-5f);
    tile.cleanUp();
}

// Draws each of the three filters once, then works out the same mask in C++ from a copy of the
// filter's depth image and its displacement. Both sides thus start from the same rounded bytes,
// and only the marches are compared.
TEST_F(ShadowFiltersTest, ShaderMarchesMatchTheReferenceMarch)
{
    const ScopedGpuRender render;
    SxShading shading;
    const SxFloatPlane field = blockField(48, 40);
    const int count = 48 * 40;

    GPUImageRenderShadowPaper paper;
    ASSERT_TRUE(paper.setDepthPlane(field, shading, 0, 2.0f));
    // The depth image, and below it the displacement, are copied now because drawnShadow cleans up
    // the filter.
    const SxImageRgbaBytes paperDepth(*paper.getDepthImage());
    const SxStrokePoint paperOffset = paper.getShadowDisplacement();
    // A displacement of more than 3 pixels means at least 4 steps, so the comparison covers a real
    // march and not a single sample.
    ASSERT_GT(std::abs(paperOffset.x), 3.0f);
    const auto paperShadow = drawnShadow(paper);

    // The drop shadow's field: the subject (a block with a sloping rim) on
    // flat ground.
    SxFloatPlane ground(48, 40);
    // The rim climbs 1, 2, 3 and then stays at 4, so x = 18 holds 1 and x = 21 can hold 4. Stored
    // as depths these are 63, 127, 191 and 255.
    for (int y = 14; y < 26; ++y)
        for (int x = 18; x < 30; ++x)
            ground.setValue(x, y, std::min({x - 17, 30 - x, y - 13, 26 - y, 4}) * 1.0f);
    GPUImageDropShadow drop;
    ASSERT_TRUE(drop.setDepthPlane(ground, shading, 0, 500.0f));
    const SxImageRgbaBytes dropDepth(*drop.getDepthImage());
    const SxStrokePoint dropOffset = drop.getShadowDisplacement();
    const auto dropShadow = drawnShadow(drop);

    // The wall of 70 stays below the first field's top of 73.5 and is stored as 242 in green. It
    // makes the march take the larger of the two channels, which the first field alone would not
    // show.
    SxFloatPlane second(48, 40);
    for (int y = 0; y < 40; ++y)
        second.setValue(10, y, 70.0f); // a wall in the second field only
    GPUImageRenderShadowPaperDualDepth dual;
    ASSERT_TRUE(dual.setDepthPlanes(field, second, shading, 0, 0.1f, 1.0f));
    const SxImageRgbaBytes dualDepth(*dual.getDepthImage());
    const SxStrokePoint dualOffset = dual.getShadowDisplacement();
    const float f = dual.getDepthScaler();
    const auto dualShadow = drawnShadow(dual);

    std::vector<int> paperRef, dropRef, dualRef;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
        {
            // The start passed in is the pixel's own depth. The 0.01 makes the ray climb 0.1 over
            // the whole displacement.
            paperRef.push_back(
                referenceMarch(paperDepth, x, y, depthAt(paperDepth, x, y, 0) / 255.0f, paperOffset, 0.01f));
            dropRef.push_back(referenceDrop(dropDepth, x, y, dropOffset, 0.01f));
            dualRef.push_back(referenceDualMarch(dualDepth, x, y, dualOffset, f, 254));
        }
    // countDiffering indexes both lists by the first one's length, so the sizes must agree before
    // it runs.
    ASSERT_EQ(paperShadow.size(), paperRef.size());
    // Rounding at a step's exact half pixel may tip a pixel or two.
    EXPECT_LE(countDiffering(paperShadow, paperRef, 2), count / 200);
    // 1920 / 200 allows 9 pixels to be off by more than 2 levels.
    EXPECT_LE(countDiffering(dropShadow, dropRef, 2), count / 200);
    EXPECT_LE(countDiffering(dualShadow, dualRef, 2), count / 200);
    // Each march casts a shadow somewhere and not everywhere.
    for (const auto* shadow : {&paperShadow, &dropShadow, &dualShadow})
    {
        // Without these bounds, a filter and a reference that both gave nothing but zeros would
        // pass the comparison above.
        const auto shaded = std::count(shadow->begin(), shadow->end(), 255);
        EXPECT_GT(shaded, 10);
        EXPECT_LT(shaded, count / 2);
    }
}

using ShadowPassesTest = GpuTest;

// Draws the shadow into a random picture and then asks a second filter, set up with the same
// field, light and depth scale, for its mask. Where the mask is full the pixel must be the shadow
// colour, and where it is zero the original pixel. Values in between are passed over.
TEST_F(ShadowPassesTest, ShadowPaperBlendsTheShadowColourByTheMask)
{
    const ScopedGpuRender render;
    SxShading shading;
    setCrispLight(*shading.lights[0], SxRgbaPixel::fromArgb(255, 10, 20, 30));
    const SxFloatPlane field = blockField(48, 40);
    const SxImageRgbaBytes original = makeOpaqueRandomImage(48, 40, 3);
    SxImageRgbaBytes image(original);
    ASSERT_TRUE(renderShadowPaperGpu(&image, field, shading, 0, 2.0f));

    // The filter's own mask says where the shadow is.
    GPUImageRenderShadowPaper filter;
    ASSERT_TRUE(filter.setDepthPlane(field, shading, 0, 2.0f));
    const auto mask = drawnShadow(filter);
    int shaded = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
        {
            const int m = mask[static_cast<size_t>(y * 48 + x)];
            if (m == 255)
            {
                ++shaded;
                ASSERT_TRUE(nearColour(image.getPixel(x, y), SxRgbaPixel::fromArgb(255, 10, 20, 30), 0));
            }
            else if (m == 0)
            {
                ASSERT_TRUE(nearColour(image.getPixel(x, y), original.getPixel(x, y), 0));
            }
        }
    // Guards against an empty mask, for which the loop would only have checked that nothing
    // changed.
    EXPECT_GT(shaded, 10);
}

TEST_F(ShadowPassesTest, ShadowStrengthIsClampedAndBadInputLeavesTheImage)
{
    const ScopedGpuRender render;
    SxLight light;
    light.shadowColor = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    const struct
    {
        // Strength is held to 0 to 1 and then scaled by 255 and cut, so 0.5 gives 127 and 3.0
        // gives 255. NaN has to be caught before the conversion, since turning it into an integer
        // is undefined in C++.
        float strength;
        int alpha;
    } strengths[] = {{0.5f, 127}, {3.0f, 255}, {-1.0f, 0}, {std::nanf(""), 0}};
    for (const auto& s : strengths)
    {
        light.shadowStrength = s.strength;
        EXPECT_EQ(shadowColourOf(light).alpha, s.alpha) << s.strength;
        EXPECT_EQ(shadowColourOf(light).red, 1);
    }

    SxShading shading;
    const SxFloatPlane field = blockField(30, 20);
    const SxImageRgbaBytes original = makeOpaqueRandomImage(30, 20, 4);
    SxImageRgbaBytes image(original);
    // Three refusals: a light index past the end, a negative one and an empty field. One
    // comparison afterwards covers them all, as each call gets the same image.
    EXPECT_FALSE(renderShadowPaperGpu(&image, field, shading, 1, 1.0f));
    EXPECT_FALSE(renderShadowPaperDualDepthGpu(&image, field, field, shading, -1, 1.0f));
    EXPECT_FALSE(renderShadowPaperGpu(&image, SxFloatPlane(), shading, 0, 1.0f));
    EXPECT_TRUE(sameBytes(image, original));

    // A flat field casts no shadow; a negative strength draws none.
    SxFloatPlane flat(30, 20);
    // Having nothing to draw counts as success, so these calls return true while the bytes stay as
    // they were.
    EXPECT_TRUE(renderShadowPaperGpu(&image, flat, shading, 0, 1.0f));
    EXPECT_TRUE(renderShadowPaperDualDepthGpu(&image, flat, flat, shading, 0, 1.0f));
    EXPECT_TRUE(renderDropShadowGpu(&image, flat, shading, 1.0f, 1.0f));
    shading.lights[0]->shadowStrength = -2.0f;
    EXPECT_TRUE(renderShadowPaperGpu(&image, field, shading, 0, 2.0f));
    EXPECT_TRUE(sameBytes(image, original));

    // The drop shadow takes no light index and works through the lights there are, so an empty set
    // is a success here, while the indexed passes refuse it.
    shading.clearLights();
    EXPECT_TRUE(renderDropShadowGpu(&image, field, shading, 1.0f, 1.0f));
    EXPECT_TRUE(sameBytes(image, original));
}

namespace
{
// An opaque square subject on a transparent image.
SxImageRgbaBytes squareSubject(int width, int height)
{
    // The square fills the middle third each way: 20 to 39 on both axes for 60 x 60, and x 40 to
    // 79 by y 30 to 59 for 120 x 90. The probe points in the tests below are placed from these
    // edges.
    SxImageRgbaBytes image(width, height);
    for (int y = height / 3; y < height * 2 / 3; ++y)
        for (int x = width / 3; x < width * 2 / 3; ++x)
            image.setPixel(SxRgbaPixel::fromArgb(255, 200, 180, 160), x, y);
    return image;
}
} // namespace

TEST_F(ShadowPassesTest, DropShadowLiesUnderTheSubjectAwayFromTheLight)
{
    const ScopedGpuRender render;
    SxShading shading;
    setCrispLight(*shading.lights[0], SxRgbaPixel::fromArgb(255, 0, 0, 255));
    const SxImageRgbaBytes original = squareSubject(60, 60);
    SxImageRgbaBytes image(original);
    // Shadows about 8 pixels long (depth scale 1000 on a field of 60 x 60).
    ASSERT_TRUE(renderDropShadowGpu(&image, SxFloatPlane(60, 60), shading, 1000.0f, 0.0f));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (original.getPixel(x, y).alpha == 255)
            {
                // The subject's pixels must come through exactly, since the shadow is laid beneath
                // them.
                ASSERT_TRUE(nearColour(image.getPixel(x, y), original.getPixel(x, y), 0));
            }
    // The default light is up and to the left: the shadow falls below right.
    EXPECT_TRUE(nearColour(image.getPixel(41, 41), SxRgbaPixel::fromArgb(255, 0, 0, 255), 0));
    // This point is two pixels outside the corner facing the light, so it must stay transparent.
    EXPECT_EQ(image.getPixel(18, 18).alpha, 0);

    // Two lights from one place: the first light's shadow lies over the second's.
    shading.lights.push_back(std::make_unique<SxLight>());
    // Both lights cast onto the same pixels, blue from the first and red from the second, so the
    // colour found at (41, 41) shows which one lies on top.
    setCrispLight(*shading.lights[1], SxRgbaPixel::fromArgb(255, 255, 0, 0));
    SxImageRgbaBytes two(original);
    ASSERT_TRUE(renderDropShadowGpu(&two, SxFloatPlane(60, 60), shading, 1000.0f, 0.0f));
    EXPECT_TRUE(nearColour(two.getPixel(41, 41), SxRgbaPixel::fromArgb(255, 0, 0, 255), 0));
    EXPECT_TRUE(nearColour(two.getPixel(30, 30), original.getPixel(30, 30), 0));
}

// The field has half the image's size on each axis, so a shadow of 8 field pixels covers about 16
// image pixels. The lights cast to different corners, which shows that direction and length are
// both carried over to the image's scale.
TEST_F(ShadowPassesTest, DropShadowFromAFieldOfAnotherSize)
{
    const ScopedGpuRender render;
    SxShading shading;
    setCrispLight(*shading.lights[0], SxRgbaPixel::fromArgb(255, 0, 0, 255));
    // The second light from the lower left: its shadow falls above right.
    shading.lights.push_back(std::make_unique<SxLight>(0.375f, 0.5f, SxRgbaPixel{}));
    setCrispLight(*shading.lights[1], SxRgbaPixel::fromArgb(255, 255, 0, 0));
    shading.lights[1]->shadowHeight = 10.0f;

    const SxImageRgbaBytes original = squareSubject(120, 90);
    SxImageRgbaBytes image(original);
    // The shadows are about 8 field pixels long (depth scale 1000 on a
    // field of 60 x 45). Half the image's size, and flat: the subject alone raises it.
    ASSERT_TRUE(renderDropShadowGpu(&image, SxFloatPlane(60, 45), shading, 1000.0f, 0.0f));
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            if (original.getPixel(x, y).alpha == 255)
            {
                ASSERT_TRUE(nearColour(image.getPixel(x, y), original.getPixel(x, y), 0));
            }
    // The point lies three pixels beyond the subject's lower right corner at (79, 59), well within
    // the shadow's length.
    EXPECT_TRUE(nearColour(image.getPixel(82, 62), SxRgbaPixel::fromArgb(255, 0, 0, 255), 0)) << "first light";
    EXPECT_TRUE(nearColour(image.getPixel(82, 28), SxRgbaPixel::fromArgb(255, 255, 0, 0), 0)) << "second light";
    EXPECT_EQ(image.getPixel(37, 28).alpha, 0) << "toward both lights";
}

TEST_F(ShadowPassesTest, TiledEqualsUntiled)
{
    const ScopedGpuRender render;
    SxShading shading;
    shading.lights[0]->shadowStrength = 0.8f;
    shading.lights.push_back(std::make_unique<SxLight>(0.1f, 0.3f, SxRgbaPixel{}));
    shading.lights[1]->shadowColor = SxRgbaPixel::fromArgb(255, 90, 0, 40);
    // At 700 x 560 the picture is larger than the 512 limit on both axes, so the limited run has
    // to split it both across and down.
    const SxFloatPlane field = hillField(700, 560, 5);
    SxImageRgbaBytes subject = makeOpaqueRandomImage(700, 560, 6);
    // What remains is an ellipse around (350, 280) reaching 250 pixels across and 200 down, so its
    // outline crosses tile borders. The transparent surroundings leave room for the drop shadow to
    // show.
    for (int y = 0; y < 560; ++y)
        for (int x = 0; x < 700; ++x)
            if (std::hypot(x - 350.0, (y - 280.0) * 1.25) > 250.0)
                subject.setPixel(SxRgbaPixel{}, x, y);

    // Runs the three passes under a given texture limit, where 0 lifts the limit. The seeds are
    // fixed, so both runs start from equal pictures and fields and differ only in tiling. The
    // limit is a shared setting and stays in force after the call.
    const auto runAll = [&](int limit) {
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(limit);
        std::vector<SxImageRgbaBytes> results;
        results.push_back(makeOpaqueRandomImage(700, 560, 7));
        results.push_back(makeOpaqueRandomImage(700, 560, 7));
        results.emplace_back(subject);
        EXPECT_TRUE(renderShadowPaperGpu(&results[0], field, shading, 0, 1.0f));
        EXPECT_TRUE(renderShadowPaperDualDepthGpu(&results[1], field, hillField(700, 560, 8), shading, 1, 0.05f));
        EXPECT_TRUE(renderDropShadowGpu(&results[2], field, shading, 2.0f, 1.0f));
        return results;
    };
    const auto whole = runAll(0);
    const auto tiled = runAll(512);
    const SxImageRgbaBytes plain = makeOpaqueRandomImage(700, 560, 7);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Each result must differ from its own input, or two runs that drew nothing would count as
        // equal. The third one started from the subject and the others from the random picture.
        EXPECT_FALSE(sameBytes(whole[static_cast<size_t>(i)], i == 2 ? subject : plain)) << "a shadow was drawn";
        // One level is allowed for rounding, so a seam or a shadow cut off at a tile border would
        // still be caught.
        EXPECT_LE(maxByteDifference(whole[static_cast<size_t>(i)], tiled[static_cast<size_t>(i)]), 1);
    }
    // The limit of 512 from the second run still applies here, and a size equal to it counts as
    // available.
    EXPECT_TRUE(isMaxTextureSizeAtLeast(512));
    EXPECT_FALSE(isMaxTextureSizeAtLeast(1 << 30));
}
