// The sticker tool over a sticker host layer: selection by press, moving,
// the corner step (scale and turn, the floor, a step through the centre),
// locked stickers, the item buttons and their room, the clone's undo step,
// the close that lets the owner delete, the bubble's inline editor, and the
// two-finger gesture.
#include <cmath>

#include "tests/extras/tools/StickerHostLayer.h"
#include "tests/tools/CanvasPointerFixture.h"
#include "tests/widgets/FakeToolkitHost.h"

#include "extras/tools/SxBubbleItem.h"
#include "extras/tools/SxFunStuffPlacementTool.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// Each test gets a 1000 x 800 image with the tool active in the host and the sticker layer as its
// callback. Pointer events go in through press, drag and release, and results are read from the
// stickers and from what owner and host recorded.
struct StickerTool : CanvasPointerFixture
{
    StickerTool()
    {
        // A fixed seed makes whatever is drawn from this generator the same on each run.
        SxSystemRandom::setSeed(117);
        view.imageWidth = 1000;
        view.imageHeight = 800;
        tool.funCallback = &owner;
        host.setActiveTool(&tool);
        // Drops whatever activating the tool recorded, so a test sees only what its own steps
        // cause.
        owner.calls.clear();
        owner.selections.clear();
    }

    // A sticker 200 x 100 at (cx, cy): corners 0 top-left, 2 top-right,
    // 3 bottom-right.
    template <class Item = SxFunItem>
    Item* sticker(float cx = 300.0f, float cy = 300.0f, float w = 200.0f, float h = 100.0f)
    {
        // The owner holds the raw pointer from here on and deletes it, so tests must not delete a
        // sticker themselves.
        auto* item = owner.addItem(new Item());
        item->view = &view;
        item->center = {cx, cy};
        item->scale = {w, h};
        // Comes after centre and scale are set, so that what it works out from them matches the
        // new place.
        item->update();
        return item;
    }
    void click(float x, float y)
    {
        press(x, y);
        release(x, y);
    }
    // The indexes used below are 0 close, 1 lock or edit depending on which of the two the sticker
    // has switched on, 2 clone and 4 reset. Take the position again after a sticker moves or
    // changes size.
    SxStrokePoint button(SxFunItem* item, int index) { return tool.getButtonPosition(item, &view, 34.0f, index); }
    juce::Image overlay()
    {
        // Starts fully transparent, so the pixels read back come from the overlay alone and not
        // from a canvas beneath it.
        juce::Image out(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        return out;
    }

    FakeToolkitHost toolkit;
    StickerHostLayer owner;
    SxFunStuffPlacementTool tool{"stickerTool", {}, {}, {}};
};

// Ranges from 0 to 2 and ignores hue: opaque white against transparent black gives 1 + 1, against
// opaque black 1 + 0.
float pixelDifference(juce::Colour p, juce::Colour q)
{
    return std::abs(p.getBrightness() - q.getBrightness()) + std::abs(p.getFloatAlpha() - q.getFloatAlpha());
}

// Of the pixels of area where the two candidates differ clearly, how many
// of drawn match the first better than the second.
int pixelsNearerFirst(const juce::Image& drawn, const juce::Image& first, const juce::Image& second,
                      juce::Rectangle<int> area, int& differing)
{
    int nearer = 0;
    differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = first.getPixelAt(x, y), b = second.getPixelAt(x, y), d = drawn.getPixelAt(x, y);
            // Pixels where the two candidates look alike cannot tell which was drawn, so they
            // count in neither total.
            if (pixelDifference(a, b) < 0.3f)
                continue;
            ++differing;
            // A tie counts against the first candidate, so an area where nothing was drawn cannot
            // pass by being equally far from both.
            if (pixelDifference(d, a) < pixelDifference(d, b))
                ++nearer;
        }
    return nearer;
}
} // namespace

