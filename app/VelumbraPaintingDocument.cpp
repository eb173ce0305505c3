#include "app/VelumbraPaintingDocument.h"

#include <memory>

#include "image/SxImageRgbaBytes.h"
#include "image/SxTensorField.h"
#include "foundation/SxSystemRandom.h"
#include "layers/AbstractVelumbraEffect.h"
#include "layers/AgedPaint.h"
#include "layers/ArtistBrushesEffect.h"
#include "layers/CanvasEffect.h"
#include "layers/CanvasEffectV2.h"
#include "layers/GardenVelumbraEffect.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/OriginalLayer.h"
#include "layers/SmudgeEffect.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraEffect.h"
#include "layers/VelumbraSignatureLayer.h"
#include "layers/VelumbrionEffect.h"

namespace
{
// The registry's prototype of the class, registering a new one when the class
// is not there yet.
Layer* findOrRegister(Layer* candidate)
{
    std::unique_ptr<Layer> owned(candidate);
    for (Layer* prototype : getLayerPrototypes())
        if (prototype->getClassName() == candidate->getClassName())
            return prototype;
    registerLayerPrototype(owned.release());
    return candidate;
}

// As findOrRegister, for the classes registered after the first painting's:
// their prototypes draw their random settings from the process-wide source,
// which is put back afterwards, so a seeded batch or test paints the same
// picture whatever classes the registry holds.
template <class LayerClass>
Layer* findOrRegisterQuietly()
{
    juce::int64 seed = 0;
    SxSystemRandom::withGenerator([&seed](juce::Random& random) { seed = random.getSeed(); });
    Layer* prototype = findOrRegister(new LayerClass());
    SxSystemRandom::withGenerator([seed](juce::Random& random) { random.setSeed(seed); });
    return prototype;
}
} // namespace

SxFloatRect VelumbraPaintingDocument::getMaxWorkingSize() const
{
    return SxFloatRect(0.0f, 0.0f, 1750.0f, 1750.0f);
}

void VelumbraPaintingDocument::registerEffects()
{
    findOrRegister(new CanvasEffect());
    findOrRegister(new CanvasEffectV2());
    registerEffect(findOrRegister(new VelumbraEffect()));
    registerEffect(findOrRegisterQuietly<GardenVelumbraEffect>());
    registerEffect(findOrRegisterQuietly<VelumbrionEffect>());
    registerEffect(findOrRegisterQuietly<OriginalLayer>());
    registerEffect(findOrRegisterQuietly<SmudgeEffect>());
    registerEffect(findOrRegisterQuietly<AgedPaint>());
    registerEffect(findOrRegisterQuietly<VelumbraSignatureLayer>());
    // Layers no screen offers: the registry makes them for stacks that name them.
    findOrRegisterQuietly<AbstractVelumbraEffect>();
    findOrRegisterQuietly<ArtistBrushesEffect>();
    findOrRegisterQuietly<SwirlanArtistBrushesEffect>();
}

void VelumbraPaintingDocument::prepareOriginalImage()
{
    // Strength 1.75, the second strength 1, at the field's own working size.
    // It is made while the working image is set up and the canvas layer
    // renders; the photo is held until it is done.
    SxImageRgbaBytes* photo = getSourceImage();
    if (photo == nullptr)
    {
        setStrokeTensorField({});
        return;
    }
    photo->retain();
    setStrokeTensorFieldMadeBy([photo] {
        const SxHeld<SxImageRgbaBytes> held(photo);
        return computeDiffusionTensors(photo, 1.75f, 1.0f, false, false);
    });
}

void VelumbraPaintingDocument::setUpNewImage(bool resetFlag)
{
    prepareOriginalImage();
    PaintingDocument::setUpNewImage(resetFlag);
}

void VelumbraPaintingDocument::addDefaultLayer()
{
    CanvasEffectV2 canvas; // the class to add; the stack gets a new layer of it
    addLayer(&canvas, false);
    showEffect(0, false);
    getLayerManager().markAllDirty();
    requestRender();
}
