#include "layers/AbstractVelumbraEffect.h"

#include "layers/LayerKindNames.h"

Layer* AbstractVelumbraEffect::createInstance() const
{
    return new AbstractVelumbraEffect();
}

juce::String AbstractVelumbraEffect::getTypeName() const
{
    return findLayerKindNames("AbstractVelumbraEffect")->typeName;
}

juce::String AbstractVelumbraEffect::getCategoryName() const
{
    return findLayerKindNames("AbstractVelumbraEffect")->categoryName;
}
