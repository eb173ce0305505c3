#include "platform/SxModalAnswer.h"

namespace
{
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
        juce::MessageManager::callAsync([run = std::move(answer), result, focused = focusedBefore] {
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
};
} // namespace

juce::ModalComponentManager::Callback* sxModalAnswer(std::function<void(int)> answer)
{
    return new DeferredModalAnswer(std::move(answer));
}
