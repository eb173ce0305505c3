/*
 * Puts the program's main component into a top-level window, keeps the window's place and size in
 * the component's settings store, and passes command lines on to the component. The constructor
 * brings the component up, sizes the window around it, and only then applies the stored state and
 * lets moves and resizes be written back. A timer polls the program's other desktop windows to
 * repaint what they uncover. The free functions at the end turn a command line into a request and
 * record its batch, open its file or print its problem.
 */
#include "app/DovoMainWindow.h"

#include <algorithm>
#include <iostream>

#include "app/GenericAppComponent.h"
#include "app/SxCommandLine.h"
#include "app/VelumbraAppComponent.h"
#include "app/VelumbraProApplication.h"
#include "platform/SxOsPath.h"

namespace
{
// Set once the constructor has applied the stored state (and only when the
// settings store exists): moves and resizes before that are the window's own
// set-up, not the user's.
bool windowConstructed = false;

const char* const windowStateKey = "windowSavedState";
} // namespace

DovoMainWindow::DovoMainWindow()
    : juce::DocumentWindow("DovoMainWindow", juce::Colour::fromRGB(211, 211, 211), juce::DocumentWindow::allButtons,
                           true)
{
    setResizable(true, false);
    setResizeLimits(1024, 660, 15000, 15000);
    setTitleBarHeight(22);
    setLookAndFeel(&windowLook);

    auto* application = GenericApplication::getApplication();
    component = application != nullptr ? application->createAppComponent() : new VelumbraAppComponent();
    if (application != nullptr)
        application->setMainComponent(component);

    // initialiseComponent has to come before the settings are used below: it creates the settings
    // store, and until then getSettings answers null and no stored window state could be read.
    component->initialiseComponent();
    component->buildUserInterface();
    component->setTooltips();

    // The platform's title bar and the menu bar come first, so that the
    // window fits around the content's first size.
    setUsingNativeTitleBar(true);
    setMenuBar(component);
    const auto size = SxCommandLine::getInitialContentSize(getDesktopWidth());
    component->setSize(size.width, size.height);
    // From here the window owns the component and deletes it; the member pointer only refers to
    // it. The true makes the window take its size from the content's.
    setContentOwned(component, true);
    centreWithSize(getWidth(), getHeight());

    if (auto* settings = component->getSettings())
    {
        const juce::String state = settings->getValue(windowStateKey, {});
        if (state.isNotEmpty())
            restoreWindowStateFromString(state);
        settings->setValue("freshProject", true);
        windowConstructed = true;
    }
    setVisible(true);
}

DovoMainWindow::~DovoMainWindow()
{
    // The component is also the menu bar's model, so the menu bar lets go of it before
    // clearContentComponent deletes it. The null pointer then makes storeWindowState return if a
    // late move or resize arrives.
    setMenuBar(nullptr);
    clearContentComponent();
    component = nullptr;
    // windowLook is a member and dies before the base class does, so the base must not still point
    // to it.
    setLookAndFeel(nullptr);
}

DovoMainWindow::ClosedWindowRepainter::ClosedWindowRepainter(juce::Component& windowToRepaint)
    : window(windowToRepaint)
{
    startTimer(40);
}

DovoMainWindow::ClosedWindowRepainter::~ClosedWindowRepainter()
{
    stopTimer();
}

// Compares two polls, 40 ms apart: the first loop handles entries of the last poll that no longer
// show, the second records what shows now. A deleted window has no bounds left to ask for, hence
// the stored ones.
void DovoMainWindow::ClosedWindowRepainter::timerCallback()
{
    auto& desktop = juce::Desktop::getInstance();
    // What closed since the last look: gone, hidden or off the desktop.
    for (auto it = shown.begin(); it != shown.end();)
    {
        juce::Component* other = it->component.getComponent();
        if (other != nullptr && other->isVisible() && other->isOnDesktop())
        {
            ++it;
            continue;
        }
        if (window.isShowing())
        {
            // Screen bounds become this window's own coordinates, cut to its edges. With the
            // window at (100, 100), unscaled, a 200 x 150 menu last seen at (300, 200) gives a
            // repaint of 200 x 150 at (200, 100).
            const auto area = window.getLocalArea(nullptr, it->screenBounds).getIntersection(window.getLocalBounds());
            if (!area.isEmpty())
                window.repaint(area);
        }
        it = shown.erase(it);
    }
    // What shows now, with where it is.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        juce::Component* other = desktop.getComponent(i);
        if (other == nullptr || other == &window || !other->isVisible())
            continue;
        auto known = std::find_if(shown.begin(), shown.end(),
                                  [other](const Shown& entry) { return entry.component.getComponent() == other; });
        if (known != shown.end())
            known->screenBounds = other->getScreenBounds();
        else
            shown.push_back({other, other->getScreenBounds()});
    }
}

