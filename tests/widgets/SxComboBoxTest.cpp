/*
 * Drives a popover list, a drop-down box and a captioned row around such a box by sending them
 * events directly, then reads back their geometry and reports. Small recorder classes act as
 * owners and listeners and keep what they are told in order of arrival. The popover tests build a
 * list, attach an owner, show it beside an anchor inside a fake toolkit host and look at what the
 * host holds as modal. The later tests cover notification, menu height and the question of who
 * deletes the pop-up area, which needs a display and some turns of the message loop.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxLabel.h"

namespace
{
// Choices and dismissals are recorded apart, so a test can show that closing the list one way does
// not also report the other.
class PopoverOwner : public SxPopoverComboBoxCallback
{
public:
    void itemChosen(SxPopoverComboBox*, int index) override { chosen.push_back(index); }
    void popoverDismissed(SxPopoverComboBox*) override { ++dismissals; }
    std::vector<int> chosen;
    int dismissals = 0;
};

class ComboOwner : public SxComboBoxCallback
{
public:
    void comboBoxChanged(juce::Component* box) override { names.add(box->getName()); }
    juce::StringArray names;
};

class BoxListener : public juce::ComboBox::Listener
{
public:
    // The id is read back from the box during the call, so the list holds the box's state at the
    // moment of each report.
    void comboBoxChanged(juce::ComboBox* box) override { ids.push_back(box->getSelectedId()); }
    std::vector<int> ids;
};

void click(juce::Button& button)
{
    const auto event = mouseEventAt(button, button.getLocalBounds().getCentre().toFloat());
    // Button declares its mouse handlers protected while Component has them public, so the call
    // goes through the base reference and still reaches the button's overrides.
    juce::Component& component = button;
    component.mouseDown(event);
    component.mouseUp(event);
}

std::unique_ptr<SxPopoverComboBox> popoverWith(int rows, PopoverOwner* owner)
{
    // The list is 100 wide and at most 150 high, figures the layout checks below depend on. The
    // owner may be null.
    auto popover = std::make_unique<SxPopoverComboBox>("openProjectImageComboBox", 100, 150, true);
    popover->callback = owner;
    for (int i = 0; i < rows; ++i)
        popover->addItem("Row " + juce::String(i));
    return popover;
}
} // namespace

TEST(SxPopoverComboBoxTest, ThreeRowsShowWithoutABarAndSixScrollWithinTheMaximum)
{
    FakeToolkitHost host;
    juce::Component anchor;
    anchor.setBounds(40, 10, 60, 30);
    host.mainComponent.addAndMakeVisible(anchor);

    // A row takes 35 pixels. Three rows need 105, which is under the maximum of 150, so no bar
    // appears; six need 210, so the scroller stops at 150 while the holder inside it keeps the
    // full 210.
    const std::tuple<int, int, bool> cases[] = {{3, 105, false}, {6, 150, true}};
    for (const auto& [rows, height, scrolls] : cases)
    {
        SCOPED_TRACE(rows);
        PopoverOwner owner;
        auto popover = popoverWith(rows, &owner);
        popover->showPopover(&anchor);
        ASSERT_NE(popover->callOut, nullptr);
        EXPECT_EQ(popover->scroller->getHeight(), height);
        EXPECT_EQ(popover->scroller->getWidth(), 100);
        EXPECT_EQ(popover->listHolder->getHeight(), rows * 35);
        EXPECT_EQ(popover->scroller->canScrollVertically(), scrolls);
        EXPECT_EQ(popover->scroller->getVerticalScrollBar().isVisible(), scrolls);
        // Rows every 35 pixels with a one-pixel separator between them.
        EXPECT_EQ(popover->items[1].button->getBounds(), juce::Rectangle<int>(0, 35, 100, 32));
        EXPECT_EQ(popover->items[1].button->getChildComponent(0)->getName(), "popovercomboBoxLabel1");
        // The call-out opens below the anchor at the top of the window and is modal.
        EXPECT_EQ(describePlace(popover->callOut->getParentComponent()), describePlace(&host.mainWindow));
        // The arrow points at the middle of the anchor's lower edge: x = 40 + 60 / 2 = 70 and y =
        // 10 + 30 = 40.
        EXPECT_EQ(popover->callOut->getArrowTarget(), juce::Point<float>(70.0f, 40.0f));
        EXPECT_GT(popover->callOut->getBounds().getCentreY(), 40);
        ASSERT_EQ(host.modal.size(), 1u);
        EXPECT_EQ(host.lastAlertSound, false);
        popover.reset();
        // The host is shared by both cases, so its modal list is emptied here; the next case again
        // expects exactly one entry.
        host.modal.clear();
    }
}

TEST(SxPopoverComboBoxTest, ARowClickReportsItsIndexAndClosesTheCallOut)
{
    FakeToolkitHost host;
    juce::Component anchor;
    anchor.setBounds(400, 300, 60, 30);
    host.mainComponent.addAndMakeVisible(anchor);
    PopoverOwner owner;
    auto popover = popoverWith(4, &owner);
    popover->setItemEnabled("Row 1", false);
    popover->showPopover(&anchor);

    // A disabled row cannot be clicked; the index counts it anyway.
    click(*popover->items[1].button);
    EXPECT_TRUE(owner.chosen.empty());
    click(*popover->items[2].button);
    EXPECT_EQ(owner.chosen, std::vector<int>{2});
    // A row click clears the call-out pointer and does not count as a dismissal. After Escape, in
    // the next test, the pointer is still set and the call-out is merely hidden.
    EXPECT_EQ(popover->callOut, nullptr);
    EXPECT_TRUE(host.modal.empty());
    EXPECT_EQ(owner.dismissals, 0);

    // Without an owner a click reports nothing and still closes the list.
    auto silent = popoverWith(2, nullptr);
    silent->showPopover(&anchor);
    click(*silent->items[0].button);
    EXPECT_EQ(silent->callOut, nullptr);
    EXPECT_TRUE(host.modal.empty());
}

TEST(SxPopoverComboBoxTest, EscapeTellsTheOwnerOnceAndTheOwnerDeletesThePopover)
{
    FakeToolkitHost host;
    juce::Component anchor;
    anchor.setBounds(400, 300, 60, 30);
    host.mainComponent.addAndMakeVisible(anchor);
    PopoverOwner owner;
    auto popover = popoverWith(3, &owner);
    popover->showPopover(&anchor);
    EXPECT_TRUE(popover->callOut->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(owner.dismissals, 1);
    EXPECT_TRUE(owner.chosen.empty());
    EXPECT_FALSE(popover->callOut->isVisible());
    EXPECT_TRUE(host.modal.empty());
    // Deleting the popover releases the hidden call-out, the list and its rows.
    popover.reset();
    // The call-out was a child of the main window while shown, so a count of one means it has left
    // the window again.
    EXPECT_EQ(host.mainWindow.getNumChildComponents(), 1);

    // A popover never shown deletes its rows too.
    popoverWith(3, &owner).reset();
}

TEST(SxComboBoxTest, TheFirstSelectionIsSilentAndLaterOnesAreReported)
{
    SxComboBox box("styleComboBox", 120, false);
    BoxListener listener;
    box.addListener(&listener);
    box.addItem("Artistic Edge", 1);
    box.addItem("Square", 2);
    box.addItem("Custom", 3);

    // The first selection stays silent even though synchronous notification is asked for, so
    // giving a box its starting value does not look like a change.
    box.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(box.getText(), "Square");
    EXPECT_EQ(box.getSelectedId(), 2);
    EXPECT_TRUE(listener.ids.empty());

    box.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(listener.ids, std::vector<int>{3});
    // The same id again changes nothing.
    box.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(listener.ids.size(), 1u);

    // An id without an item clears the text and is still reported.
    box.setSelectedId(9, juce::sendNotificationSync);
    EXPECT_EQ(box.getText(), "");
    // Selecting 2 was silent, 3 was reported once and 9 adds the second report.
    EXPECT_EQ(listener.ids.size(), 2u);
    EXPECT_FLOAT_EQ(box.getTextLabel()->getFont().getHeight(), 17.0f);
    // In a 20-pixel row the text is made to fit its label.
    box.setBounds(0, 0, 150, 20);
    box.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(box.getTextLabel()->getFont().getHeight(), 14.0f);
    // Locals are destroyed in reverse order, so the listener goes before the box and must be taken
    // off while both exist.
    box.removeListener(&listener);
}

TEST(SxComboBoxTest, TheOpenMenuStaysWithinTheMaximumHeight)
{
    // The framework places menus on a display (scripts/test starts a virtual one).
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    FakeToolkitHost host;
    // The boxes are declared after the host, so they are destroyed first, while the component that
    // contains them still exists.
    SxComboBox longBox("fontComboBox", 120, false);
    SxComboBox shortBox("styleComboBox", 120, false);
    for (int i = 1; i <= 30; ++i)
        longBox.addItem("Font " + juce::String(i), i);
    for (int i = 1; i <= 3; ++i)
        shortBox.addItem("Style " + juce::String(i), i);
    for (auto* box : {&longBox, &shortBox})
    {
        host.mainComponent.addAndMakeVisible(box);
        box->setBounds(100, 200, 150, 24);
        box->showPopup();
    }
    const auto longMenu = longBox.getPopupBounds();
    // Thirty items must be cut to the maximum of 120, with 4 pixels of allowance, and three items
    // must stay under 90. Together these show that 120 is a ceiling and not a fixed height.
    EXPECT_GT(longMenu.getHeight(), 90);
    EXPECT_LE(longMenu.getHeight(), 120 + 4);
    EXPECT_LT(shortBox.getPopupBounds().getHeight(), 90);
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST(SxComboBoxTest, AWindowThatDeletesItsChildrenFirstLeavesTheBoxNothingToDelete)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    // The box lives in a panel owned elsewhere (as a sticker's font list is);
    // its pop-up area lies in the window, which deletes its children on
    // closing before the panel's owner deletes the box.
    juce::Component window;
    window.setBounds(0, 0, 1280, 800);
    juce::Component panel;
    panel.setBounds(100, 100, 400, 300);
    window.addAndMakeVisible(panel);
    auto box = std::make_unique<SxComboBox>("textFontComboBox", 120, true);
    for (int i = 1; i <= 30; ++i)
        box->addItem("Font " + juce::String(i), i);
    panel.addAndMakeVisible(*box);
    box->setBounds(20, 40, 200, 26);
    box->showPopup();
    // Without proof that the menu really opened, the empty bounds expected after the deletion
    // would mean nothing.
    ASSERT_FALSE(box->getPopupBounds().isEmpty());
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);

    // The panel is a local variable, so it has to leave the window before deleteAllChildren, which
    // would otherwise call delete on it.
    window.removeChildComponent(&panel);
    window.deleteAllChildren();
    EXPECT_TRUE(box->getPopupBounds().isEmpty());
    // The area is already gone, so the box must have noticed that; deleting it again here would be
    // a double delete.
    box.reset();

    // Without the window closing, the box deletes its area itself.
    auto again = std::make_unique<SxComboBox>("textFontComboBox", 120, true);
    again->addItem("Font 1", 1);
    window.addAndMakeVisible(panel);
    panel.addAndMakeVisible(*again);
    again->setBounds(20, 40, 200, 26);
    again->showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    // The two children are the panel and the pop-up area. Once the box is deleted, the panel alone
    // remains.
    ASSERT_EQ(window.getNumChildComponents(), 2);
    again.reset();
    EXPECT_EQ(window.getNumChildComponents(), 1);
}

TEST(SxLabelComboBoxTest, TheBoxStartsAfterTheCaptionAndTheOwnerGetsTheInnerBox)
{
    juce::Component panel;
    panel.setSize(256, 40);
    ComboOwner owner;
    auto* row = new SxLabelComboBox("styleComboBox", "Edge Style", &owner, 120);
    panel.addAndMakeVisible(row);
    row->setBounds(juce::String("0, 0, left + parent.width, top + 20"));
    row->addItem("Artistic Edge", 1);
    row->addItem("Square", 2);
    // The text width depends on the font, so the expected start of the box is computed from the
    // caption, which must be the row's first child, plus a gap of 5.
    const int captionWidth = dynamic_cast<SxLabel*>(row->getChildComponent(0))->getTextWidth();
    EXPECT_EQ(row->comboBox->getX(), captionWidth + 5);
    EXPECT_EQ(row->comboBox->getRight(), 256);
    EXPECT_EQ(row->comboBox->getName(), "styleComboBox");

    row->setSelectedId(1);
    row->setSelectedId(2);
    // The loop runs so that a queued report can arrive. Selecting 1 is silent as the first
    // selection, so the name is expected once, for 2.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(owner.names.joinIntoString(","), "styleComboBox");
    EXPECT_EQ(row->getSelectedId(), 2);
    // A plain juce::Component does not delete its children, so the row is deleted by hand.
    delete row;
}
