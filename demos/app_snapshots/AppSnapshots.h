#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/SxMainLookAndFeel.h"

class GenericAppComponent;
class GenericAppDocument;
class VelumbraAppComponent;

// One scene of the main component's snapshot demo: it builds what it shows
// with the real component, document and effects and writes its pictures into
// the output folder, returning the number of pictures it could not write.
struct AppSnapshotScene
{
    juce::String name;
    std::function<int(const juce::File& folder, int seed)> write;
};

// Every file of the demo registers its scenes with a static
// AppSnapshotRegistration; the program runs all of them, or those whose name
// contains the filter given on the command line.
std::vector<AppSnapshotScene>& appSnapshotScenes();

struct AppSnapshotRegistration
{
    AppSnapshotRegistration(const juce::String& name, std::function<int(const juce::File&, int)> write)
    {
        appSnapshotScenes().push_back({name, std::move(write)});
    }
};

class VelumbraAppComponent;

// Writes "<name>@1x.png" and "<name>@2x.png" of component (painted without a
// window) into folder, creating sub-folders a name holds; the failures (0-2).
int writeAppSnapshot(juce::Component& component, const juce::File& folder, const juce::String& name);

// Runs the message loop until done() or timeoutMs; false on the time-out.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);

// Paints the sample photo (2400 x 1600, seeded) into "sample-photo.jpg" of
// folder once and returns it.
juce::File sampleSnapshotPhoto(const juce::File& folder, int seed);

// A main component of 1024 x 601, initialised, without a window.
std::unique_ptr<VelumbraAppComponent> makeSnapshotMainComponent();

// The component as the main window builds it (its interface built, the side
// panels slid in), width x height, without a window.
std::unique_ptr<VelumbraAppComponent> makeSnapshotWindowContent(int width, int height);

// Opens the sample photo of the seed in a main component and waits until it
// is painted; false (said on the error stream) when it could not be.
bool paintSampleSnapshotPhoto(VelumbraAppComponent& component, const juce::File& folder, int seed);
// A main component with the sample photo painted and fitted into its view;
// null when the photo could not be painted.
std::unique_ptr<VelumbraAppComponent> makePaintedSnapshotComponent(const juce::File& folder, int seed);

// A mouse event of the main mouse source on the view.
juce::MouseEvent snapshotViewEvent(juce::Component& view, juce::Point<float> position, juce::Point<float> downAt);
// Point i of 60 along the S below, on whole view pixels.
juce::Point<float> snapshotPointAlongS(juce::Point<float> start, float width, float amplitude, int i);
// One stroke through the view along an S: across width view pixels from
// start, swinging amplitude pixels up and down, in 60 drag events.
void snapshotStrokeAlongS(GenericAppDocument& view, juce::Point<float> start, float width, float amplitude);

// A tooltip as the main look draws it, at the size it asks for.
class TooltipPicture : public juce::Component
{
  public:
    explicit TooltipPicture(const juce::String& text) : text(text)
    {
        const juce::Point<int> size = SxMainLookAndFeel::getTooltipSize(text);
        setSize(size.x, size.y);
    }
    void paint(juce::Graphics& g) override { look.drawTooltip(g, text, getWidth(), getHeight()); }

  private:
    juce::String text;
    SxMainLookAndFeel look;
};
