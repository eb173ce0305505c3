#pragma once

#include <memory>
#include <utility>

// The open document is busy while a job reads its layer stack or its images
// off the message thread: the whole-document render, the full-size render,
// the preset and project saves and send-to each hold the token for as long as
// they run, their modal loops included. What would replace or edit the stack
// (opening a photo or a project, a hand-off, a drop, undo, presets, crop)
// asks it first and waits or is refused while it is held.
//
// Message thread only. A hold may outlive the token it came from.
class DocumentBusyToken
{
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
                holders = std::move(other.holders);
            }
            return *this;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { release(); }

        void release() noexcept
        {
            if (holders != nullptr)
                --*holders;
            holders.reset();
        }
        bool isHeld() const noexcept { return holders != nullptr; }

      private:
        friend class DocumentBusyToken;
        explicit Hold(std::shared_ptr<int> count) noexcept : holders(std::move(count)) { ++*holders; }

        std::shared_ptr<int> holders;
    };

    [[nodiscard]] Hold hold() { return Hold(holders); }
    // Some job holds the token.
    bool isBusy() const noexcept { return *holders > 0; }

  private:
    std::shared_ptr<int> holders = std::make_shared<int>(0);
};
