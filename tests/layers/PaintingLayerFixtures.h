#pragma once

// Shared pieces of the painting-layer tests: a layer callback that answers
// with a working image of a chosen size, and helpers over saved states.
#include <vector>

#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/DocumentOverlay.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"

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