TEST_F(StickerTool, APressSelectsAnUnselectedStickerAndThatGestureDoesNotMoveIt)
{
    // The two overlap: this one covers x 200 to 400 and y 250 to 350, the next x 220 to 420 and y
    // 260 to 360. The press at (330, 320) lies in both, and the one added later must win.
    auto* back = sticker(300, 300);
    auto* front = sticker(320, 310);
    press(330, 320);
    drag(500, 500);
    release(500, 500);
    EXPECT_TRUE(front->isSelected);
    EXPECT_FALSE(back->isSelected);
    EXPECT_EQ(owner.selections, std::vector<SxFunItem*>{front});
    EXPECT_EQ(placeOf(front), "320, 310 size 200 x 100 turned 0");
    EXPECT_TRUE(owner.changes.empty());

    // The next press moves it, the centre held inside the image.
    press(330, 320);
    drag(430, 370);
    EXPECT_EQ(front->center.x, 420.0f);
    EXPECT_EQ(front->center.y, 360.0f);
    // The centre would go to 320 + (1500 - 330) = 1490, past the width of 1000. The step is
    // dropped as a whole, not clamped to the edge, hence 420 again below.
    drag(1500, 370); // would leave the image: stays at the last place inside
    EXPECT_EQ(front->center.x, 420.0f);
    release(1500, 370);
    ASSERT_FALSE(owner.changes.empty());
    EXPECT_TRUE(owner.changes.back().committed);
    // The report carries the place from before the whole gesture, not from before its last step,
    // which is what an undo has to restore.
    EXPECT_EQ(placeOf(&owner.changes.back().previous), "320, 310 size 200 x 100 turned 0");
}

TEST_F(StickerTool, ACornerDragScalesByTheDistanceRatioAndTurnsUnlessShiftIsHeld)
{
    for (const bool shift : {false, true})
    {
        SCOPED_TRACE(shift ? "shift" : "plain");
        owner.deleteItems();
        auto* item = sticker(300, 300, 200, 100);
        tool.selectItem(item);
        const juce::ModifierKeys mods = shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys();
        // Corner 3 (400, 350), at sqrt(100^2 + 50^2) from the centre; dragged
        // to twice that distance, turned a quarter about the centre.
        press(400, 350, mods);
        drag(300 - 100.0f, 300 + 200.0f, mods);
        release(300 - 100.0f, 300 + 200.0f, mods);
        EXPECT_NEAR(item->scale.x, 400.0f, 0.01f);
        EXPECT_NEAR(item->scale.y, 200.0f, 0.01f);
        // The arguments are x first, then y, so the angle is measured from the downward axis and a
        // clockwise turn on screen is negative: -0.464 - 1.107 = -1.571, a quarter turn.
        const double swept = std::atan2(-100.0, 200.0) - std::atan2(100.0, 50.0);
        EXPECT_NEAR(item->orientation, shift ? 0.0 : swept, 1e-5);
        EXPECT_TRUE(owner.changes.back().committed);
    }
}

TEST_F(StickerTool, ShrinkingStopsAtThreeHandleRadiiAndAStepThroughTheCentreKeepsTheSizeFinite)
{
    for (const float z : {1.0f, 2.0f})
    {
        SCOPED_TRACE(z);
        owner.deleteItems();
        view.zoom = z;
        auto* item = sticker(300, 300, 200, 100);
        tool.selectItem(item);
        // Pointer events are in view coordinates while stickers are in image coordinates, so at
        // zoom 2 the corner must be converted before it is pressed.
        const auto corner = view.imageToViewPoint(item->getHandlePoint(3));
        press(corner.x, corner.y);
        const auto centre = view.imageToViewPoint(item->center);
        // The last step is 40/41 of the way in, where the plain distance ratio would leave a width
        // of about 200 / 41 = 4.9, well under the floor at either zoom.
        for (int i = 1; i <= 40; ++i) // towards the centre, not quite on it
        {
            const float t = (float)i / 41.0f;
            drag(corner.x + (centre.x - corner.x) * t, corner.y + (centre.y - corner.y) * t);
        }
        // The handle radius is cut to a whole number before it is tripled: 15 gives 45 at zoom 1,
        // and 7.5 becomes 7 and gives 21 at zoom 2.
        const float floorSide = 3.0f * (float)(int)(15.0f / z);
        EXPECT_GE(std::max(item->scale.x, item->scale.y), floorSide * 0.999f);
        // The upper bound proves that the drag really shrank the sticker close to the floor; a
        // drag that did nothing would leave 200 and fail.
        EXPECT_LT(std::max(item->scale.x, item->scale.y), floorSide * 2.0f);

        // Here the distance to the centre is zero, so a ratio taken from this step to the next
        // would divide by zero.
        drag(centre.x, centre.y); // exactly on the centre
        drag(centre.x + 40.0f, centre.y + 20.0f);
        EXPECT_TRUE(std::isfinite(item->scale.x) && std::isfinite(item->scale.y));
        EXPECT_GT(item->scale.x, 0.0f);
        release(centre.x + 40.0f, centre.y + 20.0f);
    }
}

