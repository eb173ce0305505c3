// The new-project size tile (press, drag out and back, chosen tiles ignore
// the mouse) and size box (what it lets be typed, and the commit that the
// owner's flag suppresses once).
#include <gtest/gtest.h>

#include "extras/controls/SxNewProjectSizeControls.h"
#include "extras/controls/SxNewProjectWizard.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxLabel.h"

namespace
{
struct ChangeLog : SxControlChangedCallback
{
    void controlChanged(juce::Component* c) override { names.add(c->getName()); }
    juce::StringArray names;
};
} // namespace

TEST(SxNewProjectImageSizeButton, ChosenOnlyByAReleaseInsideAndThenDeaf)
{
    ChangeLog log;
    SxNewProjectImageSizeButton tile("Tall", &log);
    tile.setName("tallImageSizeButton");
    tile.setSize(55, 75);

    tile.mouseDown(mouseEventAt(tile, {10, 10}));
    EXPECT_TRUE(tile.isPressed());
    tile.mouseDrag(mouseEventAt(tile, {70, 10}));
    EXPECT_FALSE(tile.isPressed());
    tile.mouseUp(mouseEventAt(tile, {70, 10}));
    EXPECT_FALSE(tile.isSelected());
    EXPECT_TRUE(log.names.isEmpty());

    tile.mouseDown(mouseEventAt(tile, {10, 10}));
    tile.mouseDrag(mouseEventAt(tile, {70, 10}));
    tile.mouseDrag(mouseEventAt(tile, {55, 75})); // the far edge counts as inside
    tile.mouseUp(mouseEventAt(tile, {55, 75}));
    EXPECT_TRUE(tile.isSelected());
    EXPECT_FALSE(tile.isPressed());
    EXPECT_EQ(log.names, juce::StringArray({"tallImageSizeButton"}));

    // Chosen: a further click does nothing and sends nothing.
    tile.mouseDown(mouseEventAt(tile, {10, 10}));
    EXPECT_FALSE(tile.isPressed());
    tile.mouseUp(mouseEventAt(tile, {10, 10}));
    EXPECT_EQ(log.names.size(), 1);

    // Idle, pressed and chosen paint differently (filled grey, filled cyan).
    tile.setSelected(false, true);
    const auto idle = paintedImage(tile).getPixelAt(27, 20);
    tile.mouseDown(mouseEventAt(tile, {10, 10}));
    const auto pressed = paintedImage(tile).getPixelAt(27, 20);
    tile.setSelected(true, true);
    const auto chosen = paintedImage(tile).getPixelAt(27, 20);
    EXPECT_EQ(pressed, juce::Colour(80, 80, 80));
    EXPECT_EQ(chosen, juce::Colour(81, 196, 212));
    EXPECT_EQ(idle.getAlpha(), 0);
}

TEST(SxNewProjectTextBoxItem, TakesFourCharactersOfDigitsAndSigns)
{
    ChangeLog log;
    SxNewProjectTextBoxItem box("2000", &log);
    box.setName("widthTextEditor");
    box.setSize(90, 20);
    box.buildItem();
    EXPECT_EQ(box.label->getText(), "2000");

    struct Case
    {
        const char* typed;
        const char* shown;
        int read;
    } cases[] = {{"2376", "2376", 2376}, {"23761", "2376", 2376}, {"2a3b", "23", 23}, {"12-3", "12-3", 12},
                 {"-5", "-5", -5}, {"x", "", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        box.mouseUp(mouseEventAt(*box.label, {5, 5})); // as the label passes its clicks on
        ASSERT_TRUE(box.editor->isVisible());
        EXPECT_EQ(box.editor->getText(), box.label->getText());
        box.editor->selectAll();
        box.editor->insertTextAtCaret(c.typed);
        box.textEditorReturnKeyPressed(*box.editor);
        EXPECT_FALSE(box.editor->isVisible());
        EXPECT_EQ(box.label->getText(), c.shown);
        EXPECT_EQ(box.label->getText().getIntValue(), c.read);
    }
    EXPECT_EQ(log.names.size(), (int)std::size(cases));
}

// A fixed size chosen while a box is being edited sets the owner's flag: the
// focus loss that follows keeps the text but sends nothing, once.
TEST(SxNewProjectTextBoxItem, OwnersFlagSuppressesOneFocusLossCommit)
{
    ChangeLog log;
    SxNewProjectWizard owner(nullptr, {juce::Image()}, {}, {"tip"});
    SxNewProjectTextBoxItem box("2000", &log);
    box.owner = &owner;
    box.setSize(90, 20);
    box.buildItem();

    auto editTo = [&](const char* text) {
        box.beginEdit();
        box.editor->setText(text, false);
        box.textEditorFocusLost(*box.editor);
    };
    owner.suppressSizeBoxCommit = true;
    editTo("1500");
    EXPECT_EQ(box.label->getText(), "1500");
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_FALSE(owner.suppressSizeBoxCommit);

    editTo("1600");
    EXPECT_EQ(log.names.size(), 1);
    EXPECT_EQ(box.label->getText(), "1600");
}
