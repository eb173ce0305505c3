#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "foundation/SxSmartPtr.h"

class SxImageRgbaBytes;

// Renders a small preview of each effect preset of a list with the user's
// own photo, in a private layer stack, and hands each finished image to a
// sink on the message thread (the sink copies what it keeps; the image is
// released after it returns). Presets that add layers (".prel", or kept in a
// "Layer_Presets" folder) and presets already previewed are skipped.
//
// The private stack's renders take the process's stack render lock, so they
// never run beside a document render. Stopping waits for the preset being
// rendered to finish.
class PresetPreviewThread : public juce::Thread
{
public:
    using Sink = std::function<void(const juce::File& preset, const SxImageRgbaBytes& preview)>;

    // photo: the working image (copied); firstEffectClass: the class of the
    // document's first effect layer, the stack a preset loads over.
    PresetPreviewThread(juce::Array<juce::File> presets, juce::StringArray previewedPaths, Sink sink,
                        const SxImageRgbaBytes& photo, juce::String firstEffectClass);
    ~PresetPreviewThread() override;

    void run() override;

    // The presets handed to the sink so far (worker side), in order.
    int getRenderedCount() const noexcept { return rendered.load(); }

    // Whether a preset is rendered: not a layer preset, not previewed.
    bool wantsPreview(const juce::File& preset) const;

protected:
    // Renders one preset over the preview source at scale; a new image (the
    // caller releases it) or null. Called on the worker with the stack
    // render lock held.
    virtual SxImageRgbaBytes* renderPreset(const juce::File& preset, SxImageRgbaBytes& source, float scale);

private:
    juce::Array<juce::File> presets;
    juce::StringArray previewedPaths;
    std::shared_ptr<Sink> sink;
    SxHeld<SxImageRgbaBytes> source;
    juce::String firstEffectClass;
    std::atomic<int> rendered{0};
};
