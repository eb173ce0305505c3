#include "app/KeyboardHome.h"

namespace
{
// One of the process's windows has the window system's keyboard focus: the
// user is working in this program, not in another one.
bool processHasKeyboard()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i); peer != nullptr && peer->isFocused())
            return true;
    return false;
}
} // namespace

KeyboardHome::KeyboardHome(juce::Component& homeOwner, std::function<void()> take)
    : owner(homeOwner), takeFocus(std::move(take))
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

KeyboardHome::~KeyboardHome()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

bool KeyboardHome::isLost() const
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
        return true;
    if (focused != &owner && !owner.isParentOf(focused))
        return true;
    return !focused->isShowing() || !focused->isEnabled();
}

void KeyboardHome::reclaimIfLost()
{
    if (!owner.isShowing() || juce::Component::getNumCurrentlyModalComponents() > 0 || !isLost())
        return;
    if (takeFocus)
        takeFocus();
}

void KeyboardHome::globalFocusChanged(juce::Component*)
{
    // Told after the change, on a later pass of the loop: the focus as it is
    // now decides. While another program is in front, the focus of this one
    // is nowhere as well: it is left for the window system to give back.
    if (processHasKeyboard())
        reclaimIfLost();
}
