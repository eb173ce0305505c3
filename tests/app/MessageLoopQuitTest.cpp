// Quitting from a message callback that ran a nested loop first, as the
// batch form does after its full-size render's busy window: the message loop
// must still end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <unistd.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/MessageLoopQuit.h"

TEST(MessageLoopQuit, AQuitAfterANestedLoopEndsTheMessageLoop)
{
    juce::ScopedJuceInitialiser_GUI gui;
    MessageLoopQuit quitter;
    juce::MessageManager::callAsync([&quitter] {
        // A nested loop that ends with nothing left to do, then the quit.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
        quitter.quit();
    });

    // Should the loop miss the quit, a late event from here rescues the test
    // (no message can be posted once the quit is).
    std::atomic<bool> loopEnded{false};
    int rescueFds[2];
    ASSERT_EQ(::pipe(rescueFds), 0);
    juce::LinuxEventLoop::registerFdCallback(rescueFds[0], [](int fd) { char c; (void) ::read(fd, &c, 1); });
    std::thread rescue([&loopEnded, &rescueFds] {
        for (int i = 0; i < 100 && !loopEnded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!loopEnded)
            (void) ::write(rescueFds[1], "x", 1);
    });
    const auto start = std::chrono::steady_clock::now();
    juce::MessageManager::getInstance()->runDispatchLoop();
    const auto waited = std::chrono::steady_clock::now() - start;
    loopEnded = true;
    rescue.join();
    juce::LinuxEventLoop::unregisterFdCallback(rescueFds[0]);
    ::close(rescueFds[0]);
    ::close(rescueFds[1]);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 2000) << "the loop slept past its quit";
}
