#pragma once

#include <vector>

class Layer;
class LayerCallback;
class LayerManager;
class SubLayer;

// A change of the layer stack, as the editor's listeners are told of it.
struct StackChange
{
    enum class Kind
    {
        added,    // layers: the new layers, bottom first
        removed,  // layers were deleted
        moved,    // the order changed
        replaced, // layers were loaded (undo, redo, a preset)
        edited    // a layer's settings or visibility changed
    };
    Kind kind = Kind::replaced;
    std::vector<Layer*> layers;
    // The layers panel made the change and shows it already.
    bool fromLayersPanel = false;
    // The panel brings the selection into view once its rows are rebuilt.
    bool scrollToSelection = false;
};

// Told after every change of the stack, on the message thread.
class StackChangeListener
{
  public:
    virtual ~StackChangeListener() = default;
    virtual void stackChanged(const StackChange& change) = 0;
};

// The edits of a layer stack that the layers panel asks for. Every command
// changes the stack, records its undo step (recordUndoStep) and asks for the
// render it needs, in that order, then tells the listeners. Layers handed to
// a command become the stack's. Every command first asks mayChangeStack and,
// refused, changes nothing, records nothing and tells no one (layers handed
// to it are deleted); a caller that runs later than the user asked (a timer)
// asks it too and tries again later. The application's document session is
// one, which refuses while a job holds the stack; tests of the panel use one
// over a plain stack.
class LayerStackEditor
{
  public:
    // Neither is owned; the manager outlives the editor. New layers get the
    // callback (null: keep theirs).
    LayerStackEditor(LayerManager& manager, LayerCallback* layerCallback);
    virtual ~LayerStackEditor();

    LayerStackEditor(const LayerStackEditor&) = delete;
    LayerStackEditor& operator=(const LayerStackEditor&) = delete;

    void addListener(StackChangeListener* listener);
    void removeListener(StackChangeListener* listener);

    // The stack, to read; change it only through the commands.
    LayerManager& getStack() noexcept { return stack; }

    // Pushes an undo snapshot of the stack.
    virtual void recordUndoStep() = 0;
    // Whether the stack may change now (here always).
    virtual bool mayChangeStack() { return true; }

    //==== Adding ===============================================================================
    enum class Place
    {
        aboveSelection, // directly above the lowest selected layer; on top without a selection
        onTop
    };
    // Puts the new layers into the stack one above the other, from place up,
    // selects the last alone, records one step and renders from the lowest.
    // Null layers are ignored.
    void addLayers(const std::vector<Layer*>& layers, Place place);
    // A new layer put at stack position index + 1 (above the layer at
    // index), selected alone; one step; renders from it.
    void insertLayer(Layer* layer, int index);

    //==== Removing =============================================================================
    // Deletes the effect layers (never the photo layer, nor selectAfter),
    // selects selectAfter alone (nothing when null or not in the stack),
    // records one step and renders.
    void removeLayers(const std::vector<Layer*>& layers, Layer* selectAfter);
    // Takes a sub-layer out of its parent and deletes it; one step; renders
    // from the parent.
    void removeSubLayer(Layer* parent, Layer* subLayer);
    // A sub-layer the panel put under its parent: it is told, one step.
    void subLayerAdded(SubLayer* subLayer);

    //==== Moving ===============================================================================
    // The effect layers in this order, bottom first (the photo stays at the
    // bottom; anything but a reordering of the stack's own effect layers is
    // ignored): a drag shows it while it runs; no step and no render until
    // layersMoved.
    void arrangeLayers(const std::vector<Layer*>& order);
    // A drag ended: renders from the lowest moved layer (the whole stack
    // when null) and records one step.
    void layersMoved(Layer* lowestMoved);

    //==== Editing ==============================================================================
    // Shows or hides a layer; renders only what changes (no busy overlay
    // when only the composite changes) and records one step.
    void setLayerVisible(Layer* layer, bool visible);
    // The layer's settings varied at random; renders from it, one step.
    void randomizeLayer(Layer* layer);

    // While one is alive, the changes are told as made by the layers panel.
    class PanelScope
    {
      public:
        explicit PanelScope(LayerStackEditor& e) : editor(e), before(e.panelEditing) { e.panelEditing = true; }
        ~PanelScope() { editor.panelEditing = before; }

      private:
        LayerStackEditor& editor;
        const bool before;
    };

  protected:
    // The next render request shows no "Rendering..." overlay.
    virtual void suppressNextActivityOverlay() {}
    void notify(StackChange change);
    void adopt(Layer& layer);

  private:
    LayerManager& stack;
    LayerCallback* const layerCallback;
    std::vector<StackChangeListener*> listeners;
    bool panelEditing = false;
};
