// The preset-preview worker and the stack render lock.
#include "app/PresetPreviewThread.h"

#include "app/StackFiles.h"
#include "app/StackRenderLock.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerRenderParams.h"
#include "layers/StaticImageLayer.h"

// One lock for the whole process, created on the first call; C++ makes that first initialisation
// thread-safe. A JUCE CriticalSection is re-entrant, so a thread that already holds it may take it
// again.
juce::CriticalSection& stackRenderLock()
{
    static juce::CriticalSection lock;
    return lock;
}

namespace
{
constexpr int previewSourceSide = 300;

// The private stack's callbacks: the preview source as photo, nothing else.
class PresetRenderingCallback : public LayerCallback, public LayerManagerCallback
{
public:
    // Keeps a plain pointer and takes no reference, so the source must outlive the callback;
    // renderPreset keeps its callback only for one call.
    PresetRenderingCallback(SxImageRgbaBytes* source, float scale) : source(source), scale(scale) {}

    SxImageRgbaBytes* getWorkingImage() override { return source; }
    SxImageRgbaBytes* getSourceImage() override { return source; }
    void repaintDocument() override {}
    void layerChanged() override {}
    void setActiveTool(SxTool*) override {}
    void renderRequested(bool, const SxFloatRect*) override {}
    void renderRequestedUnlessManual(bool, const SxFloatRect*) override {}
    float getPreviewScale() override { return scale; }

private:
    SxImageRgbaBytes* source;
    float scale;
};

// Hands one finished image to the sink on the message thread, then releases it.
class PreviewDeliveryMessage : public juce::CallbackMessage
{
public:
    PreviewDeliveryMessage(std::shared_ptr<PresetPreviewThread::Sink> sink, juce::File preset,
                           SxImageRgbaBytes* image)
        : sink(std::move(sink)), preset(std::move(preset)), image(image)
    {
    }
    void messageCallback() override
    {
        // The message may arrive after the thread object has gone; the shared sink still exists
        // then, but whatever it refers to must live that long too.
        if (sink != nullptr && *sink && image != nullptr)
            (*sink)(preset, *image);
    }

private:
    std::shared_ptr<PresetPreviewThread::Sink> sink;
    juce::File preset;
    SxHeld<SxImageRgbaBytes> image;
};
} // namespace

PresetPreviewThread::PresetPreviewThread(juce::Array<juce::File> presetList, juce::StringArray previewed,
                                         Sink previewSink, const SxImageRgbaBytes& photo,
                                         juce::String effectClass)
    : juce::Thread({}), presets(std::move(presetList)), previewedPaths(std::move(previewed)),
      sink(std::make_shared<Sink>(std::move(previewSink))), firstEffectClass(std::move(effectClass))
{
    // The top-left 300 x 300 pixels of the photo (less when it is smaller).
    const int w = juce::jmin(previewSourceSide, photo.getWidth());
    const int h = juce::jmin(previewSourceSide, photo.getHeight());
    if (w > 0 && h > 0)
    {
        source.reset(new SxImageRgbaBytes(w, h));
        // Both rectangles have the same size, so this crops and does not shrink: a 1024 x 200
        // photo gives a 300 x 200 source.
        source->drawScaled(&photo, SxFloatRect::ofImage(w, h), SxFloatRect::ofImage(w, h), 1);
    }
}

PresetPreviewThread::~PresetPreviewThread()
{
    // Waits for the preset being rendered; never kills the worker.
    signalThreadShouldExit();
    // A timeout of -1 waits without limit. The worker may itself be waiting for the stack render
    // lock, so destroying this object while holding that lock would never return.
    waitForThreadToExit(-1);
}

bool PresetPreviewThread::wantsPreview(const juce::File& preset) const
{
    return !preset.hasFileExtension(".prel") && preset.getParentDirectory().getFileName() != "Layer_Presets" &&
           !previewedPaths.contains(preset.getFullPathName());
}

void PresetPreviewThread::run()
{
    if (source == nullptr)
        return;
    // Longer side over 1024: a 300 x 200 source gives 300 / 1024, about 0.293.
    const float scale = (float) juce::jmax(source->getWidth(), source->getHeight()) / 1024.0f;
    for (const juce::File& preset : presets)
    {
        if (threadShouldExit())
            return;
        if (!wantsPreview(preset))
            continue;
        SxImageRgbaBytes* image = nullptr;
        {
            // Held for one preset at a time, so a document render can get in between two previews.
            const juce::ScopedLock exclusive(stackRenderLock());
            image = renderPreset(preset, *source, scale);
        }
        if (image == nullptr)
            continue;
        // Counts finished renders, including one that the exit check below then drops.
        ++rendered;
        // Until a message owns it, the image belongs to this loop, so leaving here has to release
        // it.
        if (threadShouldExit())
        {
            image->release();
            return;
        }
        (new PreviewDeliveryMessage(sink, preset, image))->post();
    }
}

SxImageRgbaBytes* PresetPreviewThread::renderPreset(const juce::File& preset, SxImageRgbaBytes& photo, float scale)
{
    StackFileContents contents = readStackFile(preset);
    if (!contents.isValid())
        return nullptr;

    // Declared before the manager and so destroyed after it, because the manager and its layers
    // hold this address.
    PresetRenderingCallback callback(&photo, scale);
    LayerManager manager;
    manager.setCallback(&callback);
    auto* base = new StaticImageLayer();
    base->setPhoto(&photo);
    base->callback = &callback;
    base->manager = &manager;
    manager.addLayer(base);
    // A class name that yields no layer leaves the photo alone in the stack, and the preset is
    // still loaded over it.
    if (Layer* effect = LayerManager::createLayerByClassName(firstEffectClass))
    {
        effect->manager = &manager;
        effect->callback = &callback;
        effect->randomizeSettings();
        manager.addLayer(effect);
        manager.selectLayer(effect, true);
        effect->setDirty(true);
    }
    LayerStateOptions options;
    options.keepShared = true;
    manager.loadFromPropertySet(contents.set, &callback, &options, false);

    LayerRenderParams params;
    params.scale = scale;
    params.presetPreview = true;
    manager.setNextRenderParams(params);
    SxImageRgbaBytes* image = manager.render(nullptr, false, true);
    // Runs after the render and while callback and photo still exist, because the layers point to
    // them.
    manager.removeAllLayers(true, true);
    return image;
}
