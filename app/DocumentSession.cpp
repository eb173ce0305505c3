/*
 * Changes the open document's layer stack and runs its whole-document renders on a worker thread,
 * one at a time. The undo, effect and preset commands first check that no job holds the busy
 * token, then change the stack and notify. A render holds that token from startRender until its
 * worker is destroyed. Undo steps, and renders asked for while another job has the token, wait as
 * flags; the release of the last hold posts an async update, and handleAsyncUpdate carries them
 * out.
 */
#include "app/DocumentSession.h"

#include <algorithm>
#include <memory>

#include "app/PaintingDocument.h"
#include "app/RenderThread.h"
#include "app/StackFiles.h"
#include "app/SxUndo.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerManager.h"

namespace
{
// Whether any layer the set stores (keys "ClassName<n>", n from first to
// first + LayerCount - 1) is of a kind this program knows. Walks the set's
// keys, never the stored count.
bool holdsKnownLayer(const SxPropertySet& set, int first)
{
    // A whole preset (first 1) with LayerCount 3 covers ClassName1 to ClassName3, a layer preset
    // (first 0) ClassName0 to ClassName2. The 64-bit sum keeps a huge stored count from
    // overflowing.
    const juce::int64 last = (juce::int64)first + set.getIntValue("LayerCount", 0) - 1;
    const juce::String prefix = "ClassName";
    for (const auto& key : set.getPairs().getAllKeys())
    {
        const juce::String digits = key.substring(prefix.length());
        // Nine digits fit an int, and the round trip through getIntValue turns away leading zeros:
        // "01" comes back as "1".
        if (!key.startsWith(prefix) || digits.isEmpty() || !digits.containsOnly("0123456789") ||
            digits.length() > 9 || juce::String(digits.getIntValue()) != digits)
            continue;
        const int n = digits.getIntValue();
        if (n < first || n > last)
            continue;
        std::unique_ptr<Layer> layer(LayerManager::createLayerByClassName(set.getValue(key, {})));
        if (layer != nullptr)
            return true;
    }
    return false;
}
} // namespace

DocumentSession::DocumentSession(PaintingDocument& doc, SxUndo& undo)
    : LayerStackEditor(doc.getLayerManager(), &doc), document(doc), undoStore(undo)
{
    // A render asked for while a save held the stack starts once it is free.
    busy.setWhenIdle([this] {
        // Only posted, as this runs inside Hold::release, possibly in the middle of destroying the
        // render worker.
        if (renderDeferred || undoStepDeferred)
            triggerAsyncUpdate();
    });
}

DocumentSession::~DocumentSession()
{
    // The worker refers to this session, so it has to end before the members go; clearing the
    // master reference then turns the remaining weak references null.
    stopRenders();
    masterReference.clear();
}

bool DocumentSession::hasWorkingImage() const
{
    return document.getWorkingImage() != nullptr;
}

void DocumentSession::suppressNextActivityOverlay()
{
    if (host != nullptr)
        host->sessionSuppressesNextOverlay();
}

//==== Undo ===================================================================================

SxPropertySet DocumentSession::makeUndoSnapshot()
{
    SxPropertySet snapshot;
    LayerManager& manager = getStack();
    LayerStateOptions options;
    options.nested = true;
    manager.saveToPropertySet(snapshot, &options);
    if (manager.getSelectedLayers().size() == 1)
        snapshot.setIntValue("ActiveUndoLayer", manager.getSelectedIndex());
    return snapshot;
}

void DocumentSession::recordUndoStep()
{
    if (!hasWorkingImage())
        return;
    // A job reads the stack (a save may hold it at full size): the step is
    // taken once it lets go.
    if (isBusy())
    {
        // One flag for however many requests: they end up as a single step, taken from the stack
        // as it is when the hold ends.
        undoStepDeferred = true;
        return;
    }
    undoStepDeferred = false;
    undoStore.push(makeUndoSnapshot());
    if (host != nullptr)
        host->undoStepRecorded();
}

void DocumentSession::startUndoHistory()
{
    undoStore.reset();
    recordUndoStep();
}

