/*
 * Runs background jobs behind a modal progress box and checks when the box changes, closes and
 * lets go of its modal state. A worker thread sets the status or ends, and timerCallback(), called
 * by hand on the test's thread, carries that over to the box. Waitable events hold the two threads
 * in a known order, and a settable clock lets a stop time-out pass without real waiting. The last
 * test steps the spinner by hand and checks its rotation.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/CapturingLogger.h"
#include "tests/support/ComponentSearch.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxActivity.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// A job that does what the test tells it, step by step.
class ScriptedJob : public ThreadedActivityWindow
{
public:
    using ThreadedActivityWindow::ThreadedActivityWindow;
    // The worker must end here: run() uses script and finished, which are destroyed before the
    // base class destructor gets its turn.
    ~ScriptedJob() override { stopWorker(); }

    void run() override
    {
        if (script)
            script(*this);
        // Set only once the script has returned, so it shows that the job ran to its end. It is
        // atomic because the test's thread reads it.
        finished = true;
    }

    std::function<void(ScriptedJob&)> script;
    std::atomic<bool> finished{false};
};

} // namespace

TEST(ThreadedActivityWindowTest, TheBoxShowsModalInTheDocumentViewWithItsMessage)
{
    // Declared before the job so that it outlives it; the box sits in the host's document view.
    FakeToolkitHost host;
    ScriptedJob job("Rendering...", 10000);
    auto* overlay = job.getOverlay();
    EXPECT_EQ(host.overlayRemovals, 1);
    EXPECT_EQ(describePlace(overlay->getParentComponent()), describePlace(&host.documentView));
    EXPECT_EQ(overlay->getBounds(), juce::Rectangle<int>(394, 266, 236, 169));
    EXPECT_EQ(describePlaces(host.modal), juce::StringArray(describePlace(overlay)));
    EXPECT_TRUE(host.lastAlertSound);
    EXPECT_EQ(overlay->getTitle(), "Rendering...");
    job.setMessage("Saving...");
    EXPECT_EQ(overlay->getTitle(), "Saving...");
    EXPECT_EQ(ThreadedActivityWindow::threadPriorityFor(5), juce::Thread::Priority::normal);
}

TEST(ThreadedActivityWindowTest, TheTitleFollowsTheStatusOnTheNextTickAndTheEndReleasesTheBox)
{
    FakeToolkitHost host;
    ScriptedJob job("Rendering...", 10000);
    juce::WaitableEvent statusSet, release;
    job.script = [&](ScriptedJob& self) {
        self.setStatusMessage("Rendering layer 2");
        statusSet.signal();
        // Keeps the job running during the first tick, which would otherwise find the thread ended
        // and close the box.
        release.wait();
    };
    ASSERT_TRUE(job.startThread(5));
    statusSet.wait();
    // The worker stores the text but leaves the box alone; the title changes with the next tick.
    EXPECT_EQ(job.getOverlay()->getTitle(), "Rendering...");
    job.timerCallback();
    EXPECT_EQ(job.getOverlay()->getTitle(), "Rendering layer 2");
    EXPECT_EQ(host.modal.size(), 1u);

    release.signal();
    // The thread must be gone before the tick below, as that tick closes the box on finding the
    // job ended.
    ASSERT_TRUE(job.waitForThreadToExit(-1));
    job.timerCallback();
    EXPECT_TRUE(host.modal.empty());
    EXPECT_FALSE(job.getOverlay()->isVisible());
    EXPECT_FALSE(job.isTimerRunning());
}

TEST(ThreadedActivityWindowTest, AJobThatOutlivesItsStopTimeoutIsWaitedForNotKilled)
{
    FakeToolkitHost host;
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    SxToolkitClock::set(1000);
    {
        ScriptedJob job("Saving...", 10000);
        job.script = [&](ScriptedJob& self) {
            // Loops because wait() can also return when the thread is notified for another reason
            // than being asked to stop.
            while (!self.threadShouldExit())
                self.wait(-1);
            // Still busy (writing the user's file) when the time-out passes.
            SxToolkitClock::advance(10001);
            // Ends only after stopWorker() has logged the time-out. The clock has moved 10001 ms
            // against a limit of 10000, so finished being true shows that stopWorker() went on
            // waiting past the limit.
            logger.logged.wait();
        };
        ASSERT_TRUE(job.startThread(5));
        job.stopWorker();
        EXPECT_TRUE(job.finished);
        EXPECT_FALSE(job.isThreadRunning());
    }
    // The framework keeps a plain pointer to the logger, which is a local here, so it is taken out
    // before the test ends.
    juce::Logger::setCurrentLogger(nullptr);
    SxToolkitClock::reset();
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].contains("still running 10000 ms after it was asked to stop")) << logger.lines[0];
}

TEST(ThreadedActivityWindowTest, RunThreadReturnsOnceTheJobHasEnded)
{
    FakeToolkitHost host;
    ScriptedJob job("Rendering...", 10000);
    job.script = [](ScriptedJob& self) { self.setStatusMessage("done"); };
    // No tick is sent by hand: runThread() itself hides the box, stops the spinner and ends the
    // modal state before returning.
    EXPECT_TRUE(job.runThread(5));
    EXPECT_TRUE(job.finished);
    EXPECT_FALSE(job.getOverlay()->isVisible());
    EXPECT_FALSE(job.getOverlay()->spinner->isTimerRunning());
    EXPECT_TRUE(host.modal.empty());
}

TEST(ActivityIndicatorTest, TurnsInSixteenStepsAboutItsCentreAndStandsStillInTheStillStyle)
{
    SxActivityContainer box;
    auto* spinner = box.spinner;
    EXPECT_EQ(spinner->getBounds(), juce::Rectangle<int>(65, 15, 100, 100));
    EXPECT_EQ(box.titleLabel->getBounds(), juce::Rectangle<int>(-32, 124, 300, 23));

    spinner->startSpinning();
    std::vector<juce::AffineTransform> turns;
    // Sixteen steps of 22.5 degrees make a turn. The first tick shows step 0, so the seventeenth,
    // turns[16], is back at no rotation.
    for (int i = 0; i < 17; ++i)
    {
        spinner->timerCallback();
        turns.push_back(spinner->getTransform());
    }
    EXPECT_TRUE(turns[0].isIdentity());
    // A quarter turn after four steps: the centre (115, 65) stays put.
    juce::Point<float> centre(115.0f, 65.0f), corner(65.0f, 15.0f);
    EXPECT_NEAR(centre.transformedBy(turns[4]).getDistanceFrom(centre), 0.0f, 1e-3f);
    // The corner lies 50 left of and 50 above the centre; a quarter turn clockwise brings it 50
    // right and 50 above, to (165, 15).
    EXPECT_NEAR(corner.transformedBy(turns[4]).x, 165.0f, 1e-3f);
    EXPECT_NEAR(corner.transformedBy(turns[4]).y, 15.0f, 1e-3f);
    EXPECT_TRUE(turns[16].isIdentity());

    // One more tick leaves the spinner at 22.5 degrees, so the comparison below can tell standing
    // still from jumping back to the start.
    spinner->timerCallback();
    const auto last = spinner->getTransform();
    box.setSpinnerStyle(true);
    spinner->timerCallback();
    EXPECT_EQ(spinner->getTransform(), last);
    spinner->stopSpinning();
}
