/*
 * Plays a user at an X display: it sends pointer, button and key events through the XTEST
 * extension, and reads the screen back as an image. The public actions come down to a few
 * primitives that send a fake event, push it to the server and then let time pass so that the
 * program under test can react. That program may be this process, whose message loop is then run,
 * or another one, for which it just sleeps. Without a usable display the pointer and key events
 * are not sent and a screen grab comes back black.
 */
#include "tests/support/UserInput.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// X names its event types as macros; the framework has classes of those names.
#undef KeyPress
#undef KeyRelease

namespace
{
Display* dpy(void* display)
{
    return static_cast<Display*>(display);
}

// The keysym of a key code as the framework names it on X11: "extended" keys
// carry the low byte of their 0xff.. keysym, the others are Latin-1 or one
// of the five keys whose code is their keysym's low byte.
unsigned long keysymOf(int keyCode)
{
    constexpr int extended = 0x10000000;
    // The left arrow, for example, has the low byte 0x51 and becomes 0xff51, XK_Left.
    if ((keyCode & extended) != 0)
        return 0xff00u | (unsigned long) (keyCode & 0xff);
    switch (keyCode)
    {
    case 0x0d: return XK_Return;
    case 0x1b: return XK_Escape;
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    default: break;
    }
    // A letter key is the same key with or without Shift.
    if (keyCode >= 'A' && keyCode <= 'Z')
        return (unsigned long) (keyCode - 'A' + 'a');
    // Latin-1 characters have their own code as keysym, so '1' (0x31) passes unchanged.
    return (unsigned long) keyCode;
}
} // namespace

UserInput::UserInput(const juce::String& displayName)
{
    Display* opened = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.toRawUTF8());
    if (opened == nullptr)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // The query wants all four outputs though only its result matters here. Without the extension
    // the connection is closed and display stays null, the state the other methods test for.
    if (!XTestQueryExtension(opened, &event, &error, &major, &minor))
    {
        XCloseDisplay(opened);
        return;
    }
    display = opened;
}

UserInput::~UserInput()
{
    if (display != nullptr)
        XCloseDisplay(dpy(display));
}

void UserInput::flush()
{
    // Xlib buffers requests; XSync sends them and waits until the server has processed them. Only
    // then does the pause for the program's reaction begin. Callers check display first.
    XSync(dpy(display), False);
    settle(40);
}

