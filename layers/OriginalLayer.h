#pragma once

#include "image/SxTensorField.h"
#include "layers/BrushMaskLayer.h"
#include "layers/LayerSettingsTable.h"

class GenericImageList;
class SxImageButton;
class SxLabelSlider;
class SxLayoutComponent;

// "Soft Paint": brushes a softened version of the photo back over the
// painting below it. The softened photo (colours enhanced, smoothed along its
// own edges, the artistic finish, the canvas lit through) is made once per
// change of the layer's settings; where the user has painted with the
// layer's paint-on brush (or everywhere after Fill) it covers the layers
// below at the layer opacity. The layer is not re-rendered when a lower
// layer changes; its composite over them runs on every render, split between
// the rendering thread and the class's worker thread.
//
// Threads: settings, strokes and controls on the message thread; process and
// renderWithCache on whichever thread renders (process under the GPU render
// lock); renderRegion also on the split worker.
class OriginalLayer : public BrushMaskLayer
{
public:
    OriginalLayer();
    ~OriginalLayer() override;

    //==== Identity and settings ===============================================
    juce::String getClassName() const override { return "OriginalLayer"; }
    Layer* createInstance() const override { return new OriginalLayer(); }
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
    // Opacity 0.9 and the table's start values; then randomizeSettings.
    void initSettings() override;
    // New random canvas strength, colour enhance, smoothing and finish.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    // A state without "softPaint" keeps the current amount.
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    // The settings table (key, member, start value, value when missing,
    // random rule, control).
    static const LayerSettingsTable<OriginalLayer>& getSettingsTable();

    //==== Images ================================================================
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override;
    void releaseImages() override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;

    //==== Rendering ===============================================================
    // The softened photo and the brush mask.
    void process(LayerRenderParams* params) override;
    // process when stale, then the composite of the dirty rectangle.
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override;
    // The rows of rect: the input, and the softened photo through the mask
    // over it. Writes only those rows of the output.
    void renderRegion(const LayerRenderParams& params, const SxFloatRect& rect);
    // The artistic finish, blurred, over image.
    virtual void applyOverlayTexture(SxImageRgbaBytes* image, LayerRenderParams* params);
    SxImageRgbaBytes* getSoftPhoto() const noexcept { return softPhoto; }

    //==== Controls and tools ===========================================================
    int getNumTabPages() const override { return 0; }
    // The "Adjust" page: layer opacity, the linked canvas strength and colour
    // enhance, the smoothing and the linked artistic finish with its list.
    void buildControls() override;
    void refreshControls() override;
    void destroyControls() override;
    void controlChanged(juce::Component* control) override;
    void imageListItemChosen(GenericImageList* list, int index) override { imageListItemSelected(list, index); }
    // A finish was chosen; an unchanged choice (the list reports its index
    // again after every panel movement) changes nothing.
    void imageListItemSelected(GenericImageList* list, int index);

    //==== The brush ======================================================================
    BrushSet getBrushSet() const override
    {
        return {&sharedBrushSize, &paintOnOpacity, &paintOffOpacity, &brushOnToolWasActive, &brushOffToolWasActive};
    }
    // Shared by every Soft Paint layer, separate from the other layers' brushes.
    static float sharedBrushSize;
    static float paintOnOpacity;
    static float paintOffOpacity;
    static bool brushOnToolWasActive;
    static bool brushOffToolWasActive;

    // The name of the split worker's thread.
    static const char* const workerName;

    //==== Settings (stored under the keys in quotes) ========================================
    float canvasDepth = 0.25f;                          // "canvasDepth"
    float softPaint = 0.25f;                            // "softPaint"
    float overlayStrength = 0.0f;                       // "overlayStrength"
    juce::String overlayTextureFileName{"Artistic_01"}; // "overlayTextureFileName"
    float saturation = 0.0f;                            // "saturation"

    // The linked or own values of the shared settings.
    float getEffectiveCanvasDepth() const noexcept;
    float getEffectiveSaturation() const noexcept;
    float getEffectiveOverlayStrength() const noexcept;
    juce::String getEffectiveOverlayName() const;

private:
    void freeTensorCache() noexcept;
    void releaseSoftPhoto() noexcept;
    void forgetControls() noexcept;

    // The diffusion tensors of the softened photo: they depend on the photo
    // only and survive changes of the settings.
    SxTensorField tensorCache;
    SxImageRgbaBytes* softPhoto = nullptr;

    SxLabelSlider* layerOpacitySlider = nullptr;
    SxLabelSlider* canvasStrengthSlider = nullptr;
    SxLabelSlider* colorEnhanceSlider = nullptr;
    SxLabelSlider* softPaintSlider = nullptr;
    SxLabelSlider* artisticFinishStrengthSlider = nullptr;
    SxImageButton* canvasStrengthLinkButton = nullptr;
    SxImageButton* colorEnhanceLinkButton = nullptr;
    SxImageButton* artisticFinishLinkButton = nullptr;
    GenericImageList* finishList = nullptr;
};
