#include "app/RenderThread.h"

#include "app/DocumentSession.h"
#include "app/PaintingDocument.h"
#include "app/StackRenderLock.h"
#include "layers/LayerManager.h"

namespace
{
// Hands a finished render back to the message thread. The session acts only
// when it is still there and the render the message names is still its
// current one: a session that stopped its renders meanwhile has stopped and
// deleted that thread.
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
  public:
    RenderPreviewCompleteMessage(juce::WeakReference<DocumentSession> session, int serial)
        : session(std::move(session)), serial(serial)
    {
    }

    void messageCallback() override
    {
        if (DocumentSession* target = session.get())
            target->renderThreadFinished(serial);
    }

  private:
    juce::WeakReference<DocumentSession> session;
    int serial;
};
} // namespace

RenderThread::RenderThread(DocumentSession& session, const SxFloatRect& rect, int serial,
                           DocumentBusyToken::Hold busy)
    : juce::Thread("Rendering..."), owner(&session), document(session.getDocument()), busy(std::move(busy)),
      rect(rect), serial(serial)
{
}

RenderThread::~RenderThread()
{
    // The session asks the thread to stop and waits for it before deleting it.
    jassert(!isThreadRunning());
}

void RenderThread::run()
{
    {
        const juce::ScopedLock exclusive(stackRenderLock());
        document.getLayerManager().render(&rect, false, false);
    }
    rendered.store(true);
    (new RenderPreviewCompleteMessage(owner, serial))->post();
}
