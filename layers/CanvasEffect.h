#pragma once

#include "layers/CanvasLayerBase.h"

// The older canvas layer. Stacks written with it still load: its prototype
// stands in the layer registry under "CanvasEffect", and creating a layer
// from it gives a CanvasEffectV2, which reads the stored canvas keys. Its own
// render (the lit canvas as the layer output) is kept for completeness; no
// document holds one.
class CanvasEffect : public CanvasLayerBase
{
public:
    CanvasEffect();
    ~CanvasEffect() override = default;

    juce::String getClassName() const override { return "CanvasEffect"; }
    // A new CanvasEffectV2.
    Layer* createInstance() const override;
    // The fixed defaults, then randomizeSettings.
    void initSettings() override;
    // Random canvas strength, scale, style and edge strength; every layer is
    // marked dirty, since the others read them.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    // Reads the canvas keys and publishes them.
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;

    //==== Controls (CanvasEffectControls.cpp) ========================================
    int getNumTabPages() const override { return 1; }
    // The canvas rows and the "Painted Edge" slider.
    void buildControls() override;
    void destroyControls() override;
    // Every change publishes the texture choice, records an undo step and
    // renders.
    void controlChanged(juce::Component* control) override;
    void imageListItemChosen(GenericImageList* list, int index) override;
    SxLabelSlider* artisticEdgeSlider = nullptr;

    //==== Rendering (CanvasEffectRender.cpp) =========================================
    // The output is the lit canvas alone (texture scale 0.25 x the render scale).
    void process(LayerRenderParams* params) override;
};
