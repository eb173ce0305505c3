// The tool buttons around a selected item and the call-out editor's life:
// where each button sits with and without the edit button, the hit margin,
// and a dismissal that deletes box and content once and tells the owner.
#include <gtest/gtest.h>

#include "extras/tools/SxToolButtons.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
// The four floats are the exact edges that the rectangle must have for one button index, with the
// edit button shown or hidden.
struct ButtonCase
{
    int index;
    bool showEdit;
    float left, top, right, bottom;
};

TEST(SxToolButtons, ButtonRectanglesAroundTheItem)
{
    // Each rectangle is 21 by 21 and starts 11 left of and 11 above its centre point. With the
    // item at (100, 200) the delete button is centred 28 higher, so its top is 200 - 28 - 11 =
    // 161; the side buttons sit 25 across and 12 up, so the left one starts at 100 - 25 - 11 = 64.
    const SxStrokePoint m(100.0f, 200.0f);
    const ButtonCase cases[] = {
        {SxToolButtons::deleteButton, true, 89, 161, 110, 182},     // above
        {SxToolButtons::editButton, true, 64, 177, 85, 198},        // upper left
        {SxToolButtons::duplicateButton, true, 114, 177, 135, 198}, // upper right
        {SxToolButtons::deleteButton, false, 64, 177, 85, 198},     // takes the upper left
        {SxToolButtons::duplicateButton, false, 114, 177, 135, 198},
        {7, true, 89, 189, 110, 210}, // unknown: on the item
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " edit " << c.showEdit);
        const auto r = SxToolButtons::getButtonRect(m, c.index, c.showEdit);
        EXPECT_FLOAT_EQ(r.left, c.left);
        EXPECT_FLOAT_EQ(r.top, c.top);
        EXPECT_FLOAT_EQ(r.right, c.right);
        EXPECT_FLOAT_EQ(r.bottom, c.bottom);
    }
}

TEST(SxToolButtons, HitsReachThreePixelsBeyondTheRectangleAndSkipAHiddenEditButton)
{
    const SxStrokePoint m(100.0f, 200.0f);
    // The delete rectangle 89..110 by 161..182 grows to 86..113 by 158..185, and its border still
    // counts: this point is the grown corner, the next lies on the right border.
    EXPECT_EQ(SxToolButtons::buttonAt(m, true, {86.0f, 158.0f}), SxToolButtons::deleteButton);
    EXPECT_EQ(SxToolButtons::buttonAt(m, true, {113.0f, 170.0f}), SxToolButtons::deleteButton);
    // One pixel past the delete button's margin, and still above the duplicate button's, which
    // starts at y = 177 - 3 = 174.
    EXPECT_EQ(SxToolButtons::buttonAt(m, true, {114.0f, 172.0f}), -1);
    EXPECT_EQ(SxToolButtons::buttonAt(m, true, {70.0f, 190.0f}), SxToolButtons::editButton);
    EXPECT_EQ(SxToolButtons::buttonAt(m, false, {70.0f, 190.0f}), SxToolButtons::deleteButton);
    EXPECT_EQ(SxToolButtons::buttonAt(m, false, {125.0f, 190.0f}), SxToolButtons::duplicateButton);
    // With the edit button hidden nothing is left above the item, so the place where delete was
    // hit before now misses.
    EXPECT_EQ(SxToolButtons::buttonAt(m, false, {100.0f, 170.0f}), -1);
}

struct Owner : SxControlChangedCallback
{
    void controlChanged(juce::Component* c) override
    {
        // The name has to be read first, because closeIfDismissed deletes the box that c points
        // to.
        names.add(c->getName());
        closed += editor.closeIfDismissed(c) ? 1 : 0;
    }
    SxToolCallOutEditor editor;
    juce::StringArray names;
    int closed = 0;
};

TEST(SxToolCallOutEditor, ShownModalWithoutWaitingAndDeletedOnceByTheDismissal)
{
    FakeToolkitHost host;
    Owner owner;
    auto* content = owner.editor.createContent(250, 220, -5, -10);
    auto* child = new juce::Component("row");
    content->addAndMakeVisible(child);
    // These pointers turn null when their component is deleted, so the checks after the dismissal
    // never touch freed memory.
    juce::Component::SafePointer<juce::Component> watchContent(content), watchChild(child);

    owner.editor.show("SomeEditorBox", {100, 120, 5, 5}, &owner);
    ASSERT_TRUE(owner.editor.isOpen());
    ASSERT_EQ(host.modal.size(), 1u);
    auto* box = dynamic_cast<SxCallOutBox*>(host.modal.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "SomeEditorBox");
    EXPECT_FLOAT_EQ(box->fillAlpha, 0.75f);
    EXPECT_EQ(box->getContent()->getWidth(), 250);
    juce::Component::SafePointer<juce::Component> watchBox(box);

    // The deletion happens inside this call, through the owner's controlChanged; from here on the
    // raw box pointer is dangling and only watchBox may be used.
    box->dismiss();
    EXPECT_EQ(owner.names, juce::StringArray("SomeEditorBox"));
    EXPECT_EQ(owner.closed, 1);
    EXPECT_FALSE(owner.editor.isOpen());
    EXPECT_EQ(watchBox.getComponent(), nullptr);
    EXPECT_EQ(watchContent.getComponent(), nullptr);
    EXPECT_EQ(watchChild.getComponent(), nullptr);
    EXPECT_TRUE(host.modal.empty());

    // Another component's report is not a dismissal.
    juce::Component other("other");
    EXPECT_FALSE(owner.editor.closeIfDismissed(&other));
}
} // namespace