TEST_F(StickerTool, ALockedStickerIsGreyStaysWhereItIsAndShowsTheShutLock)
{
    auto* item = sticker(300, 300, 200, 100);
    item->lockButton = true;
    auto* other = sticker(700, 600, 200, 100);
    tool.selectItem(item);
    const auto lock = button(item, 1);
    click(lock.x, lock.y);
    EXPECT_TRUE(item->isCurrentlyLocked);

    // Two attempts on the locked sticker: this one drags its body, the next its bottom-right
    // corner at (400, 350). Neither may change place, size or turn.
    press(300, 300);
    drag(350, 340);
    release(350, 340);
    press(400, 350);
    drag(450, 450);
    release(450, 450);
    EXPECT_EQ(placeOf(item), "300, 300 size 200 x 100 turned 0");

    other->isCurrentlyLocked = true;
    tool.selectItem(item);
    const auto out = overlay();
    // The unselected locked sticker's outline on its top edge; the selected
    // one's on its left edge (away from handles and buttons).
    EXPECT_EQ(out.getPixelAt(700, 550).getRed(), 150);
    EXPECT_EQ(out.getPixelAt(200, 320).getRed(), 150);

    // Both reference icons go on canvases of the overlay's size and at the same spot, so the three
    // images can be compared pixel by pixel.
    juce::Image shut(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Image open(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    const juce::Rectangle<float> at(lock.x - 11.0f, lock.y - 11.0f, 23.0f, 23.0f);
    juce::Graphics(shut).drawImage(sxInterfaceImage("butn_lock"), at, juce::RectanglePlacement::stretchToFit);
    juce::Graphics(open).drawImage(sxInterfaceImage("butn_unlock"), at, juce::RectanglePlacement::stretchToFit);
    int differing = 0;
    const int nearer = pixelsNearerFirst(out, shut, open, at.toNearestInt(), differing);
    // Guards the ratio below: with hardly any differing pixels, a match would say nothing about
    // which icon was drawn.
    EXPECT_GT(differing, 10);
    EXPECT_GT(nearer, differing * 9 / 10);
}

TEST_F(StickerTool, AShortTopEdgeShowsAndHitsOnlyCloseAndReset)
{
    struct Case
    {
        float width;
        bool sideButtons;
    };
    // The widths lie on either side of the limit: at 109 a click where the clone button would be
    // adds nothing, at 111 it adds a second sticker.
    for (const Case c : {Case{109.0f, false}, Case{111.0f, true}})
    {
        SCOPED_TRACE(c.width);
        owner.deleteItems();
        owner.calls.clear();
        auto* item = sticker(300, 300, c.width, 100);
        item->cloneButton = true;
        item->editButton = true;
        item->resetButton = true;
        tool.selectItem(item);
        const auto clone = button(item, 2);
        click(clone.x, clone.y);
        EXPECT_EQ(owner.items.size(), c.sideButtons ? 2u : 1u);
        // A clone is appended and takes the selection, so the original is fetched from the front
        // and selected again before its reset button is tried.
        item = owner.items.front();
        tool.selectItem(item);
        const auto reset = button(item, 4);
        click(reset.x, reset.y);
        EXPECT_EQ(owner.calls.back(), "reset");
    }
}

TEST_F(StickerTool, TheCloneButtonAddsASelectedCopyThirtyPixelsOnWithOneUndoStep)
{
    auto* item = sticker(300, 300, 200, 100);
    item->cloneButton = true;
    item->image = new SxImageRgbaBytes(20, 10);
    tool.selectItem(item);
    // Removes what selecting the sticker recorded, so the exact list checked below holds the
    // clone's own calls in their order.
    owner.calls.clear();
    const auto at = button(item, 2);
    click(at.x, at.y);
    ASSERT_EQ(owner.items.size(), 2u);
    auto* copy = owner.items.back();
    EXPECT_EQ(placeOf(copy), "330, 330 size 200 x 100 turned 0");
    EXPECT_TRUE(copy->isSelected);
    EXPECT_FALSE(item->isSelected);
    EXPECT_EQ(copy->image->getWidth(), 20);
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"selection", "commit"}));
    EXPECT_EQ(owner.selections.back(), copy);
}

