/*
 * Exercises a controller that stacks child components into a column, and the scrolling page that
 * wraps it. The tests add rows to a list, call a layout pass and compare the positions with sums
 * written out by hand, so list order, gap and top offset decide the results. Showing and hiding
 * goes through queued requests that an apply call turns into a chain of timers and animations. The
 * timers are fired by hand, and in the timed tests the toolkit clock is set by the test, so
 * nothing waits for real time. Row ownership moves during a test: a row without a parent must be
 * deleted by the test.
 */
#include <gtest/gtest.h>

#include "widgets/SxLayoutComponent.h"
#include "widgets/SxScroller.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// A column as the layout component sets one up: gap 10, first row at 10,
// 256 pixels wide.
struct Column
{
    Column()
    {
        // The offset is set before any row is added, so the sums in the tests start with 10 unless
        // a test overrides it.
        controller.topOffset = 10;
        controller.setBounds(0, 0, 256, 600);
    }
    // Deleting a component also removes it from controller.rows, so the loop walks a copy of the
    // list. Iterating the live list would invalidate the loop. The body runs before the controller
    // member is destroyed, so the list is still valid here.
    ~Column()
    {
        // Rows that were never laid out are still the test's.
        for (auto* row : std::vector<juce::Component*>(controller.rows))
            if (row->getParentComponent() == nullptr)
                delete row;
    }
    SxComponent* row(const juce::String& name, int height)
    {
        // The component starts without a parent and 100 wide, so a later width of 256 or 300 can
        // only come from the controller. A row that never enters the list, or is taken out again,
        // is not covered by the destructor above.
        auto* component = new SxComponent(name);
        component->setSize(100, height);
        return component;
    }
    // Gives the order of the list, not the order on screen, so it can be checked without a layout
    // pass.
    juce::String names() const
    {
        juce::StringArray list;
        for (auto* row : controller.rows)
            list.add(row->getName());
        return list.joinIntoString(",");
    }
    SxLayoutController controller{10};
};

// A widget that counts its reloads.
class CountingWidget : public SxComponent
{
public:
    using SxComponent::SxComponent;
    void update() override { ++updates; }
    int updates = 0;
};

// Runs the controller's pending timer of that id, as the message loop would.
void fire(SxLayoutController& controller, int id)
{
    // A failed ASSERT leaves only this helper, not the calling test, and the callback is then not
    // run. When the timer is pending, its callback runs at once, however long its interval is.
    ASSERT_TRUE(controller.isTimerRunning(id)) << id;
    controller.timerCallback(id);
}
} // namespace

TEST(SxLayoutControllerTest, FullWidthRowsStackWithTheGapAndAnimatedLayoutAddsTheLastGap)
{
    Column column;
    auto* a = column.row("a", 0);
    auto* b = column.row("b", 34);
    auto* c = column.row("c", 45);
    for (auto* row : {a, b, c})
        column.controller.addFullWidthRow(row, false);
    // A row handed in with height 0 gets 45, while b keeps its own 34. The width is already set on
    // adding, before the first layout.
    EXPECT_EQ(a->getHeight(), 45);
    EXPECT_EQ(b->getWidth(), 256);

    column.controller.layoutRows();
    EXPECT_EQ(column.controller.totalHeight, 10 + 45 + 10 + 34 + 10 + 45);
    EXPECT_EQ(column.controller.totalHeight, 154);
    // b starts at 10 + 45 + 10 = 65 and c at 65 + 34 + 10 = 109. The last row has no gap after it
    // in the plain layout.
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(0, 65, 256, 34));
    EXPECT_EQ(c->getY(), 109);

    // Rows follow the column's width.
    column.controller.setSize(300, 600);
    // The resize alone is enough here; no layout call comes between it and the check.
    EXPECT_EQ(c->getWidth(), 300);

    column.controller.relayoutAnimated(0, 9);
    // The total is updated during the call, before any animation has run: 154 plus a gap of 10
    // below the last row.
    EXPECT_EQ(column.controller.totalHeight, 164);
}

