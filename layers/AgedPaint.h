#pragma once

#include <vector>

#include "image/SxRgbaPixel.h"
#include "layers/BrushMaskLayer.h"
#include "layers/LayerSettingsTable.h"

class SxBrush;
class SxColorChipSelectionSlider;
class SxImageAlphaByte;
class SxLabelSegmentController;
class SxOffsetControl;
class SxImageRgbaBytes;
struct SxFloatPlane;

// "Aged Paint": a network of fine cracks grown over the painting below by a
// seeded simulation (from the settings and the photo's brightness), drawn in
// the crack colour and lit as relief. A brushed mask limits where it shows.
//
// Threads: settings, masks and tools change on the message thread; process
// and renderWithCache run on whichever thread renders the stack, and
// renderRegion also on the class's split worker.
class AgedPaint : public BrushMaskLayer
{
public:
    AgedPaint();
    ~AgedPaint() override;

    //==== Identity and settings ===============================================
    juce::String getClassName() const override { return "AgedPaint"; }
    Layer* createInstance() const override { return new AgedPaint(); }
    juce::String getTypeName() const override { return "Aged Paint"; }
    juce::String getCategoryName() const override { return "Aged Paint"; }
    void initSettings() override;
    // crackStyle, the seven 0.2..0.7 sliders and variation; direction and the
    // crack colour keep their values.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    // Values from files are bounded: the 0..1 settings are clamped, a
    // direction that is not finite reads 0, the style is 0 or 1.
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;

    // The table of the plain settings (the crack colour is its own code).
    static const LayerSettingsTable<AgedPaint>& settingsTable();

    //==== The Adjust page (AgedPaintControls.cpp) ====================================
    // The crack style, the direction pad (Linear only), the seven sliders and
    // the crack colour with its strength.
    void buildControls() override;
    // Shows the direction row only for Linear cracks (animated), reloads the
    // controls and the direction pad.
    void refreshControls() override;
    void destroyControls() override;
    // Every setting re-renders the whole layer and records an undo step; the
    // layer opacity only recomposes it; the direction pad stores its angle.
    void controlChanged(juce::Component* control) override;
    void imageListItemChosen(GenericImageList*, int) override;

    // The controls while they are shown (owned by the page).
    juce::Component* crackDirectionComponent = nullptr;
    SxOffsetControl* directionPad = nullptr;
    SxLabelSegmentController* crackStyleSegment = nullptr;
    SxColorChipSelectionSlider* shadowColorPicker = nullptr;

    //==== Images and rendering (AgedPaintRender.cpp) =============================
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override;
    void releaseImages() override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    // Grows the cracks, stamps them into the colour layer and a height plane,
    // and lights the plane into the relief map.
    void process(LayerRenderParams* params) override;
    // process when stale, then the composite of the dirty rectangle, split
    // between the class's worker and the calling thread.
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override;
    // The composite of the rows of rect (inclusive) into the output image;
    // the split worker runs it too, named "AgedGenerateThread".
    void renderRegion(const LayerRenderParams& params, const SxFloatRect& rect);

    //==== The crack simulation ========================================================
    // One growing crack, in working pixels.
    struct SxCrack
    {
        SxStrokePoint position;
        SxStrokePoint direction;        // the step, length 0.8
        SxStrokePoint initialDirection; // the direction at birth
        float visibleLength = 0.0f;     // steps over which its depth fades out
        float lifeLength = 0.0f;        // it dies after twice as many steps
        bool isBranch = false;          // branches never branch again
        float depth = 0.0f;             // 0 or negative
        bool dead = false;
        int step = 0;
        int lastX = -1;
        int lastY = -1;
        int id = 0;
        float sensitivity = 1.0f;       // the photo's brightness factor at its birth
    };
    // What one simulation derives from the settings and the output size.
    struct CrackSetup
    {
        float workScale = 1.0f;
        int W = 0, H = 0; // the working size
        float cellX = 0, cellY = 0, stepX = 0, stepY = 0;
        int seedA = 0, seedB = 0;
        float offX = 0, offY = 0, irr = 0, alignInv = 0, br = 0, jitter = 0, wander = 0;
        float lengthBase = 0, depthFactor = 0;
        int baseAlpha = 0;
    };
    CrackSetup makeCrackSetup(int outputWidth, int outputHeight) const;
    // The cracks born on the seed grid (two per seed, opposite ways), with
    // their depths from photo's brightness; ids from 0, nextId after them.
    std::vector<SxCrack> seedCracks(const CrackSetup& setup, const SxImageRgbaBytes& photo, int& nextId) const;

    // The working-size factor of the simulation for an output of that size.
    static float workScaleFor(int width, int height) noexcept;

    //==== Settings (stored under the keys in quotes) =================================
    int crackStyle = 0;               // "crackStyle" 0 Linear, 1 Angled
    float spacing = 0.5f;             // "spacing"
    float branching = 0.5f;           // "branching"
    float irregularity = 0.5f;        // "irregularity"
    float alignment = 0.5f;           // "alignment"
    float paintSensitivity = 0.5f;    // "paintSensitivity"
    float depth = 0.5f;               // "depth"
    float variation = 0.0f;           // "variation"
    float direction = 1.5707964f;     // "direction", radians
    float directionPadX = 0.0f;       // the direction pad's other value (not saved)
    SxRgbaPixel shadowColor{255, 255, 255, 255}; // "shadowColor.*"
    float shadowColorStrength = 0.2f; // "shadowColorStrength"
    // "initialFill" (true for a new layer) is the brush mask's.

    //==== The Aged Paint brush, shared by every Aged Paint layer ========================
    BrushSet getBrushSet() const override
    {
        return {&sharedBrushSize, &paintOnOpacity, &paintOffOpacity, &brushOnToolWasActive, &brushOffToolWasActive};
    }
    static float sharedBrushSize;
    static float paintOnOpacity;
    static float paintOffOpacity;
    static bool brushOnToolWasActive;
    static bool brushOffToolWasActive;

    //==== State ========================================================================
    SxImageRgbaBytes* getAgedColour() const noexcept { return agedColour; }
    SxImageAlphaByte* getReliefMap() const noexcept { return reliefMap; }

protected:
    // Bounds the stored settings after a load.
    void clampSettings() noexcept;
    void deleteRenderImages() noexcept;

    SxImageRgbaBytes* agedColour = nullptr;
    SxImageAlphaByte* reliefMap = nullptr;
};
