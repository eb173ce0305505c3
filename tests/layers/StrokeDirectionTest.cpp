// The brush direction the painterly effects read from the photo's field: a
// mark drawn down its sheet frame and turned by the field angle plus a
// quarter turn, as the effects turn their dabs, must lie along the forms of
// the photo (here: along stripes), not across them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <new>
#include <thread>

#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"
#include "layers/StrokeTensorField.h"

namespace
{
constexpr float pi = 3.14159265358979f;

// Soft stripes running along the direction of the given angle (degrees,
// picture coordinates: x right, y down).
SxHeld<SxImageRgbaBytes> stripes(int width, int height, float degrees)
{
    SxHeld<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
    const float a = degrees * pi / 180.0f;
    const float nx = -std::sin(a), ny = std::cos(a); // across the stripes
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float t = 0.5f + 0.5f * std::sin(((float) x * nx + (float) y * ny) / 12.0f);
            image->setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t) (40 + 200 * t), (std::uint8_t) (60 + 150 * t),
                                                  (std::uint8_t) (200 - 150 * t)),
                            x, y);
        }
    return image;
}
} // namespace

class StrokeDirection : public testing::TestWithParam<float>
{
};

TEST_P(StrokeDirection, AnUprightMarkTurnedByTheFieldLiesAlongTheStripes)
{
    const float degrees = GetParam();
    const auto photo = stripes(400, 300, degrees);
    const SxTensorField field = computeDiffusionTensors(photo.get(), 1.75f, 1.0f, false, false);
    ASSERT_FALSE(field.isEmpty());
    const float sx = std::cos(degrees * pi / 180.0f), sy = std::sin(degrees * pi / 180.0f);
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{120, 80}, std::pair{290, 220}})
    {
        const float turn = getStrokeFieldAngle(field, x, y, 400, 300) + pi / 2.0f;
        // The mark's long axis (0, 1) after the turn.
        const float ax = -std::sin(turn), ay = std::cos(turn);
        EXPECT_GT(std::fabs(ax * sx + ay * sy), std::cos(15.0f * pi / 180.0f)) << "at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(StripeAngles, StrokeDirection, testing::Values(0.0f, 30.0f, 45.0f, 90.0f, 135.0f));

TEST(StrokeDirection, TensorAngleIsTheMainAxisAndZeroWithoutOne)
{
    struct Case
    {
        float a, b, c, angle;
    } const cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f},            // horizontal edges
        {0.0f, 0.0f, 1.0f, pi / 2.0f},       // upright edges
        {0.03f, 0.0f, 0.97f, pi / 2.0f},     // a blur of edges either side of upright
        {0.5f, 0.5f, 0.5f, pi / 4.0f},       // a diagonal
        {0.5f, -0.5f, 0.5f, -pi / 4.0f},     // the other diagonal
        {1.0f, 0.0f, 1.0f, 0.0f},            // no main axis
        {1.0f, 0.001f, 1.0f, 0.001f},        // next to none: as before, close to 0
        {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(getTensorAngle(k.a, k.b, k.c), k.angle, 1.0e-4f) << k.a << " " << k.b << " " << k.c;
}

TEST(StrokeTensorField, AFieldMadeOnItsOwnThreadIsReadOnceDoneAndASetFieldReplacesIt)
{
    // The first read waits for the field being made.
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    setStrokeTensorFieldMadeBy([started] {
        started.wait();
        return SxTensorField(3, 2);
    });
    go.set_value();
    EXPECT_EQ(getStrokeTensorField().getWidth(), 3);

    // A field set while another is still being made wins over it.
    std::promise<void> later;
    std::shared_future<void> release = later.get_future().share();
    std::thread releaser([&later] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        later.set_value();
    });
    setStrokeTensorFieldMadeBy([release] {
        release.wait();
        return SxTensorField(5, 5);
    });
    setStrokeTensorField(SxTensorField(7, 1));
    releaser.join();
    EXPECT_EQ(getStrokeTensorField().getWidth(), 7);

    // A making that fails leaves no field rather than the old one.
    setStrokeTensorFieldMadeBy([]() -> SxTensorField { throw std::bad_alloc(); });
    EXPECT_TRUE(getStrokeTensorField().isEmpty());
    setStrokeTensorField({});
}
