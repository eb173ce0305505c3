#pragma once

#include "layers/VelumbraEffect.h"

// "Abstract": saturated, smooth-edged, strongly lit marks.
class AbstractVelumbraEffect : public VelumbraEffect
{
public:
    juce::String getClassName() const override { return "AbstractVelumbraEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
};
