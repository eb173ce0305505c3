// Checks the builders that turn a picture or an alpha mask into a field of symmetric 2 x 2 tensors
// (a, b, c for xx, xy, yy), and the bridges that copy pixels to and from CImg containers. Flat
// images give answers known by hand for size and scale, while patterned ones are compared byte for
// byte with CImg's own get_diffusion_tensors. The macro has to stand before CImg.h is read, since
// it decides there that no window code is compiled in.
#define cimg_display 0
#include <CImg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxCImgBridge.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"
#include "tests/support/TestImages.h"

namespace
{
// The colour of the flat images.
constexpr SxRgbaPixel flatColour{255, 90, 120, 200};

// Every tensor of a field of a flat image is s times the identity.
void expectScaledIdentity(const SxTensorField& field, float s)
{
    // Samples every seventh row and column. A mismatch leaves this helper only, so the calling
    // test goes on; an empty field would pass unseen, which is why callers check the size first.
    for (int y = 0; y < field.getHeight(); y += 7)
        for (int x = 0; x < field.getWidth(); x += 7)
        {
            ASSERT_NEAR(field.a(x, y), s, 1e-4f) << x << "," << y;
            ASSERT_NEAR(field.b(x, y), 0.0f, 1e-4f) << x << "," << y;
            ASSERT_NEAR(field.c(x, y), s, 1e-4f) << x << "," << y;
        }
}
} // namespace

TEST(SxTensorField, WorkingSizes)
{
    struct Case
    {
        int w, h, box, ww, wh;
    };
    // The longer side becomes box + 1 and the shorter keeps the proportion, also plus 1: 4000 x
    // 3000 in 1000 gives 3000 * 1000 / 4000 + 1 = 751. Smaller images are enlarged (500 x 400 to
    // 1001 x 801), and a side of 0 gives 0 x 0.
    const Case cases[] = {{4000, 3000, 1000, 1001, 751}, {3000, 4000, 1000, 751, 1001},
                          {1000, 1000, 1000, 1001, 1001}, {500, 400, 1000, 1001, 801},
                          {4000, 3000, 700, 701, 526},   {0, 10, 1000, 0, 0}};
    for (const auto& c : cases)
    {
        // Starting from -1 makes a call that writes nothing fail even where 0 x 0 is expected.
        int ww = -1, wh = -1;
        getTensorWorkingSize(c.w, c.h, c.box, ww, wh);
        EXPECT_EQ(ww, c.ww) << c.w << "x" << c.h;
        EXPECT_EQ(wh, c.wh) << c.w << "x" << c.h;
    }
}

TEST(SxTensorField, FieldSizesAndFlatImages)
{
    // A flat image gives a = c = s and b = 0; 2048 x 1024 has s = 2.
    auto big = filledImage(2048, 1024, flatColour);
    const SxTensorField field = computeDiffusionTensors(big.get(), 1.75f, 1.0f, false, false);
    EXPECT_EQ(field.getWidth(), 1001);
    EXPECT_EQ(field.getHeight(), 501);
    expectScaledIdentity(field, 2.0f);

    auto small = filledImage(40, 30, flatColour);
    // The scale comes from the image's own longer side, not from the working size, so s stays 40 /
    // 1024 = 0.039 even for the 1001 x 751 field below.
    const float s = 40.0f / 1024.0f;
    const SxTensorField full = computeDiffusionTensors(small.get(), 1.75f, 0.0f, false, true);
    EXPECT_EQ(full.getWidth(), 40);
    EXPECT_EQ(full.getHeight(), 30);
    expectScaledIdentity(full, s);
    // With the fourth argument true, the field comes back at the image's size although the last
    // argument does not ask for full-size work.
    const SxTensorField back = computeDiffusionTensors(small.get(), 1.75f, 1.0f, true, false);
    EXPECT_EQ(back.getWidth(), 40);
    EXPECT_EQ(back.getHeight(), 30);
    expectScaledIdentity(back, s);

    SxImageAlphaByte mask(40, 30);
    mask.fill(180);
    const SxTensorField fromAlpha = computeDiffusionTensorsFromAlpha(&mask, 1.75f, 1.0f, false, false);
    EXPECT_EQ(fromAlpha.getWidth(), 1001);
    EXPECT_EQ(fromAlpha.getHeight(), 751);
    expectScaledIdentity(fromAlpha, s);
    const SxTensorField structure = computeStructureTensors(&mask);
    EXPECT_EQ(structure.getWidth(), 40);
    expectScaledIdentity(structure, 1.0f); // not scaled

    SxImageRgbaBytes empty;
    EXPECT_TRUE(computeDiffusionTensors(&empty, 1.75f, 1.0f, false, false).isEmpty());
}

