#pragma once

#include "tools/SxPlacementTool.h"

// The placement tool of the signature: one placement at a time, moved by a
// press inside it (its centre kept inside the image) and scaled and rotated
// about its centre from a corner; Shift scales without rotating. It can
// report every step to its client. With a group selected and groupEditing
// set, every pointer event runs the SxPlacementTool behaviour.
class SxCenterResizePlacementTool : public SxPlacementTool
{
public:
    SxCenterResizePlacementTool(const juce::String& name, const juce::Image& normalImage,
                                const juce::Image& hoverImage, const juce::Image& onImage);
    ~SxCenterResizePlacementTool() override;

    // Selects the client's first placement and makes it the edited one, on
    // activation and on deactivation alike.
    void setActive(bool shouldBeActive) override;
    bool canvasKeyPressed(const juce::KeyPress& key) override;
    bool canvasKeyStateChanged(bool isKeyDown) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void timerCallback(int timerID) override;
    void drawRotationHandle(juce::Graphics&, const SxFloatRect&, SxPlacement*) override {}
    virtual void placementEditFinished() {}

    // Sends placementChanged(..., false) after every drag and arrow step.
    bool notifyDuringEdit = false;
    // One of the client's placements; null for none.
    SxPlacement* editedPlacement = nullptr;
    SxPlacement stepPrevious{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    bool keyNudgeActive = false;
    int keyNudgeCount = 0;
    bool keepCentreInImage = true;
    // 0 none, 1 move, 2 corner.
    int editMode = 0;
    // The press in image pixels; for a move, press minus centre.
    SxStrokePoint pressOffset;
    float cornerRadius = 0.0f;
    float cornerOrientation = 0.0f;
    float cornerAngle = 0.0f;
    bool twoFingerGesture = false;

private:
    bool groupHandsOff();
    // Renders dirty with the interactive flag, or only repaints it, as the
    // client asks.
    void showStep(SxFloatRect dirty);
};
