#pragma once

#include <deque>
#include <functional>

#include <juce_events/juce_events.h>

// The command lines a second start hands over to the running instance. They
// arrive at any time on the message thread, also inside the modal loops of
// the full-resolution render and of the preset and project saves, while
// their workers still read the open photo: opening another one then would
// free images in use. Nor while a dialog or question is open: its answer
// acts on the photo beneath it. So a line is opened only while isBusy says
// neither holds (the application asks the main component's isHandOffHeld);
// until then it waits here and the queue looks again every pollIntervalMs.
// Lines are opened in the order they came, each one only once the render the
// previous one started is over.
class HandOffQueue : private juce::Timer
{
public:
    using IsBusy = std::function<bool()>;
    using Open = std::function<void(const juce::String& commandLine)>;

    static constexpr int pollIntervalMs = 100;

    HandOffQueue(IsBusy isBusy, Open open);
    ~HandOffQueue() override;

    // Message thread only: opens the line at once when nothing renders and
    // nothing waits before it, else queues it.
    void add(const juce::String& commandLine);

    int getWaitingCount() const noexcept { return (int)waiting.size(); }

private:
    void timerCallback() override;
    void openWhileIdle();

    IsBusy isBusy;
    Open open;
    std::deque<juce::String> waiting;
    bool opening = false;
};
