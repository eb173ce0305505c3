#pragma once

#include <functional>
#include <memory>
#include <utility>

// The open document is busy while a job reads its layer stack or its images
// off the message thread: the whole-document render, the full-size render,
// the preset and project saves and send-to each hold the token for as long as
// they run, their modal loops included. What would replace or edit the stack
// (opening a photo or a project, a hand-off, a drop, undo, presets, crop)
// asks it first and waits or is refused while it is held. The document's
// session (DocumentSession) owns the token.
//
// Message thread only. A hold may outlive the token it came from.
class DocumentBusyToken
{
    struct State
    {
        int holders = 0;
        // Called when the last hold is released; cleared with the token.
        std::function<void()> whenIdle;
    };

  public:
    // One job's share of the token; empty once released or moved from.
    class Hold
    {
      public:
        Hold() noexcept = default;
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&& other) noexcept
        {
            if (this != &other)
            {
                release();
                state = std::move(other.state);
            }
            return *this;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { release(); }

        void release() noexcept
        {
            if (state == nullptr)
                return;
            const std::shared_ptr<State> released = std::move(state);
            if (--released->holders == 0 && released->whenIdle)
                released->whenIdle();
        }
        bool isHeld() const noexcept { return state != nullptr; }

      private:
        friend class DocumentBusyToken;
        explicit Hold(std::shared_ptr<State> shared) noexcept : state(std::move(shared)) { ++state->holders; }

        std::shared_ptr<State> state;
    };

    DocumentBusyToken() = default;
    ~DocumentBusyToken() { state->whenIdle = nullptr; }
    DocumentBusyToken(const DocumentBusyToken&) = delete;
    DocumentBusyToken& operator=(const DocumentBusyToken&) = delete;

    [[nodiscard]] Hold hold() { return Hold(state); }
    // Some job holds the token.
    bool isBusy() const noexcept { return state->holders > 0; }
    // Called (on the message thread) each time the last hold is released;
    // it must not throw.
    void setWhenIdle(std::function<void()> callback) { state->whenIdle = std::move(callback); }

  private:
    std::shared_ptr<State> state = std::make_shared<State>();
};
