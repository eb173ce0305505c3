/*
 * Base behaviour shared by the layers: it keeps the render cache, owns the tools, add-ons and
 * sub-layers, and forwards events to the add-ons. Control events end in controlChanged, while
 * requestRender marks the layer dirty and hands the work to its manager. renderWithCache then
 * answers from outputImage or runs process, which calls the add-ons and makes sure an output of
 * the input's size exists. The dirty flag and outputImage decide this together, so freeing the
 * image forces a new render just as setDirty does.
 */
#include "layers/Layer.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"
#include "layers/AddonCallback.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "tools/SxTool.h"

namespace
{
// Keeps image when it has the input's size; otherwise replaces it by a new
// transparent image of that size. Nothing without an input.
void allocateLike(SxImageRgbaBytes*& image, const LayerRenderParams* params)
{
    const SxImageRgbaBytes* input = params != nullptr ? params->inputImage : nullptr;
    if (input == nullptr)
        return;
    // A kept image still holds the pixels of the last render; only a newly made one starts out
    // transparent.
    if (image != nullptr && image->getWidth() == input->getWidth() && image->getHeight() == input->getHeight())
        return;
    releaseAndClear(image);
    image = new SxImageRgbaBytes(input->getWidth(), input->getHeight());
}
} // namespace

Layer::Layer() = default;

Layer::~Layer()
{
    releaseAndClear(outputImage);
    releaseAndClear(finalImage);
    releaseAndClear(previewImage);

    deleteAddons();

    // Inside a destructor a virtual call stops at this class, so an override of deleteTools in a
    // subclass does not run here.
    Layer::deleteTools();
    deleteTabPages();

    for (auto* sub : subLayers)
        delete sub;
    subLayers.clear();
}

//==== Identity and settings ====================================================

juce::String Layer::getTypeName() const
{
    return "Layer";
}

juce::String Layer::getCategoryName() const
{
    return getTypeName();
}

juce::String Layer::getName() const
{
    return name.isEmpty() ? getTypeName() : name;
}

void Layer::shuffleSettings()
{
    randomizeSettings();
}

//==== Tools ======================================================================

void Layer::deleteTools()
{
    auto* host = LayerAppHost::getInstance();
    for (auto* tool : tools)
    {
        // The host must drop its pointer before the delete, or it would keep one to a freed tool.
        if (host != nullptr && host->getActiveTool() == tool)
            host->forgetActiveTool();
        delete tool;
    }
    tools.clear();
    currentTool = nullptr;
}

void Layer::addTool(SxTool* tool)
{
    tools.push_back(tool);
    currentTool = tools.front();
}

void Layer::removeTool(SxTool* tool)
{
    tools.erase(std::remove(tools.begin(), tools.end(), tool), tools.end());
    // The first tool takes over even when another one was removed: with A, B, C and C current,
    // removing B makes A current.
    currentTool = tools.empty() ? nullptr : tools.front();
}

void Layer::setCurrentTool(SxTool* tool)
{
    if (tool == nullptr || !tool->isActive())
        if (callback != nullptr)
            callback->setActiveTool(tool);
    currentTool = tool;
}

//==== Add-ons =====================================================================

void Layer::addAddon(AddonCallback* addon)
{
    addons.push_back(addon);
}

void Layer::deleteAddons()
{
    // The list is emptied first: an add-on's destructor takes itself out of
    // it, and one registered twice must still be deleted only once.
    std::vector<AddonCallback*> owned;
    owned.swap(addons);
    // Walking backwards, an entry is deleted only if the search over the entries already visited
    // does not find it. For A, B, A the last A goes first, then B, and the first A is skipped; the
    // search compares pointers without following them.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (std::find(owned.rbegin(), it, *it) == it)
            delete *it;
}

void Layer::removeAddon(AddonCallback* addon)
{
    const auto found = std::find(addons.begin(), addons.end(), addon);
    if (found != addons.end())
        addons.erase(found);
}

//==== Listener interfaces ==========================================================

void Layer::controlChanged(juce::Component* control)
{
    // The loop runs over a copy, so an add-on may register or remove add-ons during the call
    // without invalidating the iteration.
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->controlChanged(control);
}

void Layer::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

void Layer::sliderValueChanged(juce::Slider* slider)
{
    controlChanged(slider);
}

void Layer::comboBoxChanged(juce::Component* comboBox)
{
    controlChanged(comboBox);
}

