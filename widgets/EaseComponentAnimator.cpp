/*
 * Animates the bounds and opacity of components over time, along selectable easing curves. The
 * animator keeps one task per animated component, and its timer passes the measured elapsed time
 * to each task until the task reports that it is done and is removed. A task eases from the values
 * captured at its last restart and moves either the component or a snapshot proxy standing in for
 * it; finish then puts the component itself exactly at its destination. The linked variant ties
 * the bottom edge of a component to the top of another. Change messages go out when tasks are
 * added or removed.
 */
#include "widgets/EaseComponentAnimator.h"

#include <cmath>

#include "widgets/SxToolkitClock.h"

namespace
{
constexpr float pi = 3.14159265358979f;

// Four parabolas in a row, each touching b + c where it meets the next. Subtracting from p centres
// an arc on its lowest point, and the added constant is the height of that point. With b = 0, c =
// 100 and p = 0.5, the second arc gives 100 * (0.015625 + 0.75), about 76.6.
float bounceOut(float t, float b, float c, float d)
{
    float p = t / d;
    if (p < 1.0f / 2.75f)
        return b + c * 7.5625f * p * p;
    if (p < 2.0f / 2.75f)
    {
        p -= 1.5f / 2.75f;
        return b + c * (7.5625f * p * p + 0.75f);
    }
    if (p < 2.5f / 2.75f)
    {
        p -= 2.25f / 2.75f;
        return b + c * (7.5625f * p * p + 0.9375f);
    }
    p -= 2.625f / 2.75f;
    return b + c * (7.5625f * p * p + 0.984375f);
}

float powerOfTwo(float exponent)
{
    return (float)std::pow(2.0, (double)exponent);
}
} // namespace

// Returns the value at time t of a change that starts at b, covers c and lasts d. The types come
// in threes of ease-in, ease-out and both: sine, quadratic, circular, back, elastic and bounce. d
// must not be zero, and easeType must lie between 0 and 17, since other values give 0 whatever b
// and c are.
float computeEasing(int easeType, float t, float b, float c, float d)
{
    const float p = t / d;
    // Runs from 0 to 2, so the two-part curves switch halves at q = 1.
    const float q = t / (d / 2.0f);
    switch (easeType)
    {
    case 0:
        return b + c - c * std::cos(p * pi / 2.0f);
    case 1:
        return b + c * std::sin(p * pi / 2.0f);
    case 2:
        return b - (c / 2.0f) * (std::cos(pi * p) - 1.0f);
    case 3:
        return b + c * p * p;
    case 4:
        return b - c * p * (p - 2.0f);
    case 5:
        if (q < 1.0f)
            return b + (c / 2.0f) * q * q;
        // At three quarters of the time q is 1.5 and the result is b + 0.875 * c.
        return b - (c / 2.0f) * ((q - 1.0f) * (q - 3.0f) - 1.0f);
    case 6:
        return b - c * (std::sqrt(1.0f - p * p) - 1.0f);
    case 7:
        return b + c * std::sqrt(1.0f - (p - 1.0f) * (p - 1.0f));
    case 8:
        if (q < 1.0f)
            return b - (c / 2.0f) * (std::sqrt(1.0f - q * q) - 1.0f);
        return b + (c / 2.0f) * (std::sqrt(1.0f - (q - 2.0f) * (q - 2.0f)) + 1.0f);
    case 9:
        // Backs away before setting off: at p = 0.5 the value is about b - 0.088 * c. Callers must
        // therefore accept values outside the range from b to b + c.
        return b + c * p * p * (2.70158f * p - 1.70158f);
    case 10:
    {
        const float r = p - 1.0f;
        return b + c * (r * r * (2.70158f * r + 1.70158f) + 1.0f);
    }
    case 11:
    {
        if (q < 1.0f)
            return b + (c / 2.0f) * q * q * (3.5949094f * q - 2.5949094f);
        const float r = q - 2.0f;
        return b + (c / 2.0f) * (r * r * (3.5949094f * r + 2.5949094f) + 2.0f);
    }
    case 12:
    case 13:
    {
        // The ends are returned exactly, because the power of two shrinks to about a thousandth
        // but does not reach zero.
        if (t == 0.0f)
            return b;
        if (p == 1.0f)
            return b + c;
        const float period = 0.3f * d;
        // A quarter period of shift makes the sine -1 at p = 0 for type 13, so the curve starts at
        // b + c - c = b.
        const float s = period / 4.0f;
        if (easeType == 12)
        {
            const float r = p - 1.0f;
            return b - c * powerOfTwo(10.0f * r) * std::sin((r * d - s) * 2.0f * pi / period);
        }
        return b + c + c * powerOfTwo(-10.0f * p) * std::sin((p * d - s) * 2.0f * pi / period);
    }
    case 14:
    {
        if (t == 0.0f)
            return b;
        if (q == 2.0f)
            return b + c;
        const float period = 0.3f * 1.5f * d;
        const float s = period / 4.0f;
        // Runs from -1 to 1. At 0 both formulas give b + c / 2, so the halves join without a jump.
        const float r = q - 1.0f;
        if (q < 1.0f)
            return b - (c / 2.0f) * powerOfTwo(10.0f * r) * std::sin((r * d - s) * 2.0f * pi / period);
        return b + c + (c / 2.0f) * powerOfTwo(-10.0f * r) * std::sin((r * d - s) * 2.0f * pi / period);
    }
    case 15:
        // The bounce-out curve reversed in time and value: at t = 0 it yields b + c - c = b.
        return b + c - bounceOut(d - t, 0.0f, c, d);
    case 16:
        return bounceOut(t, b, c, d);
    case 17:
        // Each half plays a bounce at double speed and half height; they meet at b + c / 2.
        if (t < d / 2.0f)
            return (c - bounceOut(d - 2.0f * t, 0.0f, c, d)) / 2.0f + b;
        return bounceOut(2.0f * t - d, 0.0f, c, d) / 2.0f + c / 2.0f + b;
    default:
        return 0.0f;
    }
}

