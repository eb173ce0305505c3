#pragma once

#include "foundation/SxSmartPtr.h"
#include "image/SxRgbaPixel.h"
#include "layers/LayerSettingsTable.h"
#include "layers/VelumbraEffect.h"

// "Artist Brushes": paints a contrast-equalised copy of the photo with a set
// of painted brushes in their own colours, in three passes: large loose dabs
// over the whole painting, medium dabs where the local contrast masks are
// light, and detail dabs where the photo's edges are dark. Every dab takes
// the brush of the set whose average colour is nearest to its own. The
// brushes carry their light, so there is no light pass; the canvas grain
// shapes the dabs.
//
// Threads: as Alla Prima; process takes the GPU render lock.
class ArtistBrushesEffect : public VelumbraEffect
{
public:
    ArtistBrushesEffect();
    ~ArtistBrushesEffect() override;

    juce::String getClassName() const override { return "ArtistBrushesEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;

    // The three large-brush settings take their defaults, then Alla Prima's.
    void initSettings() override;
    // Alla Prima's random settings, then no bristle texture strength.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    // Alla Prima's Adjust page with the three large-brush sliders in a row.
    void buildControls() override;
    void process(LayerRenderParams* params) override;
    // Only frees the list: the passes paint the strokes.
    void paintStrokes(SxImageRgbaBytes* paintImage, std::vector<Sprite*> strokes, SpriteSheet* sheet,
                      LayerRenderParams* params, int unused) override;

    // The index of the frame in first..last (frames the sheet lacks are
    // passed over) whose average colour is nearest to colour in L*a*b*; the
    // first of equally near frames wins. 0 for an empty range or when no
    // frame is nearer than 65535.
    virtual int findBrushByColor(const SpriteSheet& sheet, SxRgbaPixel colour, int first, int last) const;
    // The image of brush set type (0..5) of the "Velumbra_Brushes" group,
    // owned by the caller, with its atlas text in description; sets the
    // factors the set has (density, dab size, texture strength) and leaves
    // the others. Null for an unknown type or a set missing from the pack.
    virtual SxImageRgbaBytes* selectBrushSet(int type, float* factor1, float* factor2, float* factor3,
                                             juce::String* description);
    // The large dabs over the whole painting, on transparent white.
    virtual void paintFirstPass(LayerRenderParams* params);
    // The medium dabs through the two contrast masks, drawn as one list.
    virtual void paintSecondPass(LayerRenderParams* params, bool firstSubPass, bool secondSubPass);
    // The detail dabs where the edge mask is light.
    virtual void paintThirdPass(LayerRenderParams* params);

    //==== Settings ("largeBrushSize", "largeBrushFill", "largeBrushBlend") =====
    float largeBrushSize = 0.5f;
    float largeBrushFill = 0.5f;
    float largeBrushBlend = 0.2f;

    static const LayerSettingsTable<ArtistBrushesEffect>& getSettingsTable();

protected:
    // The brush set the passes use and the frame range every pass reads
    // (-1: the pass's own range).
    virtual int getPassBrushSetType() const { return 4; }
    virtual int getPassFirstFrame() const { return -1; }
    virtual int getPassLastFrame() const { return -1; }

    // The equalised, saturated colour source of a render (reduced to the
    // working size unless previewing) and its width over the painting's.
    // Null without input.
    SxImageRgbaBytes* makeColourSource(LayerRenderParams* params, float& scaleToSource);

    // What one grid of dabs is drawn with.
    struct DabGrid
    {
        enum class Kind
        {
            large,  // random turn, opacity 1
            medium, // along the strokes, opacity from the mask
            detail  // an opacity factor first, along the strokes, opacity from the mask
        };
        Kind kind = Kind::large;
        float density = 1.0f;
        float dabSize = 1.0f;
        int firstFrame = 0;
        int lastFrame = 0;
        const SxImageAlphaByte* mask = nullptr;
    };
    // Appends the grid's dabs (the shared stroke generator seeded from
    // "seed") for a painting of paintImage's size.
    void addGridDabs(std::vector<Sprite*>& dabs, SpriteSheet& sheet, const DabGrid& grid, float textureStrength);
    // Shuffles the dabs and draws them over the painting in their brushes'
    // colours, with the canvas grain.
    void drawDabs(std::vector<Sprite*>& dabs, SpriteSheet& sheet, float brushParameter, LayerRenderParams* params);
    // Loads the passes' brush set into sheet; false (logged) when missing.
    bool loadPassBrushes(SpriteSheet& sheet, float& density, float& sizeFactor, float& textureFactor);

    // Valid during process only.
    SxHeld<SxImageRgbaBytes> colourSource;
    float colourScale = 1.0f;
};

// "Swirlan Artist Brushes": the edge map of the artist brushes' colour
// source: opaque black with pure blue where the local contrast edges lie,
// worked on the processor only.
class SwirlanArtistBrushesEffect : public ArtistBrushesEffect
{
public:
    SwirlanArtistBrushesEffect();

    juce::String getClassName() const override { return "SwirlanArtistBrushesEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    void process(LayerRenderParams* params) override;

protected:
    int getPassBrushSetType() const override { return 5; }
    int getPassFirstFrame() const override { return 0; }
    int getPassLastFrame() const override { return 55; }
};
