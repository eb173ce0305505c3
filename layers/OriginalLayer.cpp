// Soft Paint: settings, storage, the softened photo and its composite.
#include "layers/OriginalLayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxProcessGlobals.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSmartPtr.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/OverlayTexturePass.h"
#include "gpu/ReliefLightPass.h"
#include "image/SxHslAdjustment.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/LayerKindNames.h"
#include "layers/LayerManager.h"
#include "layers/LayerStateOptions.h"
#include "layers/SharedStrokeMask.h"
#include "layers/SplitRenderWorker.h"
#include "layers/VelumbraEffect.h"

// Renders a softened copy of the photo and lays it over the incoming image through a painted mask.
// process builds the copy in a fixed order: saturation, smoothing, artistic finish, base alpha,
// canvas relief. renderWithCache runs it only when the layer is stale, then has renderRegion
// composite the rows, shared out between threads. Strength, colour and finish come from the layer
// or from the process-wide VelumbraEffect values, depending on the link flags, so rendering reads
// them through the getEffective methods. softPhoto is made anew by each process, while tensorCache
// is kept from one to the next when it can be.
float OriginalLayer::sharedBrushSize = 120.0f;
float OriginalLayer::paintOnOpacity = 0.75f;
float OriginalLayer::paintOffOpacity = 1.0f;
bool OriginalLayer::brushOnToolWasActive = true;
bool OriginalLayer::brushOffToolWasActive = false;
const char* const OriginalLayer::workerName = "SoftPaintGenerateThread";

namespace
{
const juce::String softFinishGroup{"Artistic_Overlay"};
const juce::String softDefaultFinish{"Artistic_01"};

// Older states stored the finish as a file name.
juce::String trimSoftFinishExtension(const juce::String& name)
{
    // Both extensions are four characters long, so "Artistic_02.jpg" becomes "Artistic_02". A name
    // without either extension is returned unchanged.
    if (name.isNotEmpty() && (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".png")))
        return name.dropLastCharacters(4);
    return name;
}

float readSoftFloat(const SxPropertySet& set, juce::StringRef key, double fallback)
{
    // A stored NaN or infinity is replaced by the fallback, so it cannot reach the rendering
    // arithmetic.
    const double v = set.getDoubleValue(key, fallback);
    return std::isfinite(v) ? (float) v : (float) fallback;
}
} // namespace

const LayerSettingsTable<OriginalLayer>& OriginalLayer::getSettingsTable()
{
    // Built once, on the first call, and shared by all layers of this class.
    static const LayerSettingsTable<OriginalLayer> table = [] {
        LayerSettingsTable<OriginalLayer> t;
        // The order of the rows matters: saveState and loadState name the first and last key of a
        // range. A new row must fall inside a range that both of them cover, or it is not stored
        // or not read back.
        t.add("overlayStrength", &OriginalLayer::overlayStrength, 0.0f, 0.0f, "artisticFinishStrengthSlider")
            .add("overlayTextureFileName", &OriginalLayer::overlayTextureFileName, softDefaultFinish,
                 softDefaultFinish)
            .add("canvasDepth", &OriginalLayer::canvasDepth, 0.25f, 0.0f, "canvasStrengthSlider")
            .add("saturation", &OriginalLayer::saturation, 0.0f, 0.0f, "colorEnhanceSlider")
            .add("initialFill", &BrushMaskLayer::initialFill, false, 0)
            // Kept with the layer so that undo and a reopened project paint
            // the same picture; a state without it keeps the current amount.
            .add("softPaint", &OriginalLayer::softPaint, 0.25f, 0.25f, "softPaintSlider");
        t.randomUniform("canvasDepth", 0.25f, 0.35f)
            .randomUniform("saturation", 0.4f, 0.35f)
            .randomUniform("softPaint", 0.7f, 0.3f);
        return t;
    }();
    return table;
}

OriginalLayer::OriginalLayer()
{
    rerenderWhenLowerLayersChange = false;
    // Must be set before initSettings, which keeps whatever value it finds here.
    initialFill = false;
    // Names the class because a virtual call in a constructor does not reach a derived class's
    // override anyway.
    OriginalLayer::initSettings();
}

OriginalLayer::~OriginalLayer()
{
    destroyMaskToolRow();
    releaseSoftPhoto();
}

juce::String OriginalLayer::getTypeName() const
{
    // The result is used directly, so the kind names must have an entry under exactly this class
    // name.
    return findLayerKindNames("OriginalLayer")->typeName;
}

juce::String OriginalLayer::getCategoryName() const
{
    return findLayerKindNames("OriginalLayer")->categoryName;
}