TEST(SxTensorField, PickedWorkingSizeGivesTheFieldOfTheWholeImageResized)
{
    // The builders pick the working-size pixels straight from the image; the
    // field must be the very one of the whole image copied out and resized
    // by nearest neighbour, for images shrunk, enlarged and kept.
    const auto fieldOfCopy = [](cimg_library::CImg<unsigned char> planes, int w, int h, bool fullSize) {
        // The planes come in by value because resize works in place. In it, -100 means 100
        // percent, keeping depth and channels, and the 1 selects nearest neighbour.
        if (!fullSize)
        {
            int n = 0, m = 0;
            getTensorWorkingSize(w, h, 1000, n, m);
            planes.resize(n, m, -100, -100, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        // The builders' 1.75 corresponds to a sigma of 2.75 here, and their third argument to the
        // pre-blur, the 1.0 before it.
        cimg_library::CImg<float> field = planes.get_diffusion_tensors(0.0f, 1.0f, 1.0f, 2.75f, false);
        return field * (std::max(w, h) / 1024.0f);
    };
    const auto expectSame = [](const SxTensorField& field, const cimg_library::CImg<float>& expected) {
        // The size checks return from the lambda on failure, so memcmp never runs over planes of
        // different lengths.
        ASSERT_EQ(field.getWidth(), expected.width());
        ASSERT_EQ(field.getHeight(), expected.height());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(std::memcmp(field.getPlane(c), expected.data(0, 0, 0, c),
                                  sizeof(float) * (size_t) expected.width() * (size_t) expected.height()),
                      0)
                << "plane " << c;
    };
    struct Case
    {
        int w, h;
        bool fullSize;
    };
    // In turn: shrunk, enlarged, nearly kept (1000 x 640 becomes 1001 x 641), and full size, where
    // no resize takes place.
    for (const Case c : {Case{1537, 211, false}, Case{233, 377, false}, Case{1000, 640, false}, Case{97, 61, true}})
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.fullSize ? " full size" : ""));
        const auto photo = patternImage(c.w, c.h, 3);
        expectSame(computeDiffusionTensors(photo.get(), 1.75f, 1.0f, false, c.fullSize),
                   fieldOfCopy(rgbaToCImgBytes(*photo), c.w, c.h, c.fullSize));

        const auto mask = patternMask(c.w, c.h, 4);
        // A mask has to weigh like a grey picture, so its values are repeated in three equal
        // planes before CImg sums over the channels.
        cimg_library::CImg<unsigned char> values(c.w, c.h, 1, 3);
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < c.h; ++y)
                std::copy_n(mask->getRowPointer(y), c.w, values.data(0, y, 0, p));
        expectSame(computeDiffusionTensorsFromAlpha(mask.get(), 1.75f, 1.0f, false, c.fullSize),
                   fieldOfCopy(values, c.w, c.h, c.fullSize));
    }
}

