#pragma once

// Shared pieces of the painting-layer tests: a layer callback that answers
// with a working image of a chosen size, a stack of painting layers over a
// photo, and helpers over saved states.
#include <memory>
#include <vector>

#include "StubLayers.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxTensorField.h"
#include "layers/DocumentOverlay.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "layers/StrokeTensorField.h"

// Answers getWorkingImage with an image of the given size; counts undo steps.
class WorkingImageCallback : public LayerCallback
{
public:
    WorkingImageCallback(int width, int height) : working(new SxImageRgbaBytes(width, height)) {}

    SxImageRgbaBytes* getWorkingImage() override { return working.get(); }
    void layerChanged() override { ++changes; }

    SxHeld<SxImageRgbaBytes> working;
    int changes = 0;
};

// The photo layer over an owned width x height photo, whose brush-direction
// field becomes the stroke field, and the layers a test adds above it, each
// told of the photo and answered by a working image of the photo's size.
struct PhotoPaintingStack
{
    PhotoPaintingStack(SxImageRgbaBytes* ownedPhoto, int width, int height)
        : photo(ownedPhoto), working(width, height), fixture(width, height)
    {
        fixture.photoLayer->setPhoto(photo.get());
        setStrokeTensorField(computeDiffusionTensors(photo.get(), 1.75f, 1.0f, false, false));
    }

    template <typename T>
    T* add()
    {
        auto* layer = new T();
        layer->callback = &working;
        layer->manager = &fixture.manager;
        layer->sourceImageChanged(photo.get(), false);
        fixture.manager.addLayer(layer);
        return layer;
    }

    // A copy of the finished painting, rendered with the shared stroke
    // generator seeded with strokeSeed; null when nothing was rendered.
    std::unique_ptr<SxImageRgbaBytes> renderCopySeeded(int strokeSeed)
    {
        seedSharedRandom(strokeSeed);
        SxImageRgbaBytes* top = fixture.manager.render(nullptr, false, false);
        return std::unique_ptr<SxImageRgbaBytes>(top != nullptr ? top->clone() : nullptr);
    }

    SxHeld<SxImageRgbaBytes> photo;
    WorkingImageCallback working;
    StackFixture fixture;
};

// Seeds the system random source for one test, so random settings repeat.
struct SeededSystemRandom
{
    explicit SeededSystemRandom(juce::int64 seed = 1234) { SxSystemRandom::setSeed(seed); }
    ~SeededSystemRandom() { SxSystemRandom::setSeedRandomly(); }
};

inline float floatAt(const SxPropertySet& set, const char* key)
{
    return (float) set.getDoubleValue(key, -12345.0);
}

// A layer's saved state, in the form of a whole stack or of a nested record.
inline SxPropertySet saved(Layer& layer, bool nested = false)
{
    SxPropertySet set;
    LayerStateOptions options;
    options.nested = nested;
    layer.saveState(set, &options);
    return set;
}

// Loads a copy of set into the layer.
inline void load(Layer& layer, SxPropertySet set, bool nested = false)
{
    LayerStateOptions options;
    options.nested = nested;
    layer.loadState(set, &options);
}

// Stands for the document view's overlay while it lives; records what it shows.
class RecordingOverlay : public DocumentOverlayTarget
{
public:
    RecordingOverlay() { setDocumentOverlayTarget(this); }
    ~RecordingOverlay() override { setDocumentOverlayTarget(nullptr); }
    void setOverlayAlpha(SxImageRgbaBytes* image) override { shown.push_back(image); }
    std::vector<SxImageRgbaBytes*> shown;
};
