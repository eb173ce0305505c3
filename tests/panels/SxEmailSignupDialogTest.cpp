/*
 * Follows the sign-up dialog from its slide-in to its deletion, on a toolkit clock set by the test
 * and a timeline that is run in steps. The submit callback sends the address to a loopback server,
 * so the tests can check both the exact query and the moment it goes out. A dialog that is closed
 * deletes itself, so the tests watch it through a safe pointer.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "panels/SxEmailSignupDialog.h"
#include "platform/SxOnlineRequests.h"
#include "tests/support/SxLoopbackHttpServer.h"
#include "tests/widgets/DialogTimeline.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"

namespace
{
class EmailSignupDialogTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    // The clock is shared by the toolkit: a fixed start makes the slides repeatable, and the reset
    // keeps it from reaching other tests.
    void SetUp() override { SxToolkitClock::set(20000); }
    void TearDown() override { SxToolkitClock::reset(); }

    // A dialog that sends its address to the loopback server, slid in.
    SxEmailSignupDialog* openSignupDialog()
    {
        auto* dialog = new SxEmailSignupDialog(host, [this](const juce::String& address) {
            // Noted at the moment of sending, because the count read afterwards could not tell
            // whether the focus moved before or after the request.
            focusAtSubmit = host.documentFocusRequests;
            SxOnlineRequests::submitNewsletterSignup(server.hostAndPort(), address, "InApp Email Signup:Velumbra Pro");
        });
        // Kept in the fixture, as the test goes on with the same timeline for the slide-out.
        timeline = std::make_unique<DialogTimeline>(dialog, nullptr, &dialog->animator, std::vector<int>{});
        timeline->run(450);
        return dialog;
    }

    FakeToolkitHost host;
    SxLoopbackHttpServer server;
    std::unique_ptr<DialogTimeline> timeline;
    // -1 means that nothing was submitted, which differs from a submission without any focus
    // request, 0.
    int focusAtSubmit = -1;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
} // namespace

TEST_F(EmailSignupDialogTest, SlidesInAboveTheTopEdgeAndKeepsAnyText)
{
    auto* dialog = new SxEmailSignupDialog(host, nullptr);
    juce::Component::SafePointer<SxEmailSignupDialog> safe(dialog);
    EXPECT_EQ(dialog->getName(), "EmailSignup");
    EXPECT_EQ(describePlace(dialog->getParentComponent()), describePlace(&host.mainComponent));
    // At 200 high and y = -201 the dialog ends one pixel above the top edge, fully out of sight.
    // After the slide it rests at -25, with its top 25 pixels still hidden.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(490, -201, 300, 200));
    EXPECT_EQ(host.modal.size(), 1u);
    EXPECT_EQ(dialog->addressBox->getBounds(), juce::Rectangle<int>(75, 100, 150, 25));
    EXPECT_EQ(dialog->okButton->getBounds(), juce::Rectangle<int>(155, 137, 71, 22));
    EXPECT_EQ(dialog->cancelButton->getBounds(), juce::Rectangle<int>(74, 137, 71, 22));
    DialogTimeline(dialog, nullptr, &dialog->animator, {}).run(450);
    EXPECT_EQ(dialog->getY(), -25);

    // The plus, blanks, hash and a non-ASCII letter show that the box neither filters nor cuts
    // what is typed. The blank after \xa9 is needed: a hex escape runs on over hex digits and
    // would swallow the "a" of "and".
    const juce::String typed = juce::String::fromUTF8("first.last+news@mail.example.co.uk #1 \xc3\xa9 and a rather long tail");
    dialog->addressBox->insertTextAtCaret(typed);
    EXPECT_EQ(dialog->addressBox->getText(), typed);
    // This dialog is never closed, so the test has to delete it.
    delete safe.getComponent();
}

TEST_F(EmailSignupDialogTest, OkAndReturnSendOneRequestAfterTheSlideOutCancelAndEscapeNone)
{
    struct Case
    {
        const char* how;
        int requests;
    };
    for (const auto& c : {Case{"ok", 1}, Case{"return", 1}, Case{"cancel", 0}, Case{"escape", 0}})
    {
        server.clearRequests();
        focusAtSubmit = -1;
        // One host serves the four cases, so its count has to start from zero again.
        host.documentFocusRequests = 0;
        auto* dialog = openSignupDialog();
        juce::Component::SafePointer<SxEmailSignupDialog> safe(dialog);
        dialog->addressBox->setText("jane@mail.example");
        const juce::String how = c.how;
        // The action is done twice to show that a second press during the slide-out sends no
        // second request; a repeated key still counts as handled.
        for (int twice = 0; twice < 2; ++twice)
        {
            if (how == "ok")
                dialog->buttonClicked(dialog->okButton);
            else if (how == "cancel")
                dialog->buttonClicked(dialog->cancelButton);
            else
                EXPECT_TRUE(dialog->keyPressed(juce::KeyPress(how == "return" ? juce::KeyPress::returnKey
                                                                               : juce::KeyPress::escapeKey)));
        }
        EXPECT_TRUE(host.modal.empty()) << c.how;
        // 200 and then 250 add up to the 450 used for the slide-in, so the first look falls in the
        // middle of the slide-out.
        timeline->run(200);
        passDialogMessages();
        EXPECT_EQ(server.requestCount(), 0) << c.how << ": nothing before the slide-out ends";
        timeline->run(250);
        passMessagesUntilDeleted(safe.getComponent());
        EXPECT_EQ(safe, nullptr) << c.how;
        EXPECT_EQ(server.requestCount(), c.requests) << c.how;
        if (c.requests == 1)
        {
            // The values are percent-encoded: @ becomes %40, the colon %3a and a blank %20.
            EXPECT_EQ(server.requests()[0].query, "email=jane%40mail.example&message=InApp%20Email%20Signup%3aVelumbra%20Pro");
            EXPECT_EQ(focusAtSubmit, 1) << "the document view has the focus first";
        }
    }
}
