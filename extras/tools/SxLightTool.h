#pragma once

#include <vector>

#include "extras/tools/SxToolButtons.h"
#include "tools/SxTool.h"
#include "widgets/SxToolkitCallbacks.h"

class SxLayoutComponent;
class SxLight;
class SxShading;

// The client of the light tool: told of every change to the lights.
class SxLightToolCallback
{
public:
    // A light moved, was duplicated, deleted, reset or edited, or another
    // button the tool listens to was clicked: the selected light, or null.
    virtual void lightChanged(SxLight* light) = 0;
    // The selection changed, a light was duplicated or deleted, or the tool
    // was activated: the selected light, or null.
    virtual void lightSelected(SxLight* light) = 0;

protected:
    ~SxLightToolCallback() = default;
};

// Places the lights of a relief light set over the image. Each light shows
// as a bulb whose place encodes its direction: the angle around the image
// centre is the azimuth, the distance from the centre the elevation (the
// centre is overhead, the ellipse through the image corners the horizon).
// The selected bulb carries delete, duplicate and edit buttons; the edit
// button opens a call-out with the light's colour, strength and shadow.
// Everything here is in view pixels.
class SxLightTool : public SxTool, public SxControlChangedCallback, public juce::Slider::Listener
{
public:
    enum class HitMode
    {
        none,
        moveLight,
        deleteButton,
        duplicateButton,
        editButton
    };

    SxLightTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                const juce::Image& onImage, SxLightToolCallback* client, SxShading* shading);
    ~SxLightTool() override;

    // A "resetLightButton" in parent (which owns it) that replaces all lights
    // by one default light.
    virtual juce::Component* addResetButton(juce::Component* parent);
    // The first selected light of the shading, or null.
    virtual SxLight* getSelectedLight() const;
    virtual void duplicateSelectedLight();
    // Never the last light. The removed record is destroyed.
    virtual void deleteSelectedLight();
    virtual void setShading(SxShading* newShading);
    virtual void openLightEditor(SxLight* light);
    virtual void buildLightEditor(SxLight* light);
    // The client hosts the editor controls in component (then calls
    // buildLightEditor).
    virtual void setEditorComponent(SxLayoutComponent* component);
    virtual void updateEditorControls();
    // Index 0 delete, 1 edit, 3 duplicate, beside the bulb at viewPoint
    // (SxToolButtons' places); bounds inclusive.
    virtual SxFloatRect getButtonRect(const SxStrokePoint& viewPoint, int index) const;
    virtual bool showsButtonsFor(const SxLight* light) const;
    virtual SxStrokePoint getLightHandlePoint(const SxLight* light) const;
    virtual void setLightFromViewPoint(SxLight* light, const SxStrokePoint& viewPoint) const;

    // q is relative to the image centre in half image sizes; scaled: the
    // ellipse through the image corners is the horizon, else the one through
    // the side middles. A point at the centre keeps the azimuth.
    static void setLightDirection(SxLight* light, const SxStrokePoint& q, bool scaled);
    // Puts the first light exactly where its handle is drawn.
    void snapFirstLightToHandle() const;

    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent&) override {}
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseEnter(const juce::MouseEvent&) override {}
    void canvasMouseExit(const juce::MouseEvent&) override {}
    void controlChanged(juce::Component* control) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    HitMode getHitMode() const noexcept { return hitMode; }
    bool areLightsHidden() const noexcept { return lightsHidden; }
    SxCallOutBox* getEditorBox() const noexcept { return editor.box; }
    // The call-out's content while it exists, else the client's component
    // given to setEditorComponent (or null).
    SxLayoutComponent* getEditorContent() const noexcept
    {
        return editor.content != nullptr ? editor.content : embeddedContent;
    }
    const std::vector<juce::Component*>& getEditorControls() const noexcept { return editorControls; }

    bool showEditButton = true;
    bool hideButtons = false;
    bool showLightControls = true;
    bool showShadowControls = true;
    bool showShadowSoftness = true;
    bool largeBulbImages = false;

    // Bulbs are drawn in a box of this size centred on the handle point.
    static constexpr int bulbWidth = 110;
    static constexpr int bulbHeight = 116;
    // A press this close to a bulb (view pixels) grabs it.
    static constexpr float grabDistance = 25.0f;

private:
    void resetLights();
    void rebindEmbeddedEditor();
    void selectOnly(const SxLight* light);
    SxFloatRect imageAreaInView() const;
    juce::Rectangle<int> bulbArea(const SxStrokePoint& centre) const;

    SxLightToolCallback* client;
    SxShading* shading;
    HitMode hitMode = HitMode::none;
    bool lightsHidden = false;
    bool pinchActive = false;
    bool embeddedEditor = false;
    SxLight* lightAtPress = nullptr;
    SxStrokePoint pressPoint;
    SxStrokePoint dragPoint;
    SxStrokePoint grabOffset;
    SxToolCallOutEditor editor;
    SxLayoutComponent* embeddedContent = nullptr;
    std::vector<juce::Component*> editorControls;
};