void Layer::timerCallback(int timerID)
{
    // An override that wants a repeating timer must not pass its ID on to this base version, which
    // ends it at the first tick.
    stopTimer(timerID);
}

//==== Images and rendering ==========================================================

void Layer::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    releaseAndClear(previewImage);
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->imageChanged(image, flag);
    // Freed last, so the old output still exists while the add-ons run; without an output
    // renderWithCache must process again even when the layer is not dirty.
    freeOutputImage();
}

void Layer::releaseImages()
{
    releaseAndClear(previewImage);
    freeOutputImage();
}

void Layer::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->rescaleToImage(from, to);
}

void Layer::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->restoreScale(from, to);
}

void Layer::requestRender(const SxFloatRect* rect)
{
    if (manager == nullptr)
    {
        setDirty(true);
        return;
    }
    if (rect == nullptr)
    {
        manager->markDirtyFrom(this, true);
        return;
    }
    // Marking comes first, so that the region render does not find clean caches and reuse them.
    manager->markDirtyFrom(this, false);
    manager->requestRender(rect);
}

void Layer::setDirty(bool shouldBeDirty)
{
    dirty = shouldBeDirty;
    for (auto* sub : subLayers)
        sub->setDirty(shouldBeDirty);
}

void Layer::process(LayerRenderParams* params)
{
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->process(params);
    allocateOutputImage(params);
}

SxImageRgbaBytes* Layer::renderWithCache(LayerRenderParams* params)
{
    const SxImageRgbaBytes* input = params->inputImage;
    // The size test catches an input that changed scale without a dirty mark: a clean 800 x 600
    // output is not reused for a 1600 x 1200 input.
    if (!dirty && outputImage != nullptr && input != nullptr && outputImage->getWidth() == input->getWidth()
        && outputImage->getHeight() == input->getHeight())
        return outputImage;

    process(params);
    dirty = false;
    return outputImage;
}

void Layer::allocateOutputImage(LayerRenderParams* params)
{
    allocateLike(outputImage, params);
}

void Layer::allocatePreviewImage(LayerRenderParams* params)
{
    allocateLike(previewImage, params);
}

void Layer::allocateFinalImage(LayerRenderParams* params)
{
    allocateLike(finalImage, params);
}

void Layer::freeOutputImage()
{
    releaseAndClear(outputImage);
}

void Layer::freeFinalImage()
{
    releaseAndClear(finalImage);
}

void Layer::freePreviewImage()
{
    releaseAndClear(previewImage);
}

SxImageRgbaBytes* Layer::takeOutputImage() noexcept
{
    auto* image = outputImage;
    // Clearing the pointer hands over ownership: the destructor will not delete the image, and the
    // next renderWithCache has to process.
    outputImage = nullptr;
    return image;
}

void Layer::repaintRect(SxFloatRect rect, bool fastRender)
{
    renderRegionNow(rect, fastRender);
}

void Layer::repaintAll(bool fastRender)
{
    if (outputImage == nullptr)
        return;
    renderRegionNow(SxFloatRect::ofImage(outputImage->getWidth(), outputImage->getHeight()), fastRender);
}

//==== Sub-layers ====================================================================

void Layer::addSubLayer(Layer* layer)
{
    subLayers.push_back(layer);
}

void Layer::insertSubLayer(Layer* layer, int index)
{
    // With three sub-layers, index -1 gives position 0, index 0 gives 1, and index 7 gives 8,
    // clamped to 3, the end.
    const int at = juce::jlimit(0, (int) subLayers.size(), index + 1);
    subLayers.insert(subLayers.begin() + at, layer);
}

void Layer::removeSubLayer(Layer* layer)
{
    const auto found = std::find(subLayers.begin(), subLayers.end(), layer);
    if (found != subLayers.end())
        subLayers.erase(found);
}

void Layer::insertSubLayerBefore(Layer* layer, Layer* before)
{
    const auto found = std::find(subLayers.begin(), subLayers.end(), before);
    subLayers.insert(found, layer);
}

void Layer::rescaleSubLayersToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* sub : subLayers)
        sub->rescaleToImage(from, to);
}

void Layer::restoreSubLayerScales(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* sub : subLayers)
        sub->restoreScale(from, to);
}

SxFloatRect Layer::getMaxWorkingSize() const
{
    return callback != nullptr ? callback->getMaxWorkingSize() : defaultMaxWorkingSize;
}
