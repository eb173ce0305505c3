/*
 * Takes the painting from a render request to the screen, and renders it at full size for saving.
 * A request goes to the session; the starting, finished and ended notices then put up the activity
 * overlay, show the new preview and let a waiting project save begin. A small edit skips that path
 * and has its rectangle rendered at once, unless a whole render is running. Preview and region
 * results pass through the host bridge's mask before the view gets them.
 */
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/PluginHostBridge.h"
#include "app/ProjectsFeature.h"
#include "foundation/SxTiming.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerManager.h"
#include "widgets/SxActivity.h"

namespace
{
// The full-size render for saving, on the worker of a modal activity window.
class RenderHiResActivityThread : public ThreadedActivityWindow
{
  public:
    explicit RenderHiResActivityThread(PaintingDocument& document)
        : ThreadedActivityWindow("Rendering...", 10000), document(document)
    {
    }

    // Runs on the worker. The holder takes over the returned reference, and renderFullResolution()
    // moves it out after the run.
    void run() override { result.reset(document.renderFullResolution(true)); }

    SxHeld<SxImageRgbaBytes> result;

  private:
    // Held by reference, so the document must outlive the job, which is a local of
    // renderFullResolution().
    PaintingDocument& document;
};
} // namespace

void GenericAppComponent::requestRender()
{
    documentRenderRequested(true, nullptr);
}

void GenericAppComponent::documentRenderRequested(bool showOverlay, const SxFloatRect* rect)
{
    markTimingStart2();
    if (session != nullptr)
        session->requestRender(showOverlay, rect);
}

void GenericAppComponent::renderStarting(bool showOverlay)
{
    if (documentView != nullptr)
        documentView->repaint();
    // The next step uses activityOverlay without a check, so this call has to leave an overlay in
    // place even when the last argument says not to show it.
    showActivityOverlay("Rendering...", true, isActivityOverlayAllowed() && showOverlay);
    // Asks whether the overlay is modal anywhere in the stack, not just in front, so that a render
    // starting while it is still up does not make it modal twice.
    if (!activityOverlay->isCurrentlyModal(false))
        showModal(activityOverlay.get(), true);
}

void GenericAppComponent::renderFinished()
{
    // The new picture goes into the view before the overlay comes off, and the modal state ends
    // while the overlay still exists.
    onRenderComplete();
    if (activityOverlay != nullptr)
        endModal(activityOverlay.get());
    removeActivityOverlay();
}

void GenericAppComponent::renderEnded()
{
    logRenderComplete();
    getProjectsFeature().startWaitingProjectSave();
}

void GenericAppComponent::onRenderComplete()
{
    if (document == nullptr)
        return;
    SxImageRgbaBytes* result = document->renderPreview();
    // Masked before it is shown, so the view does not get the unmasked picture. The null rectangle
    // sets no region limit.
    applyHostMask(result, nullptr);
    showImage(result);
}

bool GenericAppComponent::isHost(int kind) const noexcept
{
    // Kinds 1 and 7 stand for groups, other kinds for themselves. With hostKind 5, both isHost(7)
    // and isHost(5) are true; with hostKind 1, isHost(1) is false, as 1 is not in its own group.
    if (kind == 1)
        return hostKind == 2 || hostKind == 3 || hostKind == 4 || hostKind == 8 || hostKind == 9 || hostKind == 10;
    if (kind == 7)
        return hostKind == 5 || hostKind == 6;
    return hostKind == kind;
}

void GenericAppComponent::setWorkingHostMask(SxImageAlphaByte* mask)
{
    hostBridge->setWorkingMask(mask);
}

void GenericAppComponent::applyHostMask(SxImageRgbaBytes* result, const SxFloatRect* rect)
{
    hostBridge->applyWorkingMask(result, document != nullptr ? document->getWorkingImage() : nullptr, rect);
}

void GenericAppComponent::showImage(SxImageRgbaBytes* image)
{
    if (documentView != nullptr)
        documentView->setImage(image);
}

void GenericAppComponent::logRenderComplete()
{
    logTimingTotal2("Render Complete");
}

void GenericAppComponent::renderRegionNow(const SxFloatRect& rect, bool fastRender)
{
    // While a whole-document render runs, the stack belongs to its worker; the
    // edit has marked the layers dirty, so that render shows it.
    if (isRenderInProgress() || document == nullptr || document->getWorkingImage() == nullptr)
        return;
    SxImageRgbaBytes* result = document->renderRegionNow(rect, fastRender);
    applyHostMask(result, &rect);
    if (documentView == nullptr || result == nullptr)
        return;
    // The view's region update copies from the image it already holds, so a different image has to
    // be set whole first.
    if (documentView->getShownImage() != result)
        documentView->setImage(result);
    else
        documentView->updateImageRegion(rect);
}

// Gives null without a document or a source image. Otherwise the caller gets the reference the
// worker produced.
SxHeld<SxImageRgbaBytes> GenericAppComponent::renderFullResolution()
{
    if (document == nullptr || document->getSourceImage() == nullptr)
        return nullptr;

    // No render starts while the stack is read at full size: a request
    // meanwhile waits for the hold's end.
    DocumentBusyToken::Hold hold = session->holdStack();
    if (documentView != nullptr)
    {
        documentView->setToolDrawingSuppressed(true);
        documentView->repaint();
        // The stack's buffers are reused by the render: the view shows a
        // copy meanwhile (and holds it until the next picture replaces it).
        if (SxImageRgbaBytes* shown = documentView->getShownImage())
        {
            // The view takes a reference of its own, so the copy outlives this block although
            // shownCopy lets go at its end.
            const SxHeld<SxImageRgbaBytes> shownCopy(shown->clone());
            documentView->replaceShownImagePointer(shownCopy.get());
        }
    }

    RenderHiResActivityThread job(*document);
    job.setMessage("Saving...");
    // The result is read straight afterwards, so this call must not return before the worker is
    // done.
    job.runThread(5);
    SxHeld<SxImageRgbaBytes> result = std::move(job.result);

    if (documentView != nullptr)
        documentView->setToolDrawingSuppressed(false);
    // Takes the place of the copy that stood in during the render.
    showImage(document->getRenderResult());
    // Ended by hand rather than at the closing brace, so that the stack is free before a waiting
    // project save is started.
    hold.release();
    logRenderComplete();
    getProjectsFeature().startWaitingProjectSave();
    return result;
}
