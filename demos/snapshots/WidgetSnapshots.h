#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// One picture of the snapshot demo: a component in one state, made by make()
// at its shown size and painted without a window at 1x and 2x into
// "<group>/<name>@1x.png" and "@2x.png".
struct WidgetSnapshot
{
    juce::String group;
    juce::String name;
    std::function<std::unique_ptr<juce::Component>()> make;
};

// Every file of the demo registers its snapshots with a static
// SnapshotRegistration; the program writes all of them, or those whose
// "group/name" contains the filter given on the command line.
std::vector<WidgetSnapshot>& widgetSnapshots();

// A backdrop in the colour a widget is shown on (the panels' dark grey by
// default), holding the widget with a margin around it; it owns the widget.
class SnapshotBackdrop : public juce::Component
{
public:
    SnapshotBackdrop(juce::Component* widget, int margin, juce::Colour fill) : fill(fill)
    {
        setSize(widget->getWidth() + 2 * margin, widget->getHeight() + 2 * margin);
        widget->setTopLeftPosition(margin, margin);
        addAndMakeVisible(widget);
    }
    ~SnapshotBackdrop() override { deleteAllChildren(); }
    void paint(juce::Graphics& g) override { g.fillAll(fill); }

private:
    juce::Colour fill;
};

inline std::unique_ptr<juce::Component> onBackdrop(juce::Component* widget, int margin = 8,
                                                   juce::Colour fill = juce::Colour(53, 53, 53))
{
    return std::make_unique<SnapshotBackdrop>(widget, margin, fill);
}

// The same for a widget shown at width x height.
inline std::unique_ptr<juce::Component> onBackdrop(juce::Colour fill, juce::Component* widget, int width,
                                                   int height, int margin)
{
    widget->setSize(width, height);
    return onBackdrop(widget, margin, fill);
}

struct SnapshotRegistration
{
    explicit SnapshotRegistration(std::function<void(std::vector<WidgetSnapshot>&)> add) { add(widgetSnapshots()); }
};
