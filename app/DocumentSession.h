#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxPropertySet.h"
#include "layers/LayerManager.h"
#include "layers/LayerStackEditor.h"

class PaintingDocument;
class SxUndo;

// The window side of the session: what it asks of the main component.
class DocumentSessionHost
{
  public:
    virtual ~DocumentSessionHost() = default;
    // Layers are about to be loaded: the layers' controls go first, and
    // with wholeStack the current tool too.
    virtual void stackWillBeLoaded(bool wholeStack) { juce::ignoreUnused(wholeStack); }
    // An undo step was recorded.
    virtual void undoStepRecorded() {}
    // The next render request shows no "Rendering..." overlay.
    virtual void sessionSuppressesNextOverlay() {}
};

// The open document's session: the one way to change its layer stack. The
// panel's edits (LayerStackEditor), the effects added from the preset
// browser, presets, undo and redo, and the stacks that come with a project,
// the start-up layers or a reset all go through here; each command records
// its undo step in the undo store and asks for its render in one place.
// PaintingDocument is its core: the photo, the stack and the renders.
// Everything runs on the message thread.
class DocumentSession : public LayerStackEditor
{
  public:
    // Neither is owned; both outlive the session.
    DocumentSession(PaintingDocument& document, SxUndo& undoStore);
    ~DocumentSession() override;

    void setHost(DocumentSessionHost* newHost) noexcept { host = newHost; }
    PaintingDocument& getDocument() noexcept { return document; }
    // A photo is open (there is a working image to paint).
    bool hasWorkingImage() const;

    //==== Undo =================================================================================
    // The stack's settings (nested), with "ActiveUndoLayer" when exactly one
    // layer is selected.
    SxPropertySet makeUndoSnapshot();
    // Pushes a snapshot of the stack; nothing without a working image.
    void recordUndoStep() override;
    // The history starts over at the current stack.
    void startUndoHistory();
    // Load the previous / next snapshot; false at either end or without a
    // working image.
    bool undo();
    bool redo();

    //==== Effects ==============================================================================
    // Effect index of the current group as a new selected layer on top
    // (PaintingDocument::showEffect), with its own undo step when record is
    // set; false when nothing was added.
    bool showEffect(int index, bool requestRenderAfter, bool record);
    // A new layer of the prototype's class on top (PaintingDocument::addLayer),
    // rendered when select is set; no undo step of its own. The layer in the
    // stack, or null without a photo.
    Layer* addLayer(Layer* prototype, bool select);

    //==== Whole stacks =========================================================================
    enum class PresetOutcome
    {
        applied,
        tooManyLayers,  // a layer preset would pass the layer limit: nothing changed
        noReadableLayer // no stored layer is of a known kind: nothing changed
    };
    // A preset's stack: a layer preset (add) goes on top of the stack, a
    // whole preset replaces the effect layers. Refused, the stack untouched,
    // when no stored layer is of a known kind or the layers would pass the
    // limit. Applied, it records a step and renders; unread lists the layers
    // left out or changed.
    PresetOutcome applyPreset(SxPropertySet& set, bool add, UnreadLayers& unread);

    // The five below belong to setting up a photo, whose end starts the
    // history and rebuilds the panels: they record no step and tell no one.
    // A project's stack over its freshly set-up photo, rendered; the layers
    // left out or changed.
    UnreadLayers loadProjectStack(SxPropertySet& set);
    // The plug-in host's recorded stack in place of the new photo's effect
    // layers, all dirty (the replay renders it at full size); the layers left
    // out or changed.
    UnreadLayers loadHostActionStack(SxPropertySet& set);
    // Stored start-up layers over a new photo, all dirty and rendered; false
    // (nothing rendered) when the set leaves no effect layer.
    bool loadStartupLayers(SxPropertySet& set);
    // The photo set up again with its start-up layers.
    void resetToDefaults();
    // Every layer dirty and the whole stack rendered.
    void renderAll();

  protected:
    void suppressNextActivityOverlay() override;

  private:
    bool loadSnapshot(SxPropertySet snapshot);

    PaintingDocument& document;
    SxUndo& undoStore;
    DocumentSessionHost* host = nullptr;
};