bool DovoMainWindow::isWindowConstructed() noexcept
{
    return windowConstructed;
}

int DovoMainWindow::getDesktopWidth()
{
    // Two 1920-wide areas side by side give 3840, one above the other 1920. Without displays the
    // width is 0.
    juce::Rectangle<int> all;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        all = all.isEmpty() ? display.userArea : all.getUnion(display.userArea);
    return all.getWidth();
}

void DovoMainWindow::storeWindowState()
{
    if (component == nullptr || !windowConstructed)
        return;
    if (auto* settings = component->getSettings())
    {
        settings->setValue(windowStateKey, getWindowStateAsString());
        settings->saveIfNeeded();
    }
}

void DovoMainWindow::moved()
{
    storeWindowState();
    juce::DocumentWindow::moved();
}

void DovoMainWindow::resized()
{
    storeWindowState();
    juce::DocumentWindow::resized();
}

// Only asks the application to quit; without an application the button does nothing.
void DovoMainWindow::closeButtonPressed()
{
    if (auto* application = GenericApplication::getApplication())
        application->systemRequestedQuit();
}

//==============================================================================
void handleCommandLine(DovoMainWindow& window, const juce::String& commandLine)
{
    auto* component = window.getMainComponent();
    if (component == nullptr)
        return;
    const SxCommandLineRequest request =
        SxCommandLine::readStartCommandLine(commandLine, SxOsPath::getWorkingFolder());
    switch (request.kind)
    {
        case SxCommandLineRequest::Kind::batch:
            if (request.problem.isNotEmpty())
            {
                if (auto* application = GenericApplication::getApplication())
                    application->failBatch(request.problem);
                return;
            }
            // Only recorded: the start-up step paints and quits.
            component->setBatchRequest(request.file, request.output);
            return;
        case SxCommandLineRequest::Kind::openImage:
        case SxCommandLineRequest::Kind::openProject:
        // Kind none goes on too, because it may carry a problem that openRequestedFile prints.
        case SxCommandLineRequest::Kind::none:
            openRequestedFile(*component, request);
            return;
    }
}

void openFileFromOtherInstance(DovoMainWindow& window, const juce::String& commandLine)
{
    auto* component = window.getMainComponent();
    if (component == nullptr)
        return;
    const SxCommandLineRequest request =
        SxCommandLine::readHandedOverCommandLine(commandLine, SxOsPath::getWorkingFolder());
    // A handed-over batch is not rendered here; its problem, if any, is printed and the open
    // painting stays.
    if (request.kind == SxCommandLineRequest::Kind::batch)
    {
        if (request.problem.isNotEmpty())
            std::cerr << request.problem << "\n";
        return;
    }
    openRequestedFile(*component, request);
}

void openRequestedFile(GenericAppComponent& component, const SxCommandLineRequest& request)
{
    // A problem wins over the kind: nothing is opened then.
    if (request.problem.isNotEmpty())
        std::cerr << request.problem << "\n";
    else if (request.kind == SxCommandLineRequest::Kind::openImage)
    {
        // The reason is in the log too; the terminal gets it once, and the
        // window tells it when the file is there but cannot be read.
        if (!component.openImageTellingWhy(request.file, true))
            std::cerr << component.getLastOpenProblem() << "\n";
    }
    else if (request.kind == SxCommandLineRequest::Kind::openProject)
        component.openProject(request.file);
}