//==============================================================================
EaseComponentAnimatorAnimationTask::ProxyComponent::ProxyComponent(juce::Component& source)
{
    // Takes a picture of the source and puts it in the same place, with the same transform and
    // opacity, under the same parent or as a desktop window that ignores the mouse.
    snapshot = source.createComponentSnapshot(source.getLocalBounds(), true, 1.0f);
    setBounds(source.getBounds());
    setTransform(source.getTransform());
    setAlpha(source.getAlpha());
    setInterceptsMouseClicks(false, false);

    if (auto* parent = source.getParentComponent())
        parent->addAndMakeVisible(this);
    else if (source.isOnDesktop() && source.getPeer() != nullptr)
        addToDesktop(source.getPeer()->getStyleFlags() | juce::ComponentPeer::windowIgnoresMouseClicks);
    else
        return; // nowhere to show it

    setVisible(true);
    // Takes the source's place in the stacking order, so siblings in front of it stay in front of
    // the proxy.
    toBehind(&source);
}

void EaseComponentAnimatorAnimationTask::ProxyComponent::paint(juce::Graphics& g)
{
    // The picture is drawn opaque because the proxy's own alpha already applies the fade. It is
    // stretched to the current size, so it scales while the bounds are animated.
    g.setOpacity(1.0f);
    g.drawImage(snapshot, 0, 0, getWidth(), getHeight(), 0, 0, snapshot.getWidth(), snapshot.getHeight(), false);
}

//==============================================================================
EaseComponentAnimatorAnimationTask::EaseComponentAnimatorAnimationTask(juce::Component* c) : component(c) {}

EaseComponentAnimatorAnimationTask::~EaseComponentAnimatorAnimationTask()
{
    deleteProxy();
}

void EaseComponentAnimatorAnimationTask::deleteProxy()
{
    // A proxy that its parent already deleted reads as null here.
    delete proxy.getComponent();
    proxy = nullptr;
}

