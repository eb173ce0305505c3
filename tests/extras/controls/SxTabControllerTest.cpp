/*
 * Checks a container that shows one of several pages, chosen by an int it reads through a pointer.
 * A test changes that int and calls update(), which fits the height to the chosen page at once,
 * fades out the page shown before and starts a timer. Only the timer callback changes shownIndex
 * and fades the new page in. The tests call that callback themselves, so they need neither a
 * running message loop nor a real delay.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxTabController.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
// A container of three pages whose rows are 57, 30 + 40 and 90 pixels high,
// in a 230-pixel column as the hand-tint panel places it.
struct TabFixture
{
    TabFixture()
    {
        column.setSize(230, 600);
        tabs = new SxTabController(&selected, "toolEffectTabController");
        column.addAndMakeVisible(tabs);
        tabs->setBounds("0, 0, left + 230, top + 200");
        // The pages must exist before rows can be added to them, and they are laid out once all
        // their rows are in.
        tabs->addPages(3, 0, 0);
        const std::vector<std::vector<int>> rowHeights = {{57}, {30, 40}, {90}};
        for (size_t p = 0; p < rowHeights.size(); ++p)
            for (int h : rowHeights[p])
            {
                auto* row = new SxComponent("row");
                row->setSize(230, h);
                tabs->pages[p]->addRow(row, true);
            }
        for (auto* page : tabs->pages)
            page->layoutRows();
    }
    // Runs before the members are destroyed, so the container goes while its parent column and the
    // int it points to are still alive.
    ~TabFixture() { delete tabs; }

    juce::Component column;
    int selected = 0;
    SxTabController* tabs = nullptr;
};
} // namespace

TEST(SxTabControllerTest, FirstUpdateSizesAtOnceAndFadesThePageInLater)
{
    TabFixture f;
    for (auto* page : f.tabs->pages)
        EXPECT_EQ(page->getAlpha(), 0.0f) << "pages start transparent";
    f.tabs->update();
    EXPECT_EQ(f.tabs->getHeight(), 57) << "the height follows at once";
    // Only the last term takes the new height, 200 becoming 57. The comparison is exact, down to
    // the spaces: the third term comes back as "left+230".
    EXPECT_EQ(sxStoredBoundsExpression(*f.tabs), "0, 0, left+230, top + 57");
    EXPECT_FALSE(f.tabs->animator.isAnimating()) << "nothing shown yet: nothing fades out";
    EXPECT_TRUE(f.tabs->isTimerRunning(SxTabController::fadeInTimer));
    EXPECT_EQ(f.tabs->getTimerInterval(SxTabController::fadeInTimer), 210);
    // -1 stands for no page shown; it stays so until the timer callback runs.
    EXPECT_EQ(f.tabs->shownIndex, -1);

    f.tabs->timerCallback(SxTabController::fadeInTimer);
    EXPECT_EQ(f.tabs->shownIndex, 0);
    EXPECT_TRUE(f.tabs->animator.isAnimating(f.tabs->pages[0]));
    EXPECT_FALSE(f.tabs->isTimerRunning(SxTabController::fadeInTimer)) << "it fires once";

    // The same index again: refreshed and measured, no fade, no timer.
    f.tabs->animator.cancelAllAnimations(true);
    f.tabs->update();
    EXPECT_FALSE(f.tabs->animator.isAnimating());
    EXPECT_FALSE(f.tabs->isTimerRunning(SxTabController::fadeInTimer));
    EXPECT_EQ(f.tabs->getHeight(), 57);
}

TEST(SxTabControllerTest, QuickChangesFadeInOnlyThePageSelectedWhenTheTimerFires)
{
    TabFixture f;
    f.tabs->update();
    f.tabs->timerCallback(SxTabController::fadeInTimer);
    f.tabs->animator.cancelAllAnimations(true);

    f.selected = 1;
    f.tabs->update();
    // Page 1 has two rows, 30 + 40 = 70.
    EXPECT_EQ(f.tabs->getHeight(), 70);
    EXPECT_FALSE(f.tabs->pages[0]->isVisible()) << "the shown page fades out";
    f.selected = 2;
    f.tabs->update();
    EXPECT_EQ(f.tabs->getHeight(), 90);
    EXPECT_EQ(f.tabs->shownIndex, 0) << "not changed before the timer";
    // The callback reads the selection as it is now, 2, so page 1, chosen and left before the
    // timer fired, never fades in.
    f.tabs->timerCallback(SxTabController::fadeInTimer);
    EXPECT_EQ(f.tabs->shownIndex, 2);
    EXPECT_TRUE(f.tabs->animator.isAnimating(f.tabs->pages[2]));
    EXPECT_FALSE(f.tabs->animator.isAnimating(f.tabs->pages[1]));
}

TEST(SxTabControllerTest, AnIndexNamingNoPageShowsNoneAndKeepsTheHeight)
{
    TabFixture f;
    f.tabs->update();
    f.tabs->timerCallback(SxTabController::fadeInTimer);
    // Valid indexes are 0 to 2: 3 is just past the end, -1 just before the start and 99 far
    // outside.
    for (int missing : {3, -1, 99})
    {
        f.selected = missing;
        f.tabs->update();
        EXPECT_EQ(f.tabs->getHeight(), 57) << missing;
        EXPECT_FALSE(f.tabs->isTimerRunning(SxTabController::fadeInTimer)) << missing;
        // Called by hand although no timer is running, to show that even then no page is picked.
        f.tabs->timerCallback(SxTabController::fadeInTimer);
        EXPECT_EQ(f.tabs->shownIndex, -1) << missing;
    }
    // Back to the first page: it shows again.
    f.selected = 0;
    // shownIndex is -1 by now, so index 0 counts as a change again and starts the timer, although
    // it was the first page shown.
    f.tabs->update();
    EXPECT_TRUE(f.tabs->isTimerRunning(SxTabController::fadeInTimer));
    f.tabs->timerCallback(SxTabController::fadeInTimer);
    EXPECT_EQ(f.tabs->shownIndex, 0);
}

TEST(SxTabControllerTest, OnlyAFourTermBoundsExpressionTakesTheHeight)
{
    {
        TabFixture f;
        // The fifth term makes the expression one that update() leaves as it is; the height still
        // changes to 57.
        f.tabs->setBounds("0, 0, left + 230, top + 200, 5");
        f.tabs->update();
        EXPECT_EQ(sxStoredBoundsExpression(*f.tabs), "0, 0, left + 230, top + 200, 5");
        EXPECT_EQ(f.tabs->getHeight(), 57);
    }
    juce::Component column;
    // The second case has plain integer bounds and no expression: the height goes from 200 to the
    // 44 of page 1's row, and no expression is created.
    int selected = 1;
    SxTabController tabs(&selected, "plain");
    column.addAndMakeVisible(tabs);
    tabs.setBounds(0, 0, 230, 200);
    tabs.addPages(2, 0, 0);
    auto* row = new SxComponent("row");
    row->setSize(230, 44);
    tabs.pages[1]->addRow(row, true);
    tabs.pages[1]->layoutRows();
    tabs.update();
    EXPECT_EQ(sxStoredBoundsExpression(tabs), "");
    EXPECT_EQ(tabs.getBounds(), juce::Rectangle<int>(0, 0, 230, 44));
}

TEST(SxTabControllerTest, ResizedGivesEveryPageTheWholeContainer)
{
    TabFixture f;
    // setSize() calls resized() before it returns, so the pages can be checked straight away.
    f.tabs->setSize(200, 80);
    for (auto* page : f.tabs->pages)
        EXPECT_EQ(page->getBounds(), juce::Rectangle<int>(0, 0, 200, 80));
}

TEST(SxTabControllerTest, AnUpdateKeepsThePlaceItsRowStackGaveIt)
{
    // A caption row above the container, as the hand-tint section has its
    // tool row there.
    SxLayoutComponent column(true, false);
    column.setSize(230, 600);
    auto* caption = new SxComponent("caption");
    caption->setSize(230, 40);
    column.addRow(caption, false);
    int selected = 1;
    auto* tabs = new SxTabController(&selected, "tabs");
    tabs->setBounds("0, 0, left + 230, top + 200");
    column.addRow(tabs, false);
    tabs->addPages(2, 0, 0);
    auto* row = new SxComponent("row");
    row->setSize(230, 44);
    tabs->pages[1]->addRow(row, true);
    tabs->pages[1]->layoutRows();
    column.layoutRows();
    // Read after the layout instead of assumed to be 40, since the test only requires the
    // container to start at or below the caption's end.
    const int placedY = tabs->getY();
    ASSERT_GE(placedY, 40);

    tabs->update();
    // The expression's own top is 0, so applying it whole would move the container up over the
    // caption; only the height may change.
    EXPECT_EQ(tabs->getBounds(), juce::Rectangle<int>(0, placedY, 230, 44)) << "under the caption, not on it";
    EXPECT_EQ(sxStoredBoundsExpression(*tabs), "0, 0, left+230, top + 44");
    // Another layout pass must agree with the rewritten expression and leave the container where
    // it was.
    column.layoutRows();
    EXPECT_EQ(tabs->getY(), placedY);
}
