#pragma once

#include <vector>

#include "foundation/SxDetailEllipse.h"
#include "layers/AddonCallback.h"
#include "tools/SxToolCallbacks.h"

class SxEllipseTool;
class SxImageAlphaByte;
class SxImageButton;

// Detail ellipses for its owner layer: soft elliptic regions where fine
// detail or focus is wanted, edited with the ellipse tool and its Add,
// Delete and Invert buttons, stored in the owner's state in a 1000 x 1000
// frame, carried to the full size for a full-resolution render, and turned
// into an alpha mask of the render's size (detailMask) at the start of every
// render of the owner.
//
// The mask is repeatable: its dither is drawn from generators seeded from the
// ellipse list, row bands in parallel (the same bytes on any thread count),
// and it is rebuilt only when the ellipses, the inversion or the render size
// change. The tool belongs to the add-on: built in buildControls, handed back
// and deleted in controlsClosed. Controls run on the message thread, process
// on the owner's render thread.
class EllipseAddon : public SxEllipseToolCallback, public AddonCallback
{
public:
    explicit EllipseAddon(Layer& owner);
    ~EllipseAddon() override;

    //==== The ellipse tool's callback =============================================
    // The owner reloads its panel and records an undo step.
    void ellipsesChanged() override;
    std::vector<SxDetailEllipse>& getEllipses() override { return ellipses; }

    //==== Own operations ==============================================================
    virtual bool hasEllipseMask() const { return true; }
    virtual void deselectAllEllipses();
    virtual bool usesDetailEllipses() const { return true; }
    // The ellipses, radii widened by 1.2, over the whole mask, screened
    // together; nothing without ellipses.
    virtual void renderMask(SxImageAlphaByte& mask);
    bool toggleInverted();
    void setInverted(bool shouldBeInverted) { inverted = shouldBeInverted; }
    bool isInverted() const noexcept { return inverted; }
    // A new ellipse over the middle of the working image; level when the host
    // asks for it (SxToolHost::isHost(7)).
    SxDetailEllipse makeDefaultEllipse() const;

    //==== The add-on ===================================================================
    // "invertEllipseButton", "addEllipseTool" and "removeEllipseTool".
    bool controlChanged(juce::Component* control) override;
    void buildControls(Layer* owner) override;
    // Ellipses stored in the 1000 x 1000 frame; hostile entries dropped.
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    // Nothing without ellipses.
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void imageChanged(SxImageRgbaBytes* image, bool flag) override;
    void controlsClosed() override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    // detailMask at the size of the render's input, rebuilt when stale.
    void process(LayerRenderParams* params) override;

    // The mask of the last render; null before the first.
    const SxImageAlphaByte* getDetailMask() const noexcept { return detailMask; }
    // How often process has built the mask (for the owner's diagnostics).
    int getMaskBuildCount() const noexcept { return maskBuilds; }
    SxEllipseTool* getEllipseTool() const noexcept { return ellipseTool; }
    SxImageButton* getAddButton() const noexcept { return addButton; }
    SxImageButton* getRemoveButton() const noexcept { return removeButton; }

private:
    SxStrokePoint getWorkingSize() const;
    void updateButtons();
    // Whether the mask was built from the ellipses and settings shown now.
    bool maskIsCurrent(int width, int height) const;

    std::vector<SxDetailEllipse> ellipses;
    SxEllipseTool* ellipseTool = nullptr;
    SxImageButton* addButton = nullptr;
    SxImageButton* removeButton = nullptr;
    bool inverted = false;
    SxImageAlphaByte* detailMask = nullptr;
    // What detailMask was built from.
    std::vector<SxDetailEllipse> maskEllipses;
    bool maskInverted = false;
    int maskBuilds = 0;
};
