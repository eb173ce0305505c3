// The main window's look: pop-up menu items and the menu bar.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/SxMainWindowLookAndFeel.h"

namespace
{
class WindowLookTest : public testing::Test
{
  protected:
    // JUCE stays initialised for the whole suite, because the fonts, images and components in
    // these tests need it. Resetting the pointer after the last test shuts JUCE down before static
    // destruction begins.
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

// The columns holding a pixel of at least minAlpha, as [first, last]; {-1, -1}
// when none.
juce::Range<int> inkColumns(const juce::Image& image, juce::Rectangle<int> area, int minAlpha)
{
    // The range's end is the last inked column itself, so getLength() is one less than the number
    // of columns spanned: ink from 3 to 10 gives a length of 7.
    int first = -1, last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (image.getPixelAt(x, y).getAlpha() >= minAlpha)
            {
                if (first < 0)
                    first = x;
                last = x;
                // One pixel is enough to count a column, so the scan moves on to the next x.
                break;
            }
    return {first, last};
}

int maxAlpha(const juce::Image& image)
{
    // Stays 0 for an image on which nothing was drawn.
    int most = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            most = juce::jmax(most, (int)image.getPixelAt(x, y).getAlpha());
    return most;
}

class FourMenusModel : public juce::MenuBarModel
{
  public:
    juce::StringArray getMenuBarNames() override { return {"File", "Edit", "Window", "Help"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
};
} // namespace

// A 20-pixel item: the menu font (17) limited to 20 / 1.3, a 25-pixel column
// holding the tick, the text right of it.
TEST_F(WindowLookTest, PopupItemOfTwentyPixelsUsesASmallerFontAndAnIconColumn)
{
    SxMainWindowLookAndFeel look;
    // 20 / 1.3 is 15.3846, which the two bounds below enclose. For the 40-pixel item further down
    // the limit would be 30.8, above 17, so the font is left alone.
    const auto layout = SxMainWindowLookAndFeel::layoutPopupMenuItem({0, 0, 200, 20}, look.getPopupMenuFont());
    EXPECT_LE(layout.font.getHeight(), 15.385f);
    EXPECT_GE(layout.font.getHeight(), 15.38f);
    EXPECT_EQ(layout.iconColumn.getWidth(), 25);
    EXPECT_EQ(layout.textArea.getX(), 25);
    EXPECT_EQ(layout.textArea.getRight(), 196);
    // A tall item keeps the menu font.
    EXPECT_EQ(SxMainWindowLookAndFeel::layoutPopupMenuItem({0, 0, 200, 40}, look.getPopupMenuFont()).font.getHeight(),
              17.0f);

    // The image starts fully transparent, so any alpha found later comes from the drawing.
    juce::Image ticked(juce::Image::ARGB, 200, 20, true);
    {
        // The block ends the Graphics object before the pixels are read, so that all drawing has
        // reached the image.
        juce::Graphics g(ticked);
        look.drawPopupMenuItem(g, {0, 0, 200, 20}, false, true, false, true, false, "Hide Panels", "", nullptr,
                               nullptr);
    }
    const auto tick = inkColumns(ticked, {0, 0, 25, 20}, 128);
    // Without a tick the start would be -1, so this bound also proves that one was drawn.
    EXPECT_GE(tick.getStart(), 1);
    EXPECT_LE(tick.getEnd(), 24);
    const auto text = inkColumns(ticked, {25, 0, 175, 20}, 128);
    EXPECT_GE(text.getStart(), 25);
    EXPECT_GT(text.getLength(), 30);

    // Highlighted: the whole item in (94, 94, 94); disabled: text at 0.3.
    juce::Image highlighted(juce::Image::ARGB, 200, 20, true), disabled(juce::Image::ARGB, 200, 20, true);
    {
        juce::Graphics g(highlighted);
        look.drawPopupMenuItem(g, {0, 0, 200, 20}, false, true, true, false, false, "Undo", "Ctrl+Z", nullptr,
                               nullptr);
        juce::Graphics g2(disabled);
        look.drawPopupMenuItem(g2, {0, 0, 200, 20}, false, false, false, false, false, "Undo", "", nullptr, nullptr);
    }
    EXPECT_EQ(highlighted.getPixelAt(0, 0), juce::Colour(94, 94, 94));
    EXPECT_EQ(highlighted.getPixelAt(199, 19), juce::Colour(94, 94, 94));
    // 0.3 of 255 is 76.5, and 78 leaves room for rounding. The lower bound proves that text was
    // drawn at all, while allowing for thin antialiased strokes that never reach full strength.
    EXPECT_LE(maxAlpha(disabled), 78);
    EXPECT_GE(maxAlpha(disabled), 60);
}

TEST_F(WindowLookTest, DisabledMenuBarDrawsHalfAlphaNamesAndNeverHighlights)
{
    SxMainWindowLookAndFeel look;
    FourMenusModel model;
    juce::MenuBarComponent bar(&model);
    bar.setLookAndFeel(&look);
    bar.setSize(400, 20);

    // Each call draws on a fresh transparent image, so one state cannot show through in the next.
    // The overItem flag serves both as mouse over the item and as mouse over the bar.
    auto drawItem = [&](bool overItem, bool open) {
        juce::Image image(juce::Image::ARGB, 60, 20, true);
        juce::Graphics g(image);
        look.drawMenuBarItem(g, 60, 20, 0, "File", overItem, open, overItem, bar);
        return image;
    };

    // The enabled case shows that a highlight does fill the corner pixel, which gives the check
    // for a transparent corner below its meaning.
    const juce::Image enabledOpen = drawItem(true, true);
    EXPECT_EQ(enabledOpen.getPixelAt(0, 0), juce::Colour(64, 64, 64));

    bar.setEnabled(false);
    for (bool open : {false, true})
    {
        const juce::Image image = drawItem(true, open);
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << open;
        EXPECT_GE(maxAlpha(image), 110) << open;
        // Half of 255 is 127.5, so a name drawn at half alpha cannot exceed 128.
        EXPECT_LE(maxAlpha(image), 128) << open;
    }
    // The bar does not own the look, so it lets go of it before both leave scope.
    bar.setLookAndFeel(nullptr);
}
