#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "app/EffectGroup.h"
#include "app/SxPhotoEncoders.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxPhotoLoading.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManagerCallback.h"

class Layer;
class LayerManager;
class SxTool;
class SxImageRgbaBytes;

// The window side of a document: where its render requests, repaints, undo
// snapshots and tool changes go when a main component holds it. Without one
// the document renders on the calling thread (see PaintingDocument).
class PaintingDocumentHost
{
  public:
    virtual ~PaintingDocumentHost() = default;
    virtual void documentRenderRequested(bool showOverlay, const SxFloatRect* rect) = 0;
    virtual void documentRepaint() {}
    virtual void documentLayerChanged() {}
    virtual void documentSetActiveTool(SxTool* tool) {}
    // Called by setUpNewImage in place of addDefaultLayer: true when the host
    // has built the new photo's layers itself (the user's stored start-up
    // layers).
    virtual bool documentAddStartupLayers() { return false; }
};

// The document share of the application's main component: the photo as
// opened and at the working size, the document's resolution, the layer stack
// with its photo layer, the effect groups new layers come from, and the
// renders of the stack at the working size and at full size.
//
// It is the main component's LayerManagerCallback and the LayerCallback of
// every layer it makes. Without a window it renders on the calling thread: a
// whole-document render requested by a layer or the manager is only noted
// (isRenderPending) until renderPreview runs. Everything here runs on one
// thread at a time (the message thread in the application).
//
// The operations that differ per product are virtual; their values here are
// those of the generic application (VelumbraPaintingDocument has the
// product's).
class PaintingDocument : public LayerManagerCallback, public LayerCallback
{
  public:
    PaintingDocument();
    ~PaintingDocument() override;

    PaintingDocument(const PaintingDocument&) = delete;
    PaintingDocument& operator=(const PaintingDocument&) = delete;

    //==== Product switches =========================================================
    // The box the working image is fitted into: (0, 0, 1300, 1300).
    virtual SxFloatRect getMaxWorkingSize() const;
    // Area averaging (true) or bilinear scaling (false) for the working image.
    virtual bool usesAreaAverageScaling() const { return false; }
    virtual bool sharpensWorkingImage() const { return false; }
    // The layer classes of the product: registered with the layer registry
    // and, for those the user adds, with the current effect group. Nothing here.
    virtual void registerEffects() {}

    //==== Opening photos ===========================================================
    // Replaces the document with the photo in file, turned upright, at the
    // resolution the file states, then sets up the new image. False when the
    // file cannot be read: the document is then empty (no photo, no layers),
    // and *problem (when given) says why.
    bool openImage(const juce::File& file, SxPhotoProblem* problem = nullptr);
    // The same for a photo already in memory; takes ownership of source.
    void setPhoto(SxImageRgbaBytes* source, SxPhotoResolution resolution = {});
    // A photo already decoded from file (so nothing is lost when a file
    // cannot be read): takes ownership of source, records file as the
    // current photo and sets up the new image.
    void replacePhoto(SxImageRgbaBytes* source, const juce::File& file, SxPhotoResolution resolution);
    // Makes the working image from the source image and rebuilds the stack:
    // the photo layer, then addDefaultLayer. resetFlag: the user reset the
    // layers (false for a newly opened photo).
    virtual void setUpNewImage(bool resetFlag);
    // The layers a new photo starts with: the first effect of the current
    // group, then a render request.
    virtual void addDefaultLayer();

    // The working size of a width x height photo for a bound: the photo's
    // inclusive rectangle fitted into the bound keeping its aspect ratio,
    // counted inclusively, so 4000 x 3000 in (0, 0, 1750, 1750) gives
    // 1751 x 1313 and smaller photos are scaled up.
    static void fitWorkingSize(int width, int height, const SxFloatRect& bound, int& workingWidth,
                               int& workingHeight) noexcept;

    //==== Effect groups and layers ===================================================
    // Appends a group with no prototypes and makes it current.
    void addEffectGroup(const juce::String& name, const juce::Image& icon);
    // Appends the prototype (not owned) to the current group, making the
    // first group (named getAppName) when there is none.
    void registerEffect(Layer* prototype);
    virtual juce::String getAppName() const { return "Velumbra Pro"; }
    const std::vector<EffectGroup>& getEffectGroups() const noexcept { return effectGroups; }
    EffectGroup* getCurrentEffectGroup() noexcept;
    int getCurrentGroupIndex() const noexcept { return currentGroup; }
    // Makes group index current (ignored outside the groups).
    void setCurrentGroupIndex(int index) noexcept
    {
        if (index >= 0 && index < (int) effectGroups.size())
            currentGroup = index;
    }

