#pragma once

#include "image/SxRgbaPixel.h"
#include "layers/Layer.h"

class SxColorChipSelectionSlider;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxLabelSegmentController;
class SxLabelSlider;
class SxMainTabComponent;

// What the two canvas layer classes share: the six canvas settings, their
// stored keys, publishing the texture choice for the painting effects, and
// the canvas render (the canvas colour lit as a relief from the woven-canvas
// height map). A canvas layer lies directly above the photo layer and is
// never written into layer presets.
class CanvasLayerBase : public Layer
{
public:
    ~CanvasLayerBase() override = default;

    juce::String getTypeName() const override { return "Canvas"; }
    juce::String getCategoryName() const override { return "Canvas"; }
    bool isCanvasLayer() const override { return true; }
    // Size-independent settings: nothing to carry between image sizes.
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override {}
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override {}
    // The output, processed again only when the layer is dirty or the input
    // changed size: the canvas does not depend on the pixels below it.
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override;

    // Sets "velumbraCanvasStyle", "velumbraCanvasScale" and "artisticEdge" in
    // the manager's shared settings; nothing without a manager.
    void publishCanvasSettings();

    // Fills target with the canvas colour (alpha from canvasColorStrength)
    // and lights it with the height map of canvasStyle at texture scale K.
    // The caller holds the GPU render lock. Without the height map in the
    // pack the colour stays unlit (logged).
    void renderCanvasTexture(SxImageRgbaBytes& target, float textureScale);

    // The pack entry of the canvas height map of a style: "Canvas_Large_t"
    // for 0 (Canvas), "Canvas_Medium_t" for any other (Linen).
    static juce::String getCanvasTextureName(int style);
    // The height map of a style from the group "Canvas"; null (logged) when
    // the pack lacks it. The caller releases it.
    static SxImageAlphaByte* loadCanvasTexture(int style);

    //==== Canvas rows (CanvasLayerBaseControls.cpp) ====================================
    // The first page of the control panel, or null while no controls exist.
    SxMainTabComponent* getAdjustPage() const;
    // The canvas rows' controls while they exist (owned by the page).
    SxLabelSegmentController* canvasStyleSegment = nullptr;
    SxLabelSlider* canvasSlider = nullptr;
    SxLabelSlider* canvasScaleSlider = nullptr;
    SxColorChipSelectionSlider* canvasColorPicker = nullptr;

    //==== Canvas settings ==============================================================
    SxRgbaPixel canvasColor{255, 255, 255, 255};
    float canvasColorStrength = 1.0f;
    float canvasDepth = 0.5f;
    float canvasScale = 0.5f;
    int canvasStyle = 0;
    float artisticEdge = 0.75f;

protected:
    CanvasLayerBase();

    // The fixed defaults of the canvas settings.
    void setCanvasDefaults();
    // New random strength, scale, style and edge strength, in that order.
    void randomizeCanvasSettings();
    // The canvas keys, in their stored order.
    void saveCanvasSettings(SxPropertySet& set) const;
    // The canvas keys with their missing-key values.
    void loadCanvasSettings(const SxPropertySet& set);

    // Makes page 0 the "Adjust" page and adds the canvas rows: the texture
    // style, the strength and scale side by side, the colour with its
    // strength. Returns the page (null without one).
    SxMainTabComponent* buildCanvasRows();
    // A captioned slider bound to value that reports to this layer.
    SxLabelSlider* makeBoundSlider(const juce::String& name, const juce::String& caption, float* value,
                                   const juce::String& tooltip);
    // The first steps of every control change: the other layers are marked
    // dirty when the texture style, its scale or the older edge strength
    // changed (they read them), then the shared settings are published.
    void canvasControlChanged(juce::Component* control);
    void forgetCanvasRows() noexcept;
};