// Starts the task over from the component's present bounds and alpha, also when it was already
// running. The two unnamed speed arguments have no effect; the pace follows from the duration and
// the ease type alone.
void EaseComponentAnimatorAnimationTask::restart(const juce::Rectangle<int>& finalBounds, float finalAlpha,
                                                 int milliseconds, bool useProxy, double, double, int type)
{
    msElapsed = 0;
    // At least one millisecond, because the duration is a divisor in beginStep and computeEasing.
    msTotal = juce::jmax(1, milliseconds);
    destination = finalBounds;
    destAlpha = finalAlpha;
    easeType = type;

    auto* c = component.getComponent();
    if (c == nullptr)
        return;
    isMoving = c->getBounds() != destination;
    isChangingAlpha = finalAlpha != c->getAlpha();
    left = c->getX();
    top = c->getY();
    right = c->getRight();
    bottom = c->getBottom();
    startAlpha = c->getAlpha();

    deleteProxy();
    if (useProxy)
        proxy = new ProxyComponent(*c);
    // Hides the component while its proxy stands in for it. Without a proxy this shows the
    // component, even if it was hidden before.
    c->setVisible(!useProxy);
}

float EaseComponentAnimatorAnimationTask::ease(double start, double change) const
{
    return computeEasing(easeType, (float)msElapsed, (float)start, (float)change, (float)msTotal);
}

// Adds the elapsed time and returns what to move: the proxy if there is one, else the component.
// Null means the task is over, either because nothing is left to move or because time is up. With
// a total of 200 ms, a step from 190 to 200 makes progress 1.0 and finishes.
juce::Component* EaseComponentAnimatorAnimationTask::beginStep(int elapsedMs)
{
    juce::Component* target = proxy != nullptr ? static_cast<juce::Component*>(proxy.getComponent())
                                               : component.getComponent();
    if (target == nullptr)
    {
        finish();
        return nullptr;
    }

    msElapsed += elapsedMs;
    const double progress = (double)msElapsed / (double)msTotal;
    if (progress < 0.0 || progress >= 1.0)
    {
        finish();
        return nullptr;
    }
    return target;
}

bool EaseComponentAnimatorAnimationTask::advance(int elapsedMs)
{
    juce::Component* target = beginStep(elapsedMs);
    if (target == nullptr)
        return false;

    std::optional<juce::Rectangle<int>> bounds;
    if (isMoving)
    {
        // Each edge is eased on its own. For positive positions the left and top round down and
        // the right and bottom round up, so the size does not fall short: edges at 2.5 and 102.5
        // become 2 and 103.
        const int x = (int)ease(left, destination.getX() - left);
        const int y = (int)ease(top, destination.getY() - top);
        const int r = (int)std::ceil(ease(right, destination.getRight() - right));
        const int b = (int)std::ceil(ease(bottom, destination.getBottom() - bottom));
        bounds = juce::Rectangle<int>(x, y, r - x, b - y);
    }
    return applyStep(target, bounds);
}

bool EaseComponentAnimatorAnimationTask::applyStep(juce::Component* target,
                                                   std::optional<juce::Rectangle<int>> bounds)
{
    bool moved = false;
    // Bounds equal to the destination do not count as movement, so a task that only moves ends as
    // soon as rounding lands it there.
    if (bounds.has_value() && *bounds != destination)
    {
        if (target->getBounds() != *bounds)
            target->setBounds(*bounds);
        moved = true;
    }
    if (isChangingAlpha)
    {
        // A fade keeps the task alive until beginStep finds the time used up, even if the movement
        // is done.
        target->setAlpha(ease(startAlpha, destAlpha - startAlpha));
        return true;
    }
    if (moved)
        return true;
    // Nothing moved and no alpha is changing, which also ends at its first step a task that had
    // nothing to do.
    finish();
    return false;
}