    // A new layer of the prototype's class with randomised settings, this
    // document's manager and callback, its images set up for the working
    // image, dirty; not yet in the stack (the caller adds it).
    Layer* createLayerFromPrototype(Layer* prototype);
    // Appends a new layer of layer's class, made as createLayerFromPrototype
    // does, on top of the stack and marks it and the layers above dirty,
    // requesting a render when select is set. Returns the layer in the stack
    // (layer itself stays the caller's); null without a photo.
    Layer* addLayer(Layer* layer, bool select);
    // Appends a new layer of effect index of the current group on top,
    // selects it alone and marks it dirty, requesting a render when
    // requestRenderAfter is set. Nothing without a photo or for an index
    // outside the group.
    void showEffect(int index, bool requestRenderAfter);

    //==== Rendering ==================================================================
    // Asks for a whole-document render (renderRequested).
    virtual void requestRender();
    // Renders the stack at the working size; the result is the producing
    // layer's, and the document keeps a reference on it (getRenderResult).
    // Null without layers.
    SxImageRgbaBytes* renderPreview();
    // Renders rect of the stack at once, for an interactive edit (a brush
    // dab, a slider): memory saving off, the dirty layers render afresh and
    // the clean ones bring only rect up to date from their caches. The result
    // is kept as renderPreview's is. Null without layers.
    SxImageRgbaBytes* renderRegionNow(const SxFloatRect& rect, bool fastRender);
    // Renders the stack from the full-size photo with the stack's memory
    // saving on, and hands the result over (the caller owns it; null without
    // a photo). The layers' size-dependent settings are carried to the full
    // size for the render and back afterwards, and the photo layer shows the
    // working image again; with renderPreviewAfter the preview is rendered
    // again too, as the window shows it.
    SxImageRgbaBytes* renderFullResolution(bool renderPreviewAfter = true);
    bool isRenderPending() const noexcept { return renderPending; }
    // The last preview result, or null. The document holds a reference on
    // it, as the view holds the images it shows: it stays valid when the
    // layer that made it is removed, until the next render replaces it.
    SxImageRgbaBytes* getRenderResult() const noexcept { return renderResult.get(); }

    //==== LayerManagerCallback =========================================================
    void renderRequested(bool showOverlay, const SxFloatRect* rect) override;
    void renderRequestedUnlessManual(bool showOverlay, const SxFloatRect* rect) override;
    float getPreviewScale() override;

    //==== LayerCallback ================================================================
    SxImageRgbaBytes* getWorkingImage() override { return workingImage; }
    SxImageRgbaBytes* getSourceImage() override { return sourceImage; }
    // The four below go to the host; nothing without one.
    void repaintDocument() override;
    void layerChanged() override;
    void setActiveTool(SxTool* tool) override;

    // Not owned; null for none.
    void setHost(PaintingDocumentHost* newHost) noexcept { host = newHost; }
    PaintingDocumentHost* getHost() const noexcept { return host; }

    //==== The document =================================================================
    LayerManager& getLayerManager() noexcept { return *layerManager; }
    SxPhotoResolution getResolution() const noexcept { return resolution; }
    const juce::File& getCurrentPhotoFile() const noexcept { return currentPhotoFile; }

  private:
    void releaseDocumentImages();
    void giveLayerToDocument(Layer& layer);
    // A reference on result in place of the one held (null: none).
    SxImageRgbaBytes* keepRenderResult(SxImageRgbaBytes* result);

    std::unique_ptr<LayerManager> layerManager;
    PaintingDocumentHost* host = nullptr;
    SxImageRgbaBytes* sourceImage = nullptr;
    SxImageRgbaBytes* workingImage = nullptr;
    SxHeld<SxImageRgbaBytes> renderResult;
    SxPhotoResolution resolution;
    juce::File currentPhotoFile;
    std::vector<EffectGroup> effectGroups;
    int currentGroup = -1;
    bool renderPending = false;
};