void OriginalLayer::initSettings()
{
    opacity = 0.9f;
    const bool fill = initialFill;
    getSettingsTable().initialise(*this);
    // The mask's start is the class's, not a setting to reset.
    initialFill = fill;
    // Runs last, so the random values replace the table's start values; rows without a random rule
    // keep theirs.
    randomizeSettings();
}

void OriginalLayer::randomizeSettings()
{
    getSettingsTable().randomize(*this);
    randomizeArtisticFinish(VelumbraEffect::artisticFinishLinked, overlayTextureFileName, overlayStrength);

    // Without tab pages there are no controls to bring up to date, as during construction.
    if (!getTabPages().empty())
        refreshControls();
}

//==== Storage ======================================================================

void OriginalLayer::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);
    const auto& table = getSettingsTable();
    table.saveRows(*this, set, "overlayStrength", "canvasDepth");

    // These values belong to the whole process, yet every Soft Paint state carries a copy, so that
    // a reopened state can bring back the look it had while linked.
    set.setBoolValue("VelumbraEffect::canvasStrengthLinked", VelumbraEffect::canvasStrengthLinked);
    set.setBoolValue("VelumbraEffect::colorEnhanceLinked", VelumbraEffect::colorEnhanceLinked);
    set.setBoolValue("VelumbraEffect::artisticFinishLinked", VelumbraEffect::artisticFinishLinked);
    set.setFloatValue("VelumbraEffect::canvasStrengthGlobal", VelumbraEffect::canvasStrengthGlobal);
    set.setFloatValue("VelumbraEffect::colorEnhanceStrengthGlobal", VelumbraEffect::colorEnhanceStrengthGlobal);
    set.setFloatValue("VelumbraEffect::artisticFinishStrengthGlobal", VelumbraEffect::artisticFinishStrengthGlobal);
    set.setStringValue("VelumbraEffect::artisticFinishFilenameGlobal", getSharedArtisticFinishName());

    table.saveRows(*this, set, "saturation", "softPaint");
    savePointMasks(set);
}

void OriginalLayer::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    // Null options count as an ordinary load, which does replace the shared settings.
    const bool keepShared = options != nullptr && options->keepShared;
    const auto& table = getSettingsTable();

    table.loadRows(*this, set, "overlayStrength", "overlayTextureFileName");
    overlayTextureFileName = trimSoftFinishExtension(overlayTextureFileName);

    if (!keepShared)
    {
        // Writes process-wide values: loading one layer this way also changes what other linked
        // layers show. A missing flag means not linked.
        VelumbraEffect::canvasStrengthLinked = set.getBoolValue("VelumbraEffect::canvasStrengthLinked", false);
        VelumbraEffect::colorEnhanceLinked = set.getBoolValue("VelumbraEffect::colorEnhanceLinked", false);
        VelumbraEffect::artisticFinishLinked = set.getBoolValue("VelumbraEffect::artisticFinishLinked", false);
        VelumbraEffect::canvasStrengthGlobal = readSoftFloat(set, "VelumbraEffect::canvasStrengthGlobal", 0.0);
        VelumbraEffect::colorEnhanceStrengthGlobal =
            readSoftFloat(set, "VelumbraEffect::colorEnhanceStrengthGlobal", 0.0);
        VelumbraEffect::artisticFinishStrengthGlobal =
            readSoftFloat(set, "VelumbraEffect::artisticFinishStrengthGlobal", 0.0);
        setSharedArtisticFinishName(
            trimSoftFinishExtension(set.getValue("VelumbraEffect::artisticFinishFilenameGlobal", softDefaultFinish)));
    }

    // The table puts 0.25 in place of a missing amount, so the current one is set aside first.
    // With 0.6 now and no "softPaint" key, the load gives 0.25 and the line after it restores 0.6.
    const float currentSoftPaint = softPaint;
    table.loadRows(*this, set, "canvasDepth", "softPaint");
    if (!set.containsKey("softPaint"))
        softPaint = currentSoftPaint;
    // The slider's range: a stored amount beyond it would make the smoothing
    // walk for ever.
    softPaint = std::clamp(softPaint, 0.0f, 1.0f);

    loadPointMasks(set, 0.5f);

    if (keepShared)
    {
        // Preset previews keep the document's shared settings but show the
        // preset as it was linked.
        if (set.getBoolValue("VelumbraEffect::canvasStrengthLinked", false))
            canvasDepth = readSoftFloat(set, "VelumbraEffect::canvasStrengthGlobal", 0.0);
        if (set.getBoolValue("VelumbraEffect::colorEnhanceLinked", false))
            saturation = readSoftFloat(set, "VelumbraEffect::colorEnhanceStrengthGlobal", 0.0);
        if (set.getBoolValue("VelumbraEffect::artisticFinishLinked", false))
        {
            overlayStrength = readSoftFloat(set, "VelumbraEffect::artisticFinishStrengthGlobal", 0.0);
            overlayTextureFileName =
                trimSoftFinishExtension(set.getValue("VelumbraEffect::artisticFinishFilenameGlobal", {}));
        }
    }

    refreshControls();
    // Comes last, so the addons that it calls find this layer's own settings already loaded. It
    // also marks the layer dirty, which makes the new settings show.
    Layer::loadState(set, options);
}