TEST_F(StickerTool, TheCloseButtonLetsTheOwnerDeleteTheStickerAndTheToolForgetsIt)
{
    auto* item = sticker(300, 300, 200, 100);
    tool.selectItem(item);
    // Makes hoverItem point at the sticker as well as activeItem, so both have to be cleared when
    // it is deleted.
    view.mouseMove(canvasEvent(view, {300, 300})); // hovered too
    const auto at = button(item, 0);
    click(at.x, at.y);
    EXPECT_TRUE(owner.items.empty());
    EXPECT_EQ(tool.activeItem, nullptr);
    EXPECT_EQ(tool.hoverItem, nullptr);
    // Nothing reads the deleted sticker afterwards.
    view.mouseMove(canvasEvent(view, {310, 300}));
    drag(320, 320);
    // The picture is thrown away; painting is run because it would touch a stale sticker pointer.
    overlay();
}

TEST_F(StickerTool, AClickInABubbleOpensItsTextEditorAndAMoveOfTenPixelsIsReportedInstead)
{
    auto* bubble = sticker<SxBubbleItem>(300, 300, 200, 100);
    bubble->image = new SxImageRgbaBytes(200, 100);
    bubble->buildEditor();
    tool.selectItem(bubble);
    click(300, 300);
    ASSERT_EQ(toolkit.modal.size(), 1u);
    EXPECT_NE(dynamic_cast<SxCallOutBox*>(toolkit.modal.back()), nullptr);
    EXPECT_TRUE(owner.changes.empty());
    // The call-out has to be closed first, since the second half expects an empty modal list after
    // its drag.
    dynamic_cast<SxDismissable*>(toolkit.modal.back())->dismiss();
    EXPECT_FALSE(bubble->isEditorShown());

    press(300, 300);
    drag(310, 300);
    release(310, 300);
    EXPECT_TRUE(toolkit.modal.empty());
    ASSERT_FALSE(owner.changes.empty());
    EXPECT_TRUE(owner.changes.back().committed);
}

TEST_F(StickerTool, TheEditButtonShowsTheEditorAndReturnsAtOnce)
{
    auto* item = sticker(300, 300, 200, 100);
    item->editButton = true;
    item->buildEditor();
    tool.selectItem(item);
    const auto at = button(item, 1);
    click(at.x, at.y);
    // The call-out is still open although click() has returned, so showing it does not block until
    // it is dismissed.
    ASSERT_EQ(toolkit.modal.size(), 1u);
    EXPECT_TRUE(item->isEditorShown());
    dynamic_cast<SxDismissable*>(toolkit.modal.back())->dismiss();
    EXPECT_FALSE(item->isEditorShown());
}

TEST_F(StickerTool, TwoFingersZoomTheViewAndLeaveTheStickersAlone)
{
    auto* item = sticker(300, 300, 200, 100);
    tool.selectItem(item);
    host.basePinchAllowed = true;
    // The two held fingers must be in place before the press, which would otherwise start moving
    // the selected sticker under it.
    view.givenHeld.push_back(canvasEvent(view, {300, 300}));
    view.givenHeld.push_back(canvasEvent(view, {500, 300}));
    press(300, 300);
    drag(250, 300);
    EXPECT_TRUE(tool.pinchActive);
    // Any of the three recorded kinds of zoom call will do; the test does not fix which one the
    // tool uses.
    EXPECT_NE(view.zoomSteps.size() + view.zoomPoints.size() + (size_t)view.zoomCalls, 0u);
    EXPECT_EQ(placeOf(item), "300, 300 size 200 x 100 turned 0");
    // Both fingers are lifted before the release, so the tool finds none held when it ends the
    // pinch.
    view.givenHeld.clear();
    release(250, 300);
    EXPECT_FALSE(tool.pinchActive);
    EXPECT_TRUE(owner.changes.empty());
}
