/*
 * Drives the colour-history row through its own handlers and checks that the history, the bound
 * colour, the palette label and the palette files agree afterwards. The fixture hands the row
 * pointers to a history and a colour that the test keeps, so a test can change either side
 * directly and look at the other. Clicks go straight to buttonClicked, without mouse events. Where
 * a save or a reset may ask a question, a scripted answer stands in for the dialog and records
 * what was asked.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxLabelColorPickerWithColorHistory.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabel.h"

namespace
{
namespace files = SxColorPaletteFiles;

struct HistoryOwner : SxControlChangedCallback
{
    void controlChanged(juce::Component*) override { ++changes; }
    int changes = 0;
};

// Answers the row's questions with answer and notes their titles.
struct ScriptedQuestions
{
    explicit ScriptedQuestions(bool answer)
    {
        // askOkCancel() returns a reference to the shared function, so the old one has to be
        // copied before it is replaced. The new one captures this, so the object must outlive any
        // question asked through it.
        saved = files::askOkCancel();
        files::askOkCancel() = [this, answer](const juce::String& title, const juce::String&)
        {
            titles.add(title);
            return answer;
        };
    }
    ~ScriptedQuestions() { files::askOkCancel() = saved; }
    std::function<bool(const juce::String&, const juce::String&)> saved;
    juce::StringArray titles;
};

const SxRgbaPixel historyRed = SxRgbaPixel::fromArgb(255, 200, 20, 20);
const SxRgbaPixel historyGreen = SxRgbaPixel::fromArgb(255, 20, 200, 20);
const SxRgbaPixel historyBlue = SxRgbaPixel::fromArgb(255, 20, 20, 200);

// Counts what the history tells it.
struct HistoryNews : ColorHistoryChangedCallback
{
    void colorHistoryChanged(std::vector<SxRgbaPixel>, bool) override { ++calls; }
    int calls = 0;
};

struct HistoryRowFixture
{
    HistoryRowFixture()
    {
        // The default pixel at index 2 is an empty slot inside the list, while buttons 4 to 26 lie
        // past its end. The tests use both kinds of emptiness.
        history.setColors({historyRed, historyGreen, {}, historyBlue});
        row = std::make_unique<SxLabelColorPickerWithColorHistory>("HandTintBrushColorPicker", "Brush Color",
                                                                   &history, &colour, false, false);
        row->controlCallback = &owner;
        panel.setBounds(0, 0, 256, 220);
        panel.addAndMakeVisible(row.get());
    }
    // Gives null when no direct child has the name, or when the first one that has it is not a
    // button.
    juce::Button* child(const juce::String& name)
    {
        for (auto* c : row->getChildren())
            if (c->getName() == name)
                return dynamic_cast<juce::Button*>(c);
        return nullptr;
    }
    void click(const juce::String& name) { row->buttonClicked(child(name)); }
    void clickHistory(int index) { row->buttonClicked(row->colorButtons[(size_t)index]); }

    // Members are destroyed in reverse order, so the row goes first, while the history, colour,
    // owner and panel it refers to still exist. Keep row last.
    FakeToolkitHost host;
    ColorHistoryAddon history;
    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    HistoryOwner owner;
    juce::Component panel;
    std::unique_ptr<SxLabelColorPickerWithColorHistory> row;
};
} // namespace

TEST(SxLabelColorPickerWithColorHistoryTest, HistoryButtonsShowTheHistoryAndChooseOnlyColours)
{
    HistoryRowFixture f;
    ASSERT_EQ(f.row->colorButtons.size(), 27u);
    EXPECT_EQ(f.row->colorButtons[9]->getBounds(), juce::Rectangle<int>(10, 118, 20, 20)) << "nine to a row";
    EXPECT_EQ(f.row->colorButtons[1]->colour, juce::Colour(20, 200, 20));
    EXPECT_EQ(f.row->colorButtons[2]->outlineColour, juce::Colours::transparentBlack) << "empty: no outline";
    EXPECT_EQ(f.row->colorButtons[26]->outlineColour, juce::Colours::transparentBlack) << "past the list's end";
    EXPECT_FALSE(f.row->removeButton->isEnabled());

    // Index 2 is the hole in the list and 20 is beyond its four entries. Clicking either must
    // leave the colour alone and report nothing.
    for (int empty : {2, 20})
    {
        f.clickHistory(empty);
        EXPECT_EQ(f.colour, SxRgbaPixel::fromArgb(255, 1, 2, 3)) << empty;
        EXPECT_EQ(f.owner.changes, 0) << empty;
    }
    // Blue is still at 3 because the hole before it keeps its place, so button and history indices
    // match.
    f.clickHistory(3);
    EXPECT_EQ(f.colour, historyBlue);
    EXPECT_EQ(f.owner.changes, 1);
    EXPECT_TRUE(f.row->isSelectionShown());
    EXPECT_TRUE(f.row->removeButton->isEnabled());
    EXPECT_EQ(f.row->picker->getColor(), historyBlue);

    // The chip reporting the colour already chosen changes nothing.
    f.row->colorChanged(f.row->picker, historyBlue);
    EXPECT_TRUE(f.row->isSelectionShown());
    EXPECT_EQ(f.owner.changes, 1);
    // Red is entry 0 of the history, yet choosing it in the chip still drops the selection: a
    // matching colour alone does not select a button.
    f.row->colorChanged(f.row->picker, historyRed);
    EXPECT_FALSE(f.row->isSelectionShown());
    EXPECT_FALSE(f.row->removeButton->isEnabled());
    EXPECT_EQ(f.colour, historyRed);
    EXPECT_EQ(f.owner.changes, 2);
}

TEST(SxLabelColorPickerWithColorHistoryTest, AddRemoveAndResetEditTheHistory)
{
    HistoryRowFixture f;
    const auto white = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    // Written behind the row's back, so the add button has to read the bound colour at the moment
    // of the click.
    f.colour = white;
    f.row->paletteLabel->setText(SxLabelColorPickerWithColorHistory::paletteLabelPrefix + "Autumn",
                                 juce::dontSendNotification);
    f.click("addColorButton");
    EXPECT_EQ(f.history.getColors().front(), white);
    EXPECT_EQ(f.row->colorButtons[0]->colour, juce::Colours::white);
    EXPECT_EQ(f.row->paletteLabel->getText(), "Color Palette : ") << "an edit drops the palette name";
    EXPECT_TRUE(f.row->isSelectionShown());
    EXPECT_TRUE(f.row->removeButton->isEnabled());

    // Works on the selection that adding has just left on the first button, so the order of these
    // two clicks matters.
    f.click("removeColorButton");
    EXPECT_FALSE(f.history.containsColor(white));
    EXPECT_FALSE(f.row->isSelectionShown());
    EXPECT_FALSE(f.row->removeButton->isEnabled());

    {
        // The block ends this script's life, so the earlier function is back in place before the
        // agreeing script saves it.
        ScriptedQuestions cancel(false);
        f.click("resetToolButton");
        EXPECT_EQ(cancel.titles.joinIntoString(","), "Reset Color Palettes?");
        EXPECT_TRUE(f.history.containsColor(historyRed)) << "Cancel keeps the history";
    }
    ScriptedQuestions ok(true);
    f.click("resetToolButton");
    // A reset fills the history with 27 empty entries, one for each button, rather than leaving a
    // list of length zero.
    ASSERT_EQ(f.history.getColors().size(), 27u);
    for (auto c : f.history.getColors())
        EXPECT_EQ(c, SxRgbaPixel{});
    EXPECT_FALSE(f.row->paletteLabel->isVisible());
    ASSERT_TRUE(f.row->savePalette("Cleared"));
    const auto xml = juce::parseXML(files::paletteFileForName("Cleared"));
    ASSERT_NE(xml, nullptr);
    const auto* dict = xml->getChildByName("dict");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->getChildElement(0)->getAllSubText(), "totalColors");
    // The first child is a key and the second its value. The total is 27 although no slot holds a
    // colour, so empty slots are counted too.
    EXPECT_EQ(dict->getChildElement(1)->getAllSubText(), "27");
}

TEST(SxLabelColorPickerWithColorHistoryTest, SavingAsksBeforeReplacingAndCancelKeepsBothFiles)
{
    HistoryRowFixture f;
    ScriptedQuestions cancel(false);
    // The script would answer no, so the files existing afterwards shows that a first save does
    // not depend on an answer.
    f.row->nameEntered("Autumn", nullptr);
    const auto palette = files::paletteFileForName("Autumn");
    ASSERT_TRUE(palette.existsAsFile());
    ASSERT_TRUE(files::previewFileOf(palette).existsAsFile());
    EXPECT_TRUE(cancel.titles.isEmpty()) << "a new name asks nothing";
    EXPECT_EQ(f.row->paletteLabel->getText(), "Color Palette : Autumn");
    EXPECT_EQ(f.owner.changes, 1);
    const auto oldText = palette.loadFileAsString();
    juce::MemoryBlock oldPreview;
    files::previewFileOf(palette).loadFileAsData(oldPreview);

    // Changes what a save would write. With the old history, a rewritten file could hold the same
    // text and the comparison below would prove nothing.
    f.history.setColors({historyBlue});
    f.row->nameEntered("Autumn", nullptr);
    EXPECT_EQ(cancel.titles.joinIntoString(","), "Overwrite Color Palette?");
    EXPECT_EQ(palette.loadFileAsString(), oldText);
    juce::MemoryBlock preview;
    files::previewFileOf(palette).loadFileAsData(preview);
    EXPECT_EQ(preview, oldPreview);
    EXPECT_EQ(f.owner.changes, 1);

    // An empty name and names with a path separator are refused before any file is made, so the
    // count below stays at the one palette saved earlier.
    for (auto refused : {"", "../Autumn", "a/b"})
        EXPECT_FALSE(f.row->savePalette(refused)) << refused;
    EXPECT_EQ(files::findPaletteFiles().size(), 1);
}

TEST(SxLabelColorPickerWithColorHistoryTest, AChosenPaletteBecomesTheHistoryAndFadesIn)
{
    HistoryRowFixture f;
    // The two colours replace the fixture's four entries instead of joining them.
    f.row->paletteChosen("Sea", {historyBlue, historyGreen});
    EXPECT_EQ(f.history.getColors(), (std::vector<SxRgbaPixel>{historyBlue, historyGreen}));
    EXPECT_EQ(f.row->colorButtons[0]->colour, juce::Colour(20, 20, 200));
    EXPECT_EQ(f.row->colorButtons[2]->outlineColour, juce::Colours::transparentBlack);
    EXPECT_EQ(f.row->paletteLabel->getText(), "Color Palette : Sea");
    EXPECT_TRUE(f.row->animator.isAnimating(f.row->buttonContainer)) << "the grid fades in";
    EXPECT_EQ(f.owner.changes, 1);
    // Red is not in the chosen palette, so adding it makes the history differ from "Sea" and the
    // label falls back to its bare prefix.
    f.colour = historyRed;
    f.click("addColorButton");
    EXPECT_EQ(f.row->paletteLabel->getText(), "Color Palette : ");
}

TEST(SxLabelColorPickerWithColorHistoryTest, TheRowStopsListeningWhenItGoes)
{
    HistoryRowFixture f;
    // Listening: a colour added elsewhere shows in the row's first button.
    f.history.addColor(SxRgbaPixel::fromArgb(255, 120, 60, 10));
    EXPECT_EQ(f.row->colorButtons[0]->colour, juce::Colour(120, 60, 10));
    f.row.reset();
    EXPECT_EQ(f.history.getChangedCallback(), nullptr);
    f.history.addColor(SxRgbaPixel::fromArgb(255, 10, 60, 120)); // would reach a deleted row

    // A row that is no longer the listener leaves the newer one alone.
    HistoryNews newer;
    SxRgbaPixel colour;
    // The row registers itself with the history while it is built, so the newer listener has to be
    // set after this line to take its place.
    auto row = std::make_unique<SxLabelColorPickerWithColorHistory>("a", "A", &f.history, &colour, false, false);
    f.history.setChangedCallback(&newer);
    row.reset();
    f.history.addColor(SxRgbaPixel::fromArgb(255, 60, 120, 10));
    // If the row's destructor cleared the callback without checking that it was still its own,
    // this count would be 0.
    EXPECT_EQ(newer.calls, 1) << "the newer listener still hears the history";
}
