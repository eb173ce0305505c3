#include "app/HandOffQueue.h"

HandOffQueue::HandOffQueue(IsBusy busy, Open opener) : isBusy(std::move(busy)), open(std::move(opener)) {}

HandOffQueue::~HandOffQueue()
{
    stopTimer();
}

void HandOffQueue::add(const juce::String& commandLine)
{
    JUCE_ASSERT_MESSAGE_THREAD
    waiting.push_back(commandLine);
    openWhileIdle();
}

void HandOffQueue::timerCallback()
{
    openWhileIdle();
}

void HandOffQueue::openWhileIdle()
{
    // Opening a photo may run a message loop of its own (an alert), in which
    // the next line can arrive: it waits for the outer call to go on.
    if (opening)
        return;
    opening = true;
    while (!waiting.empty() && !isBusy())
    {
        const juce::String next = waiting.front();
        waiting.pop_front();
        open(next);
    }
    opening = false;
    if (waiting.empty())
        stopTimer();
    else if (!isTimerRunning())
        startTimer(pollIntervalMs);
}
