#pragma once

#include "layers/VelumbraEffect.h"

// "En Plein Air": Alla Prima whose strokes take their colours from a five-colour palette.
class GardenVelumbraEffect : public VelumbraEffect
{
public:
    juce::String getClassName() const override { return "GardenVelumbraEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
};
