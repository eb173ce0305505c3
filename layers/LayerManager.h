#pragma once

#include <memory>
#include <vector>

#include "foundation/SxPropertySet.h"
#include "layers/LayerRenderParams.h"
#include "layers/LayerStateOptions.h"

class Layer;
class LayerCallback;
class LayerManagerCallback;
class SxImageRgbaBytes;
class StaticImageLayer;

// A stored layer that a load could not read as it was written. position
// counts the stored layers from 1 at the bottom; name is the layer kind's
// shown name, or the stored class name when it names no known kind.
struct UnreadLayer
{
    enum class Outcome
    {
        settingsReset, // its stored settings could not be read: it has its defaults
        partLeftOut,   // a sub-layer of it could not be read and was left out
        leftOut        // of an unknown kind: not loaded at all
    };
    int position = 0;
    juce::String name;
    Outcome outcome = Outcome::settingsReset;

    bool operator==(const UnreadLayer& other) const
    {
        return position == other.position && name == other.name && outcome == other.outcome;
    }
};
using UnreadLayers = std::vector<UnreadLayer>;

// The document's layer stack: position 0 is the photo layer, positions 1 and
// up are effects, bottom to top, each painting over the result of those
// below. The manager owns its layers, keeps the selection, propagates
// dirtiness upward, renders the stack bottom-up into one image, keeps values
// that layers share, and saves and restores the stack as a property set.
// Layer classes are created by name from the process-wide registry of
// prototypes (LayerRegistry.h).
//
// The manager takes no lock: the application runs at most one render at a
// time and does not change the stack while a worker renders.
class LayerManager
{
public:
    LayerManager();
    virtual ~LayerManager();

    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;

    void setCallback(LayerManagerCallback* newCallback) noexcept { callback = newCallback; }
    LayerManagerCallback* getCallback() const noexcept { return callback; }
    // Values one layer publishes for the others ("velumbraCanvasStyle", ...);
    // not saved with the stack.
    SxPropertySet& getSharedSettings() noexcept { return sharedSettings; }
    // Full-resolution renders: lower layers' caches are freed on the way up.
    void setMemorySaving(bool shouldSave) noexcept { memorySaving = shouldSave; }
    bool isMemorySaving() const noexcept { return memorySaving; }

    //==== Every layer =============================================================
    virtual void initAllLayers();
    virtual void randomizeAllLayers();
    virtual void shuffleAllLayers();
    virtual void rescaleAllToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void restoreAllScales(SxImageRgbaBytes* from, SxImageRgbaBytes* to);

    //==== The stack ================================================================
    // Inserts directly above the selected layer (above its parent when the
    // selection is a sub-layer); on top when nothing is selected.
    virtual void addLayerAboveSelected(Layer* layer);
    virtual std::vector<Layer*> getLayers() const { return layers; }
    int getNumLayers() const noexcept { return (int) layers.size(); }
    Layer* getLayer(int index) const noexcept;
    // The position of the layer; the list's length when absent, 0 for null.
    virtual int findLayer(const Layer* layer) const;
    void addLayer(Layer* layer);
    // Inserts after position index.
    void insertLayer(Layer* layer, int index);
    // Inserts directly below existing; nothing when existing is not here.
    void insertLayerBefore(Layer* layer, Layer* existing);
    void replaceLayer(Layer* layer, Layer* old);
    // Drops (deleteOld) or takes out the layer at position 1, then appends the
    // new one on top, dirty.
    void replaceEffectLayer(Layer* layer, bool deleteOld);
    // Marks from the layer, deletes it, then marks the dependent layers from
    // its old position up.
    void deleteLayer(Layer* layer);
    // Takes the layer out without deleting it.
    void detachLayer(Layer* layer);
    void removeAllLayers(bool includePhoto, bool deleteThem);
    Layer* getFirstEffectLayer() const;
    StaticImageLayer* getPhotoLayer() const;

