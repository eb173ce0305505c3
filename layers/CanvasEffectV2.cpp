// The canvas layer: settings, their storage, the edge placement and the
// custom edge picture.
#include "layers/CanvasEffectV2.h"

#include <algorithm>

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/DocumentOverlay.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"

namespace
{
// randomizeSettings and selectEdgeImage both look names up in this group, so an index means the
// same picture in both.
const juce::String edgeListGroup{"Thumbnail_Edges"};

} // namespace

CanvasEffectV2::CanvasEffectV2()
{
    CanvasEffectV2::initSettings();
}

CanvasEffectV2::~CanvasEffectV2()
{
    // The tool goes first, while the images its callbacks use still exist. The kept entries hold
    // references of their own, so an image that is both current and kept is freed only after
    // forgetKeptImages.
    deleteEdgeTool();
    releaseAndClear(edgeMask);
    releaseAndClear(canvasImage);
    releaseAndClear(dragPreview);
    releaseAndClear(paintedEdgeMask);
    releaseAndClear(customEdge);
    forgetKeptImages();
}

Layer* CanvasEffectV2::createInstance() const
{
    return new CanvasEffectV2();
}

//==== Settings =================================================================

void CanvasEffectV2::initSettings()
{
    setCanvasDefaults();
    strokeSizeStrength = 0.75f;
    canvasBlendStrength = 0.75f;
    paintedEdgeStrength = 0.75f;
    // This draws the three strengths above again, so a new layer does not stay at 0.75.
    randomizeSettings();
}

void CanvasEffectV2::randomizeSettings()
{
    // Each strength starts from a floor of 0.25, so a random edge never vanishes: a draw of 0.5
    // gives 0.25 + 0.375 = 0.625.
    strokeSizeStrength = 0.25f + 0.75f * systemRandomFloat();
    canvasBlendStrength = 0.25f + 0.75f * systemRandomFloat();
    paintedEdgeStrength = 0.25f + 0.75f * systemRandomFloat();
    randomizeCanvasSettings();
    // Random settings never choose the user's own picture.
    paintedEdgeStyleMode = (int) (2.0f * systemRandomFloat());
    // Drawn before the names are fetched, so the same number of random values is used even when
    // the group is empty. With 8 names a draw of 0.5 picks index 4; the clamp turns a draw of
    // exactly 1 from index 8 into 7.
    const float entryDraw = systemRandomFloat();
    const juce::StringArray names = getResourcePackEntryNames(edgeListGroup, false);
    if (!names.isEmpty())
        edgeImageName = names[std::clamp((int) (entryDraw * (float) names.size()), 0, names.size() - 1)];
    // The old mask was built from the previous style and picture.
    dropEdgeMask();
    refreshControls();
    if (manager != nullptr)
        manager->markAllDirty();
}

//==== Storage ===================================================================

SxStrokePoint CanvasEffectV2::getWorkingSize() const
{
    if (callback != nullptr)
        if (const SxImageRgbaBytes* working = callback->getWorkingImage())
            if (working->getWidth() > 0 && working->getHeight() > 0)
                return {(float) working->getWidth(), (float) working->getHeight(), 1.0f, 0.0f, 0.0f, 0.0f};
    // Without an application the layer's own output stands for the working
    // image; without either the stored frame is taken as it is.
    if (outputImage != nullptr && outputImage->getWidth() > 0 && outputImage->getHeight() > 0)
        return {(float) outputImage->getWidth(), (float) outputImage->getHeight(), 1.0f, 0.0f, 0.0f, 0.0f};
    return {1000.0f, 1000.0f, 1.0f, 0.0f, 0.0f, 0.0f};
}

