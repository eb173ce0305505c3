// Alla Prima: settings, their storage and the image-size bookkeeping.
#include "layers/VelumbraEffect.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxProcessGlobals.h"
#include "foundation/SxPropertySet.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/LayerCallback.h"
#include "layers/LayerKindNames.h"
#include "layers/SxStrokePointStorage.h"

bool VelumbraEffect::canvasStrengthLinked = false;
bool VelumbraEffect::colorEnhanceLinked = false;
bool VelumbraEffect::artisticFinishLinked = false;
float VelumbraEffect::canvasStrengthGlobal = 0.3f;
float VelumbraEffect::colorEnhanceStrengthGlobal = 0.3f;
float VelumbraEffect::artisticFinishStrengthGlobal = 0.3f;
float VelumbraEffect::sharedBrushSize = 120.0f;
float VelumbraEffect::paintOnOpacity = 0.75f;
float VelumbraEffect::paintOffOpacity = 1.0f;
bool VelumbraEffect::brushOnToolWasActive = true;
bool VelumbraEffect::brushOffToolWasActive = false;
bool VelumbraEffect::ellipseToolWasActive = false;

namespace
{
const juce::String finishGroup{"Artistic_Overlay"};
const juce::String defaultFinishName{"Artistic_01"};
// The frame the detail ellipses are stored in.
constexpr float ellipseFrame = 1000.0f;

// Older states stored the finish as a file name.
juce::String trimImageExtension(const juce::String& name)
{
    if (name.isNotEmpty() && (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".png")))
        return name.dropLastCharacters(4);
    return name;
}

float readFloat(const SxPropertySet& set, juce::StringRef key, double fallback)
{
    return (float) set.getDoubleValue(key, fallback);
}

// A usable frame size: both sides positive and finite.
bool isUsableSize(const SxStrokePoint& size) noexcept
{
    return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y);
}

} // namespace

VelumbraEffect::VelumbraEffect()
{
    initialFill = true;
    VelumbraEffect::initSettings();
}

VelumbraEffect::~VelumbraEffect()
{
    deleteBuiltTools();
    deletePaintImage();
}

Layer* VelumbraEffect::createInstance() const
{
    return new VelumbraEffect();
}

juce::String VelumbraEffect::getTypeName() const
{
    return findLayerKindNames("VelumbraEffect")->typeName;
}

juce::String VelumbraEffect::getCategoryName() const
{
    return findLayerKindNames("VelumbraEffect")->categoryName;
}

void VelumbraEffect::initSettings()
{
    seed = 0.0f;
    brushSize = 0.25f;
    brushThickness = 0.75f;
    brushStyle = 1;
    overlayStrength = 0.0f;
    overlayTextureFileName = defaultFinishName;
    variation = 0.125f;
    canvasDepth = 0.25f;
    saturation = 0.0f;
    hueShift = 0.0f;
    strokeColorShift = 0.0f;
    bristleDepth = 0.35f;
    bristleStrength = 0.35f;
    bristleStyle = 0;
    spill = 0.0f;
    detailBrushSize = 0.15f;
    opacity = 1.0f;
    detailEllipses.clear();
    randomizeSettings();
}

void VelumbraEffect::randomizeSettings()
{
    detailBrushSize = 0.05f + 0.35f * systemRandomFloat();
    brushSize = 0.25f + 0.35f * systemRandomFloat();
    brushThickness = 0.5f + 0.5f * systemRandomFloat();
    variation = 0.25f + 0.35f * systemRandomFloat();
    canvasDepth = 0.25f + 0.35f * systemRandomFloat();
    saturation = 0.35f * systemRandomFloat();
    bristleDepth = 0.25f + 0.5f * systemRandomFloat();
    bristleStrength = 0.25f + 0.75f * systemRandomFloat();
    spill = 0.2f + 0.4f * systemRandomFloat();
    seed = 100.0f * systemRandomFloat();

    // The finish entry is drawn whether or not the finish is linked, so the
    // draws that follow do not depend on the link.
    const float entryDraw = systemRandomFloat();
    if (!artisticFinishLinked)
    {
        const juce::StringArray names = getResourcePackEntryNames(finishGroup, false);
        if (!names.isEmpty())
            overlayTextureFileName = names[std::clamp((int) (entryDraw * (float) names.size()), 0, names.size() - 1)];
    }
    overlayStrength = 0.2f + 0.3f * systemRandomFloat();
    if (!(systemRandomFloat() > 0.7f))
        overlayStrength = 0.0f;

    if (!getTabPages().empty())
        refreshControls();
}

//==== Storage ======================================================================

