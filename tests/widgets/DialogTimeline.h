#pragma once

#include <map>
#include <vector>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxToolkitClock.h"

// Plays a component's own timers and its animator on the toolkit clock, one
// millisecond at a time, as the message loop would: each timer fires when its
// interval has passed since it was started, and the animator ticks every
// millisecond. It stops as soon as the component is deleted.
class DialogTimeline
{
public:
    DialogTimeline(juce::Component* component, juce::MultiTimer* timers, EaseComponentAnimator* animator,
                   std::vector<int> timerIds)
        : component(component), timers(timers), animator(animator), ids(std::move(timerIds))
    {
        noteStartedTimers();
    }

    void run(int milliseconds)
    {
        if (alive())
            noteStartedTimers();
        for (int i = 0; i < milliseconds && alive(); ++i)
        {
            SxToolkitClock::advance(1);
            ++now;
            if (animator != nullptr)
                animator->timerCallback();
            for (int id : ids)
            {
                if (!alive())
                    return;
                auto it = started.find(id);
                if (it == started.end())
                    continue;
                if (!timers->isTimerRunning(id))
                {
                    started.erase(it);
                    continue;
                }
                if (now - it->second >= timers->getTimerInterval(id))
                {
                    started.erase(it);
                    timers->timerCallback(id);
                }
            }
            if (alive())
                noteStartedTimers();
        }
    }

    bool alive() const { return component != nullptr; }
    std::int64_t elapsed() const { return now; }

private:
    void noteStartedTimers()
    {
        if (timers == nullptr)
            return;
        for (int id : ids)
            if (timers->isTimerRunning(id) && started.count(id) == 0)
                started[id] = now;
    }

    juce::Component::SafePointer<juce::Component> component;
    juce::MultiTimer* timers;
    EaseComponentAnimator* animator;
    std::vector<int> ids;
    std::map<int, std::int64_t> started;
    std::int64_t now = 0;
};

// Lets posted messages and change messages through once.
inline void passDialogMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
}

// Passes the message loop until the component is gone (at most 50 times,
// so that a slow machine still delivers a chain of messages).
inline void passMessagesUntilDeleted(const juce::Component::SafePointer<juce::Component>& component)
{
    for (int i = 0; i < 50 && component != nullptr; ++i)
        passDialogMessages();
}