    //==== Selection =================================================================
    virtual void selectLayer(Layer* layer, bool exclusive);
    virtual void updateSelection(Layer* layer, bool exclusive);
    // Bottom to top: the first selected layer, or else the first selected
    // sub-layer of a layer that is not selected; null when none.
    virtual Layer* getSelectedLayer() const;
    // Position of the first selected top-level layer; 0 when none.
    virtual int getSelectedIndex() const;
    virtual std::vector<Layer*> getSelectedLayers() const;
    virtual Layer* getCanvasLayer() const;
    virtual void moveCanvasLayerToBottom();
    virtual bool isAnyLayerAboveVisible(const Layer* layer) const;

    //==== Dirtiness and rendering ==================================================
    virtual void markAllDirty();
    // Marks the layer and every layer above it that composites over the
    // layers below; with render, asks for a whole-document render.
    virtual void markDirtyFrom(Layer* layer, bool render);
    // Marks the compositing layers above (the layer itself excluded); true
    // when any layer above is dirty now.
    virtual bool markDirtyAbove(Layer* layer, bool render);
    virtual void requestRender(const SxFloatRect* rect);
    // The next render (only) uses a copy of params instead of its own block.
    virtual void setNextRenderParams(const LayerRenderParams& params);
    // Renders the stack bottom-up on the calling thread and returns the top
    // image; null for an empty stack. Without takeOwnership the image stays
    // the producing layer's, valid until the next render or until that layer
    // frees its cache; with it the caller owns the image.
    virtual SxImageRgbaBytes* render(const SxFloatRect* rect, bool fastRender, bool takeOwnership);

    //==== Saving and loading ==========================================================
    // Writes the whole stack (the photo layer is never written). False when a
    // layer's settings could not be stored (the set then lacks them).
    bool saveToPropertySet(SxPropertySet& set, LayerStateOptions* options);
    // Rebuilds the stack above the photo layer from set, or, for an undo
    // snapshot of the same stack, reloads only the layer it names. A layer
    // stored without settings has its defaults. Entries of unknown classes
    // are skipped, a layer whose stored settings cannot be read keeps its
    // defaults, a sub-layer without readable settings is left out; the
    // answer lists each such layer (empty when all were read).
    UnreadLayers loadFromPropertySet(SxPropertySet& set, LayerCallback* layerCallback, LayerStateOptions* options,
                                     bool requestRenderAfter);
    // Writes the selected layers as a layer preset, numbered from 0.
    bool saveSelectedToPropertySet(SxPropertySet& set);
    // Appends the layers of a layer preset on top; false, with nothing
    // changed, when the stack would exceed the layer limit. The layers that
    // could not be read as written are listed in unread, as by
    // loadFromPropertySet.
    bool appendFromPropertySet(SxPropertySet& set, LayerCallback* layerCallback, UnreadLayers* unread = nullptr);

    //==== Registry of layer classes ===================================================
    // See LayerRegistry.h; these forward to it.
    static void registerLayerPrototype(Layer* prototype);
    static void registerSubLayerPrototype(Layer* prototype);
    // A new layer of the class whose name equals name exactly (prototypes
    // first, then sub-layer prototypes); null when none does.
    static Layer* createLayerByClassName(const juce::String& name);
    static Layer* createSubLayerByClassName(const juce::String& name);

private:
    void insertAt(Layer* layer, int position);
    // False when a stored sub-layer was left out.
    bool loadSubLayers(SxPropertySet& set, Layer& layer, const juce::String& number, LayerCallback* layerCallback,
                       LayerStateOptions* options);
    bool tryUndoFastPath(SxPropertySet& set, LayerStateOptions* options, int selected, int count);
    void freeLowerCache(int i, bool finalImages, const SxImageRgbaBytes* inUse);

    SxPropertySet sharedSettings;
    std::unique_ptr<LayerRenderParams> pendingParams;
    bool memorySaving = false;
    std::vector<Layer*> layers;
    LayerManagerCallback* callback = nullptr;
};
