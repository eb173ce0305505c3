#pragma once

// A small painting of the stroke styles for the render tests: a photo with
// forms to follow, its brush-direction field, and a stack of the canvas
// layer and one style above the photo layer, all made from seeded random
// settings. The layers' callback answers with the photo as both the working
// image and the document photo.
#include <memory>

#include "StubLayers.h"
#include "foundation/SxBase64.h"
#include "foundation/SxSystemRandom.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "image/SxTensorField.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerCallback.h"
#include "layers/StrokeTensorField.h"

// A sky gradient, a warm disc and a dark green band.
inline SxImageRgbaBytes* makeStylePhoto(int width, int height)
{
    auto* photo = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float dx = (float) x - (float) width * 0.35f;
            const float dy = (float) y - (float) height * 0.4f;
            SxRgbaPixel p{255, (std::uint8_t) (60 + x % 64), (std::uint8_t) (120 + y % 100), 220};
            if (dx * dx + dy * dy < (float) (height * height) * 0.06f)
                p = SxRgbaPixel{255, 230, 180, 40};
            if (y > height * 3 / 4)
                p = SxRgbaPixel{255, 40, (std::uint8_t) (90 + x % 128 / 4), 50};
            photo->setPixel(p, x, y);
        }
    return photo;
}

// The document as a layer sees it: the photo as working image and source.
class StylePhotoCallback : public LayerCallback
{
public:
    explicit StylePhotoCallback(SxImageRgbaBytes* photo) : photo(photo) {}
    SxImageRgbaBytes* getWorkingImage() override { return photo; }
    SxImageRgbaBytes* getSourceImage() override { return photo; }
    void layerChanged() override { ++undoSteps; }

    SxImageRgbaBytes* photo;
    int undoSteps = 0;
};

// Starts the GPU objects for a test and stops them after it.
struct StyleGpuSession
{
    StyleGpuSession()
    {
        startBase64Alphabet();
        startGpuRendering();
    }
    ~StyleGpuSession()
    {
        setStrokeTensorField({});
        stopGpuRendering();
        stopBase64Alphabet();
    }
};

// The canvas layer and a Style above the photo, from system seed `seed`.
template <class Style>
struct StylePaintingStack
{
    explicit StylePaintingStack(int width = 128, int height = 96, juce::int64 seed = 7)
        : photo(makeStylePhoto(width, height)), callback(photo.get()), fixture(width, height)
    {
        fixture.photoLayer->setPhoto(photo.get());
        setStrokeTensorField(computeDiffusionTensors(photo.get(), 1.75f, 1.0f, false, false));
        SxSystemRandom::setSeed(seed);
        canvas = add<CanvasEffectV2>();
        effect = add<Style>();
        SxSystemRandom::setSeedRandomly();
    }

    template <typename T>
    T* add()
    {
        auto* layer = new T();
        layer->callback = &callback;
        layer->manager = &fixture.manager;
        layer->randomizeSettings();
        layer->sourceImageChanged(photo.get(), false);
        fixture.manager.addLayer(layer);
        return layer;
    }

    // A copy of the finished painting, the shared stroke generator seeded.
    std::unique_ptr<SxImageRgbaBytes> renderCopy()
    {
        seedSharedRandom(3);
        SxImageRgbaBytes* top = fixture.manager.render(nullptr, false, false);
        return std::unique_ptr<SxImageRgbaBytes>(top != nullptr ? top->clone() : nullptr);
    }

    SxHeld<SxImageRgbaBytes> photo;
    StylePhotoCallback callback;
    StackFixture fixture;
    CanvasEffectV2* canvas = nullptr;
    Style* effect = nullptr;
};

// The main component as a style's controls see it while no window exists:
// counts undo steps, answers with no controls parent.
class StyleControlsHost : public LayerCallback, public QuietAppHost
{
public:
    explicit StyleControlsHost(SxImageRgbaBytes* photo = nullptr) : photo(photo) {}

    SxImageRgbaBytes* getWorkingImage() override { return photo; }
    SxImageRgbaBytes* getSourceImage() override { return photo; }
    void layerChanged() override { ++undoSteps; }
    void setActiveTool(SxTool* tool) override { active = tool; }

    SxImageRgbaBytes* photo;
    int undoSteps = 0;
};
