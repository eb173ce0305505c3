/*
 * Ties an add-on's registration with its layer to its own lifetime.
 */
#include "layers/AddonCallback.h"

#include "layers/Layer.h"

AddonCallback::AddonCallback(Layer& ownerLayer) : owner(ownerLayer)
{
    owner.addAddon(this);
}

AddonCallback::~AddonCallback()
{
    owner.removeAddon(this);
}
