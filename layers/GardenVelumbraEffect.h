#pragma once

#include <array>
#include <vector>

#include "image/SxRgbaPixel.h"
#include "layers/LayerSettingsTable.h"
#include "layers/VelumbraEffect.h"

class SxLabelFiveColorPickers;

// "En Plein Air": Alla Prima whose strokes take their colours from a source
// pushed toward a five-colour artist palette. Limited lays palette-coloured
// dabs over the colour source (twice); Full also replaces every hue by the
// nearest palette hue. The palette is picked from the photo or is one of
// seven built-in ones; it is saved with the layer.
class GardenVelumbraEffect : public VelumbraEffect
{
public:
    GardenVelumbraEffect();

    juce::String getClassName() const override { return "GardenVelumbraEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;

    //==== Settings ==============================================================
    // A new palette from the photo, a random palette style, Alla Prima's
    // randomisation and a palette strength of 0.25 to 0.75.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    // A new photo leaves a palette as it is; an empty one is picked from it.
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override;

    // Replaces the palette by five colours of the document photo (the
    // layer callback's source image): the photo's dominant colours, a little
    // more saturated and brighter, five of them at random. Fewer than five
    // repeat in order. Without a photo the palette stays as it is.
    virtual void pickPaletteFromImage();

    //==== Render ==================================================================
    // Full style: every hue moved to the nearest palette hue by the palette
    // strength (the linked Artistic Finish strength when linked).
    void recolorImage(SxImageRgbaBytes* colorSource, LayerRenderParams* params) override;
    // The palette dabs laid over the colour source, twice in Limited style.
    void applyOverlayTexture(SxImageRgbaBytes* colorSource, LayerRenderParams* params) override;

    //==== Controls =================================================================
    // Alla Prima's page without its Artistic Finish row, with the palette
    // style, strength, palette bar, colour chips and random button.
    void buildControls() override;
    void refreshControls() override;
    void destroyControls() override;
    void controlChanged(juce::Component* control) override;

    static const LayerSettingsTable<GardenVelumbraEffect>& getSettingsTable();

    // One built-in palette (1..7), or an empty list for any other index.
    static std::vector<SxRgbaPixel> getBuiltInPalette(int index);
    static constexpr int builtInPaletteCount = 7;
    static constexpr int paletteSize = 5;

    // "colorPalette": 0 = from the photo, 1..7 = a built-in palette.
    int colorPalette = 0;
    // "color1".."color5": empty until a photo or a choice fills it.
    std::vector<SxRgbaPixel> paletteColors;
    // "effectStyle": 0 = Limited, 1 = Full.
    int effectStyle = 0;

    // The controls while the page exists.
    SxLabelSegmentController* colorPaletteStyleSegment = nullptr;
    SxLabelFiveColorPickers* colorPickers = nullptr;
    SxLabelSegmentController* effectStyleSegment = nullptr;
    SxSlider* overlayStrengthSlider = nullptr;
    SxImageButton* randomButton = nullptr;

private:
    // What the chips show and edit: the palette, grey where it has no entry.
    std::array<SxRgbaPixel, paletteSize> chipColours{};
    void showPaletteInChips();
    // Shuffles the palette with the shared stroke generator.
    void shufflePalette();
    juce::String paletteBarCaption() const;
};
