#pragma once

// Shared pieces of the painting-layer tests: a layer callback that answers
// with a working image of a chosen size, and helpers over property sets.
#include <vector>

#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/DocumentOverlay.h"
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

// Stands for the document view's overlay while it lives; records what it shows.
class RecordingOverlay : public DocumentOverlayTarget
{
public:
    RecordingOverlay() { setDocumentOverlayTarget(this); }
    ~RecordingOverlay() override { setDocumentOverlayTarget(nullptr); }
    void setOverlayAlpha(SxImageRgbaBytes* image) override { shown.push_back(image); }
    std::vector<SxImageRgbaBytes*> shown;
};
