// The fixed-ratio crop: the ratio applied to the whole selection, the corner
// and move drags held inside the photo, and every way runCrop ends (Apply
// with and without a callback, Escape, no photo) deleting the controller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "extras/controls/CropWithAspectController.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"

namespace
{
struct RecordingCallback : CropWithAspectControllerCallback
{
    bool cropApplied(CropWithAspectController*, SxImageRgbaBytes* picture) override
    {
        ++calls;
        if (keep)
            kept.reset(picture);
        return keep;
    }
    struct Release
    {
        void operator()(SxImageRgbaBytes* p) const { p->release(); }
    };
    int calls = 0;
    bool keep = true;
    std::unique_ptr<SxImageRgbaBytes, Release> kept;
};

// A photo whose pixels name their own column and row (x % 251, y % 241).
SxImageRgbaBytes* patternPhoto(int w, int h)
{
    auto* photo = new SxImageRgbaBytes(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            photo->setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t)(x % 251), (std::uint8_t)(y % 241), 7), x, y);
    return photo;
}

struct CropFixture : testing::Test
{
    ~CropFixture() override { CropWithAspectController::runModalLoop() = savedLoop; }

    // A prepared controller (not shown) on a w x h photo with a square ratio.
    CropWithAspectController& prepared(int w, int h, SxFloatRect initial)
    {
        controller = std::make_unique<CropWithAspectController>(&callback);
        EXPECT_TRUE(controller->prepare(new SxImageRgbaBytes(w, h), initial, &squareAspect));
        return *controller;
    }
    CropWithAspectInsideComponent& inside() { return *controller->insideComponent; }
    void press(float x, float y) { inside().mouseDown(mouseEventAt(inside(), {x, y})); }
    void drag(float x, float y) { inside().mouseDrag(mouseEventAt(inside(), {x, y})); }

    // runCrop with the modal loop replaced by whileShown, which gets the
    // controller in its box.
    int run(SxImageRgbaBytes* photo, SxFloatRect initial, std::function<void(CropWithAspectController&)> whileShown)
    {
        CropWithAspectController::runModalLoop() = [&](juce::Component* box) {
            ++loops;
            auto* shown = dynamic_cast<CropWithAspectController*>(static_cast<SxCallOutBox*>(box)->getContent());
            EXPECT_NE(shown, nullptr);
            if (shown != nullptr)
            {
                alive = shown;
                whileShown(*shown);
            }
            return 3;
        };
        auto* fresh = new CropWithAspectController(&callback);
        alive = fresh;
        return fresh->runCrop(photo, initial, &squareAspect, &host.documentView);
    }

    FakeToolkitHost host;
    RecordingCallback callback;
    SxImageRgbaBytes squareAspect{10, 10};
    std::unique_ptr<CropWithAspectController> controller;
    juce::Component::SafePointer<CropWithAspectController> alive;
    int loops = 0;
    std::function<int(juce::Component*)> savedLoop = CropWithAspectController::runModalLoop();
};

float widthOf(const SxFloatRect& r) { return r.right - r.left; }
float heightOf(const SxFloatRect& r) { return r.bottom - r.top; }
float centreX(const SxFloatRect& r) { return (r.left + r.right) / 2.0f; }
float centreY(const SxFloatRect& r) { return (r.top + r.bottom) / 2.0f; }
} // namespace

// The whole photo selected becomes the largest centred square inside the
// shown photo, whichever side is longer; any other start stays as given.
TEST_F(CropFixture, WholeSelectionBecomesLargestCentredSquareInsideThePhoto)
{
    struct Case
    {
        int w, h;
        SxFloatRect initial;
        bool squared;
    } cases[] = {
        {3000, 2000, {0, 0, 3000, 2000}, true},
        {2000, 3000, {0, 0, 2000, 3000}, true},
        {3000, 2000, {0, 0, 2999, 1999}, false},
        {3000, 2000, {300, 200, 2100, 900}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " from " << c.initial.right);
        prepared(c.w, c.h, c.initial);
        const auto area = inside().imageArea;
        const auto crop = inside().cropRect;
        ASSERT_GT(widthOf(area), 100.0f);
        EXPECT_NEAR((float)c.w / (float)c.h, (widthOf(area) + 1) / (heightOf(area) + 1), 0.02f);
        if (c.squared)
        {
            EXPECT_FLOAT_EQ(widthOf(crop), heightOf(crop));
            EXPECT_FLOAT_EQ(widthOf(crop), std::min(widthOf(area), heightOf(area)));
            EXPECT_NEAR(centreX(crop), centreX(area), 0.5f);
            EXPECT_NEAR(centreY(crop), centreY(area), 0.5f);
            EXPECT_GE(crop.left, area.left);
            EXPECT_LE(crop.right, area.right);
            EXPECT_GE(crop.top, area.top);
            EXPECT_LE(crop.bottom, area.bottom);
        }
        else
        {
            const auto n = inside().getCropNormalised();
            EXPECT_NEAR(n.left, c.initial.left / (float)c.w, 0.01f);
            EXPECT_NEAR(n.right, c.initial.right / (float)c.w, 0.01f);
            EXPECT_NEAR(n.bottom, c.initial.bottom / (float)c.h, 0.01f);
            EXPECT_NE(widthOf(crop), heightOf(crop));
        }
    }
}