bool DocumentSession::loadSnapshot(SxPropertySet snapshot)
{
    // An empty set means the history had nothing further in that direction. A load records no
    // step, which would add the restored state to the history again.
    if (snapshot.getPairs().size() == 0)
        return false;
    if (host != nullptr)
        host->stackWillBeLoaded(true);
    LayerStateOptions options;
    options.nested = true;
    getStack().loadFromPropertySet(snapshot, &document, &options, true);
    StackChange change;
    change.kind = StackChange::Kind::replaced;
    change.scrollToSelection = true;
    notify(change);
    return true;
}

bool DocumentSession::undo()
{
    return hasWorkingImage() && mayChangeStack() && loadSnapshot(undoStore.undo());
}

bool DocumentSession::redo()
{
    return hasWorkingImage() && mayChangeStack() && loadSnapshot(undoStore.redo());
}

//==== Effects ================================================================================

bool DocumentSession::showEffect(int index, bool requestRenderAfter, bool record)
{
    if (!mayChangeStack())
        return false;
    LayerManager& manager = getStack();
    const int layersBefore = manager.getNumLayers();
    document.showEffect(index, false);
    if (manager.getNumLayers() == layersBefore)
        return false;
    if (record)
        recordUndoStep();
    if (requestRenderAfter)
        document.requestRender();
    // The rows are built anew, the new one with the rest.
    StackChange change;
    change.kind = StackChange::Kind::replaced;
    change.layers = {manager.getSelectedLayer()};
    notify(change);
    return true;
}

Layer* DocumentSession::addLayer(Layer* prototype, bool select)
{
    if (!mayChangeStack())
        return nullptr;
    Layer* added = document.addLayer(prototype, select);
    if (added == nullptr)
        return nullptr;
    StackChange change;
    change.kind = StackChange::Kind::replaced;
    change.layers = {added};
    notify(change);
    return added;
}

//==== Whole stacks ===========================================================================

DocumentSession::PresetOutcome DocumentSession::applyPreset(SxPropertySet& set, bool add, UnreadLayers& unread)
{
    if (!mayChangeStack())
        return PresetOutcome::refused;
    LayerManager& manager = getStack();
    SxPropertySet layers = add ? asLayerPreset(set) : SxPropertySet();
    // Layer presets number their layers from 0 and whole presets are checked from 1, so a whole
    // preset holding just ClassName0 is turned away.
    SxPropertySet& stored = add ? layers : set;
    // A preset that would leave no layer of its own changes nothing.
    if (!holdsKnownLayer(stored, add ? 0 : 1))
        return PresetOutcome::noReadableLayer;
    const int limit = getMaxLayerCount();
    // -1 means no limit. One layer of the stack does not count: with a limit of 10 and 8 layers
    // present, 3 more make 7 + 3 = 10 and pass, 4 make 11 and are refused.
    if (add && limit != -1 &&
        (juce::int64)manager.getNumLayers() - 1 + layers.getIntValue("LayerCount", 0) > limit)
        return PresetOutcome::tooManyLayers;

    if (host != nullptr)
        host->stackWillBeLoaded(!add);
    if (add)
        manager.appendFromPropertySet(layers, &document, &unread);
    else
    {
        LayerStateOptions options;
        unread = manager.loadFromPropertySet(set, &document, &options, false);
    }
    // Before the render request: a started render holds the stack, and the step would then wait
    // until it ends.
    recordUndoStep();
    document.requestRender();
    StackChange change;
    change.kind = StackChange::Kind::replaced;
    notify(change);
    return PresetOutcome::applied;
}

UnreadLayers DocumentSession::loadProjectStack(SxPropertySet& set)
{
    LayerStateOptions options;
    return getStack().loadFromPropertySet(set, &document, &options, true);
}

UnreadLayers DocumentSession::loadHostActionStack(SxPropertySet& set)
{
    if (host != nullptr)
        host->stackWillBeLoaded(false);
    LayerManager& manager = getStack();
    manager.removeAllLayers(false, true);
    LayerStateOptions options;
    UnreadLayers unread = manager.loadFromPropertySet(set, &document, &options, false);
    manager.markAllDirty();
    return unread;
}

