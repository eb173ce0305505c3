/*
 * Turns mouse positions on a square pad into an angle and a distance, and back. A press or drag
 * goes through placeHandle, which keeps the handle within the circle; writeValues then reads angle
 * and distance back from the handle and stores them through the bound pointers. update goes the
 * other way and places the handle from those floats. The handle's position is held as the top-left
 * corner of its picture, so conversions to and from its centre depend on the handle size.
 */
#include "widgets/SxOffsetControl.h"

#include <cmath>

#include "widgets/SxInterfaceImages.h"

OffsetControlPopupDisplayComponent::OffsetControlPopupDisplayComponent(SxOffsetControl* owner) : owner(owner)
{
    setAlwaysOnTop(true);
}

OffsetControlPopupDisplayComponent::~OffsetControlPopupDisplayComponent() = default;

void OffsetControlPopupDisplayComponent::getContentSize(int& width, int& height)
{
    width = font.getStringWidth(text) + 18;
    height = (int)(font.getHeight() * 1.6f);
}

void OffsetControlPopupDisplayComponent::paintContent(juce::Graphics& g, int width, int height)
{
    g.setFont(font);
    g.setColour(findColour(juce::TooltipWindow::textColourId, true));
    g.drawFittedText(text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

void OffsetControlPopupDisplayComponent::timerCallback()
{
    stopTimer();
    if (owner != nullptr)
        owner->deletePopup(); // deletes this bubble: nothing may follow
}

// ---------------------------------------------------------------------------

SxOffsetControl::SxOffsetControl(const juce::String& name) : SxComponent(name)
{
    handleImage = sxInterfaceImage("ui_slider_thumb_phone");
}

SxOffsetControl::~SxOffsetControl()
{
    // The bubble keeps a plain pointer to the pad and may sit in another parent, so it must not
    // outlive the pad.
    deletePopup();
}

float SxOffsetControl::getHandleSize() const
{
    return (float)handleImage.getWidth() * 0.5f * handleScale;
}

float SxOffsetControl::getRadius() const
{
    // Leaves room for half a handle at each side: a width of 130 and a handle of 30 give 50.
    return ((float)getWidth() - getHandleSize()) / 2.0f;
}

juce::Point<float> SxOffsetControl::getHandleCentre() const
{
    const float s = getHandleSize();
    return {handleX + s / 2.0f, handleY + s / 2.0f};
}

void SxOffsetControl::setHandleCentre(juce::Point<float> centre)
{
    const float s = getHandleSize();
    handleX = centre.x - s / 2.0f;
    handleY = centre.y - s / 2.0f;
    repaint();
}

float SxOffsetControl::getAngle() const
{
    const auto c = getHandleCentre();
    return std::atan2(c.y - (float)getHeight() / 2.0f, c.x - (float)getWidth() / 2.0f);
}

float SxOffsetControl::getDistance() const
{
    const float r = getRadius();
    if (r <= 0.0f)
        return 0.0f;
    const juce::Point<float> middle((float)getWidth() / 2.0f, (float)getHeight() / 2.0f);
    return middle.getDistanceFrom(getHandleCentre()) / r;
}

int SxOffsetControl::degreesForBubble(float angle)
{
    const double pi = juce::MathConstants<double>::pi;
    // Rounded to the nearest degree with floor, not truncation: truncating
    // rounds the upper-left quadrant's negative angles towards zero, one
    // degree too many after the wrap (-3pi/4 would read 316).
    int n = (int)std::floor(((double)angle + pi / 2.0) / (2.0 * pi) * 360.0 + 0.5);
    // Angles from getAngle lie between -pi and pi, which gives -90 to 270 here, so one turn is
    // enough: -pi becomes -90 and then 270.
    if (n < 0)
        n += 360;
    return n;
}

void SxOffsetControl::placeHandle(juce::Point<float> position)
{
    const juce::Point<float> middle((float)getWidth() / 2.0f, (float)getHeight() / 2.0f);
    const float r = getRadius();
    auto c = position;
    const float d = middle.getDistanceFrom(c);
    // At the very centre the direction is undefined: in angle-only mode the
    // handle keeps its place on the circle.
    if (onCircle && d <= 0.0f)
        return;
    // Moves the point along its own direction onto the circle: with r at 50, a press 100 away is
    // scaled by 0.5. Inside the circle a free handle stays where the mouse is.
    if (onCircle || d > r)
        c = middle + (c - middle) * (r / d);
    setHandleCentre(c);
}

void SxOffsetControl::writeValues()
{
    if (angleValue != nullptr)
        *angleValue = getAngle();
    if (distanceValue != nullptr)
        *distanceValue = getDistance();
}

void SxOffsetControl::refreshPopup(float angle)
{
    if (popup == nullptr || !onCircle)
        return;
    // The text goes in before setPosition, because the bubble's size is worked out from it through
    // getContentSize.
    popup->text = juce::String(degreesForBubble(angle));
    popup->setPosition(this);
    popup->repaint();
}

void SxOffsetControl::mouseDown(const juce::MouseEvent& e)
{
    placeHandle(e.position);
    if (showPopup)
    {
        deletePopup();
        popup = new OffsetControlPopupDisplayComponent(this);
        if (popupParent != nullptr)
            popupParent->addAndMakeVisible(popup.getComponent());
        else
        {
            popup->addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
            popup->setVisible(true);
        }
    }
    writeValues();
}

void SxOffsetControl::mouseDrag(const juce::MouseEvent& e)
{
    placeHandle(e.position);
    writeValues();
    refreshPopup(getAngle());
    repaint();
}

void SxOffsetControl::mouseUp(const juce::MouseEvent&)
{
    writeValues();
    if (callback != nullptr)
        callback->controlChanged(this);
    deletePopup();
    repaint();
}

void SxOffsetControl::deletePopup()
{
    delete popup.getComponent();
    popup = nullptr;
}

void SxOffsetControl::setFromValues(float angle, float distance)
{
    const float f = onCircle ? 1.0f : distance;
    const juce::Point<float> middle((float)(getWidth() / 2), (float)(getHeight() / 2));
    const float r = getRadius();
    // With r at 50, an angle of pi/2 and a distance of 0.5, the handle lands 25 below the centre.
    setHandleCentre(middle + juce::Point<float>(std::cos(angle), std::sin(angle)) * (r * f));
    if (angleValue != nullptr)
        refreshPopup(*angleValue);
}

void SxOffsetControl::update()
{
    // Without a bound angle the handle stays put; without a bound distance it goes onto the
    // circle.
    if (angleValue != nullptr)
        setFromValues(*angleValue, distanceValue != nullptr ? *distanceValue : 1.0f);
    repaint();
}

void SxOffsetControl::paint(juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight(), s = getHandleSize();
    g.setOpacity(1.0f);
    juce::Path circle;
    // Inset by half a handle so that the line runs under the handle's centre: a 130-pixel pad with
    // a handle of 30 gets a radius of 50, the same as getRadius.
    circle.addEllipse(s / 2.0f, s / 2.0f, w - s, h - s);
    g.setColour(juce::Colour::fromFloatRGBA(0.7f, 0.7f, 0.7f, 1.0f));
    g.strokePath(circle, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    if (handleImage.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
        // Whole pixels for drawing only; handleX and handleY keep their fractions, so the values
        // lose nothing.
        g.drawImage(handleImage, juce::Rectangle<float>((float)(int)handleX, (float)(int)handleY, s, s));
    }
}