void VelumbraEffect::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);

    set.setFloatValue("seed", seed);
    set.setFloatValue("mBrushSize", brushSize);
    set.setFloatValue("brushThickness", brushThickness);
    set.setIntValue("brushStyle", brushStyle);
    set.setFloatValue("overlayStrength", overlayStrength);
    set.setStringValue("overlayTextureFileName", overlayTextureFileName);

    const juce::String sharedFinishName = getSharedArtisticFinishName();
    set.setStringValue("artisticFinishFilenameGlobal", sharedFinishName);
    set.setBoolValue("canvasStrengthLinked", canvasStrengthLinked);
    set.setBoolValue("colorEnhanceLinked", colorEnhanceLinked);
    set.setBoolValue("artisticFinishLinked", artisticFinishLinked);
    set.setFloatValue("canvasStrengthGlobal", canvasStrengthGlobal);
    set.setFloatValue("colorEnhanceStrengthGlobal", colorEnhanceStrengthGlobal);
    set.setFloatValue("artisticFinishStrengthGlobal", artisticFinishStrengthGlobal);
    set.setStringValue("artisticFinishFilenameGlobal", sharedFinishName);

    set.setFloatValue("mVariation", variation);
    set.setFloatValue("canvasDepth", canvasDepth);
    set.setFloatValue("saturation", saturation);
    set.setFloatValue("hueShift", hueShift);
    set.setFloatValue("strokeColorShift", strokeColorShift);
    set.setFloatValue("bristleDepth", bristleDepth);
    set.setFloatValue("bristleStrength", bristleStrength);
    set.setIntValue("bristleStyle", bristleStyle);
    set.setFloatValue("spill", spill);
    set.setIntValue("initialFill", initialFill ? 1 : 0);

    savePointMasks(set);

    set.setFloatValue("detailBrushSize", detailBrushSize);

    if (detailEllipses.empty())
        return;
    const SxStrokePoint working = getWorkingSize();

    // The ellipses are stored in a 1000 x 1000 frame, so they follow the
    // image whatever its size when they are read back.
    const SxStrokePoint frame{ellipseFrame, ellipseFrame};
    const bool rescale = isUsableSize(working);
    const auto writeEllipse = [&set](const SxDetailEllipse& e, const juce::String& suffix) {
        set.setFloatValue("ellipseXValue" + suffix, e.center.x);
        set.setFloatValue("ellipseYValue" + suffix, e.center.y);
        set.setFloatValue("ellipseRadiusXValue" + suffix, e.radii.x);
        set.setFloatValue("ellipseRadiusYValue" + suffix, e.radii.y);
        set.setFloatValue("mOrientation" + suffix, (float) e.orientation);
    };
    for (size_t k = 0; k < detailEllipses.size(); ++k)
    {
        SxDetailEllipse stored = detailEllipses[k];
        if (rescale)
            stored.rescale(frame, working, rescaleStretch);
        if (k == 0)
        {
            writeEllipse(stored, {});
            set.setIntValue("numberEllipses", (int) detailEllipses.size());
        }
        else
        {
            writeEllipse(stored, juce::String((int) k));
        }
    }
}