bool DocumentSession::loadStartupLayers(SxPropertySet& set)
{
    LayerManager& manager = getStack();
    LayerStateOptions options;
    manager.loadFromPropertySet(set, &document, &options, false);
    if (manager.getNumLayers() < 2)
        return false;
    renderAll();
    return true;
}

void DocumentSession::resetToDefaults()
{
    document.setUpNewImage(true);
}

void DocumentSession::renderAll()
{
    getStack().markAllDirty();
    document.requestRender();
}

//==== Whole-document renders =================================================================

void DocumentSession::requestRender(bool showOverlay, const SxFloatRect* rect)
{
    // Tested before isBusy, since a running render also makes the session busy and requests would
    // be deferred instead of dropped. The worker still exists during renderFinished, so a request
    // made there is dropped too.
    if (rendersSuppressed || rendersStopped || renderThread != nullptr)
        return;
    if (settingUp || isBusy())
    {
        // The whole stack once the set-up ends or the job lets go.
        renderDeferred = true;
        // Once one waiting request wants the overlay, a later one without it does not take it
        // away; rect is not kept.
        deferredOverlay = deferredOverlay || showOverlay;
        return;
    }
    SxImageRgbaBytes* working = document.getWorkingImage();
    const int width = working != nullptr ? working->getWidth() : 0;
    const int height = working != nullptr ? working->getHeight() : 0;
    SxFloatRect r = rect != nullptr ? *rect : SxFloatRect::ofImage(width, height);
    // Right and bottom are the last pixel, not one past it: for an 800 x 600 image (-10, 20, 900,
    // 650) becomes (0, 20, 799, 599).
    r = SxFloatRect(juce::jmax(0.0f, r.left), juce::jmax(0.0f, r.top), juce::jmin((float)(width - 1), r.right),
                    juce::jmin((float)(height - 1), r.bottom));
    startRender(r, showOverlay);
}

void DocumentSession::startRender(const SxFloatRect& rect, bool showOverlay)
{
    DocumentBusyToken::Hold hold = busy.hold();
    renderDeferred = deferredOverlay = false;
    if (renderHost != nullptr)
        renderHost->renderStarting(showOverlay);
    getStack().setMemorySaving(false);
    // The serial lets renderThreadFinished ignore a message from a render other than the current
    // one.
    renderThread = std::make_unique<RenderThread>(*this, rect, ++renderSerial, std::move(hold));
    renderThread->startThread();
}

void DocumentSession::endSetUp()
{
    settingUp = false;
    if (renderDeferred && !isBusy())
    {
        const bool overlay = deferredOverlay;
        renderDeferred = deferredOverlay = false;
        requestRender(overlay, nullptr);
    }
}

void DocumentSession::handleAsyncUpdate()
{
    // A job may have taken the stack since the update was posted; its release posts another.
    if (isBusy())
        return;
    if (undoStepDeferred)
        recordUndoStep();
    if (renderDeferred && !settingUp)
    {
        const bool overlay = deferredOverlay;
        renderDeferred = deferredOverlay = false;
        requestRender(overlay, nullptr);
    }
}

void DocumentSession::renderThreadFinished(int serial)
{
    if (renderThread == nullptr || renderThread->getSerial() != serial)
        return;
    // The worker has posted its message as its last step.
    renderThread->waitForThreadToExit(-1);
    // The stack is still held here, so commands are refused while the result is collected.
    if (renderHost != nullptr)
        renderHost->renderFinished();
    // Releases the hold; that only posts the deferred work, so renderEnded runs before it.
    renderThread.reset();
    if (renderHost != nullptr)
        renderHost->renderEnded();
}

void DocumentSession::stopRenders()
{
    rendersStopped = true;
    // Cleared before the worker goes, so that the release of its hold posts nothing; a deferred
    // undo step is dropped as well.
    renderDeferred = deferredOverlay = undoStepDeferred = false;
    cancelPendingUpdate();
    if (renderThread != nullptr)
    {
        // The worker may be waiting for the message-manager lock in a view
        // setter: asking it to exit makes that wait give up, so the wait below
        // ends once the render has returned.
        renderThread->signalThreadShouldExit();
        renderThread->waitForThreadToExit(-1);
        // The render host gets neither renderFinished nor renderEnded for a render stopped here.
        renderThread.reset();
    }
}