void EaseComponentAnimatorAnimationTask::finish()
{
    if (auto* c = component.getComponent())
    {
        c->setAlpha((float)destAlpha);
        c->setBounds(destination);
        // restart hid the component in favour of the proxy, so it is shown again here unless it
        // faded to nothing. The proxy goes later, with the task, so the two overlap instead of
        // leaving a gap.
        if (proxy != nullptr)
            c->setVisible(destAlpha > 0.0);
    }
}

//==============================================================================
EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask(
    juce::Component* c, juce::Component* linkedComponent)
    : EaseComponentAnimatorAnimationTask(c), linked(linkedComponent)
{
}

bool EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::advance(int elapsedMs)
{
    // Without its linked component the task moves like any other.
    if (linked == nullptr)
        return EaseComponentAnimatorAnimationTask::advance(elapsedMs);

    juce::Component* target = beginStep(elapsedMs);
    if (target == nullptr)
        return false;

    std::optional<juce::Rectangle<int>> bounds;
    if (isMoving)
    {
        const int x = (int)ease(left, destination.getX() - left);
        const int y = (int)ease(top, destination.getY() - top);
        const int r = (int)ease(right, destination.getRight() - right);
        // The bottom follows the linked component's current top, not the height in destination:
        // with y at 40 and the linked top at 300, the height is 260. Both positions must be in the
        // same parent's coordinates.
        bounds = juce::Rectangle<int>(x, y, r - x, linked->getY() - y);
    }
    return applyStep(target, bounds);
}

void EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::finish()
{
    if (linked == nullptr)
    {
        EaseComponentAnimatorAnimationTask::finish();
        return;
    }
    if (auto* c = component.getComponent())
    {
        c->setAlpha((float)destAlpha);
        // Reads the linked component's position again, so the final height fits where it is now.
        c->setBounds(destination.getX(), destination.getY(), destination.getWidth(),
                     linked->getY() - destination.getY());
        if (proxy != nullptr)
            c->setVisible(destAlpha > 0.0);
    }
}

//==============================================================================
EaseComponentAnimator::~EaseComponentAnimator()
{
    // No tick may come while the tasks go. They are dropped without finish, so components stay as
    // the last step left them.
    stopTimer();
    while (!tasks.empty())
        tasks.pop_back();
}

EaseComponentAnimatorAnimationTask* EaseComponentAnimator::findTask(juce::Component* component) const
{
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if (*it != nullptr && (*it)->component.getComponent() == component)
            return it->get();
    return nullptr;
}

std::unique_ptr<EaseComponentAnimatorAnimationTask> EaseComponentAnimator::makeTask(juce::Component* component,
                                                                                    juce::Component*)
{
    return std::make_unique<EaseComponentAnimatorAnimationTask>(component);
}

// Reuses the task of a component that is already animating, so two tasks do not compete for it. A
// reused task keeps its kind and its linked component; the linked argument counts only when a task
// is created.
EaseComponentAnimatorAnimationTask* EaseComponentAnimator::taskFor(juce::Component* component, juce::Component* linked)
{
    if (auto* task = findTask(component))
        return task;
    tasks.push_back(makeTask(component, linked));
    sendChangeMessage();
    return tasks.back().get();
}

void EaseComponentAnimator::startAnimation(juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                           float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                           double endSpeed, int easeType, juce::Component* linked)
{
    if (component == nullptr)
        return;
    // A positioner would put the component back on the next parent resize.
    component->setPositioner(nullptr);
    taskFor(component, linked)
        ->restart(finalBounds, finalAlpha, milliseconds, useProxy, startSpeed, endSpeed, easeType);
    if (!isTimerRunning())
    {
        // Set only when the timer starts, so idle time is not counted as animation time. A task
        // joining a running timer shares its clock, and its first step may include a few
        // milliseconds from before it was added.
        lastTime = SxToolkitClock::now();
        startTimer(10);
    }
}

void EaseComponentAnimator::animateComponent(juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                             float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                             double endSpeed, int easeType)
{
    startAnimation(component, finalBounds, finalAlpha, milliseconds, useProxy, startSpeed, endSpeed, easeType,
                   nullptr);
}

