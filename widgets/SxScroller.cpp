/*
 * Scrolls a viewport in three ways: by following a drag, by gliding on after the release, and by
 * an eased move to a target. mouseDrag records the speed and direction that the glide timer then
 * uses up, while scrollToPosition sets the start and change that the scroll timer works through.
 * Each tick stops its own timer and starts it again only while there is more to do. A press ends
 * both movements when dragging is enabled. The look-and-feel class paints the scroll bars.
 */
#include "widgets/SxScroller.h"

#include <cmath>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitClock.h"

namespace
{
constexpr int dragThreshold = 8;
constexpr float glideStartSpeed = 0.07f;
// Both the timer interval and the time a glide step is reckoned for: the distance is speed *
// tickMs, however late the tick comes.
constexpr int tickMs = 30;
} // namespace

// Paints nothing, though getScrollbarButtonSize still reports a length for the buttons: 12 pixels
// on a bar 10 thick.
void SxScrollerLookAndFeel::drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool) {}

void SxScrollerLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                          int height, bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));

    // Bars of 16 pixels or more get one more pixel of margin: a bar 16 wide has a thumb 12 wide,
    // one 10 wide a thumb 8 wide.
    const int inset = juce::jmin(width, height) >= 16 ? 1 : 0;
    const int thumbInset = inset + 1;
    if (thumbSize <= 0)
        return;

    juce::Rectangle<float> thumb;
    float radius;
    if (vertical)
    {
        thumb = {(float)(x + thumbInset), (float)(thumbStart + thumbInset), (float)(width - 2 * thumbInset),
                 (float)(thumbSize - 2 * thumbInset)};
        radius = (float)(width - 2 * thumbInset) / 2.0f;
    }
    else
    {
        thumb = {(float)(thumbStart + thumbInset), (float)(y + thumbInset), (float)(thumbSize - 2 * thumbInset),
                 (float)(height - 2 * thumbInset)};
        radius = (float)(height - 2 * thumbInset) / 2.0f;
    }
    juce::Path thumbPath;
    // A bar under 2 pixels thick would give a negative radius, hence the lower limit.
    thumbPath.addRoundedRectangle(thumb, juce::jmax(0.0f, radius));

    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillPath(thumbPath);

    {
        // A faint shade on the far half of the thumb.
        juce::Graphics::ScopedSaveState state(g);
        const auto shade = juce::Colours::black.withAlpha((juce::uint8)16);
        if (vertical)
        {
            // On a bar 10 wide the clip starts at 5 and the shade fades from 6 to 10. The saved
            // state brings the full clip back, or the outline below would be cut in half too.
            g.reduceClipRegion(x + width / 2, y, width - width / 2, height);
            g.setGradientFill(juce::ColourGradient(shade, (float)x + 0.6f * (float)width, 0.0f,
                                                   juce::Colours::transparentBlack, (float)(x + width), 0.0f, false));
        }
        else
        {
            g.reduceClipRegion(x, y + height / 2, width, height - height / 2);
            g.setGradientFill(juce::ColourGradient(shade, 0.0f, (float)y + 0.6f * (float)height,
                                                   juce::Colours::transparentBlack, 0.0f, (float)(y + height), false));
        }
        g.fillPath(thumbPath);
    }

    g.setColour(juce::Colours::black.withAlpha((juce::uint8)76));
    g.strokePath(thumbPath, juce::PathStrokeType(0.4f));
}

int SxScrollerLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    return 2 * juce::jmin(bar.getWidth(), bar.getHeight());
}

int SxScrollerLookAndFeel::getDefaultScrollbarWidth()
{
    return 0;
}

int SxScrollerLookAndFeel::getScrollbarButtonSize(juce::ScrollBar& bar)
{
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}

//==============================================================================
SxScroller::SxScroller(const juce::String& name) : lookAndFeel(std::make_unique<SxScrollerLookAndFeel>())
{
    setName(name);
    // Dragging is ours; the viewport's own drag-to-scroll would fight it.
    setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);
    setLookAndFeel(lookAndFeel.get());
}

SxScroller::~SxScroller()
{
    // Taking the look away below resizes the viewport: nobody is told any more.
    callback = nullptr;
    if (auto* content = getViewedComponent())
        sxDeleteChildrenLastFirst(*content);
    stopTimer(glideTimer);
    stopTimer(scrollTimer);
    // The look is a member and so is destroyed before the Viewport base, which must not be left
    // referring to it.
    setLookAndFeel(nullptr);
}

// Limits a position to what the view can reach: content 1000 wide in a view of 300 allows x from 0
// to 700. Content smaller than the view allows only 0, and so does having no content.
juce::Point<int> SxScroller::clampedViewPosition(juce::Point<int> position) const
{
    auto* content = getViewedComponent();
    if (content == nullptr)
        return {};
    const int maxX = juce::jmax(0, content->getWidth() - getMaximumVisibleWidth());
    const int maxY = juce::jmax(0, content->getHeight() - getMaximumVisibleHeight());
    return {juce::jlimit(0, maxX, position.x), juce::jlimit(0, maxY, position.y)};
}

