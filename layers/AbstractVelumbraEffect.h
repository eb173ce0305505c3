#pragma once

#include "layers/VelumbraEffect.h"

// "Abstract": Alla Prima's strokes in the colour source's own saturated
// colours, without per-dab brightness, hue jitter or bristle edges, strongly
// lit and spilling colour by the layer's own Spill amount.
class AbstractVelumbraEffect : public VelumbraEffect
{
public:
    juce::String getClassName() const override { return "AbstractVelumbraEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
    // Alla Prima's Adjust page with the "Spill" slider appended.
    void buildControls() override;

    // The renderer's colour spill. It starts at 0 with every new layer and is
    // neither saved nor loaded: any spill thins the paint over bright areas,
    // so a painting shows it only while the user asks for it.
    float spillAmount = 0.0f;

protected:
    // The colour source is saturated further by "strokeColorShift".
    float getColourSourceSaturation() const override;
    // The sampled colour as it is: no brightness option, no hue jitter (and
    // no random draw for it).
    void colourStroke(Sprite& sprite, const StrokeGrid& grid, int x, int y) override;
    bool makesBristleEdges() const override { return false; }
    float getStrokeSpill() const override { return spillAmount; }
    // Grows with the render scale only.
    float getStrokeReliefStrength(const LayerRenderParams& params) const override;
};