void UserInput::moveTo(juce::Point<int> p)
{
    if (display == nullptr)
        return;
    // Positions come in the framework's logical units, while X counts pixels: at a scale of 1.5
    // the point (100, 40) becomes (150, 60). With no message manager the scale stays 1 and
    // positions are taken as pixels.
    float scale = 1.0f;
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        if (auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            scale = (float) primary->scale;
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(dpy(display), -1, juce::roundToInt((float) p.x * scale), juce::roundToInt((float) p.y * scale),
                         CurrentTime);
    flush();
}

void UserInput::moveTo(const juce::Component& component)
{
    moveTo(component, component.getLocalBounds().getCentre());
}

void UserInput::moveTo(const juce::Component& component, juce::Point<int> local)
{
    moveTo(component.localPointToGlobal(local));
}

void UserInput::press(int button)
{
    if (display == nullptr)
        return;
    // The server keeps the button down until release() is called with the same number.
    XTestFakeButtonEvent(dpy(display), (unsigned) button, True, CurrentTime);
    flush();
}

void UserInput::release(int button)
{
    if (display == nullptr)
        return;
    XTestFakeButtonEvent(dpy(display), (unsigned) button, False, CurrentTime);
    flush();
}

void UserInput::click(int button)
{
    press(button);
    release(button);
    settle();
}

void UserInput::click(const juce::Component& component, juce::ModifierKeys modifiers)
{
    click(component, component.getLocalBounds().getCentre(), modifiers);
}

void UserInput::click(const juce::Component& component, juce::Point<int> local, juce::ModifierKeys modifiers)
{
    clickAt(component.localPointToGlobal(local), modifiers);
}

void UserInput::clickAt(juce::Point<int> screenPosition, juce::ModifierKeys modifiers)
{
    // The pointer arrives before the modifiers go down, so the move itself is seen without them.
    // They are let go after the click, or they would affect later input.
    moveTo(screenPosition);
    modifiersDown(modifiers, true);
    // X numbers the right button 3 and the left one 1.
    click(modifiers.isRightButtonDown() ? 3 : 1);
    modifiersDown(modifiers, false);
    settle();
}

void UserInput::drag(juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo(from);
    press(1);
    // Multiplying before dividing makes the last step land exactly on the target: from 0 to 10 in
    // 4 steps gives 2, 5, 7 and 10. The moves in between let the program see a drag rather than a
    // jump.
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release(1);
    settle();
}

void UserInput::modifiersDown(juce::ModifierKeys modifiers, bool down)
{
    if (display == nullptr)
        return;
    const auto send = [this, down](unsigned long sym) {
        const KeyCode code = XKeysymToKeycode(dpy(display), sym);
        // A keysym that the keymap lacks has key code 0 and is skipped.
        if (code != 0)
            XTestFakeKeyEvent(dpy(display), code, down ? True : False, CurrentTime);
    };
    // Both flags lead to one Control key, tested together so that it is sent once.
    if (modifiers.isCtrlDown() || modifiers.isCommandDown())
        send(XK_Control_L);
    if (modifiers.isShiftDown())
        send(XK_Shift_L);
    if (modifiers.isAltDown())
        send(XK_Alt_L);
    XSync(dpy(display), False);
}

void UserInput::keysym(unsigned long sym, bool shift, juce::ModifierKeys modifiers)
{
    if (display == nullptr)
        return;
    KeyCode code = XKeysymToKeycode(dpy(display), sym);
    // A symbol that is on no key of the current keymap sends nothing, and the caller is not told.
    if (code == 0)
        return;
    // Shift where the keymap has the symbol on the key's second level.
    if (!shift && XkbKeycodeToKeysym(dpy(display), code, 0, 0) != sym &&
        XkbKeycodeToKeysym(dpy(display), code, 0, 1) == sym)
        shift = true;
    if (shift)
        modifiers = modifiers.withFlags(juce::ModifierKeys::shiftModifier);
    // The modifiers enclose the key press and release, so the program sees them held for both. On
    // a US keymap '!' is the second level of the '1' key, so Shift is held around that key.
    modifiersDown(modifiers, true);
    XTestFakeKeyEvent(dpy(display), code, True, CurrentTime);
    XTestFakeKeyEvent(dpy(display), code, False, CurrentTime);
    XSync(dpy(display), False);
    modifiersDown(modifiers, false);
    settle(60);
}

void UserInput::key(const juce::KeyPress& keyPress)
{
    // Shift is passed as false because the key press carries its own modifiers; keysym() still
    // adds it where the symbol needs it.
    keysym(keysymOf(keyPress.getKeyCode()), false, keyPress.getModifiers());
    settle();
}

void UserInput::type(const juce::String& text)
{
    // Each character is used as its own keysym, which holds for Latin-1. Capitals get their Shift
    // from the level check in keysym(). A line break has to be turned into the Return key.
    for (auto c : text)
    {
        if (c == '\n')
            keysym(XK_Return, false, {});
        else
            keysym((unsigned long) c, false, {});
    }
    settle();
}

void UserInput::settle(int ms)
{
    // Driving another program, this process may have no message loop.
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating())
        messages->runDispatchLoopUntil(ms);
    else
        juce::Thread::sleep(ms);
}

bool UserInput::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!done())
    {
        // The condition is tested once more at the time-out, as it may have come true during the
        // last pause.
        if (juce::Time::getMillisecondCounter() > end)
            return done();
        settle(30);
    }
    return true;
}

juce::Image UserInput::grabScreen(juce::Rectangle<int> area)
{
    // At least 1 by 1 pixel and cleared to black, so callers get a valid image even for an empty
    // area or a failed grab.
    juce::Image result(juce::Image::RGB, juce::jmax(1, area.getWidth()), juce::jmax(1, area.getHeight()), true);
    if (display == nullptr || area.isEmpty())
        return result;
    XSync(dpy(display), False);
    // Reading the root window takes in whatever is visible there, other programs' windows
    // included. The area has to lie within the screen, or the server reports an error.
    XImage* shot = XGetImage(dpy(display), DefaultRootWindow(dpy(display)), area.getX(), area.getY(),
                             (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return result;
    juce::Image::BitmapData pixels(result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // Takes the pixel as 0xRRGGBB, eight bits per channel with red on top.
            const unsigned long p = XGetPixel(shot, x, y);
            pixels.setPixelColour(x, y,
                                  juce::Colour((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                               (juce::uint8) (p & 0xff)));
        }
    // The caller owns what XGetImage returns, so it is freed here after the copy.
    XDestroyImage(shot);
    return result;
}

juce::Image UserInput::grabScreen(const juce::Component& component)
{
    return grabScreen(component.getScreenBounds());
}

juce::Component* UserInput::topModal()
{
    // In a process without a message manager the answer is null, as it has no components of its
    // own to be modal.
    return juce::MessageManager::getInstanceWithoutCreating() != nullptr
               ? juce::Component::getCurrentlyModalComponent()
               : nullptr;
}