// Every layout pass takes the rows out of their parent and puts them back, so bounds expressions
// could be evaluated while the names they refer to cannot be resolved. JUCE reports that as an
// unknown symbol, which is why the test searches the error output.
TEST(SxLayoutControllerTest, LayingOutAgainPlacesTheRowsWithoutAnError)
{
    Column column;
    auto* a = column.row("a", 30);
    auto* b = column.row("b", 40);
    for (auto* row : {a, b})
        column.controller.addFullWidthRow(row, false);

    testing::internal::CaptureStderr();
    column.controller.layoutRows();
    column.controller.layoutRows(); // takes every row out of the column and puts it back
    column.controller.setSize(300, 600);
    // Removing a before the last pass moves b up to the top offset of 10. The earlier resize
    // reached both rows, so both are 300 wide.
    column.controller.removeRow(a);
    column.controller.layoutRows();
    const auto errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("Unknown symbol"), std::string::npos) << errors;
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(0, 10, 300, 40));
    EXPECT_EQ(a->getWidth(), 300) << "the row taken out keeps its place";
    // A removed row is no longer in the list, so the Column destructor would not find it.
    delete a;
}

TEST(SxLayoutControllerTest, PairAndTripleRowsShareTheWidth)
{
    Column column;
    auto* first = column.row("first", 30);
    auto* second = column.row("second", 40);
    column.controller.addPairRow(first, second, false);
    auto* one = column.row("one", 34);
    auto* two = column.row("two", 34);
    auto* three = column.row("three", 34);
    column.controller.addTripleRow(one, two, three, false);
    column.controller.layoutRows();

    // The controller puts the two components into a container, and that container is the row in
    // the column. The positions of first and second are therefore relative to it, not to the
    // column.
    auto* pair = first->getParentComponent();
    ASSERT_NE(pair, nullptr);
    // The container takes the larger of the heights 30 and 40, while each component keeps its own.
    EXPECT_EQ(pair->getHeight(), 40);
    EXPECT_EQ(pair->getWidth(), 256);
    EXPECT_EQ(second->getX() - first->getRight(), 10);
    EXPECT_EQ(second->getRight(), 256);
    EXPECT_EQ(first->getHeight(), 30);
    EXPECT_EQ(second->getHeight(), 40);

    // Thirds: side by side, inside the row and without overlap.
    EXPECT_EQ(one->getX(), 0);
    EXPECT_LT(one->getX(), two->getX());
    EXPECT_LT(two->getX(), three->getX());
    EXPECT_EQ(three->getRight(), 256);
    EXPECT_EQ(two->getBounds().getHeight(), 34);
    EXPECT_EQ(one->getParentComponent()->getHeight(), 44); // the three stand 10 down, 34 high: never cut off
    // The triple follows the pair in the column: offset 10, pair height 40, gap 10, so it starts
    // at 60.
    EXPECT_EQ(one->getParentComponent()->getY(), 10 + 40 + 10);
}

TEST(SxLayoutControllerTest, InsertingFindsTheFirstOccurrenceOrAppends)
{
    struct Case
    {
        // The first field lists the rows to build, separated by commas. A reference that is not
        // among them, such as z, stands for a component the controller has never been given, and x
        // must then go to the end whichever direction was asked for.
        const char* rows;
        const char* reference;
        bool before;
        const char* expected;
    };
    for (const Case& test : {Case{"a,b,c", "c", true, "a,b,x,c"}, Case{"c", "c", true, "x,c"},
                             Case{"a,b", "z", true, "a,b,x"}, Case{"a,b,c", "a", false, "a,x,b,c"},
                             Case{"a,b", "z", false, "a,b,x"}})
    {
        Column column;
        juce::Component* reference = nullptr;
        for (auto& name : juce::StringArray::fromTokens(test.rows, ",", {}))
        {
            auto* row = column.row(name, 20);
            column.controller.appendRow(row);
            if (name == test.reference)
                reference = row;
        }
        // The unknown reference is a real component, not a null pointer. It never enters the list,
        // so the unique_ptr has to delete it. The component is only created when no row matched.
        std::unique_ptr<SxComponent> unlisted(reference == nullptr ? column.row("z", 20) : nullptr);
        if (reference == nullptr)
            reference = unlisted.get();
        auto* x = column.row("x", 20);
        if (test.before)
            column.controller.insertRowBefore(x, reference, false);
        else
            column.controller.insertRowAfter(x, reference, false);
        EXPECT_EQ(column.names(), test.expected) << test.rows << " " << test.reference;
    }

    Column column;
    column.controller.appendRow(column.row("b", 20));
    // The two rows named b differ in height, so the 20 found below proves that the search returns
    // the earlier one.
    column.controller.appendRow(column.row("b", 99));
    column.controller.insertRowAtTop(column.row("a", 20), false);
    EXPECT_EQ(column.names(), "a,b,b");
    ASSERT_NE(column.controller.findRowByName("b"), nullptr);
    EXPECT_EQ(column.controller.findRowByName("b")->getHeight(), 20);
    EXPECT_EQ(column.controller.findRowByName("none"), nullptr);
}

