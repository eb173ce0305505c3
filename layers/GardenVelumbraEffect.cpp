#include "layers/GardenVelumbraEffect.h"

#include "layers/LayerKindNames.h"

Layer* GardenVelumbraEffect::createInstance() const
{
    return new GardenVelumbraEffect();
}

juce::String GardenVelumbraEffect::getTypeName() const
{
    return findLayerKindNames("GardenVelumbraEffect")->typeName;
}

juce::String GardenVelumbraEffect::getCategoryName() const
{
    return findLayerKindNames("GardenVelumbraEffect")->categoryName;
}
