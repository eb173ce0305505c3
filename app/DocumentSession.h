#pragma once

#include <memory>

#include <juce_events/juce_events.h>

#include "app/DocumentBusyToken.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxPropertySet.h"
#include "layers/LayerManager.h"
#include "layers/LayerStackEditor.h"

class PaintingDocument;
class RenderThread;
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

// The window side of the session's whole-document renders: the overlay
// while the worker runs, and the result collected and shown when it ends.
class DocumentRenderHost
{
  public:
    virtual ~DocumentRenderHost() = default;
    // A render is about to start on the worker.
    virtual void renderStarting(bool showOverlay) = 0;
    // The worker has finished (it still holds the stack): collect and show.
    virtual void renderFinished() = 0;
    // The worker is gone and its hold released.
    virtual void renderEnded() = 0;
};

// The open document's session: the one way to change its layer stack, and
// the owner of who may read it off the message thread. The panel's edits
// (LayerStackEditor), the effects added from the preset browser, presets,
// undo and redo, and the stacks that come with a project, the start-up
// layers or a reset all go through here; each command records its undo step
// in the undo store and asks for its render in one place.
//
// The session holds the stack's busy token (DocumentBusyToken): the
// whole-document render on its worker (RenderThread), the full-size render
// and the saves hold it while they read the stack. Meanwhile the commands
// are refused (mayChangeStack), a render request is dropped while a render
// runs and deferred while another job holds the stack (it starts once the
// last hold is released). PaintingDocument is its core: the photo, the stack
// and the renders. Everything runs on the message thread.
class DocumentSession : public LayerStackEditor, private juce::AsyncUpdater
{
  public:
    // Neither is owned; both outlive the session.
    DocumentSession(PaintingDocument& document, SxUndo& undoStore);
    ~DocumentSession() override;

    void setHost(DocumentSessionHost* newHost) noexcept { host = newHost; }
    PaintingDocument& getDocument() noexcept { return document; }
    // A photo is open (there is a working image to paint).
    bool hasWorkingImage() const;

    //==== Who holds the stack ==================================================================
    // A job reads the stack or the document's images off the message thread.
    bool isBusy() const noexcept { return busy.isBusy(); }
    // A job's share of the busy token, for as long as it reads the stack.
    [[nodiscard]] DocumentBusyToken::Hold holdStack() { return busy.hold(); }
    // No job holds the stack: commands may change it.
    bool mayChangeStack() override { return !isBusy(); }

    //==== Whole-document renders ===============================================================
    // Not owned; null for none (renders then start without an overlay).
    void setRenderHost(DocumentRenderHost* newHost) noexcept { renderHost = newHost; }
    // A render of rect (the whole working image for null), clipped to the
    // working image: started on the worker, dropped while a render runs or
    // renders are suppressed or stopped, deferred while a photo is set up or
    // another job holds the stack.
    void requestRender(bool showOverlay, const SxFloatRect* rect);
    // Suppressed requests are dropped (a batch or a replay renders at full size).
    void setRendersSuppressed(bool suppressed) noexcept { rendersSuppressed = suppressed; }
    // While a new photo is set up the requests wait; endSetUp starts the one
    // that waited, unless a job holds the stack (then it starts after).
    void beginSetUp() noexcept { settingUp = true; }
    void endSetUp();
    // The worker stops (waited for) and no render starts any more.
    void stopRenders();
    // The running render's worker, or null.
    RenderThread* getRenderThread() const noexcept { return renderThread.get(); }
    // The worker's completion message: serial names the render.
    void renderThreadFinished(int serial);

    //==== Undo =================================================================================
    // The stack's settings (nested), with "ActiveUndoLayer" when exactly one
    // layer is selected.
    SxPropertySet makeUndoSnapshot();
    // Pushes a snapshot of the stack; nothing without a working image. While
    // a job holds the stack (a save may have it at full size) the step is
    // taken once the last hold is released.
    void recordUndoStep() override;
    // The history starts over at the current stack.
    void startUndoHistory();
    // Load the previous / next snapshot; false at either end, without a
    // working image or while a job holds the stack.
    bool undo();
    bool redo();

    //==== Effects ==============================================================================
    // Effect index of the current group as a new selected layer on top
    // (PaintingDocument::showEffect), with its own undo step when record is
    // set; false when nothing was added (or a job holds the stack).
    bool showEffect(int index, bool requestRenderAfter, bool record);
    // A new layer of the prototype's class on top (PaintingDocument::addLayer),
    // rendered when select is set; no undo step of its own. The layer in the
    // stack, or null without a photo or while a job holds the stack.
    Layer* addLayer(Layer* prototype, bool select);

    //==== Whole stacks =========================================================================
    enum class PresetOutcome
    {
        applied,
        refused,        // a job holds the stack: nothing changed
        tooManyLayers,  // a layer preset would pass the layer limit: nothing changed
        noReadableLayer // no stored layer is of a known kind: nothing changed
    };
    // A preset's stack: a layer preset (add) goes on top of the stack, a
    // whole preset replaces the effect layers. Refused, the stack untouched,
    // while a job holds the stack, when no stored layer is of a known kind or
    // when the layers would pass the limit. Applied, it records a step and renders; unread lists the layers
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
    void startRender(const SxFloatRect& rect, bool showOverlay);
    // A deferred request once the stack is free.
    void handleAsyncUpdate() override;

    PaintingDocument& document;
    SxUndo& undoStore;
    DocumentSessionHost* host = nullptr;
    DocumentRenderHost* renderHost = nullptr;
    DocumentBusyToken busy;
    std::unique_ptr<RenderThread> renderThread;
    int renderSerial = 0;
    bool rendersSuppressed = false;
    bool rendersStopped = false;
    bool settingUp = false;
    bool renderDeferred = false;
    bool deferredOverlay = false;
    bool undoStepDeferred = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(DocumentSession)
};
