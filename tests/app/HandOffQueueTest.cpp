// Paths handed over by a second start wait while a render runs and are then
// opened in the order they came, each after the render the previous one started.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/HandOffQueue.h"

namespace
{
// Runs the message loop for a while, as the application would between events.
void runMessages(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// A stand-in render: opening a line starts one, which the test ends.
struct Opener
{
    bool rendering = false;
    juce::StringArray opened;
    HandOffQueue queue{[this] { return rendering; },
                       [this](const juce::String& line) {
                           EXPECT_FALSE(rendering) << line << " opened during a render";
                           opened.add(line);
                           rendering = true;
                       }};
};
} // namespace

TEST(HandOffQueue, LinesWaitForTheRenderToEnd)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Opener opener;

    opener.queue.add("/photos/first.jpg");
    EXPECT_EQ(opener.opened, juce::StringArray("/photos/first.jpg")) << "nothing rendered: opened at once";

    // Arrives while the first photo renders (as during the full-size render's
    // modal loop), then a third one.
    opener.queue.add("/photos/second.jpg");
    opener.queue.add("/photos/third.jpg");
    runMessages(3 * HandOffQueue::pollIntervalMs);
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.queue.getWaitingCount(), 2);

    opener.rendering = false;
    runMessages(3 * HandOffQueue::pollIntervalMs);
    EXPECT_EQ(opener.opened, juce::StringArray("/photos/first.jpg", "/photos/second.jpg"))
        << "the second one's render holds the third back";

    opener.rendering = false;
    runMessages(3 * HandOffQueue::pollIntervalMs);
    EXPECT_EQ(opener.opened, juce::StringArray("/photos/first.jpg", "/photos/second.jpg", "/photos/third.jpg"));
    EXPECT_EQ(opener.queue.getWaitingCount(), 0);
}

TEST(HandOffQueue, ALineArrivingWhileOneOpensComesAfterIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray opened;
    HandOffQueue* self = nullptr;
    HandOffQueue queue([] { return false; },
                       [&](const juce::String& line) {
                           // Opening runs a message loop (an alert) in which the next line comes.
                           if (line == "a")
                               self->add("b");
                           opened.add(line);
                       });
    self = &queue;
    queue.add("a");
    EXPECT_EQ(opened, juce::StringArray("a", "b"));
}