void EaseComponentAnimator::fadeOut(juce::Component* component, int milliseconds)
{
    if (component == nullptr)
        return;
    // The proxy fades while the component itself is hidden at once, so isVisible is already false
    // during the fade. Using the destination lets a movement under way continue to its end. The
    // animation must start before the component is hidden, because isShowing is tested first.
    if (component->isShowing() && milliseconds > 0)
        animateComponent(component, getComponentDestination(component), 0.0f, milliseconds, true, 1.0, 1.0, 1);
    component->setVisible(false);
}

void EaseComponentAnimator::fadeIn(juce::Component* component, int milliseconds)
{
    if (component == nullptr || (component->isVisible() && component->getAlpha() == 1.0f))
        return;
    // Made transparent before it is shown, so it does not flash at full opacity; restart then
    // takes 0 as the starting alpha.
    component->setAlpha(0.0f);
    component->setVisible(true);
    animateComponent(component, getComponentDestination(component), 1.0f, milliseconds, false, 1.0, 1.0, 0);
}

void EaseComponentAnimator::cancelAllAnimations(bool moveComponentsToTheirFinalPositions)
{
    if (tasks.empty())
        return;
    if (moveComponentsToTheirFinalPositions)
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
            (*it)->finish();
    // The timer is left running; its next tick finds no tasks and stops it.
    while (!tasks.empty())
        tasks.pop_back();
    sendChangeMessage();
}

void EaseComponentAnimator::cancelAnimation(juce::Component* component, bool moveComponentToItsFinalPosition)
{
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if ((*it)->component.getComponent() == component)
        {
            if (moveComponentToItsFinalPosition)
                (*it)->finish();
            // std::next(it).base() is the forward iterator to the element that the reverse
            // iterator it refers to. Erasing invalidates the iterators in use, hence the return
            // straight after.
            tasks.erase(std::next(it).base());
            sendChangeMessage();
            return;
        }
}

juce::Rectangle<int> EaseComponentAnimator::getComponentDestination(juce::Component* component)
{
    // While a component is animating, this is where it is heading, not where it is now.
    if (auto* task = findTask(component))
        return task->destination;
    return component != nullptr ? component->getBounds() : juce::Rectangle<int>();
}

bool EaseComponentAnimator::isAnimating(juce::Component* component) const
{
    // The null test is needed because a task whose component was deleted holds null and would
    // match a null argument.
    return component != nullptr && findTask(component) != nullptr;
}

void EaseComponentAnimator::timerCallback()
{
    const auto now = SxToolkitClock::now();
    if (lastTime == 0 || lastTime == now)
        lastTime = now;
    // Measured rather than assumed to be 10 ms, so late ticks do not slow the animation: from 1000
    // to 1016 each task advances by 16.
    const int elapsed = (int)(now - lastTime);

    // Goes backwards so that erasing a finished task does not shift those still to be visited.
    // Later tasks therefore step first.
    for (int i = (int)tasks.size(); --i >= 0;)
        if (!tasks[(size_t)i]->advance(elapsed))
        {
            tasks.erase(tasks.begin() + i);
            sendChangeMessage();
        }

    lastTime = now;
    if (tasks.empty())
        stopTimer();
}

//==============================================================================
void EaseComponentAnimatorLinkedBottomToTopComponent::animateLinkedComponent(
    juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha, int milliseconds,
    bool useProxy, double startSpeed, double endSpeed, int easeType, juce::Component* linked)
{
    startAnimation(component, finalBounds, finalAlpha, milliseconds, useProxy, startSpeed, endSpeed, easeType, linked);
}

std::unique_ptr<EaseComponentAnimatorAnimationTask>
EaseComponentAnimatorLinkedBottomToTopComponent::makeTask(juce::Component* component, juce::Component* linked)
{
    // Without a linked component the plain task does the job, so callers may pass null.
    if (linked == nullptr)
        return EaseComponentAnimator::makeTask(component, nullptr);
    return std::make_unique<EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask>(component, linked);
}