void CanvasEffectV2::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);
    saveCanvasSettings(set);
    set.setStringValue("edgeImageName", edgeImageName);
    set.setFloatValue("paintedEdgeStrength", paintedEdgeStrength);
    set.setFloatValue("strokeSizeStrength", strokeSizeStrength);
    set.setFloatValue("canvasBlendStrength", canvasBlendStrength);
    set.setIntValue("paintedEdgeStyleMode", paintedEdgeStyleMode);

    // The custom picture travels only while it is in use.
    if (paintedEdgeStyleMode == styleCustom && customEdge != nullptr)
    {
        // In a nested save this name is also the key of the picture, and loadState asks for the
        // picture by it, so the two must stay equal.
        set.setStringValue("customEdgeName", customEdgeName);
        if (options != nullptr && options->nested)
            set.addAlphaImage(customEdge, customEdgeName);
        else
            customEdge->writeToPropertySet(set, "customEdge", false);
    }
    else
    {
        set.setStringValue("customEdgeName", {});
    }

    // The placement is in image pixels, so it is written together with the working size; loadState
    // passes its own working size when reading it back.
    edgePlacement.writeToPropertySet(set, "edgePlacement", getWorkingSize(), 1);
}

void CanvasEffectV2::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    // These three were made for the old settings. The kept images can stay, since they are found
    // by a key that includes their settings.
    dropEdgeMask();
    releaseAndClear(customEdge);
    deleteCanvasImage();

    loadCanvasSettings(set);
    publishCanvasSettings();

    customEdgeName = set.getValue("customEdgeName", {});
    // A missing name becomes "aNone", whereas a strength missing below leaves the layer's present
    // value, which in a new layer is a random one.
    edgeImageName = set.containsKey("edgeImageName") ? set.getValue("edgeImageName", {}) : juce::String("aNone");
    if (set.containsKey("paintedEdgeStrength"))
        paintedEdgeStrength = (float) set.getDoubleValue("paintedEdgeStrength", 0.0);
    if (set.containsKey("strokeSizeStrength"))
        strokeSizeStrength = (float) set.getDoubleValue("strokeSizeStrength", 0.0);
    if (set.containsKey("canvasBlendStrength"))
        canvasBlendStrength = (float) set.getDoubleValue("canvasBlendStrength", 0.0);

    // Without a stored placement the edge spreads over the whole working image.
    const SxStrokePoint working = getWorkingSize();
    if (set.containsKey("edgePlacement"))
        edgePlacement.readFromPropertySet(set, "edgePlacement", working, 1);
    else
        setWholeImagePlacement(working.x, working.y);

    // Stacks without this key get style 0, the resource pack's edge.
    paintedEdgeStyleMode = set.getIntValue("paintedEdgeStyleMode", 0);
    if (paintedEdgeStyleMode == styleCustom)
    {
        if (options != nullptr && options->nested)
        {
            // setCustomEdge takes a reference of its own, so the picture stays alive independently
            // of the set.
            if (SxImageAlphaByte* stored = set.getAlphaImage(customEdgeName))
                setCustomEdge(stored);
        }
        else
        {
            // customEdge was cleared at the top of this method, so plain assignment loses no
            // reference.
            customEdge = SxImageAlphaByte::createFromPropertySet(set, "customEdge", false);
        }
    }

    Layer::loadState(set, options);
    refreshControls();
}

//==== Images ======================================================================

void CanvasEffectV2::setWholeImagePlacement(float width, float height)
{
    // The scale is the full size, not half of it: an 800 x 600 image gives centre (400, 300) and
    // scale (800, 600). The fields are written directly, so update has to follow.
    edgePlacement.center = SxStrokePoint(width / 2.0f, height / 2.0f);
    edgePlacement.orientation = 0.0;
    edgePlacement.scale = SxStrokePoint(width, height);
    edgePlacement.update();
}

void CanvasEffectV2::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    // Everything derived from the old image goes, the kept images included. A null image leaves
    // the placement as it was.
    forgetKeptImages();
    dropEdgeMask();
    releaseAndClear(customEdge);
    deleteCanvasImage();
    if (image != nullptr)
        setWholeImagePlacement((float) image->getWidth(), (float) image->getHeight());
    Layer::sourceImageChanged(image, flag);
}

