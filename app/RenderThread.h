#pragma once

#include <juce_events/juce_events.h>

#include "app/DocumentBusyToken.h"
#include "foundation/SxGeometry.h"

class DocumentSession;
class PaintingDocument;

// The worker of a whole-document render: renders the stack once for rect
// (the results stay in the layers' caches), holding the process's render
// lock, and posts one completion message, whose callback on the message
// thread lets the session collect the result and delete the thread. A session
// that stops its renders (shutting down) stops the thread instead; a message
// posted meanwhile then finds nothing to do. The thread keeps the stack's
// busy token from its making to its deletion.
class RenderThread : public juce::Thread
{
  public:
    // serial: the session's number for this render, carried by the message.
    // Made on the message thread.
    RenderThread(DocumentSession& owner, const SxFloatRect& rect, int serial, DocumentBusyToken::Hold busy);
    ~RenderThread() override;

    void run() override;
    const SxFloatRect& getRect() const noexcept { return rect; }
    // Whether the render has finished (the message is posted).
    bool hasRendered() const noexcept { return rendered.load(); }
    int getSerial() const noexcept { return serial; }

  private:
    juce::WeakReference<DocumentSession> owner;
    PaintingDocument& document;
    DocumentBusyToken::Hold busy;
    SxFloatRect rect;
    int serial;
    std::atomic<bool> rendered{false};
};
