#include "layers/ArtistBrushesEffect.h"

#include "layers/LayerKindNames.h"

Layer* ArtistBrushesEffect::createInstance() const
{
    return new ArtistBrushesEffect();
}

juce::String ArtistBrushesEffect::getTypeName() const
{
    return findLayerKindNames("ArtistBrushesEffect")->typeName;
}

juce::String ArtistBrushesEffect::getCategoryName() const
{
    return findLayerKindNames("ArtistBrushesEffect")->categoryName;
}

Layer* SwirlanArtistBrushesEffect::createInstance() const
{
    return new SwirlanArtistBrushesEffect();
}

juce::String SwirlanArtistBrushesEffect::getTypeName() const
{
    return findLayerKindNames("SwirlanArtistBrushesEffect")->typeName;
}
