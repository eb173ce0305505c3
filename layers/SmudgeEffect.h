#pragma once

#include "layers/VelumbraEffect.h"

// "Background Paint": a loose, smeared painting for the background of a
// portrait. A first pass paints the photo with large dabs without bristle
// texture; the whole Alla Prima render then paints with that smear as its
// colour source. The brush mask starts empty: the layer shows the layers
// below until the user brushes it on or presses Fill.
class SmudgeEffect : public VelumbraEffect
{
public:
    SmudgeEffect();

    juce::String getClassName() const override { return "SmudgeEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;

    // The stroke-conform slider is left out; "spill" still acts in the render.
    void buildControls() override;
    bool usesDetailEllipses() const override { return false; }
    // The smear first, then the Alla Prima render over it.
    void process(LayerRenderParams* params) override;
    // The smeared picture of the first pass.
    SxImageRgbaBytes* getSourceImage(LayerRenderParams* params) override;

    // The pre-pass dab size o at scale s, before the style's size factor is doubled in.
    float getSmearStrokeSize(float scale, float styleSizeFactor) const noexcept
    {
        return (brushSize * 30.0f + 25.0f) * scale * styleSizeFactor * 2.0f;
    }
    // The number of dabs the last smear pass drew.
    int getLastSmearDabCount() const noexcept { return lastSmearDabCount; }

private:
    void paintSmear(LayerRenderParams* params);
    int lastSmearDabCount = 0;
};
