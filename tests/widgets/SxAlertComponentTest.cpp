/*
 * Takes fading messages and sliding alerts through their whole life, from the constructor to the
 * moment they delete themselves. A timeline moves the clock, timers and animation forward by a
 * given number of milliseconds, so the limits are checked to the millisecond. The objects are made
 * with plain new because they remove themselves; a SafePointer tells whether that has happened,
 * and the raw pointer must not be used afterwards. Listeners note the names reported and whether
 * the host still had a modal component then.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/DialogTimeline.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxAlertComponent.h"
#include "widgets/SxImageButton.h"

namespace
{
// Records what it hears and whether the alert was still modal then.
struct AlertListener : SxControlChangedCallback
{
    void controlChanged(juce::Component* control) override
    {
        names.add(control->getName());
        // Without a host this always records false, so a test using such a listener has to look at
        // host.modal itself.
        modalAtReport.push_back(host != nullptr && !host->modal.empty());
    }
    juce::StringArray names;
    std::vector<bool> modalAtReport;
    FakeToolkitHost* host = nullptr;
};

class AlertTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from the same clock value, set before it creates any alert, as the
        // fades and slides are timed against this clock.
        SxToolkitClock::set(30000);
        listener.host = &host;
    }
    void TearDown() override { SxToolkitClock::reset(); }

    FakeToolkitHost host;
    AlertListener listener;
};

const std::vector<int> alertTimers{1, 2, 3, 10, 20};
} // namespace

TEST_F(AlertTest, FadeMessageOf800MsIsGoneAfter3101Ms)
{
    // With no parent given, the message places itself over the whole main component.
    auto* message = new SxAlertFadeMessage("sxInfoWizardFadeMessage", "Registered", 800, nullptr);
    juce::Component::SafePointer<SxAlertFadeMessage> safe(message);
    EXPECT_EQ(describePlace(message->getParentComponent()), describePlace(&host.mainComponent));
    EXPECT_EQ(message->getBounds(), host.mainComponent.getLocalBounds());
    EXPECT_EQ(message->getAlpha(), 0.0f);
    EXPECT_EQ(message->backdrop->getBounds(), juce::Rectangle<int>(522, 276, 236, 169));
    EXPECT_EQ(message->label->getText(), "Registered");

    DialogTimeline timeline(message, message, &message->animator, alertTimers);
    // The steps add up to 801 + 1500 + 799 + 1 = 3101 ms: a fade-in of 800, a stretch at full
    // alpha and a fade-out of 800. At 3100 ms the message still exists but is nearly clear.
    timeline.run(801);
    EXPECT_EQ(message->getAlpha(), 1.0f);
    timeline.run(1500);
    EXPECT_EQ(message->getAlpha(), 1.0f) << "shown 1500 ms";
    timeline.run(799);
    // Stops the test if the message has gone too early, as the next line reads through the raw
    // pointer.
    ASSERT_NE(safe, nullptr);
    EXPECT_LT(message->getAlpha(), 0.05f);
    timeline.run(1);
    EXPECT_EQ(safe, nullptr);
}

TEST_F(AlertTest, AClickDuringTheFadeInRemovesTheMessageAtOnce)
{
    juce::Component wizard("wizard");
    wizard.setBounds(0, 0, 300, 200);
    auto* message = new SxAlertFadeMessage("fade", "Registered", 800, &wizard);
    juce::Component::SafePointer<SxAlertFadeMessage> safe(message);
    EXPECT_EQ(describePlace(message->getParentComponent()), describePlace(&wizard));
    DialogTimeline timeline(message, message, &message->animator, alertTimers);
    timeline.run(300);
    // The message is deleted inside this call, so neither it nor the timeline holding it may be
    // used from here on.
    message->mouseDown(mouseEventAt(*message, {150.0f, 100.0f}));
    EXPECT_EQ(safe, nullptr);
    EXPECT_EQ(wizard.getNumChildComponents(), 0);
}

TEST_F(AlertTest, OkIsIgnoredWhileSlidingInAndTwiceReportsOnce)
{
    auto* alert = new SxAlertComponent("ExceededLayers", "Too Many Layers",
                                       "Cannot add this as it will exceed the maximum number of layers.", &listener);
    juce::Component::SafePointer<SxAlertComponent> safe(alert);
    // Starts just above the parent's top edge: 200 high at y = -201.
    EXPECT_EQ(alert->getBounds(), juce::Rectangle<int>(340, -201, 600, 200));
    EXPECT_EQ(describePlaces(host.modal), juce::StringArray(describePlace(alert)));
    EXPECT_EQ(alert->okButton->getBounds(), juce::Rectangle<int>(251, 149, 97, 31));
    EXPECT_EQ(alert->messageComponent->getBounds(), juce::Rectangle<int>(150, 55, 435, 90));

    DialogTimeline timeline(alert, alert, &alert->animator, alertTimers);
    // At 50 ms the alert is still sliding, so OK does nothing; the same button works once 300 ms
    // have passed.
    timeline.run(50);
    alert->buttonClicked(alert->okButton);
    EXPECT_FALSE(alert->isClosing()) << "ignored while sliding in";
    timeline.run(250);
    // At rest the top 25 pixels stay above the parent's edge. By 300 ms the bounds are also stored
    // as an expression of the parent's width, which keeps the alert centred.
    EXPECT_EQ(alert->getY(), -25);
    EXPECT_EQ(sxStoredBoundsExpression(*alert), "(parent.width / 2) - (width / 2), -25, left + 600, top + 200");

    alert->buttonClicked(alert->okButton);
    timeline.run(300);
    // A second click comes when the report has already been made but the alert still exists. It
    // must neither report again nor restart the closing.
    alert->buttonClicked(alert->okButton);
    EXPECT_EQ(listener.names, juce::StringArray("ExceededLayers"));
    EXPECT_EQ(listener.modalAtReport, std::vector<bool>{false}) << "modal state ends just before the report";
    // Slides up by its height plus 47: -25 - 247 = -272.
    EXPECT_EQ(alert->getY(), -25 - 200 - 47);
    // Deletion comes 600 ms after the first click: 300 until the report, then 300 more.
    timeline.run(299);
    EXPECT_NE(safe, nullptr);
    timeline.run(1);
    EXPECT_EQ(safe, nullptr);
    EXPECT_EQ(listener.names.size(), 1);
}

TEST_F(AlertTest, WithoutAListenerTheAlertStillEndsItsModalStateAndGoes)
{
    auto* alert = new SxAlertComponent("quiet", "Title", "Message", nullptr);
    juce::Component::SafePointer<SxAlertComponent> safe(alert);
    DialogTimeline timeline(alert, alert, &alert->animator, alertTimers);
    timeline.run(300);
    alert->buttonClicked(alert->okButton);
    timeline.run(600);
    EXPECT_EQ(safe, nullptr);
    EXPECT_TRUE(host.modal.empty());
}

TEST_F(AlertTest, PluginAlertButtonsReportByNameAndOnlyCancelDeletes)
{
    struct Case
    {
        const char* button;
        int msUntilReport;
        const char* reported;
        bool deleted;
    };
    // Apply reports at once, while Quit and Cancel report after 300 ms. Cancel gives the alert's
    // own name instead of the button's and is the one case where the alert deletes itself; after
    // the other two it lives on until its owner deletes it.
    for (const auto& c : {Case{"pluginQuitAlertApplyButton", 0, "pluginQuitAlertApplyButton", false},
                          Case{"pluginQuitAlertQuitButton", 300, "pluginQuitAlertQuitButton", false},
                          Case{"pluginQuitAlertCancelButton", 300, "pluginQuitAlert", true}})
    {
        // A new listener for each case, so the count of reports starts at zero. It has no host,
        // which is why the modal state is checked directly below.
        AlertListener heard;
        auto* alert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                                 "Plugin is active, would you like to Quit or Apply?", &heard);
        juce::Component::SafePointer<SxPluginAlertComponent> safe(alert);
        EXPECT_EQ(alert->applyButton->getBounds(), juce::Rectangle<int>(473, 135, 97, 31));
        EXPECT_EQ(alert->quitButton->getBounds(), juce::Rectangle<int>(366, 135, 97, 31));
        EXPECT_EQ(alert->cancelButton->getBounds(), juce::Rectangle<int>(194, 135, 97, 31));
        DialogTimeline timeline(alert, alert, &alert->animator, alertTimers);
        timeline.run(300);
        const juce::String name(c.button);
        juce::Button* button = name == "pluginQuitAlertApplyButton"  ? alert->applyButton
                               : name == "pluginQuitAlertQuitButton" ? alert->quitButton
                                                                     : alert->cancelButton;
        alert->buttonClicked(button);
        // For all three buttons the modal state ends with the click, even where the report comes
        // later.
        EXPECT_TRUE(host.modal.empty()) << c.button;
        if (c.msUntilReport > 0)
        {
            timeline.run(c.msUntilReport - 1);
            EXPECT_TRUE(heard.names.isEmpty()) << c.button;
            timeline.run(1);
        }
        EXPECT_EQ(heard.names, juce::StringArray(c.reported)) << c.button;
        // Runs well past the closing time, so that a late second report or an unexpected deletion
        // would show.
        timeline.run(1000);
        EXPECT_EQ(safe == nullptr, c.deleted) << c.button;
        EXPECT_EQ(heard.names.size(), 1) << c.button;
        // After Cancel the SafePointer holds null and the delete does nothing; after Apply and
        // Quit it frees the alert.
        delete safe.getComponent();
    }
}

TEST_F(AlertTest, AnAlertClosedBeforeItsAnchorTimerIsNotPulledBack)
{
    auto* alert = new SxAlertComponent("early", "Title", "Message", &listener);
    juce::Component::SafePointer<SxAlertComponent> safe(alert);
    DialogTimeline timeline(alert, alert, &alert->animator, alertTimers);
    // The back-out slide comes to rest at its first pass through -25, well
    // before the 300 ms anchoring.
    timeline.run(200);
    // The slide must be over while the anchoring at 300 ms is still to come. The click below falls
    // into this gap.
    ASSERT_FALSE(alert->animator.isAnimating(alert));
    alert->buttonClicked(alert->okButton);
    ASSERT_TRUE(alert->isClosing());
    // Passes the 300 ms mark at which an open alert is anchored at -25. An anchoring now would
    // bring the closing alert back into view.
    timeline.run(300);
    EXPECT_EQ(alert->getY(), -25 - 200 - 47);
    // Still the expression with the starting -201, where an alert left open until 300 ms has -25.
    EXPECT_EQ(sxStoredBoundsExpression(*alert), "(parent.width / 2) - (width / 2), -201, left + 600, top + 200");
    timeline.run(300);
    EXPECT_EQ(safe, nullptr);
    EXPECT_EQ(listener.names, juce::StringArray("early"));
}
