#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Where the keyboard goes when nothing else holds it. The window's shortcuts,
// Tab and the space-bar pan reach the main component only through the
// focused component and its parents; when a focused button is disabled, a
// dialog, an about box or a name editor goes, or the window itself takes the
// focus back from another window, the focus is left nowhere (or on the bare
// window) and every key is lost until the user clicks into the window.
//
// The home watches the focus: whenever, with nothing modal and one of the
// process's windows active, no component of the owner holds a usable
// keyboard focus, it hands the focus to the owner's keyboard home (takeFocus).
// The owner asks for the same when the last modal component ends
// (reclaimIfLost): a modal window of its own (a pop-up menu, an alert) may
// have taken the window system's focus with it when it went.
class KeyboardHome : private juce::FocusChangeListener
{
  public:
    // owner: the component whose children may hold the keyboard; takeFocus
    // gives it to the home (the document view, or the owner itself).
    KeyboardHome(juce::Component& owner, std::function<void()> takeFocus);
    ~KeyboardHome() override;
    KeyboardHome(const KeyboardHome&) = delete;
    KeyboardHome& operator=(const KeyboardHome&) = delete;

    // True when the keyboard has no home in the owner: no component holds
    // it, or the owner's window itself, or a component outside the owner, or
    // one that is hidden or disabled.
    bool isLost() const;
    // Gives the keyboard to the home when it is lost and nothing is modal.
    void reclaimIfLost();

  private:
    void globalFocusChanged(juce::Component* focused) override;

    juce::Component& owner;
    std::function<void()> takeFocus;
};
