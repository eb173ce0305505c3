// A framework modal window's answer runs on a later message, and is counted as
// waiting from the window's showing until it has run: a photo handed over by
// a second start waits for it.
#include <gtest/gtest.h>

#include "platform/SxModalAnswer.h"

TEST(SxModalAnswer, AnAnswerCountsAsWaitingUntilItHasRun)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const int before = sxModalAnswersWaiting();
    juce::Component box;
    int answered = -1;
    box.enterModalState(false, sxModalAnswer([&](int result) {
                            // Still counted while it runs.
                            EXPECT_EQ(sxModalAnswersWaiting(), before + 1);
                            answered = result;
                        }));
    EXPECT_EQ(sxModalAnswersWaiting(), before + 1) << "while the box is up";

    box.exitModalState(3);
    EXPECT_EQ(answered, -1) << "not inside the framework's call";
    EXPECT_EQ(sxModalAnswersWaiting(), before + 1) << "the box has gone, its answer has not run";

    for (int turn = 0; turn < 50 && answered == -1; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(sxModalAnswersWaiting(), before);
}

TEST(SxModalAnswer, ABoxDeletedUnansweredStopsCounting)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const int before = sxModalAnswersWaiting();
    bool answered = false;
    {
        juce::Component box;
        box.enterModalState(false, sxModalAnswer([&](int) { answered = true; }));
        EXPECT_EQ(sxModalAnswersWaiting(), before + 1);
    }
    for (int turn = 0; turn < 10; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(sxModalAnswersWaiting(), before) << (answered ? "answered" : "dropped");
}
