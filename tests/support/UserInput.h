#pragma once

// A user's hands on the X display the process's windows are on: the pointer
// moves, presses and releases, and keys go down and up, through the X
// server's test extension, so every event reaches the program the way a
// person's would (peer, focus, modal state, key mapping and all). Between
// steps the message loop runs, so that what the events start happens.
//
// Message thread only.
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

class UserInput
{
public:
    // Opens its own connection to the display named (DISPLAY when empty): the
    // test's own process's windows, or another program's on the same display.
    explicit UserInput(const juce::String& displayName = {});
    ~UserInput();
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

    // The display answered and has the test extension.
    bool isReady() const noexcept { return display != nullptr; }

    //==== Pointer ==============================================================================
    void moveTo(juce::Point<int> screenPosition);
    // To a point of the component (its centre by default).
    void moveTo(const juce::Component& component);
    void moveTo(const juce::Component& component, juce::Point<int> local);
    // Button 1 (left), 2 (middle) or 3 (right) down and up where the pointer is.
    void click(int button = 1);
    void press(int button = 1);
    void release(int button = 1);
    // Moves there, then clicks; the modifiers are held around the click.
    void click(const juce::Component& component, juce::ModifierKeys modifiers = {});
    void click(const juce::Component& component, juce::Point<int> local, juce::ModifierKeys modifiers = {});
    void clickAt(juce::Point<int> screenPosition, juce::ModifierKeys modifiers = {});
    // Press at from, move in steps to to, release.
    void drag(juce::Point<int> fromScreen, juce::Point<int> toScreen, int steps = 8);

    //==== Keyboard =============================================================================
    // One key with its modifiers (command is Ctrl here), as the keyboard types it.
    void key(const juce::KeyPress& keyPress);
    // Typed character by character (ASCII; Shift where the keymap needs it).
    void type(const juce::String& text);

    //==== Time =================================================================================
    // Runs the message loop for about ms milliseconds.
    static void settle(int ms = 120);
    // Runs the message loop until done() holds or timeoutMs ran out; the last answer.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000);

    //==== Screen ===============================================================================
    // What the screen shows in the area (screen coordinates).
    juce::Image grabScreen(juce::Rectangle<int> area);
    juce::Image grabScreen(const juce::Component& component);

    // The modal component on top, or null.
    static juce::Component* topModal();

private:
    void flush();
    void modifiersDown(juce::ModifierKeys modifiers, bool down);
    void keysym(unsigned long sym, bool shift, juce::ModifierKeys modifiers);

    void* display = nullptr; // ::Display
};
