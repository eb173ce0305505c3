/*
 * Holds the older canvas layer's settings. A layer made from it is a CanvasEffectV2, so what
 * saveState writes here is later read by that class's loadState.
 */
#include "layers/CanvasEffect.h"

#include "foundation/SxPropertySet.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerManager.h"

CanvasEffect::CanvasEffect()
{
    CanvasEffect::initSettings();
}

Layer* CanvasEffect::createInstance() const
{
    return new CanvasEffectV2();
}

void CanvasEffect::initSettings()
{
    // The defaults go first because randomizeSettings draws only some settings over them.
    setCanvasDefaults();
    randomizeSettings();
}

void CanvasEffect::randomizeSettings()
{
    randomizeCanvasSettings();
    refreshControls();
    if (manager != nullptr)
        manager->markAllDirty();
}

void CanvasEffect::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);
    saveCanvasSettings(set);
}

void CanvasEffect::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    // Publishing comes last, once the stored canvas values are in place.
    Layer::loadState(set, options);
    loadCanvasSettings(set);
    publishCanvasSettings();
}
