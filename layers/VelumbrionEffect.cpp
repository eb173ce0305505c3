#include "layers/VelumbrionEffect.h"

#include "layers/LayerKindNames.h"

Layer* VelumbrionEffect::createInstance() const
{
    return new VelumbrionEffect();
}

juce::String VelumbrionEffect::getTypeName() const
{
    return findLayerKindNames("VelumbrionEffect")->typeName;
}

juce::String VelumbrionEffect::getCategoryName() const
{
    return findLayerKindNames("VelumbrionEffect")->categoryName;
}
