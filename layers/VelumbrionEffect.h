#pragma once

#include "layers/VelumbraEffect.h"

// "Tache": Alla Prima with broader knife patches, each raised and lit.
class VelumbrionEffect : public VelumbraEffect
{
public:
    juce::String getClassName() const override { return "VelumbrionEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
};