bool SxScroller::scrollToPosition(const juce::Point<int>& target, bool keepX, bool keepY)
{
    // A glide ends here even when the call goes on to return false.
    stopTimer(glideTimer);
    const auto view = getViewPosition();
    startX = (float)view.x;
    changeX = keepX ? 0.0f : (float)(target.x - view.x);
    startY = (float)view.y;
    changeY = keepY ? 0.0f : (float)(target.y - view.y);

    // Only the comparison is clamped. At x = 700 with 700 the furthest place, a target of 900
    // clamps to 700 as well, so nothing starts. From 500 the change stays 400, and the viewport
    // itself stops at the edge.
    const auto from = clampedViewPosition(view);
    const auto to = clampedViewPosition({(int)(startX + changeX), (int)(startY + changeY)});
    if (from == to)
        return false;

    duration = 400;
    // The start time is taken at the first tick, so waiting for that tick uses up none of the
    // duration.
    scrollStarted = false;
    elapsed = 0;
    startTimer(scrollTimer, tickMs);
    return true;
}

void SxScroller::mouseDown(const juce::MouseEvent& e)
{
    if (!dragEnabled)
        return;
    stopTimer(glideTimer);
    stopTimer(scrollTimer);
    setViewPosition(getViewPosition());
    dragging = false;
    // Positions are measured against the scroller, which stays put. Those relative to the content
    // would shift with each scroll.
    lastPosition = e.getEventRelativeTo(this).getPosition();
    lastEventTime = e.eventTime.toMilliseconds();
}

void SxScroller::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragEnabled)
        return;
    // Decided anew for each event: once the pointer is back within 8 pixels of the press, the view
    // stops following and a release there starts no glide.
    dragging = false;
    const auto pos = e.getEventRelativeTo(this).getPosition();
    // Last minus current, so that the content follows the pointer: dragging 10 pixels left moves
    // the view 10 to the right.
    const int dx = lastPosition.x - pos.x;
    const int dy = lastPosition.y - pos.y;
    const int step = horizontalDrag ? dx : dy;
    direction = step < 0 ? -1 : 1;

    const auto time = e.eventTime.toMilliseconds();
    lastInterval = (float)(time - lastEventTime);
    lastEventTime = time;
    lastDelta = (float)step;
    if (lastInterval == 0.0f)
        lastInterval = 1.0f;
    // Pixels per millisecond: 10 pixels in 20 ms give 0.5. An interval of zero was raised to 1 to
    // avoid dividing by it.
    speed = std::abs(lastDelta / lastInterval);

    const auto view = getViewPosition();
    if (horizontalDrag && std::abs(e.getDistanceFromDragStartX()) > dragThreshold)
    {
        setViewPosition(view.x + dx, view.y);
        lastPosition.x = pos.x;
        dragging = true;
    }
    else if (!horizontalDrag && std::abs(e.getDistanceFromDragStartY()) > dragThreshold)
    {
        setViewPosition(view.x, view.y + dy);
        lastPosition.y = pos.y;
        dragging = true;
    }

    // The component under the pointer must not take the release as a click.
    if (e.originalComponent != this && dragging)
        setInterceptsMouseClicks(false, false);
}

void SxScroller::mouseUp(const juce::MouseEvent& e)
{
    if (!dragEnabled)
        return;
    if (e.originalComponent != this)
        setInterceptsMouseClicks(true, true);
    if (dragging)
    {
        lastPosition = e.getEventRelativeTo(this).getPosition();
        if (speed > glideStartSpeed)
            startTimer(glideTimer, tickMs);
    }
}

void SxScroller::visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea)
{
    if (callback != nullptr)
        callback->scrollerMoved(this, newVisibleArea);
}

void SxScroller::timerCallback(int timerId)
{
    if (timerId == glideTimer)
    {
        stopTimer(glideTimer);
        // Loses 7 percent a tick, but at least 0.005, or the speed would only creep towards zero.
        // From 0.5 it drops to 0.465, a step of about 14 pixels; below about 0.071 the fixed loss
        // takes over and ends the glide.
        speed -= juce::jmax(0.07f * speed, 0.005f);
        if (speed < 0.0f)
            speed = 0.0f;
        float step = speed * (float)tickMs;
        if (direction < 0)
            step = -step;
        const auto view = getViewPosition();
        if (horizontalDrag)
            setViewPosition((int)((float)view.x + step), view.y);
        else
            setViewPosition(view.x, (int)((float)view.y + step));
        // The timer is off while setViewPosition runs, so a callback told of a glide step sees
        // isGliding() as false.
        if (speed > 0.0f)
            startTimer(glideTimer, tickMs);
    }
    else if (timerId == scrollTimer)
    {
        stopTimer(scrollTimer);
        const auto now = SxToolkitClock::now();
        if (!scrollStarted)
        {
            scrollStarted = true;
            startTime = now;
        }
        // Capped so that a late tick, say at 430 ms, lands on the end value for 400 and ends the
        // animation.
        elapsed = (int)juce::jmin<std::int64_t>(now - startTime, duration);
        // An axis without change skips the easing and is held at its starting place.
        const int x = changeX == 0.0f ? (int)startX
                                      : (int)computeEasing(1, (float)elapsed, startX, changeX, (float)duration);
        const int y = changeY == 0.0f ? (int)startY
                                      : (int)computeEasing(1, (float)elapsed, startY, changeY, (float)duration);
        setViewPosition(x, y);
        repaint();
        if (elapsed < duration)
            startTimer(scrollTimer, tickMs);
    }
}
