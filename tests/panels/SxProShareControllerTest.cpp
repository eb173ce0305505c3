/*
 * Checks a share panel's row layout, its fill and reset cycle, the clicks and keys it reports, and
 * its recommended apps. A fixture joins a panel to a callback that records what the panel asks
 * for. A test fills the panel with numbered programs, which then fits the panel's height to its
 * rows, and reads positions and texts back from the content's child components. Anything that
 * decides the rows has to be set before the first fill, because a built panel ignores later ones
 * until it is reset.
 */
#include <gtest/gtest.h>

#include "panels/SxProShareController.h"
#include "tests/panels/ShareTestSupport.h"
#include "widgets/SxScroller.h"

namespace
{
struct SharePanelFixture
{
    // Declared before the panel, which is given its address, so that it is constructed first and
    // destroyed last.
    ShareRecordingCallback callback;
    SxProShareController panel{&callback};

    SharePanelFixture() { panel.setSize(280, 1640); }

    void fill(int programCount)
    {
        std::vector<SxShareProgramEntry> programs;
        for (int i = 0; i < programCount; ++i)
            programs.push_back({"Program " + juce::String(i), {}});
        // The height on the next line depends on the rows, so the fill has to come first.
        fillShareController(panel, programs, false);
        panel.setSize(280, shareControllerHeight(panel));
    }

    // The content's child components of a name, top to bottom: "y name".
    juce::StringArray rowsNamed(const juce::String& name) const
    {
        juce::StringArray rows;
        for (auto* child : panel.getContent()->getChildren())
            if (child->getName() == name)
            {
                // A child of that name that is no label still gives a row, with its y and a blank
                // text.
                auto* label = dynamic_cast<juce::Label*>(child);
                rows.add(juce::String(child->getY()) + " " + (label != nullptr ? label->getText() : juce::String()));
            }
        return rows;
    }

    // One string for each label inside a button of the content: the button's y, its name, which is
    // the entry's id, and the label's text.
    juce::StringArray entryRows() const
    {
        juce::StringArray rows;
        for (auto* child : panel.getContent()->getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child))
                for (auto* inner : button->getChildren())
                    if (auto* label = dynamic_cast<juce::Label*>(inner))
                        rows.add(juce::String(button->getY()) + " " + button->getName() + " " + label->getText());
        return rows;
    }
};
} // namespace

// The rows stack as the layout rule says: titles 15 below the rows above,
// entries 45 apart, the content 5 taller than the next free y; the panel
// shows at most 450 and then scrolls.
TEST(SxProShareController, StacksTheRowsAndScrollsBeyond450)
{
    {
        SharePanelFixture f;
        f.fill(1);
        EXPECT_EQ(f.rowsNamed("SxShareDialogButtonLabel"),
                  juce::StringArray({"-2 Save", "118 Social", "283 Send To..."}));
        // Entries start 25 below their title. Two from 23 end at 113, the next title is at 118 and
        // its entries start at 143.
        EXPECT_EQ(f.entryRows(), juce::StringArray({"23 0 Save", "68 2 Save Preset", "143 8 Follow Us",
                                                    "188 9 Newsletter Signup", "233 10 Email Support",
                                                    "308 100 Program 0"}));
        // The last entry is at 308, and 308 + 45 = 353.
        EXPECT_EQ(f.panel.getNextY(), 353);
        EXPECT_EQ(f.panel.getContent()->getHeight(), 358);
        EXPECT_EQ(f.panel.getHeight(), 353);
        EXPECT_FALSE(f.panel.getScroller()->getVerticalScrollBar().isVisible());
    }
    // Without programs the rows end at 278. Nine programs start at 308 and end at 308 + 9 * 45 =
    // 713, over the limit of 450.
    const struct
    {
        int programs, nextY, height;
        bool scrolls;
    } cases[] = {{0, 278, 278, false}, {9, 713, 450, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.programs);
        SharePanelFixture f;
        f.fill(c.programs);
        EXPECT_EQ(f.panel.getNextY(), c.nextY);
        EXPECT_EQ(f.panel.getHeight(), c.height);
        EXPECT_EQ(f.panel.getScroller()->getHeight(), c.height);
        EXPECT_EQ(f.panel.getContent()->getHeight(), c.nextY + 5);
        EXPECT_EQ(f.panel.getScroller()->getVerticalScrollBar().isVisible(), c.scrolls);
        EXPECT_EQ(f.rowsNamed("SxShareDialogButtonLabel").contains("283 Send To..."), c.programs > 0);
    }
}

// Filling a built panel adds nothing; Escape asks to close; a reset panel is
// empty and opaque, and filling it again gives the same rows.
TEST(SxProShareController, IsFilledOncePerOpeningAndRebuiltAfterAReset)
{
    SharePanelFixture f;
    f.fill(2);
    const juce::StringArray first = f.entryRows();
    f.fill(2);
    EXPECT_EQ(f.entryRows(), first);
    // Five fixed entries and two programs; a second build would have raised the count.
    EXPECT_EQ(f.panel.getEntries().size(), 7u);
    EXPECT_FALSE(f.panel.isOpaque());

    EXPECT_TRUE(f.panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(f.panel.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(f.callback.closes, 1);

    f.panel.reset();
    EXPECT_FALSE(f.panel.isBuilt());
    EXPECT_TRUE(f.panel.isOpaque());
    EXPECT_EQ(f.panel.getNumChildComponents(), 0);
    EXPECT_TRUE(f.panel.getEntries().empty());
    EXPECT_EQ(f.panel.getNextY(), 8);

    f.fill(2);
    EXPECT_EQ(f.entryRows(), first);
}

// A click reports the entry's id; "closeImage" asks to close.
TEST(SxProShareController, ReportsTheClickedEntry)
{
    SharePanelFixture f;
    f.fill(3);
    for (auto* child : f.panel.getContent()->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getName() == "102")
            f.panel.buttonClicked(button);
    // This button is no child of the panel, so the name alone has to identify it.
    juce::TextButton close("closeImage");
    f.panel.buttonClicked(&close);
    EXPECT_EQ(f.callback.chosen, std::vector<int>({102}));
    EXPECT_EQ(f.callback.closes, 1);
}

// Up to three recommended apps, distinct, under ids from 15050.
TEST(SxProShareController, ShowsAtMostThreeRecommendedApps)
{
    for (const int candidates : {2, 6})
    {
        SharePanelFixture f;
        // Added before the fill, since the rows are built there.
        for (int i = 0; i < candidates; ++i)
            f.panel.recommendedCandidates.push_back({"App " + juce::String(i), {}});
        f.fill(0);
        juce::StringArray shown;
        std::vector<int> ids;
        for (const auto& entry : f.panel.getEntries())
            if (entry->id >= SxProShareController::firstRecommendedId)
            {
                // A repeated app would leave this list shorter than the ids and fail the checks of
                // size and last id.
                shown.addIfNotAlreadyThere(entry->name);
                ids.push_back(entry->id);
            }
        EXPECT_EQ(shown.size(), juce::jmin(candidates, 3));
        EXPECT_EQ(ids.front(), 15050);
        EXPECT_EQ(ids.back(), 15050 + shown.size() - 1);
        // With no programs this title takes the y that "Send To..." has otherwise.
        EXPECT_TRUE(f.rowsNamed("SxShareDialogButtonLabel").contains("283 Recommended Apps"));
    }
}