TEST(SxLayoutControllerTest, ARowAtAlphaZeroTakesNoSpace)
{
    Column column;
    auto* a = column.row("a", 40);
    auto* hidden = column.row("hidden", 40);
    auto* c = column.row("c", 40);
    for (auto* row : {a, hidden, c})
        column.controller.addFullWidthRow(row, false);
    // Alpha, not the visible flag, is what takes the row out of the flow. The flag stays true
    // after the layout.
    hidden->setAlpha(0.0f);
    column.controller.layoutRows();
    EXPECT_TRUE(hidden->isVisible());
    // The hidden row is still given the place it would have, 10 + 40 + 10 = 60, but does not
    // advance the position, so c lands on the same spot. Neither its height nor a gap for it
    // enters the total of 100.
    EXPECT_EQ(hidden->getY(), 60);
    EXPECT_EQ(c->getY(), 60);
    EXPECT_EQ(column.controller.totalHeight, 10 + 40 + 10 + 40);
}

TEST(SxLayoutControllerTest, AKeptRowKeepsItsHorizontalTermsAndItsExpression)
{
    Column column;
    // An offset other than the usual 10 makes it plain that the top comes from the column and not
    // from the stored expression.
    column.controller.topOffset = 55;
    juce::Component holder;
    holder.setBounds(0, 0, 256, 100);
    auto* kept = column.row("kept", 30);
    holder.addAndMakeVisible(kept);
    // The four terms are left, top, right and bottom, so this is x 20, width 100 and height 30.
    // The layout replaces only the vertical place: top 0 becomes 55.
    const juce::String expression = "20, 0, left + 100, top + 30";
    sxSetBounds(*kept, expression);
    holder.removeChildComponent(kept);

    column.controller.addRow(kept, true);
    column.controller.layoutRows();
    EXPECT_EQ(kept->getBounds(), juce::Rectangle<int>(20, 55, 100, 30));
    EXPECT_EQ(sxStoredBoundsExpression(*kept), expression);
    // The second pass must start from the unchanged expression. If the first pass had stored its
    // own result, the row could drift or lose its left term.
    column.controller.layoutRows();
    EXPECT_EQ(kept->getBounds(), juce::Rectangle<int>(20, 55, 100, 30));

    // A stored expression of another shape leaves the row at the left edge.
    auto* odd = column.row("odd", 30);
    holder.addAndMakeVisible(odd);
    sxSetBounds(*odd, "5, 0, left + 50");
    holder.removeChildComponent(odd);
    column.controller.addRow(odd, true);
    column.controller.layoutRows();
    // The top is 55 + 30 + 10 = 95, below the kept row. The left term 5 is not used, because the
    // expression has three terms instead of four.
    EXPECT_EQ(odd->getPosition(), juce::Point<int>(0, 95));
}

TEST(SxLayoutControllerTest, RowDataStaysWithItsComponentAndGoesWithIt)
{
    Column column;
    auto* a = column.row("a", 40);
    auto* b = column.row("b", 40);
    column.controller.addFullWidthRow(a, false);
    column.controller.addFullWidthRow(b, true);
    column.controller.setSpaceAbove(a, 7);
    column.controller.setSpaceBelow(a, 3);
    column.controller.layoutRows();
    // The extra space adds to the offset and the gap instead of replacing them: a starts at 10 + 7
    // = 17, and b at 17 + 40 + 10 + 3 = 70.
    EXPECT_EQ(a->getY(), 17);
    EXPECT_EQ(b->getY(), 17 + 40 + 10 + 3);

    // Taken out and put back, a row keeps its spacing.
    column.controller.removeRow(a);
    column.controller.layoutRows();
    // The parent is checked after a layout pass, which is when the controller's children are set
    // up again from the list.
    EXPECT_EQ(a->getParentComponent(), nullptr);
    column.controller.insertRowAtTop(a, false);
    column.controller.layoutRows();
    EXPECT_EQ(a->getY(), 17);

    // Clearing the rows forgets the spacing and keeps the kept-layout flags.
    column.controller.clearRows();
    EXPECT_EQ(column.controller.getSpaceAbove(a), 0);
    EXPECT_TRUE(column.controller.keepsLayout(b));

    // A deleted component takes its data with it and leaves no row behind, so a
    // component made later can never inherit it.
    column.controller.appendRow(a);
    column.controller.setSpaceAbove(b, 9);
    // Setting a space for b guarantees that it has an entry although it is not in the row list, so
    // deleting it must lower the count by exactly one.
    const int entries = column.controller.getNumRowDataEntries();
    delete b;
    EXPECT_EQ(column.controller.getNumRowDataEntries(), entries - 1);
    EXPECT_EQ(column.names(), "a");
    column.controller.layoutRows();
    // The row is back at the plain offset of 10, since its 7 pixels were forgotten when the rows
    // were cleared.
    EXPECT_EQ(a->getY(), 10);
}