// Near a corner resizes at the ratio, inside moves, outside does nothing;
// neither a corner drag nor a move leaves the shown photo.
TEST_F(CropFixture, DragsResizeAtTheRatioAndStayInsideThePhoto)
{
    prepared(2000, 3000, {0, 0, 2000, 3000});
    const auto area = inside().imageArea;
    const auto square = inside().cropRect;

    press(area.left - 30.0f, area.top - 30.0f);
    EXPECT_EQ(inside().dragMode, 0);
    drag(area.left + 50.0f, area.top + 50.0f);
    EXPECT_EQ(inside().cropRect, square);

    // Bottom-right pulled far past the photo: the square fills the room
    // beyond the fixed corner and no more.
    press(square.right - 5.0f, square.bottom - 5.0f);
    EXPECT_EQ(inside().dragMode, 4);
    drag(area.right + 400.0f, area.bottom + 400.0f);
    auto r = inside().cropRect;
    EXPECT_FLOAT_EQ(r.left, square.left);
    EXPECT_FLOAT_EQ(r.top, square.top);
    EXPECT_FLOAT_EQ(widthOf(r), heightOf(r));
    EXPECT_LE(r.right, area.right);
    EXPECT_LE(r.bottom, area.bottom);

    // Top-left pulled in: smaller square, bottom-right corner fixed.
    press(r.left + 3.0f, r.top + 3.0f);
    EXPECT_EQ(inside().dragMode, 1);
    drag(r.left + 80.0f, r.top + 40.0f);
    const auto smaller = inside().cropRect;
    EXPECT_FLOAT_EQ(smaller.right, r.right);
    EXPECT_FLOAT_EQ(smaller.bottom, r.bottom);
    EXPECT_FLOAT_EQ(widthOf(smaller), heightOf(smaller));
    EXPECT_LT(widthOf(smaller), widthOf(r));

    // A move far to the left stops at the photo's left edge, size kept.
    const float cx = std::floor(centreX(smaller)), cy = std::floor(centreY(smaller));
    press(cx, cy);
    EXPECT_EQ(inside().dragMode, 5);
    drag(cx - 1000.0f, cy + 10.0f);
    r = inside().cropRect;
    EXPECT_FLOAT_EQ(r.left, area.left);
    EXPECT_FLOAT_EQ(widthOf(r), widthOf(smaller));
    EXPECT_FLOAT_EQ(r.top, smaller.top + 10.0f);
}

// Apply cuts the shown rectangle out of the photo, hands it over and the
// controller is gone when runCrop returns; a portrait photo gives a square
// within it.
TEST_F(CropFixture, ApplyHandsOverTheCutPictureAndDeletesTheController)
{
    SxFloatRect shownRect;
    const int result = run(patternPhoto(200, 300), {0, 0, 200, 300}, [&](CropWithAspectController& c) {
        shownRect = c.getCropRect();
        c.buttonClicked(c.applyButton);
    });
    EXPECT_EQ(result, 3);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(alive, nullptr);
    EXPECT_TRUE(host.modal.empty());
    ASSERT_EQ(callback.calls, 1);
    ASSERT_NE(callback.kept, nullptr);
    const auto& picture = *callback.kept;
    EXPECT_EQ(picture.getWidth(), picture.getHeight());
    EXPECT_LE(picture.getWidth(), 200);
    EXPECT_GE(picture.getWidth(), 190);
    const int x0 = (int)std::max(0.0f, shownRect.left), y0 = (int)std::max(0.0f, shownRect.top);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{picture.getWidth() - 1, picture.getHeight() - 1}})
    {
        const auto p = picture.getPixel(x, y);
        EXPECT_EQ(p.red, (x0 + x) % 251);
        EXPECT_EQ(p.green, (y0 + y) % 241);
    }
}

// Every other ending tells the callback nothing (or hands back a picture it
// refuses) and still frees the photo and the controller; the leak checker
// sees what would stay behind.
TEST_F(CropFixture, EveryOtherEndingFreesPhotoAndController)
{
    struct Case
    {
        const char* name;
        bool hasCallback;
        bool keep;
        std::function<void(CropWithAspectController&)> act;
        int calls;
    } cases[] = {
        {"refused picture", true, false, [](CropWithAspectController& c) { c.buttonClicked(c.applyButton); }, 1},
        {"apply without callback", false, true, [](CropWithAspectController& c) { c.buttonClicked(c.applyButton); }, 0},
        {"escape on the panel", true, true,
         [](CropWithAspectController& c) { EXPECT_TRUE(c.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey))); }, 0},
        {"escape on the box", true, true,
         [](CropWithAspectController& c) {
             auto* box = dynamic_cast<SxCallOutBox*>(c.getParentComponent());
             ASSERT_NE(box, nullptr);
             box->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
             EXPECT_EQ(c.sourceImage, nullptr);
         },
         0},
        {"loop ended otherwise", true, true, [](CropWithAspectController&) {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        callback = {};
        callback.keep = c.keep;
        loops = 0;
        auto* fresh = new CropWithAspectController(c.hasCallback ? &callback : nullptr);
        CropWithAspectController::runModalLoop() = [&](juce::Component* box) {
            ++loops;
            c.act(*dynamic_cast<CropWithAspectController*>(static_cast<SxCallOutBox*>(box)->getContent()));
            return 0;
        };
        alive = fresh;
        fresh->runCrop(new SxImageRgbaBytes(300, 200), {0, 0, 300, 200}, &squareAspect, nullptr);
        EXPECT_EQ(loops, 1);
        EXPECT_EQ(alive, nullptr);
        EXPECT_EQ(callback.calls, c.calls);
        EXPECT_EQ(callback.kept, nullptr);
        EXPECT_EQ(host.mainWindow.getNumChildComponents(), 1); // the main component alone: no box left
    }

    // No photo: deleted at once, nothing shown.
    loops = 0;
    EXPECT_EQ(run(nullptr, {}, [](CropWithAspectController&) {}), 0);
    EXPECT_EQ(loops, 0);
    EXPECT_EQ(alive, nullptr);
}