//==== Shared settings ==================================================================

float OriginalLayer::getEffectiveCanvasDepth() const noexcept
{
    // The layer's own value is left untouched while linked, so unlinking brings it back into
    // effect.
    return VelumbraEffect::canvasStrengthLinked ? VelumbraEffect::canvasStrengthGlobal : canvasDepth;
}

float OriginalLayer::getEffectiveSaturation() const noexcept
{
    return VelumbraEffect::colorEnhanceLinked ? VelumbraEffect::colorEnhanceStrengthGlobal : saturation;
}

float OriginalLayer::getEffectiveOverlayStrength() const noexcept
{
    return VelumbraEffect::artisticFinishLinked ? VelumbraEffect::artisticFinishStrengthGlobal : overlayStrength;
}

juce::String OriginalLayer::getEffectiveOverlayName() const
{
    return VelumbraEffect::artisticFinishLinked ? getSharedArtisticFinishName() : overlayTextureFileName;
}

//==== Images ========================================================================

void OriginalLayer::freeTensorCache() noexcept
{
    // An empty field no longer matches the photo's size, which makes the next process compute it
    // again.
    tensorCache = SxTensorField();
}

void OriginalLayer::releaseSoftPhoto() noexcept
{
    releaseAndClear(softPhoto);
}

void OriginalLayer::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    Layer::sourceImageChanged(image, flag);
    releaseImages();
    // A new photo drops the painted strokes, whereas a change of scale below keeps them and
    // converts their coordinates.
    pointMasks.clear();
}

void OriginalLayer::releaseImages()
{
    Layer::releaseImages();
    freeTensorCache();
    releaseSoftPhoto();
    deleteStrokeBrush();
}

void OriginalLayer::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::rescaleToImage(from, to);
    freeTensorCache();
    deleteStrokeBrush();
    // The old size is what the strokes are scaled from, so it must not be zero.
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    // Target size first, then the size the strokes are in now. Going from 4000 x 3000 to 1000 x
    // 750 passes 1000 x 750 and then 4000 x 3000.
    rescalePointMasks({(float) to->getWidth(), (float) to->getHeight()},
                      {(float) from->getWidth(), (float) from->getHeight()});
}

void OriginalLayer::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::restoreScale(from, to);
    freeTensorCache();
    deleteStrokeBrush();
    if (from == nullptr || to == nullptr || to->getWidth() <= 0 || to->getHeight() <= 0)
        return;
    // The reverse of rescaleToImage for the same pair of images: the two sizes swap places, and
    // the zero check above moves to the other image with them.
    rescalePointMasks({(float) from->getWidth(), (float) from->getHeight()},
                      {(float) to->getWidth(), (float) to->getHeight()});
}

//==== Rendering ============================================================================

void OriginalLayer::applyOverlayTexture(SxImageRgbaBytes* image, LayerRenderParams* params)
{
    const juce::String name = getEffectiveOverlayName();
    const float strength = getEffectiveOverlayStrength();
    // Leaves before loading the texture when it would have no effect.
    if (image == nullptr || name.isEmpty() || strength == 0.0f)
        return;
    SxHeld<SxImageRgbaBytes> texture(loadResourcePackRgba(softFinishGroup, name));
    if (texture == nullptr)
    {
        juce::Logger::writeToLog("Artistic finish \"" + name + "\" is missing from the resource pack");
        return;
    }
    // The blur follows the render scale, so a reduced render resembles the full one: a scale of
    // 0.5 blurs by 5, a scale of 1 by 10.
    texture->boxBlur(texture.get(), params->scale * 10.0f);
    // Full strength on the slider's scale, 1.0, reaches the pass as 0.75.
    applyOverlayTextureGpu(image, texture.get(), strength * 0.75f);
}

