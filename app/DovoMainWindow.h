#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/SxMainWindowLookAndFeel.h"

class GenericAppComponent;
struct SxCommandLineRequest;

// The program's only top-level window. It asks the application for the main
// component, starts it (initialiseComponent, buildUserInterface,
// setTooltips), owns it as its content, sizes itself from the desktop the
// first time and from the stored "windowSavedState" after that, and turns its
// close button into a quit request. No OpenGL context is attached: the
// painting is drawn by the software renderer.
class DovoMainWindow : public juce::DocumentWindow
{
public:
    DovoMainWindow();
    ~DovoMainWindow() override;

    void moved() override;
    void resized() override;
    void closeButtonPressed() override;

    GenericAppComponent* getMainComponent() const noexcept { return component; }

    // True once the constructor has applied the stored window state: from
    // then on every move and resize is stored.
    static bool isWindowConstructed() noexcept;

    // The width of the bounding box of every display's user area.
    static int getDesktopWidth();

private:
    void storeWindowState();

    // Repaints at once the part of this window that a closing menu, alert or
    // tooltip of this program uncovers: the framework reads the X server's
    // exposure of that part into its queue while it destroys the closing
    // window and handles it only with the next event that arrives, so the
    // old paint would stay until then (a pointer move, say).
    class ClosedWindowRepainter : private juce::Timer
    {
    public:
        explicit ClosedWindowRepainter(juce::Component& window);
        ~ClosedWindowRepainter() override;

    private:
        void timerCallback() override;

        struct Shown
        {
            juce::Component::SafePointer<juce::Component> component;
            juce::Rectangle<int> screenBounds;
        };
        juce::Component& window;
        std::vector<Shown> shown;
    };

    // The menu bar's, pop-up menus' and bubbles' look; before the content,
    // which goes first.
    SxMainWindowLookAndFeel windowLook;
    GenericAppComponent* component = nullptr; // owned as the window's content
    ClosedWindowRepainter closedWindowRepainter{*this};
};

// The command line of the program's own start: "-r in,out" records the batch
// in the main component (its start-up step paints and quits); a plain path
// opens the photo at once. What cannot be done is said on stderr and the
// program starts without a photo.
void handleCommandLine(DovoMainWindow& window, const juce::String& commandLine);

// The command line a second start handed over: opens its photo (or project)
// in this instance. Call it only while nothing renders (HandOffQueue).
void openFileFromOtherInstance(DovoMainWindow& window, const juce::String& commandLine);

// What both do with a photo or project path: opens it in the component, or
// says on stderr why it cannot (a batch request is not for it).
void openRequestedFile(GenericAppComponent& component, const SxCommandLineRequest& request);
