#include "app/RenderThread.h"

#include "app/GenericAppComponent.h"
#include "app/StackRenderLock.h"
#include "layers/LayerManager.h"

namespace
{
// Hands a finished render back to the message thread. The component is
// reached through the process's instance and acts only when the render the
// message names is still its current one: a component that shut down in the
// meantime has stopped and deleted that thread.
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
  public:
    explicit RenderPreviewCompleteMessage(int serial) : serial(serial) {}

    void messageCallback() override
    {
        if (GenericAppComponent* component = GenericAppComponent::getInstance())
            component->renderThreadFinished(serial);
    }

  private:
    int serial;
};
} // namespace

RenderThread::RenderThread(GenericAppComponent& owner, const SxFloatRect& rect, int serial,
                           DocumentBusyToken::Hold busy)
    : juce::Thread("Rendering..."), owner(owner), busy(std::move(busy)), rect(rect), serial(serial)
{
}

RenderThread::~RenderThread()
{
    // The component asks the thread to stop and waits for it before deleting it.
    jassert(!isThreadRunning());
}

void RenderThread::run()
{
    if (PaintingDocument* document = owner.getDocument())
    {
        const juce::ScopedLock exclusive(stackRenderLock());
        document->getLayerManager().render(&rect, false, false);
    }
    rendered.store(true);
    (new RenderPreviewCompleteMessage(serial))->post();
}
