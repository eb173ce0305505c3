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

struct SnapshotRegistration
{
    explicit SnapshotRegistration(std::function<void(std::vector<WidgetSnapshot>&)> add) { add(widgetSnapshots()); }
};
