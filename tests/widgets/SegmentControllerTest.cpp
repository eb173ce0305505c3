/*
 * Exercises two kinds of segment bar, a fixed one and a scrolling one, and a captioned row that
 * ties such a bar to an int. Helpers size a bar, add its segments and then build it, so the tests
 * can look straight at the finished buttons. Clicks go directly to a button's mouse handlers, and
 * the bar or row passes the choice on to a recorder standing in for the owner. Painted results are
 * read back from an image pixel by pixel. The two bars differ on purpose in how they treat
 * out-of-range indices and repeated clicks, so an expectation for one must not be copied to the
 * other.
 */
#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SegmentController.h"
#include "widgets/SxLabelSegmentController.h"

namespace
{
// Plays the owner for both callback interfaces: a bar reports through segmentChanged, a labelled
// row through controlChanged.
class Recorder : public SegmentControllerCallback, public SxControlChangedCallback
{
public:
    void segmentChanged(int index, SegmentController* bar) override
    {
        indices.push_back(index);
        fromBar = bar != nullptr;
    }
    void controlChanged(juce::Component* control) override
    {
        ++changes;
        // Reads the bound int during the callback, not after it, so a test can tell whether the
        // value was already written when the owner heard of the change. The value -100 marks a
        // report that came with nothing bound.
        valueSeen = bound != nullptr ? *bound : -100;
        changedName = control->getName();
    }
    std::vector<int> indices;
    bool fromBar = false;
    int changes = 0;
    // Not owned; the int must live as long as reports can arrive.
    int* bound = nullptr;
    // Stays -1 until the first report, which keeps "never called" apart from the -100 of an
    // unbound report.
    int valueSeen = -1;
    juce::String changedName;
};

// Presses and releases the mouse over the button, as a click of the user.
void click(juce::Button& button)
{
    // The centre lies inside the button, so the release counts as a click and not as a press
    // dragged off it.
    const auto event = mouseEventAt(button, button.getLocalBounds().getCentre().toFloat());
    // juce::Button declares its mouse handlers protected, while they are public in
    // juce::Component, so the calls go through the base class.
    juce::Component& component = button;
    component.mouseDown(event);
    component.mouseUp(event);
}

// Gives the bar its size before buildSegments, so the buttons can be laid out from the real width
// at once.
std::unique_ptr<SegmentController> fixedBar(bool fullWidth, int width, int height, int count)
{
    auto bar = std::make_unique<SegmentController>(fullWidth);
    bar->setSize(width, height);
    bar->addSegments("Seg", count);
    bar->buildSegments();
    return bar;
}

// Sets segmentWidth before building. The strip is then count times segmentWidth wide, whatever the
// bar's own width: 6 segments of 100 make 600 pixels in a bar of 300.
std::unique_ptr<SxScrollingSegmentController> scrollingBar(int width, int segmentWidth, int count)
{
    auto bar = std::make_unique<SxScrollingSegmentController>(false);
    bar->segmentWidth = segmentWidth;
    bar->setSize(width, 27);
    for (int i = 0; i < count; ++i)
        bar->addSegment("S" + juce::String(i));
    bar->buildSegments();
    bar->setEnabled(true);
    return bar;
}

const juce::Colour turquoise(81, 196, 212);
} // namespace

TEST(SegmentControllerTest, SegmentsShareTheWidthAndTheLastReachesTheRightEdge)
{
    struct Case
    {
        bool fullWidth;
        int width, count;
        std::vector<int> xs, widths;
    };
    // A bar that isn't full width keeps 10 pixels back when sharing: (100 - 10) / 3 = 30 for the
    // first two, and the last runs from 60 to the edge, 40 wide. At full width 100 / 3 rounds down
    // to 33, and the last takes the odd pixel, 34.
    const Case cases[] = {
        {false, 100, 3, {0, 30, 60}, {30, 30, 40}},
        {true, 100, 3, {0, 33, 66}, {33, 33, 34}},
        {true, 120, 1, {0}, {120}},
        // Narrower than the kept 10 pixels: no negative widths, the last takes the rest.
        {false, 6, 2, {0, 0}, {0, 6}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + (c.fullWidth ? " full" : " fixed"));
        auto bar = fixedBar(c.fullWidth, c.width, 27, c.count);
        // Must stop the test on a mismatch, as the loop below indexes the buttons by the expected
        // count.
        ASSERT_EQ(bar->segmentButtons.size(), (size_t)c.count);
        for (int i = 0; i < c.count; ++i)
        {
            const auto* b = bar->segmentButtons[(size_t)i];
            EXPECT_EQ(b->getX(), c.xs[(size_t)i]);
            EXPECT_EQ(b->getWidth(), c.widths[(size_t)i]);
            // A button is named after its zero-based index, not after its label.
            EXPECT_EQ(b->getName(), juce::String(i));
            EXPECT_EQ(b->getHeight(), 27);
        }
        // First, middle and last segments, a single one being a first one.
        EXPECT_NE(dynamic_cast<SxSegmentLeftButton*>(bar->segmentButtons.front()), nullptr);
        if (c.count > 1)
        {
            EXPECT_NE(dynamic_cast<SxSegmentRightButton*>(bar->segmentButtons.back()), nullptr);
        }
        // Building selects the first segment without any call to setSelectedIndex.
        EXPECT_EQ(bar->getSelectedIndex(), 0);
    }

    // A bar without segments builds nothing.
    SegmentController empty(true);
    empty.setSize(100, 27);
    empty.buildSegments();
    EXPECT_EQ(empty.segmentHolder, nullptr);
    EXPECT_EQ(empty.getSelectedIndex(), -1);
    // Nothing is checked afterwards; the call just has to return when there is no button to
    // select.
    empty.setSelectedIndex(2);
}

