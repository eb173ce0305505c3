#pragma once

#include "layers/LayerSettingsTable.h"
#include "layers/VelumbraEffect.h"

// "Tache": Alla Prima with broader knife patches, each raised and lit. Every
// stroke's angle deviates at random by up to 0.4 x strokeAngleAdjust, and a
// relief pass always lights the painting with a height map made of its own
// grey dabs and the painted strokes. It has no detail ellipses.
class VelumbrionEffect : public VelumbraEffect
{
public:
    VelumbrionEffect();

    juce::String getClassName() const override { return "VelumbrionEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;

    // Alla Prima's settings, then strokeAngleAdjust.
    void initSettings() override;
    // Alla Prima's randomisation, then the broader, thicker strokes of this
    // style (brush style 8) and a small random angle spread.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;

    bool usesDetailEllipses() const override { return false; }
    // angle + (r x 0.8 - 0.4) x strokeAngleAdjust; always draws r.
    float adjustStrokeAngle(float angle) override;
    bool paintStrokesReadsPainting() const override { return true; }
    // The relief pass: a grid of grey dabs mixed with the painted strokes in
    // grey makes the height map the painting is lit through.
    void paintStrokes(SxImageRgbaBytes* painting, std::vector<Sprite*> strokes, SpriteSheet* sheet,
                      LayerRenderParams* params, int unused) override;

    // The size of the relief pass's grey dabs: the larger formula for brush
    // styles 9 and 10, narrowed for the styles of broad marks (6 to 10).
    static float getReliefDabSize(int brushStyle, float brushSize, float scale) noexcept;

    // Alla Prima's page with the "Stroke Angle" slider appended.
    void buildControls() override;
    void refreshControls() override;
    void destroyControls() override;
    void controlChanged(juce::Component* control) override;

    // The settings this class adds, and the inherited ones its
    // randomisation sets (those are saved by Alla Prima).
    static const LayerSettingsTable<VelumbrionEffect>& getSettingsTable();

    // "strokeAngleAdjust": radians of spread per unit; may be negative (the
    // spread is then mirrored).
    float strokeAngleAdjust = 0.0f;
    // What the "Stroke Angle" slider shows and moves: |strokeAngleAdjust|.
    float strokeAngleShown = 0.0f;
    SxLabelSlider* strokeAngleSlider = nullptr;
};
