/*
 * Drives two modal dialogs, one for naming and one for editing text, from slide-in to deletion. A
 * fake host stands in for the main window and records modal state, alert sound and focus requests,
 * while a timeline advances the dialog's animation. The naming dialog delivers its text through a
 * message after the slide-out, whereas the text dialog reports at the click. Both delete
 * themselves in the end, so the tests watch them through safe pointers and pass messages until
 * they are gone.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/DialogTimeline.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxNamingDialog.h"

namespace
{
// Copies the state of the dialog during the callback, because the dialog is deleted soon after and
// cannot be asked later. The counts start at -1, so an expected 0 or 1 shows that the callback
// really ran.
struct NameReceiver : SxNamingDialogCallback
{
    void nameEntered(juce::String text, SxNamingDialog* dialog) override
    {
        names.add(text);
        dialogName = dialog->getName();
        childrenAtDelivery = dialog->getNumChildComponents();
        topAtDelivery = dialog->getY();
        focusRequestsAtDelivery = focusRequests != nullptr ? *focusRequests : -1;
    }
    juce::StringArray names;
    juce::String dialogName;
    int childrenAtDelivery = -1;
    int topAtDelivery = 0;
    int* focusRequests = nullptr;
    int focusRequestsAtDelivery = -1;
};

// Here the child count starts at 0, since the test expects more than 0 when the text is reported.
struct TextReceiver : SxTextEditSimpleDialogCallback
{
    void textEdited(juce::String text, SxTextEditSimpleDialog* dialog) override
    {
        texts.add(text);
        childrenAtDelivery = dialog->getNumChildComponents();
    }
    juce::StringArray texts;
    int childrenAtDelivery = 0;
};

class NamingDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SxToolkitClock::set(20000);
        // The receiver reads the host's counter at the moment of delivery, which shows whether the
        // focus request came before the callback.
        receiver.focusRequests = &host.documentFocusRequests;
    }
    void TearDown() override { SxToolkitClock::reset(); }

    FakeToolkitHost host;
    NameReceiver receiver;
};
} // namespace

TEST_F(NamingDialogTest, SlidesInCentredAboveTheTopEdgeAndIsModal)
{
    auto* dialog = new SxNamingDialog("PresetSaveDialog", &receiver, "Save Preset");
    juce::Component::SafePointer<SxNamingDialog> safe(dialog);
    EXPECT_EQ(describePlace(dialog->getParentComponent()), describePlace(&host.mainComponent));
    // The dialog is 150 high and starts at -151, so it is wholly above the edge with one pixel to
    // spare.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(440, -151, 400, 150));
    EXPECT_EQ(describePlaces(host.modal), juce::StringArray(describePlace(dialog)));
    EXPECT_TRUE(host.lastAlertSound);
    EXPECT_EQ(dialog->textEditor->getBounds(), juce::Rectangle<int>(125, 60, 150, 25));
    EXPECT_EQ(dialog->okButton->getBounds(), juce::Rectangle<int>(205, 97, 71, 22));
    EXPECT_EQ(dialog->cancelButton->getBounds(), juce::Rectangle<int>(124, 97, 71, 22));
    juce::Label* caption = nullptr;
    for (auto* child : dialog->getChildren())
        if (child->getName() == "savePresetLabel")
            caption = dynamic_cast<juce::Label*>(child);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), "Save Preset");
    EXPECT_EQ(caption->getBounds().getCentre(), juce::Point<int>(200, 45));

    DialogTimeline timeline(dialog, nullptr, &dialog->animator, {});
    timeline.run(450);
    // The resting place is -25, so the top 25 pixels stay out of view.
    EXPECT_EQ(dialog->getY(), -25);

    // Resizing the window afterwards leaves the dialog where it came to rest.
    host.mainComponent.setSize(1000, 800);
    // Centring again in a width of 1000 would have given x = (1000 - 400) / 2 = 300, so 440 shows
    // that the dialog did not follow.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(440, -25, 400, 150));
    delete safe.getComponent();
}

TEST_F(NamingDialogTest, TheNameBoxKeepsTwentyAllowedCharacters)
{
    auto* dialog = new SxNamingDialog("PresetSaveDialog", &receiver, "Save Preset");
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    for (const auto& c : {Case{"My #preset!", "My preset"}, Case{"a_b-c 9", "a_b-c 9"}, Case{"Tom's #1 (best)", "Toms 1 best"},
                          Case{"abcdefghijKLMNOPQRST12345", "abcdefghijKLMNOPQRST"}})
    {
        dialog->textEditor->clear();
        // insertTextAtCaret passes through the editor's input filter, as typing and pasting do.
        // Letters, digits, spaces, underscores and hyphens stay, other signs here are dropped, and
        // the 25 characters of the last case are cut to 20.
        dialog->textEditor->insertTextAtCaret(c.typed);
        EXPECT_EQ(dialog->textEditor->getText(), c.kept) << c.typed;
    }
    // A paste into a full box adds nothing.
    dialog->textEditor->insertTextAtCaret("xyz");
    EXPECT_EQ(dialog->textEditor->getText(), "abcdefghijKLMNOPQRST");
    delete dialog;
}

TEST_F(NamingDialogTest, ReturnTwiceDeliversTheNameOnceAfterTheSlideOut)
{
    auto* dialog = new SxNamingDialog("PresetSaveDialog", &receiver, "Save Preset");
    juce::Component::SafePointer<SxNamingDialog> safe(dialog);
    DialogTimeline timeline(dialog, nullptr, &dialog->animator, {});
    timeline.run(450);
    dialog->textEditor->setText("Evening light");

    EXPECT_TRUE(dialog->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(host.modal.empty()) << "the modal state ends as the slide-out starts";
    // The second Return is still consumed, but must not start another slide-out or a second
    // delivery.
    EXPECT_TRUE(dialog->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    // The text is read when the slide-out ends, not when Return is pressed, so this later text is
    // the one delivered.
    dialog->textEditor->setText("Changed while sliding");
    timeline.run(200);
    passDialogMessages();
    EXPECT_TRUE(receiver.names.isEmpty()) << "nothing before the slide-out ends";

    timeline.run(200);
    // The dialog leaves by its height and 47 more pixels: -25 - 150 - 47 = -222.
    EXPECT_EQ(dialog->getY(), -25 - 150 - 47);
    passMessagesUntilDeleted(safe.getComponent());
    EXPECT_EQ(receiver.names, juce::StringArray("Changed while sliding"));
    EXPECT_EQ(receiver.dialogName, "PresetSaveDialog");
    EXPECT_EQ(receiver.childrenAtDelivery, 0);
    EXPECT_EQ(receiver.focusRequestsAtDelivery, 1) << "the document view has the focus first";
    EXPECT_EQ(safe, nullptr);
}

TEST_F(NamingDialogTest, EscapeDuringTheSlideInDoesNothingAfterwardsClosesSilently)
{
    auto* dialog = new SxNamingDialog("PresetLayersSaveDialog", &receiver, "Save selected Layer(s) as Preset");
    juce::Component::SafePointer<SxNamingDialog> safe(dialog);
    DialogTimeline timeline(dialog, nullptr, &dialog->animator, {});
    timeline.run(50);
    // The key counts as handled even when it is ignored, so the return value alone does not tell
    // whether the dialog is closing. The modal list does.
    EXPECT_TRUE(dialog->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(host.modal.size(), 1u) << "ignored while sliding in";
    timeline.run(400);
    dialog->textEditor->setText("kept out");
    EXPECT_TRUE(dialog->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(dialog->keyPressed(juce::KeyPress('a')));
    timeline.run(400);
    passMessagesUntilDeleted(safe.getComponent());
    EXPECT_EQ(safe, nullptr);
    EXPECT_TRUE(receiver.names.isEmpty());
    EXPECT_TRUE(host.modal.empty());
}

TEST_F(NamingDialogTest, AGivenParentTakesTheDialogAndADeletedDialogGetsNothingDelivered)
{
    juce::Component topBar("topBar");
    topBar.setBounds(0, 0, 600, 40);
    auto* dialog = new SxNamingDialog("saveDialog", &receiver, "Save Color Palette", &topBar);
    EXPECT_EQ(describePlace(dialog->getParentComponent()), describePlace(&topBar));
    // The dialog is centred in the parent it was given: (600 - 400) / 2 = 100.
    EXPECT_EQ(dialog->getX(), 100);

    // The counted pointer keeps the message alive past the dialog. Its callback is then called by
    // hand and must notice that the dialog is gone, so neither the receiver nor the focus is
    // touched.
    juce::ReferenceCountedObjectPtr<SxNameDialogPassMessage> message(new SxNameDialogPassMessage(dialog, "Late"));
    delete dialog;
    message->messageCallback();
    EXPECT_TRUE(receiver.names.isEmpty());
    EXPECT_EQ(host.documentFocusRequests, 0);
}

TEST_F(NamingDialogTest, TextEditReportsAtTheClickAndIsDeletedAfterTheSlideOut)
{
    TextReceiver texts;
    auto* dialog = new SxTextEditSimpleDialog("textEditDialog", &texts, "", juce::Font(16.0f), true);
    juce::Component::SafePointer<SxTextEditSimpleDialog> safe(dialog);
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(440, -201, 400, 200));
    EXPECT_EQ(dialog->textEditor->getName(), "SxJorvTextItemTextEditor");
    EXPECT_EQ(dialog->textEditor->getBounds(), juce::Rectangle<int>(15, 50, 370, 86));
    EXPECT_EQ(dialog->textEditor->getTextToShowWhenEmpty(), "Bubble Text....");
    EXPECT_TRUE(dialog->textEditor->isMultiLine());
    EXPECT_EQ(dialog->okButton->getBounds(), juce::Rectangle<int>(205, 148, 71, 22));

    DialogTimeline timeline(dialog, nullptr, &dialog->animator, {});
    timeline.run(450);
    EXPECT_EQ(dialog->getY(), -25);
    dialog->textEditor->setText("Signed\nin June");
    dialog->buttonClicked(dialog->okButton);
    // The first click has already reported the text. The second one, before the slide-out has run,
    // must not report it again.
    dialog->buttonClicked(dialog->okButton);
    EXPECT_EQ(texts.texts, juce::StringArray("Signed\nin June"));
    EXPECT_GT(texts.childrenAtDelivery, 0) << "the dialog is still whole";
    // Unlike the naming dialog, which gives up its modal state as the slide-out starts, this one
    // holds it to the end.
    EXPECT_EQ(host.modal.size(), 1u) << "modal until the slide-out ends";

    timeline.run(400);
    passMessagesUntilDeleted(safe.getComponent());
    EXPECT_EQ(safe, nullptr);
    EXPECT_TRUE(host.modal.empty());
    EXPECT_EQ(texts.texts.size(), 1);
}

TEST_F(NamingDialogTest, TextEditCancelAndANullCallbackOnlyClose)
{
    TextReceiver texts;
    // The casts give both list entries the same type, which the loop needs. The first round
    // cancels with a receiver present, the second confirms without one.
    for (auto* callback : {static_cast<SxTextEditSimpleDialogCallback*>(&texts),
                           static_cast<SxTextEditSimpleDialogCallback*>(nullptr)})
    {
        auto* dialog = new SxTextEditSimpleDialog("textEditDialog", callback, "Old", juce::Font(16.0f), false);
        juce::Component::SafePointer<SxTextEditSimpleDialog> safe(dialog);
        EXPECT_EQ(dialog->textEditor->getText(), "Old");
        DialogTimeline timeline(dialog, nullptr, &dialog->animator, {});
        timeline.run(450);
        dialog->buttonClicked(callback != nullptr ? dialog->cancelButton : dialog->okButton);
        timeline.run(400);
        passMessagesUntilDeleted(safe.getComponent());
        EXPECT_EQ(safe, nullptr);
    }
    EXPECT_TRUE(texts.texts.isEmpty());
}