void VelumbraEffect::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    const bool keepShared = options != nullptr && options->keepShared;

    seed = readFloat(set, "seed", 0.0);
    brushSize = readFloat(set, "mBrushSize", 0.0);
    brushThickness = readFloat(set, "brushThickness", 0.0);
    brushStyle = set.getIntValue("brushStyle", 0);
    overlayStrength = readFloat(set, "overlayStrength", 0.0);
    overlayTextureFileName = trimImageExtension(set.getValue("overlayTextureFileName", defaultFinishName));

    if (!keepShared)
    {
        canvasStrengthLinked = set.getBoolValue("canvasStrengthLinked", false);
        colorEnhanceLinked = set.getBoolValue("colorEnhanceLinked", false);
        artisticFinishLinked = set.getBoolValue("artisticFinishLinked", false);
        canvasStrengthGlobal = readFloat(set, "canvasStrengthGlobal", 0.0);
        colorEnhanceStrengthGlobal = readFloat(set, "colorEnhanceStrengthGlobal", 0.0);
        artisticFinishStrengthGlobal = readFloat(set, "artisticFinishStrengthGlobal", 0.0);
        setSharedArtisticFinishName(
            trimImageExtension(set.getValue("artisticFinishFilenameGlobal", defaultFinishName)));
    }

    variation = readFloat(set, "mVariation", 0.0);
    canvasDepth = readFloat(set, "canvasDepth", 0.0);
    saturation = readFloat(set, "saturation", 0.0);
    hueShift = readFloat(set, "hueShift", 0.0);
    strokeColorShift = readFloat(set, "strokeColorShift", 0.0);
    bristleDepth = readFloat(set, "bristleDepth", 0.0);
    bristleStrength = readFloat(set, "bristleStrength", 0.0);
    bristleStyle = set.getIntValue("bristleStyle", 2);
    spill = readFloat(set, "spill", 0.1);
    initialFill = set.getIntValue("initialFill", 0) != 0;

    loadPointMasks(set, 0.5f);

    detailBrushSize = readFloat(set, "detailBrushSize", 0.15);
    const SxStrokePoint working = getWorkingSize();

    const SxStrokePoint frame{ellipseFrame, ellipseFrame};
    const auto readEllipse = [&](const juce::String& suffix, bool selected) {
        SxDetailEllipse e;
        e.center = SxStrokePoint(readFloat(set, ("ellipseXValue" + suffix), 0.0),
                                 readFloat(set, ("ellipseYValue" + suffix), 0.0));
        e.radii = SxStrokePoint(readFloat(set, ("ellipseRadiusXValue" + suffix), 0.0),
                                readFloat(set, ("ellipseRadiusYValue" + suffix), 0.0));
        e.orientation = set.getDoubleValue("mOrientation" + suffix, 0.0);
        e.feather = 0.0;
        e.selected = selected;
        if (isUsableSize(working))
            e.rescale(working, frame, rescaleStretch);
        e.updateTransform();
        return e;
    };
    detailEllipses.clear();
    const SxDetailEllipse first = readEllipse({}, true);
    if (first.radii.x != 0.0f && first.radii.y != 0.0f)
        detailEllipses.push_back(first);
    const int ellipseCount = set.getIntValue("numberEllipses", 0);
    for (int k = 1; k < ellipseCount; ++k)
    {
        // Bounded by what is stored: a count beyond the entries stops there.
        if (!set.containsKey("ellipseXValue" + juce::String(k)))
            break;
        detailEllipses.push_back(readEllipse(juce::String(k), false));
    }

    if (keepShared)
    {
        // Preset previews keep the document's shared settings but show the
        // preset as it was linked.
        if (set.getBoolValue("canvasStrengthLinked", false))
            canvasDepth = readFloat(set, "canvasStrengthGlobal", 0.0);
        if (set.getBoolValue("colorEnhanceLinked", false))
            saturation = readFloat(set, "colorEnhanceStrengthGlobal", 0.0);
        if (set.getBoolValue("artisticFinishLinked", false))
        {
            overlayStrength = readFloat(set, "artisticFinishStrengthGlobal", 0.0);
            overlayTextureFileName = trimImageExtension(set.getValue("artisticFinishFilenameGlobal", {}));
        }
    }

    refreshControls();
    Layer::loadState(set, options);
}

//==== Images ========================================================================

void VelumbraEffect::deletePaintImage() noexcept
{
    if (paintImage != nullptr)
        paintImage->release();
    paintImage = nullptr;
}

void VelumbraEffect::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    Layer::sourceImageChanged(image, flag);
    releaseImages();
    pointMasks.clear();
    detailEllipses.clear();
    updateEllipseButtons();
}

void VelumbraEffect::releaseImages()
{
    Layer::releaseImages();
    deletePaintImage();
    deleteStrokeBrush();
}

void VelumbraEffect::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::rescaleToImage(from, to);
    deleteStrokeBrush();
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    rescaleMarks({(float) to->getWidth(), (float) to->getHeight()}, {(float) from->getWidth(), (float) from->getHeight()});
}

void VelumbraEffect::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::restoreScale(from, to);
    if (from == nullptr || to == nullptr || to->getWidth() <= 0 || to->getHeight() <= 0)
        return;
    rescaleMarks({(float) from->getWidth(), (float) from->getHeight()}, {(float) to->getWidth(), (float) to->getHeight()});
}

void VelumbraEffect::rescaleMarks(const SxStrokePoint& newSize, const SxStrokePoint& oldSize)
{
    rescalePointMasks(newSize, oldSize);
    for (auto& e : detailEllipses)
    {
        e.updateTransform();
        e.rescale(newSize, oldSize, rescaleStretch);
        e.updateTransform();
    }
}

//==== Shared settings ==================================================================

int VelumbraEffect::getValidBrushStyle() const noexcept
{
    return std::clamp(brushStyle, 0, 10);
}

float VelumbraEffect::getEffectiveCanvasDepth() const noexcept
{
    return canvasStrengthLinked ? canvasStrengthGlobal : canvasDepth;
}

float VelumbraEffect::getEffectiveSaturation() const noexcept
{
    return colorEnhanceLinked ? colorEnhanceStrengthGlobal : saturation;
}

float VelumbraEffect::getEffectiveOverlayStrength() const noexcept
{
    return artisticFinishLinked ? artisticFinishStrengthGlobal : overlayStrength;
}

juce::String VelumbraEffect::getEffectiveOverlayName() const
{
    return artisticFinishLinked ? getSharedArtisticFinishName() : overlayTextureFileName;
}