// Follows one mixed request through its stages: fade-out, slide of the remaining rows, fade-in,
// then clearing. Each stage starts the timer for the next one, so the timers have to be fired in
// this order.
TEST(SxLayoutControllerTest, HidingAndShowingRunsFadeOutsSlideFadeInsAndClear)
{
    SxToolkitClock::set(1000);
    Column column;
    auto* top = column.row("top", 40);
    auto* leaving = column.row("leaving", 40);
    auto* arriving = column.row("arriving", 40);
    auto* bottom = column.row("bottom", 40);
    for (auto* row : {top, leaving, arriving, bottom})
        column.controller.addFullWidthRow(row, false);
    arriving->setAlpha(0.0f);
    column.controller.layoutRows();
    // With arriving at alpha 0, the rows stand at 10, 60 and 110, and arriving shares 110 with
    // bottom.
    ASSERT_EQ(bottom->getY(), 110);

    column.controller.clearPendingVisibility();
    column.controller.setComponentVisible(leaving, false);
    column.controller.setComponentVisible(arriving, true);
    column.controller.setComponentVisible(top, true); // shows already: dropped
    // Three requests were made, but the one for top changes nothing and is not queued.
    EXPECT_EQ(column.controller.pendingRequests.size(), 2u);
    column.controller.applyVisibilityChanges(400, false);

    // The fade-out starts at once: the row is hidden and its picture fades.
    EXPECT_FALSE(leaving->isVisible());
    EXPECT_EQ(column.controller.getTimerInterval(SxLayoutController::relayoutOutTimer), 350);
    fire(column.controller, SxLayoutController::relayoutOutTimer);
    EXPECT_TRUE(column.controller.animator.isAnimating(arriving)); // into the place left free
    EXPECT_EQ(column.controller.getTimerInterval(SxLayoutController::fadeInTimer), 150);
    fire(column.controller, SxLayoutController::fadeInTimer);
    EXPECT_TRUE(column.controller.animator.isAnimating(arriving));
    EXPECT_EQ(column.controller.getTimerInterval(SxLayoutController::clearTimer), 150);
    fire(column.controller, SxLayoutController::clearTimer);
    EXPECT_TRUE(column.controller.pendingRequests.empty());
    EXPECT_TRUE(column.controller.hiddenComponents.empty());

    // The animations end where the sequence put the rows.
    for (int tick = 0; tick < 60 && column.controller.animator.isAnimating(); ++tick)
    {
        // The animator takes its time from the toolkit clock, so each tick moves the clock by 10
        // ms before the callback runs. The limit of 60 ticks lets an animation that never ends
        // fail the checks below instead of hanging the test.
        SxToolkitClock::advance(10);
        column.controller.animator.timerCallback();
    }
    // arriving has moved up from 110 into the place of leaving. bottom ends where it began,
    // because one row of 40 was exchanged for another.
    EXPECT_EQ(arriving->getY(), 60);
    EXPECT_EQ(bottom->getY(), 110);
    EXPECT_FLOAT_EQ(arriving->getAlpha(), 1.0f);
    EXPECT_TRUE(arriving->isVisible());
    SxToolkitClock::reset();
}

TEST(SxLayoutControllerTest, HidingOnlySlidesUpAfterTheFadeAndNothingPendingStartsNothing)
{
    Column column;
    auto* a = column.row("a", 40);
    auto* b = column.row("b", 40);
    column.controller.addFullWidthRow(a, false);
    column.controller.addFullWidthRow(b, false);
    column.controller.layoutRows();

    column.controller.setComponentVisible(a, true); // already shown
    // The only request was dropped, so the queue is empty and none of the four timers may start.
    column.controller.applyVisibilityChanges(400, false);
    for (int id : {105, 106, 110, 120})
        EXPECT_FALSE(column.controller.isTimerRunning(id));

    column.controller.clearPendingVisibility();
    column.controller.setComponentVisible(a, false);
    column.controller.applyVisibilityChanges(400, false);
    // With nothing to fade in, a different timer is used than in the mixed case, with an interval
    // of 155 instead of 350, and the clear step follows directly.
    EXPECT_EQ(column.controller.getTimerInterval(SxLayoutController::relayoutInTimer), 155);
    fire(column.controller, SxLayoutController::relayoutInTimer);
    EXPECT_EQ(column.controller.getTimerInterval(SxLayoutController::clearTimer), 150);
    // Passing true moves the components to their final places, so the end of the slide can be
    // checked without running it.
    column.controller.animator.cancelAllAnimations(true);
    EXPECT_EQ(b->getY(), 10);
    // This is an animated layout, so the gap below the last row is counted: 10 + 40 + 10 = 60.
    EXPECT_EQ(column.controller.totalHeight, 10 + 40 + 10);
    column.controller.stopTimer(SxLayoutController::clearTimer);
}