void CanvasEffectV2::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::rescaleToImage(from, to);
    // The size being scaled from must not be zero. Here that is from, in restoreScale it is to.
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    edgePlacement.rescale({(float) to->getWidth(), (float) to->getHeight()},
                          {(float) from->getWidth(), (float) from->getHeight()}, rescaleStretch);
    edgePlacement.update();
}

void CanvasEffectV2::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::restoreScale(from, to);
    if (from == nullptr || to == nullptr || to->getWidth() <= 0 || to->getHeight() <= 0)
        return;
    // The sizes swap places compared with rescaleToImage: after going from 1000 to 500 wide, this
    // takes the placement from 500 back to 1000.
    edgePlacement.rescale({(float) from->getWidth(), (float) from->getHeight()},
                          {(float) to->getWidth(), (float) to->getHeight()}, rescaleStretch);
    edgePlacement.update();
}

void CanvasEffectV2::dropEdgeMask() noexcept
{
    releaseAndClear(edgeMask);
}

void CanvasEffectV2::deleteCanvasImage() noexcept
{
    releaseAndClear(canvasImage);
}

void CanvasEffectV2::setCustomEdge(SxImageAlphaByte* edge) noexcept
{
    // Retaining before releasing matters when edge is already the custom edge: the other order
    // could free it first. The edge mask is not dropped here, so a caller has to see to that.
    if (edge != nullptr)
        edge->retain();
    releaseAndClear(customEdge);
    customEdge = edge;
}

//==== Edge choices =================================================================

void CanvasEffectV2::resetEdgePlacement()
{
    // The edge mask can stay, because the placement is applied later, when paintEdge makes the
    // painted mask from it.
    const SxStrokePoint working = getWorkingSize();
    setWholeImagePlacement(working.x, working.y);
    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void CanvasEffectV2::invertCustomEdge()
{
    if (customEdge != nullptr)
        customEdge->invert();
    // The mask was built from the picture before it was inverted, so it has to be built again.
    dropEdgeMask();
    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void CanvasEffectV2::selectEdgeImage(int index)
{
    const juce::StringArray names = getResourcePackEntryNames(edgeListGroup, false);
    // An index outside the list, such as -1 for no selection, changes nothing and records no undo
    // step.
    if (index < 0 || index >= names.size())
        return;
    dropEdgeMask();
    edgeImageName = names[index];
    notifyLayerCallback();
    requestRender(nullptr);
}

void CanvasEffectV2::imageChosen(SxImageRgbaBytes* image, juce::File file)
{
    // No picture means no change: style, custom edge and name all stay.
    if (image == nullptr)
        return;
    paintedEdgeStyleMode = styleCustom;
    auto* grey = new SxImageAlphaByte();
    grey->setFromRgbaAverage(*image);
    releaseAndClear(customEdge);
    // The new image's first reference passes straight to customEdge, so there is no retain as in
    // setCustomEdge.
    customEdge = grey;
    // The full path serves as the name, which also keys the picture in nested saves.
    customEdgeName = file.getFullPathName();
    dropEdgeMask();
    requestRender(nullptr);
    notifyLayerCallback();
    refreshControls();
}

void CanvasEffectV2::imageChooserCancelled()
{
    // Choosing Custom can set the style before a picture exists. With an earlier picture the style
    // stays Custom; the refresh below makes the controls show whichever style holds.
    if (customEdge == nullptr)
        paintedEdgeStyleMode = styleArtisticEdge;
    refreshControls();
}

//==== Placement drags ===============================================================

void CanvasEffectV2::placementChanged(SxTool* tool, SxPlacement*, SxPlacement, bool committed)
{
    // The edge at half size, darkening the view by up to 100 / 255.
    const bool dragged = tool != nullptr && tool == placementTool;
    // Only this layer's own placement tool brings the edge mask into the preview; other tools pass
    // null. The null test above keeps a null tool from matching placementTool before that tool is
    // built.
    PlacementDragPreview{0.5f, 100}.placementChanged(*this, dragPreview, dragged ? edgeMask : nullptr, edgePlacement,
                                                     committed);
}
