#pragma once

#include "extras/tools/AddonTools.h"
#include "layers/AddonCallback.h"
#include "tools/SxBrushTool.h"
#include "tools/SxToolCallbacks.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// A hand-painted alpha mask at the working image's size for its owner layer,
// with a brush-on and an eraser tool that paint straight into it. The owner
// reads the mask (getMaskImage) and may composite its result through it
// (compositeThroughMask). The mask lives in memory only: it is neither saved
// nor rescaled, and a new working image starts a fresh one.
//
// The tools belong to the add-on: built in buildControls, handed back and
// deleted in controlsClosed. Everything runs on the message thread.
class BrushAddon : public SxBrushToolCallback, public AddonCallback
{
public:
    BrushAddon(Layer& owner, bool startFilled);
    ~BrushAddon() override;

    // The brush size every brush mask add-on of the process shares.
    static inline float sharedBrushSize = 120.0f;

    SxImageAlphaByte* getMaskImage() override { return mask; }

    // "manualBrushSizeSlider" of either tool: the shared size, both tools and
    // the other slider follow it. Returns false.
    bool controlChanged(juce::Component* control) override;
    void buildControls(Layer* owner) override;
    void loadState(SxPropertySet&, LayerStateOptions*) override {}
    void saveState(SxPropertySet&, LayerStateOptions*) override {}
    // A fresh mask of the image's size (0, or 255 when startFilled); no
    // image leaves no mask.
    void imageChanged(SxImageRgbaBytes* image, bool flag) override;
    // The tools go back to the owner and are deleted; the sliders died with them.
    void controlsClosed() override;
    void rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void restoreScale(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}

    // '[' smaller, ']' larger by a tenth of the size slider's maximum, held
    // to its range. False without the panel, at the limit or for other keys.
    bool keyPressed(int key);
    // Inside the render's dirty rectangle (clipped to destination): with an
    // overlay, the render's input first, then the overlay blended over
    // through the mask. A mask of another size than destination is sampled
    // scaled to it (bilinear).
    void compositeThroughMask(const LayerRenderParams& params, SxImageRgbaBytes* destination,
                              const SxImageRgbaBytes* overlay) const;

    SxBrushTool* getBrushOnTool() const noexcept { return brushes.on; }
    SxBrushTool* getBrushOffTool() const noexcept { return brushes.off; }
    SxSlider* getBrushOnSizeSlider() const noexcept { return brushes.onSize; }
    SxSlider* getBrushOffSizeSlider() const noexcept { return brushes.offSize; }

private:
    const bool startFilled;
    AddonBrushPair<SxBrushTool> brushes;
    SxImageAlphaByte* mask = nullptr;
};