void OriginalLayer::process(LayerRenderParams* params)
{
    Layer::process(params);
    SxImageRgbaBytes* input = params->inputImage;
    const SxImageRgbaBytes* base = params->baseImage != nullptr ? params->baseImage : input;
    if (outputImage == nullptr || input == nullptr || base == nullptr)
        return;

    // Held until process returns, so it covers the GPU passes below, including the one in
    // applyOverlayTexture.
    const ScopedGpuRender gpu;
    const int width = input->getWidth();
    const int height = input->getHeight();
    rebuildBrushMask(width, height, params);

    // softPhoto is a plain owning pointer; the old image must go before the pointer is
    // overwritten, or it would leak.
    releaseSoftPhoto();
    if (base->getWidth() == width && base->getHeight() == height)
    {
        // A copy, because the steps below change the pixels in place and the base image must stay
        // as it is.
        softPhoto = new SxImageRgbaBytes(base);
    }
    else
    {
        softPhoto = new SxImageRgbaBytes(width, height);
        softPhoto->drawScaled(base, SxFloatRect::ofImage(base->getWidth(), base->getHeight()),
                              SxFloatRect::ofImage(width, height), 3);
    }

    adjustSaturation(softPhoto, softPhoto, getEffectiveSaturation());

    // The field depends on the photo only: it is kept while the size stays.
    if (tensorCache.getWidth() != width || tensorCache.getHeight() != height)
        tensorCache = computeDiffusionTensors(softPhoto, 1.75f, 0.0f, false, true);
    // The amount is scaled by 2.25, so 0.25 gives 0.5625 and 1.0 gives 2.25. At 0.01 or less the
    // photo stays unsmoothed.
    if (softPaint > 0.01f)
        softPhoto->smoothAnisotropic(softPaint * 2.25f, 1.1f, 60.0f, params->scale, &tensorCache, nullptr);
    // Trades time for memory: the next process has to compute the tensors again.
    if (params->memorySaving)
        freeTensorCache();

    applyOverlayTexture(softPhoto, params);
    softPhoto->multiplyAlphaByImageAlpha(base);

    // The canvas the canvas layer publishes, lit through the thin paint.
    int canvasStyle = 0;
    // Used only without a manager. It gives a relief scale of 0.125 * 0.25 + 0.125 = 0.15625 times
    // the render scale; a manager without a stored scale gives 0, and so 0.125.
    float canvasScale = 0.125f;
    if (manager != nullptr)
    {
        canvasStyle = manager->getSharedSettings().getIntValue("velumbraCanvasStyle", 0);
        canvasScale = (float) manager->getSharedSettings().getDoubleValue("velumbraCanvasScale", 0.0);
    }
    // Style 0 picks the large canvas, any other value the medium one.
    const juce::String canvasName = canvasStyle == 0 ? "Canvas_Large_t" : "Canvas_Medium_t";
    SxHeld<SxImageAlphaByte> canvas(loadResourcePackAlpha("Canvas", canvasName));
    // A missing texture is logged and the photo simply stays unlit; the render goes on.
    if (canvas != nullptr)
        applyReliefLight(softPhoto, canvas.get(), (canvasScale * 0.25f + 0.125f) * params->scale,
                         getEffectiveCanvasDepth() * 1.5f, 1.0f, 1.0f);
    else
        juce::Logger::writeToLog("Canvas texture \"" + canvasName + "\" is missing from the resource pack");
}

SxImageRgbaBytes* OriginalLayer::renderWithCache(LayerRenderParams* params)
{
    if (params->inputImage == nullptr)
        return outputImage;
    SxFloatRect rect;
    if (!processWhenStale(params, softPhoto, rect))
        return nullptr;
    const LayerRenderParams& shared = *params;
    // The rows are rendered through references to this object and to params, so all of them must
    // be finished when this call returns. The releases below also rely on that, since renderRegion
    // reads softPhoto and the mask.
    renderSplitRows(workerName, rect, [this, &shared](const SxFloatRect& rows) { renderRegion(shared, rows); });

    if (params->memorySaving)
    {
        releaseSoftPhoto();
        releaseBrushMask();
        releaseSharedStrokeMask();
    }
    return outputImage;
}

void OriginalLayer::renderRegion(const LayerRenderParams& params, const SxFloatRect& rect)
{
    const SxImageRgbaBytes* input = params.inputImage;
    if (outputImage == nullptr || input == nullptr || rect.isEmptyValue() || rect.bottom < rect.top)
        return;
    // Starting from the input overwrites the previous composite, so repeated renders of the same
    // rows do not build up paint.
    outputImage->copyRectFrom(input, rect, {rect.left, rect.top});
    // Without a softened photo the rows show just the input.
    if (softPhoto == nullptr)
        return;
    composeThroughMask(outputImage, softPhoto, params, rect);
}