TEST(SxLayoutComponentTest, ZeroMillisecondsAppliesAtOnceAndTheColumnFollows)
{
    SxLayoutComponent page(false, true);
    page.setBounds(0, 0, 256, 300);
    auto* a = new CountingWidget("a");
    auto* b = new CountingWidget("b");
    auto* c = new CountingWidget("c");
    for (auto* row : {a, b, c})
    {
        row->setSize(10, 40);
        page.addFullWidthRow(row, false);
    }
    page.layoutRows();
    // The inner component adds 5 pixels below the column: 10 + 120 + 20 + 5 = 155.
    EXPECT_EQ(page.inner->getHeight(), 10 + 3 * 40 + 2 * 10 + 5);
    // With the flags (false, true) the column stands 5 pixels in and dragging is on. The next test
    // uses (true, false) and gets 0 and no dragging.
    EXPECT_EQ(page.controller->getX(), 5);
    EXPECT_EQ(page.controller->getWidth(), page.inner->getWidth() - 13);
    EXPECT_EQ(page.scroller->getName(), "SxLayoutComponentScroller");
    EXPECT_EQ(page.inner->getName(), "SxLayoutComponentScrollerInsideComponent");
    EXPECT_FALSE(page.scroller->horizontalDrag);
    EXPECT_TRUE(page.scroller->dragEnabled);

    page.controller->setComponentVisible(b, false);
    // A duration of 0 finishes inside the call: alpha, row places and inner height are final on
    // return, without a timer to fire.
    page.updateVisibility(0, false);
    EXPECT_FLOAT_EQ(b->getAlpha(), 0.0f);
    EXPECT_EQ(c->getY(), 60);
    EXPECT_EQ(page.inner->getHeight(), 10 + 40 + 10 + 40 + 5);
    EXPECT_FALSE(page.animator.isAnimating());

    page.controller->clearPendingVisibility();
    page.controller->setComponentVisible(b, true);
    page.updateVisibility(0, false);
    EXPECT_FLOAT_EQ(b->getAlpha(), 1.0f);
    EXPECT_EQ(c->getY(), 110);

    // update() reloads every tracked widget; a removed one is no longer reloaded.
    page.update();
    EXPECT_EQ(a->updates, 1);
    // Removal ends the tracking as well as the layout, so the second update leaves a at 1 while c
    // reaches 2. The test then owns a and deletes it.
    page.removeRow(a);
    page.update();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(c->updates, 2);
    page.layoutRows();
    delete a;
}

TEST(SxLayoutComponentTest, AShrinkingColumnEasesItsHeightDown)
{
    SxToolkitClock::set(5000);
    SxLayoutComponent page(true, false);
    page.setBounds(0, 0, 256, 300);
    auto* a = new SxComponent("a");
    auto* b = new SxComponent("b");
    for (auto* row : {a, b})
    {
        row->setSize(10, 40);
        page.addFullWidthRow(row, false);
    }
    page.layoutRows();
    EXPECT_EQ(page.controller->getX(), 0);
    EXPECT_FALSE(page.scroller->dragEnabled);
    // Two rows give 10 + 40 + 10 + 40 + 5 = 105. This height must still stand right after the hide
    // request, because the page only eases towards the smaller one.
    const int before = page.inner->getHeight();

    page.controller->setComponentVisible(b, false);
    page.updateVisibility(400, false);
    EXPECT_EQ(page.inner->getHeight(), before);
    EXPECT_TRUE(page.animator.isAnimating(page.inner));
    // The page animates the inner height with its own animator, separate from the controller's, so
    // each has to be finished on its own.
    page.animator.cancelAllAnimations(true);
    // The gap after the first row counts while a row follows it in the list.
    EXPECT_EQ(page.inner->getHeight(), 10 + 40 + 10 + 5);
    page.controller->animator.cancelAllAnimations(true);
    for (int id : {105, 106, 110, 120})
        page.controller->stopTimer(id);
    SxToolkitClock::reset();
}