TEST(SxTensorField, TensorsFollowTheEdges)
{
    // A vertical edge: across it (x) the tensor is small, along it (y) large.
    SxImageAlphaByte edge(64, 64);
    edge.fillRect(SxFloatRect(32, 0, 63, 63), 255);
    const SxTensorField field = computeStructureTensors(&edge);
    EXPECT_LT(field.a(32, 32), 0.1f * field.c(32, 32));
    EXPECT_NEAR(field.b(32, 32), 0.0f, 0.05f * field.c(32, 32));
    // Column 5 is far from the edge at column 32. The value 1 also shows that structure tensors
    // skip the size factor, which would give 64 / 1024 = 0.0625.
    EXPECT_NEAR(field.a(5, 32), 1.0f, 1e-3f); // flat far away
}

TEST(SxTensorField, CImgBridges)
{
    SxImageRgbaBytes image(4, 3);
    // Alpha is the first field of the pixel, so (3, 2) holds alpha 30, red 180, green 200 and blue
    // 5.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(SxRgbaPixel{std::uint8_t(10 * x), std::uint8_t(x * 60), std::uint8_t(y * 100),
                                       std::uint8_t(x + y)},
                           x, y);
    const std::unique_ptr<SxImageRgbaBytes> original(image.clone());

    // The container has no plane for alpha, so the equality below also needs the way back to leave
    // the image's alpha alone.
    const SxCImgBytes bytes = rgbaToCImgBytes(image);
    EXPECT_EQ(bytes.spectrum(), 3);
    EXPECT_EQ(bytes(3, 2, 0, 1), 200); // green of (3, 2)
    cimgBytesToRgba(bytes, image);
    EXPECT_TRUE(image.equals(*original));

    const SxCImgFloats floats = rgbaToCImgFloat(image);
    EXPECT_FLOAT_EQ(floats(1, 0, 0, 0), 60.0f / 255.0f);
    cimgFloatToRgba(floats, image);
    EXPECT_EQ(image.getPixel(1, 0).red, 60);
    cimgFloatToRgbaOpaque(floats, image);
    EXPECT_EQ(image.getPixel(0, 0).alpha, 255);

    SxImageAlphaByte mask(3, 2);
    mask.setValue(2, 1, 77);
    const SxCImgBytes maskBytes = alphaToCImgBytes(mask);
    SxImageAlphaByte maskBack(3, 2);
    cimgBytesToAlpha(maskBytes, maskBack);
    EXPECT_EQ(maskBack.getValue(2, 1), 77);
    cimgFloatToAlpha(alphaToCImgFloat(mask), maskBack);
    // The float route may lose one step to rounding, so 76 is accepted for 77.
    EXPECT_GE(maskBack.getValue(2, 1), 76);

    // A container smaller than the image fills the common area only.
    SxImageAlphaByte larger(5, 5);
    larger.fill(9);
    cimgBytesToAlpha(maskBytes, larger);
    // The 3 x 2 container's last pixel is (2, 1); (4, 4) lies outside it and keeps the 9.
    EXPECT_EQ(larger.getValue(2, 1), 77);
    EXPECT_EQ(larger.getValue(4, 4), 9);
}

TEST(SxTensorField, SoftPaintsFullSizeFieldIsTheLibrarysOnAnyNumberOfThreads)
{
    // Soft Paint's arguments: no pre-blur, at the image's own size.
    const auto photo = patternImage(301, 203, 5);
    cimg_library::CImg<float> expected =
        rgbaToCImgBytes(*photo).get_diffusion_tensors(0.0f, 1.0f, 0.0f, 2.75f, false) * (301 / 1024.0f);
    // Equal bytes at each count mean that dividing the work may not change even the last bit of a
    // float.
    for (const int threads : {1, 3, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        sxSetWorkerThreadCount(threads);
        const SxTensorField field = computeDiffusionTensors(photo.get(), 1.75f, 0.0f, false, true);
        ASSERT_EQ(field.getWidth(), 301);
        ASSERT_EQ(field.getHeight(), 203);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(std::memcmp(field.getPlane(c), expected.data(0, 0, 0, c), sizeof(float) * 301 * 203), 0)
                << "plane " << c;
    }
    // The count is a setting that outlives this test, so it goes back to 0 after the loop.
    sxSetWorkerThreadCount(0);
}
