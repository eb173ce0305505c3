#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// The easing curves of the toolkit's animations, selected by number:
//   0 sine in     1 sine out     2 sine in-out
//   3 quad in     4 quad out     5 quad in-out
//   6 circ in     7 circ out     8 circ in-out
//   9 back in    10 back out    11 back in-out
//  12 elastic in 13 elastic out  14 elastic in-out
//  15 bounce in  16 bounce out   17 bounce in-out
// Fades in use 0, fades out 1; rows and dialogs come in with 10 and go with 9.
using EaseType = int;

// The value of curve easeType at time t (ms since the start) for a value that
// starts at b and changes by c in d ms: b at t = 0, b + c at t = d. Any other
// type gives 0.
float computeEasing(int easeType, float t, float b, float c, float d);

// One animated component: where it started, where it goes and how far along
// it is. A task may show a snapshot of the component (the proxy) in its place
// while the real one is hidden, which is how fade-outs are drawn.
class EaseComponentAnimatorAnimationTask
{
public:
    explicit EaseComponentAnimatorAnimationTask(juce::Component* component);
    virtual ~EaseComponentAnimatorAnimationTask();

    virtual void restart(const juce::Rectangle<int>& finalBounds, float finalAlpha, int milliseconds, bool useProxy,
                         double startSpeed, double endSpeed, int easeType);
    // Moves the task on by elapsedMs; false once it has finished.
    virtual bool advance(int elapsedMs);
    // Puts the component at its destination and alpha (when it still exists).
    virtual void finish();

    // The snapshot shown in the component's place: a sibling of the component,
    // drawn just behind it, that ignores the mouse.
    class ProxyComponent : public juce::Component
    {
    public:
        explicit ProxyComponent(juce::Component& source);
        void paint(juce::Graphics& g) override;

    private:
        juce::Image snapshot;
    };

    juce::Component::SafePointer<juce::Component> component;
    // Owned, but it lives in the component's parent, which may delete it
    // together with its other children: the weak pointer tells.
    juce::Component::SafePointer<ProxyComponent> proxy;
    juce::Rectangle<int> destination;
    double destAlpha = 1.0;
    int msElapsed = 0;
    int msTotal = 1;
    double left = 0, top = 0, right = 0, bottom = 0;
    double startAlpha = 1.0;
    bool isMoving = false;
    bool isChangingAlpha = false;
    int easeType = 0;

protected:
    // The curve's value for this task's elapsed time.
    float ease(double start, double change) const;
    void deleteProxy();
    // Counts elapsedMs and gives the component this step moves (the fade
    // proxy while there is one); null, with the task finished, when that
    // component is gone or the time is up.
    juce::Component* beginStep(int elapsedMs);
    // Applies a step's bounds (none when not moving) and alpha to target;
    // finishes and returns false once nothing changes any more.
    bool applyStep(juce::Component* target, std::optional<juce::Rectangle<int>> bounds);
};

// A task whose component keeps its bottom edge on the top edge of another
// component (read at every tick, so it follows that one while it moves).
class EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask : public EaseComponentAnimatorAnimationTask
{
public:
    EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask(juce::Component* component, juce::Component* linked);

    bool advance(int elapsedMs) override;
    void finish() override;

    juce::Component::SafePointer<juce::Component> linked;
};

// Moves, resizes and fades components along the easing curves, one task per
// component, all driven by one 10 ms timer that runs only while a task
// exists. Time is read from the toolkit clock; a change message goes out
// when a task is created, when one ends and when tasks are cancelled.
class EaseComponentAnimator : public juce::ChangeBroadcaster, public juce::Timer
{
public:
    EaseComponentAnimator() = default;
    ~EaseComponentAnimator() override;

    // Animates component from its current bounds and alpha to finalBounds and
    // finalAlpha in milliseconds. useProxy hides the component at once and
    // animates a snapshot of it instead. The two speeds are accepted for the
    // callers' sake and do not shape the motion. A component that is already
    // animated restarts its task from where it is.
    virtual void animateComponent(juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                  float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                  double endSpeed, int easeType);

    // Hides the component at once; when it is showing and milliseconds > 0 a
    // snapshot fades out in its place.
    void fadeOut(juce::Component* component, int milliseconds);
    // Makes the component visible and fades it in from alpha 0, unless it is
    // visible at full alpha already.
    void fadeIn(juce::Component* component, int milliseconds);

    void cancelAllAnimations(bool moveComponentsToTheirFinalPositions);
    void cancelAnimation(juce::Component* component, bool moveComponentToItsFinalPosition);
    // The destination of the component's running task, else its bounds.
    juce::Rectangle<int> getComponentDestination(juce::Component* component);
    bool isAnimating(juce::Component* component) const;
    bool isAnimating() const noexcept { return !tasks.empty(); }
    int getNumTasks() const noexcept { return (int)tasks.size(); }

    void timerCallback() override;

protected:
    // Finds or creates the component's task; a new one is made by makeTask.
    EaseComponentAnimatorAnimationTask* taskFor(juce::Component* component, juce::Component* linked);
    virtual std::unique_ptr<EaseComponentAnimatorAnimationTask> makeTask(juce::Component* component,
                                                                         juce::Component* linked);
    void startAnimation(juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha,
                        int milliseconds, bool useProxy, double startSpeed, double endSpeed, int easeType,
                        juce::Component* linked);

private:
    EaseComponentAnimatorAnimationTask* findTask(juce::Component* component) const;

    std::vector<std::unique_ptr<EaseComponentAnimatorAnimationTask>> tasks;
    std::int64_t lastTime = 0;
};

// The animator of stacked panels: animateLinkedComponent keeps the animated
// component's bottom edge on the linked component's top edge.
class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    // As animateComponent; a task created here remembers linked, a task that
    // exists already keeps the component it was created with.
    virtual void animateLinkedComponent(juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                        float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                        double endSpeed, int easeType, juce::Component* linked);

protected:
    std::unique_ptr<EaseComponentAnimatorAnimationTask> makeTask(juce::Component* component,
                                                                 juce::Component* linked) override;
};
