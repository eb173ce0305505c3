#include "platform/SxModalAnswer.h"

#include <memory>

namespace
{
int answersWaiting = 0;

// Counts one answer from its window's showing until it has run or been dropped.
struct WaitingAnswer
{
    WaitingAnswer() { ++answersWaiting; }
    ~WaitingAnswer() { --answersWaiting; }
    WaitingAnswer(const WaitingAnswer&) = delete;
    WaitingAnswer& operator=(const WaitingAnswer&) = delete;
};

// True when the keyboard focus is with a shown component of a window that has it.
bool focusIsSomewhere()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || !focused->isShowing())
        return false;
    auto* peer = focused->getPeer();
    return peer != nullptr && peer->isFocused();
}

class DeferredModalAnswer : public juce::ModalComponentManager::Callback
{
  public:
    explicit DeferredModalAnswer(std::function<void(int)> a)
        : answer(std::move(a)), focusedBefore(juce::Component::getCurrentlyFocusedComponent())
    {
    }

    void modalStateFinished(int result) override
    {
        if (answer == nullptr)
            return;
        // The message keeps the answer counted as waiting until it has run.
        juce::MessageManager::callAsync([run = std::move(answer), result, focused = focusedBefore, counted = waiting] {
            // A box of its own window leaves the keyboard nowhere when it
            // goes: it returns to where it was before the box.
            if (auto* before = focused.getComponent(); before != nullptr && before->isShowing() && !focusIsSomewhere())
                before->grabKeyboardFocus();
            run(result);
        });
    }

  private:
    std::function<void(int)> answer;
    juce::Component::SafePointer<juce::Component> focusedBefore;
    std::shared_ptr<WaitingAnswer> waiting = std::make_shared<WaitingAnswer>();
};
} // namespace

juce::ModalComponentManager::Callback* sxModalAnswer(std::function<void(int)> answer)
{
    return new DeferredModalAnswer(std::move(answer));
}

int sxModalAnswersWaiting()
{
    return answersWaiting;
}
