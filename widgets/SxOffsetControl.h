#pragma once

#include <memory>

#include "widgets/SxComponent.h"

class SxOffsetControl;

// The bubble that shows the pad's angle in degrees while the handle is dragged.
class OffsetControlPopupDisplayComponent : public juce::BubbleComponent, public juce::Timer
{
public:
    explicit OffsetControlPopupDisplayComponent(SxOffsetControl* owner);
    ~OffsetControlPopupDisplayComponent() override;

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;
    // Asks the owner to delete the bubble.
    void timerCallback() override;

    SxOffsetControl* owner;
    juce::Font font{15.0f, juce::Font::bold};
    juce::String text;
};

// A square pad on which the user drags a round handle inside (or, in
// angle-only mode, along) a circle. The handle's direction from the centre
// (radians, 0 pointing right, pi/2 down) and its distance from the centre as
// a fraction of the circle's radius live in two floats of the owner, written
// on press, drag and release; the owner is told once, on release.
class SxOffsetControl : public SxComponent, public juce::SettableTooltipClient
{
public:
    explicit SxOffsetControl(const juce::String& name);
    ~SxOffsetControl() override;

    void bindDistanceValue(float* value) { distanceValue = value; }
    void bindAngleValue(float* value) { angleValue = value; }

    float getAngle() const;
    float getDistance() const;
    juce::Point<float> getHandleCentre() const;
    void setHandleCentre(juce::Point<float> centre);
    // The handle's side: half the handle picture's width times handleScale.
    float getHandleSize() const;
    // The radius of the circle the handle moves in.
    float getRadius() const;
    void setFromValues(float angle, float distance);

    // The angle as the bubble shows it: whole degrees, 0 straight above the
    // centre, 90 to the right, 180 below, 270 to the left.
    static int degreesForBubble(float angle);

    void update() override;
    void paint(juce::Graphics& g) override;
    void resized() override {}
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // Deletes the bubble if there is one.
    void deletePopup();
    OffsetControlPopupDisplayComponent* getPopup() const { return popup.getComponent(); }

    float handleX = 0.0f, handleY = 0.0f;
    juce::Image handleImage;
    float handleScale = 1.0f;
    // Angle-only mode: the handle always sits on the circle, the distance is 1.
    bool onCircle = false;
    // Told when the user releases the handle. Not owned.
    SxControlChangedCallback* callback = nullptr;
    // Show the bubble while the mouse is down.
    bool showPopup = false;
    // Where the bubble goes; null puts it on the desktop.
    juce::Component* popupParent = nullptr;

private:
    void placeHandle(juce::Point<float> position);
    void writeValues();
    void refreshPopup(float angle);

    float* distanceValue = nullptr;
    float* angleValue = nullptr;
    // Owned by the pad; watched, because a parent that deletes its children
    // may have deleted it first.
    juce::Component::SafePointer<OffsetControlPopupDisplayComponent> popup;
};
