#pragma once

#include "layers/VelumbraEffect.h"

// "Artist Brushes": paints with brush sets in their own colours, in large, medium and detail passes.
class ArtistBrushesEffect : public VelumbraEffect
{
public:
    juce::String getClassName() const override { return "ArtistBrushesEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
};

// "Swirlan Artist Brushes": the artist brushes' edge map.
class SwirlanArtistBrushesEffect : public ArtistBrushesEffect
{
public:
    juce::String getClassName() const override { return "SwirlanArtistBrushesEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
};
