#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

class Layer;

// A named group of effect prototypes, shown as one preset category. The
// prototypes belong to the layer registry (layers/LayerRegistry.h); a group
// only lists them, in registration order, and is never rendered from.
struct EffectGroup
{
    std::vector<Layer*> prototypes;
    juce::String name;
    // 128 x 128.
    juce::Image icon;
};
