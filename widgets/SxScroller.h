#pragma once

#include <cstdint>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class SxScroller;

// Told whenever a scroller's visible area changes.
class SxScrollerCallback
{
public:
    virtual void scrollerMoved(SxScroller* scroller, const juce::Rectangle<int>& visibleArea) {}

protected:
    ~SxScrollerCallback() = default;
};

// The scroll bars of the scroller: a rounded thumb with a soft shade and a
// thin dark outline, no track and no arrows. Without an explicit thickness a
// viewport shows no scroll bars at all.
class SxScrollerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool vertical,
                       int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar& bar) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize(juce::ScrollBar& bar) override;
};

// The toolkit's viewport: the user scrolls it by dragging the content (more
// than 8 pixels along the drag axis; shorter drags leave clicks alone), a
// quick drag keeps gliding and slows down, and owners scroll it to a place
// with an eased animation. Owners that want drags on the content to scroll
// register the scroller as a mouse listener of the content.
class SxScroller : public juce::Viewport, private juce::MultiTimer
{
public:
    explicit SxScroller(const juce::String& name);
    // Deletes the content's children (last first), then stops the timers.
    ~SxScroller() override;

    // Scrolls to target (clamped to the content) over 400 ms, keeping the
    // horizontal or vertical place when asked; false, doing nothing, when the
    // clamped target is where the view is.
    bool scrollToPosition(const juce::Point<int>& target, bool keepX, bool keepY);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    void timerCallback(int timerId) override;

    // The glide speed in pixels per millisecond (0 when not gliding).
    float getGlideSpeed() const noexcept { return speed; }
    bool isGliding() const { return isTimerRunning(glideTimer); }
    bool isAnimatingScroll() const { return isTimerRunning(scrollTimer); }

    static constexpr int glideTimer = 100;
    static constexpr int scrollTimer = 1000;

    SxScrollerCallback* callback = nullptr;
    // Dragging scrolls horizontally; false: vertically.
    bool horizontalDrag = true;
    // Drag and glide scrolling are on.
    bool dragEnabled = true;

private:
    juce::Point<int> clampedViewPosition(juce::Point<int> position) const;

    std::unique_ptr<SxScrollerLookAndFeel> lookAndFeel;
    bool dragging = false;
    float speed = 0.0f;
    float lastDelta = 0.0f;
    float lastInterval = 0.0f;
    std::int64_t lastEventTime = 0;
    int direction = 1;
    juce::Point<int> lastPosition;

    float startX = 0, changeX = 0, startY = 0, changeY = 0;
    bool scrollStarted = false;
    std::int64_t startTime = 0;
    int elapsed = 0;
    int duration = 0;
};