TEST(SegmentControllerTest, LabelsTooltipsAndNumberedSegments)
{
    SegmentController bar(true);
    bar.setSize(150, 22);
    bar.addSegments("", 3);
    // Both the common tooltip and the one for a single segment are set before buildSegments. Added
    // tooltips go to segments in order, and a segment without one falls back to the common text,
    // as the second does here.
    bar.tooltip = "Common";
    bar.addSegmentTooltip("First");
    bar.buildSegments();
    // Numbering starts at 1, although indices and button names start at 0.
    ASSERT_EQ(bar.segmentLabels, (std::vector<juce::String>{"1", "2", "3"}));
    EXPECT_EQ(bar.segmentButtons[0]->getTooltip(), "First");
    EXPECT_EQ(bar.segmentButtons[1]->getTooltip(), "Common");

    auto* label = dynamic_cast<juce::Label*>(bar.segmentButtons[1]->getChildComponent(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getName(), "SxSegmentButtonsLabel");
    EXPECT_EQ(label->getText(), "2");
    // The button is 150 / 3 = 50 wide, the label 5 less.
    EXPECT_EQ(label->getWidth(), 45);
    // Both flags start out true, so the check below fails unless the label really reports false.
    // It matters because a label that took clicks would cover its button, and click() would not
    // notice, since it calls the button directly.
    bool clicks = true, childClicks = true;
    label->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);

    bar.setSegmentLabel(1, "Two");
    ASSERT_EQ(bar.segmentButtons.size(), 3u);
    // Looked up afresh, as setSegmentLabel may have replaced the button and the label found
    // earlier.
    auto* rebuilt = dynamic_cast<juce::Label*>(bar.segmentButtons[1]->getChildComponent(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getText(), "Two");

    bar.clearSegments();
    EXPECT_TRUE(bar.segmentButtons.empty());
    EXPECT_EQ(bar.getSelectedIndex(), -1);
}

// The fixed bar turns any index outside its range, even -1, into the last segment, here 2. The
// scrolling bar ignores such an index and keeps its selection. Each round first selects another
// valid segment, so a result left over from the round before can't pass.
TEST(SegmentControllerTest, SelectionOutOfRangeOnBothBars)
{
    auto fixed = fixedBar(false, 300, 27, 3);
    auto scrolling = scrollingBar(400, 100, 3);
    for (int index : {7, -1})
    {
        fixed->setSelectedIndex(0);
        fixed->setSelectedIndex(index);
        EXPECT_EQ(fixed->getSelectedIndex(), 2) << index;
        scrolling->setSelectedIndex(1);
        scrolling->setSelectedIndex(index);
        EXPECT_EQ(scrolling->getSelectedIndex(), 1) << index;
    }
}

TEST(SegmentControllerTest, ClicksSelectBeforeTellingTheOwner)
{
    Recorder recorder;
    auto fixed = fixedBar(true, 300, 27, 3);
    fixed->callback = &recorder;
    click(*fixed->segmentButtons[2]);
    EXPECT_EQ(fixed->getSelectedIndex(), 2);
    // The selected segment again: nothing is reported.
    click(*fixed->segmentButtons[2]);
    EXPECT_EQ(recorder.indices, std::vector<int>{2});

    // Not interactive: clicks are ignored, the component stays enabled.
    fixed->setEnabled(false);
    EXPECT_TRUE(fixed->isEnabled());
    click(*fixed->segmentButtons[0]);
    EXPECT_EQ(fixed->getSelectedIndex(), 2);
    EXPECT_EQ(recorder.indices.size(), 1u);

    // The scrolling bar reports the selected segment again.
    Recorder scrollingRecorder;
    auto scrolling = scrollingBar(400, 100, 3);
    scrolling->callback = &scrollingRecorder;
    click(*scrolling->segmentButtons[1]);
    click(*scrolling->segmentButtons[1]);
    // Two clicks on the same segment give two reports here, where the fixed bar gave one.
    EXPECT_EQ(scrollingRecorder.indices, (std::vector<int>{1, 1}));
    EXPECT_TRUE(scrollingRecorder.fromBar);
}

TEST(SegmentControllerTest, BothHeightsDrawOneCrispOutlineWithSeparators)
{
    for (int height : {27, 22})
    {
        SCOPED_TRACE(height);
        // Three segments of 50 pixels: the middle one covers columns 50 to 99. Column 75 is its
        // centre, 56 lies between its edge and its text, and 99 is its last column, where the
        // separator belongs.
        auto bar = fixedBar(true, 150, height, 3);
        const auto image = paintedImage(*bar);
        // Top line in row 0, bottom line two rows above the bar's bottom edge,
        // the last row empty; inside a normal segment nothing is drawn.
        EXPECT_EQ(image.getPixelAt(75, 0), turquoise);
        // For height 27 the bottom line is in row 25 and row 26 stays empty; for height 22 the
        // rows are 20 and 21.
        EXPECT_EQ(image.getPixelAt(75, height - 2), turquoise);
        EXPECT_EQ(image.getPixelAt(75, height - 1).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(56, height / 2).getAlpha(), 0);
        // The selected first segment is filled; the separator after the
        // middle segment is one solid column.
        EXPECT_EQ(image.getPixelAt(8, height / 2), turquoise);
        // The neighbouring columns 98 and 100 must be fully clear. A line placed off the pixel
        // grid would spread over two columns at partial alpha and fail one of these checks.
        EXPECT_GT(image.getPixelAt(99, height / 2).getAlpha(), 245);
        EXPECT_EQ(image.getPixelAt(98, height / 2).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(100, height / 2).getAlpha(), 0);
        // The ends are rounded: the corner pixel is clear.
        EXPECT_LT(image.getPixelAt(149, 0).getAlpha(), 128);
    }
}

TEST(SegmentControllerTest, ADisabledParentDimsAllButASelectedLastSegment)
{
    juce::Component parent;
    parent.setSize(300, 27);
    auto bar = fixedBar(true, 300, 27, 3);
    parent.addAndMakeVisible(bar.get());
    // The parent is disabled instead of the bar, because the bar's own setEnabled leaves
    // isEnabled() true.
    parent.setEnabled(false);
    // Paints anew on each call, so it shows the selection of that moment. Segments are 100 wide,
    // so x of 8, 108 and 208 falls in the first, middle and last one, and row 13 is the middle of
    // 27.
    auto alphaAt = [&](int x) { return paintedImage(*bar).getPixelAt(x, 13).getAlpha(); };
    // Dimmed to 40 percent: 0.4 x 255 = 102.
    EXPECT_NEAR(alphaAt(8), 102, 2);
    bar->setSelectedIndex(2);
    EXPECT_EQ(alphaAt(208), 255);
    bar->setSelectedIndex(1);
    EXPECT_NEAR(alphaAt(108), 102, 2);
    parent.removeChildComponent(bar.get());
}

TEST(SegmentControllerTest, ScrollingBarCentresAShortStripAndShowsArrowsForALongOne)
{
    auto shortBar = scrollingBar(400, 100, 2);
    EXPECT_FALSE(shortBar->leftArrow->isVisible());
    EXPECT_FALSE(shortBar->rightArrow->isVisible());
    // The strip of 2 x 100 pixels fits into 400, so it is centred at (400 - 200) / 2 = 100.
    EXPECT_EQ(shortBar->scroller->getBounds(), juce::Rectangle<int>(100, 0, 200, 27));
    EXPECT_EQ(shortBar->content->getWidth(), 200);

    auto longBar = scrollingBar(300, 100, 6);
    EXPECT_FALSE(longBar->leftArrow->isVisible());
    EXPECT_TRUE(longBar->rightArrow->isVisible());
    // The 600-pixel strip doesn't fit, so 30 pixels are kept free on both sides for the arrows,
    // which leaves 240. The room on the left stays reserved even while that arrow is hidden.
    EXPECT_EQ(longBar->scroller->getBounds(), juce::Rectangle<int>(30, 0, 240, 27));

    // Scrolled to its end, only the left arrow shows; an arrow click never
    // changes the selection.
    longBar->scroller->setViewPosition(360, 0);
    EXPECT_TRUE(longBar->leftArrow->isVisible());
    EXPECT_FALSE(longBar->rightArrow->isVisible());
    click(*longBar->leftArrow);
    EXPECT_EQ(longBar->getSelectedIndex(), 0);
    // The click starts an animated scroll, so the view is still moving when the click returns.
    EXPECT_TRUE(longBar->scroller->isAnimatingScroll());
}

TEST(SxLabelSegmentControllerTest, AChoiceWritesTheBoundIntBeforeTellingTheOwner)
{
    int style = 0;
    Recorder owner;
    owner.bound = &style;
    // The row keeps the pointer to the int and writes through it, so style is declared first and
    // outlives the row.
    SxLabelSegmentController row("bristleStyleSegment", "Bristle Style", &style, false, false);
    row.callback = &owner;
    row.setSize(240, 53);
    row.addSegments("Textured", 1);
    row.addSegments("Thick", 1);
    row.addSegments("Smooth", 1);
    row.buildSegments();
    EXPECT_EQ(row.segmentController->getBounds(), juce::Rectangle<int>(8, 20, 232, 27));

    click(*row.segmentController->segmentButtons[2]);
    EXPECT_EQ(style, 2);
    // Seen from inside the callback, which proves that the int was written before the report.
    EXPECT_EQ(owner.valueSeen, 2);
    EXPECT_EQ(owner.changedName, "bristleStyleSegment");

    // update() follows the int without telling anyone; out of range selects the last.
    style = 0;
    row.update();
    EXPECT_EQ(row.segmentController->getSelectedIndex(), 0);
    style = 5;
    row.update();
    // Index 5 is past the three segments, so the bar shows the last one, while getLastIndex()
    // still gives the unclamped 5 and the bound int isn't corrected.
    EXPECT_EQ(row.segmentController->getSelectedIndex(), 2);
    EXPECT_EQ(row.getLastIndex(), 5);
    // Still the one report from the click; neither update() nor the changes to the int added
    // another.
    EXPECT_EQ(owner.changes, 1);

    // Without a bound int the bar stays as it is.
    row.bindValue(nullptr);
    row.segmentController->setSelectedIndex(1);
    row.update();
    EXPECT_EQ(row.segmentController->getSelectedIndex(), 1);
    EXPECT_EQ(row.getLastIndex(), 0);
}

TEST(SxLabelSegmentControllerTest, SegmentTextsFromACommaList)
{
    // An empty entry between two commas is dropped, but one before the first comma is kept. A text
    // without a comma is filled up with two blank segments.
    const std::pair<const char*, std::vector<juce::String>> cases[] = {
        {"A,B,,C", {"A", "B", "C"}},
        {"A", {"A", " ", " "}},
        {"", {" ", " "}},
        {",A", {"", "A"}},
    };
    // The row works without a bound int. Its last argument is true, which gives a bar 22 high
    // instead of the 27 seen with false.
    SxLabelSegmentController row("canvasStyleSegment", "Canvas Style", nullptr, false, true);
    row.setSize(240, 53);
    for (const auto& [text, expected] : cases)
    {
        // The same row is used for all cases, so each call must replace the earlier segments. It
        // also rebuilds the buttons by itself, without buildSegments().
        row.setSegmentTexts(text);
        EXPECT_EQ(row.segmentController->segmentLabels, expected) << text;
        EXPECT_EQ(row.segmentController->segmentButtons.size(), expected.size()) << text;
        EXPECT_EQ(row.segmentController->getHeight(), 22);
    }
    row.setSegmentTexts("A,B,C");
    EXPECT_EQ(row.getSegmentTexts(), "A,B,C");
}

TEST(SxLabelSegmentControllerTest, AnInlineCaptionPutsTheBarBesideIt)
{
    SxLabelSegmentController row("sigStyleSegmentController", "Signature Style", nullptr, true, false);
    row.setSize(256, 30);
    // Measured and not written as a number, because the text width depends on the font. The bar
    // starts 5 pixels after the caption and fills the rest of the row.
    const int w = row.label->getTextWidth();
    EXPECT_EQ(row.label->getPosition(), juce::Point<int>(0, 3));
    EXPECT_EQ(row.segmentController->getX(), w + 5);
    EXPECT_EQ(row.segmentController->getRight(), 256);
}
