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
#include "layers/DetailEllipseParts.h"
#include "layers/LayerCallback.h"
#include "layers/LayerKindNames.h"
#include "image/SxStrokePointStorage.h"

// These are class-wide, so every layer of this class and of SmudgeEffect shares them. A link flag
// makes the matching getEffective methods return the global value in place of the layer's own.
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
const juce::String defaultFinishName{"Artistic_01"};

// Older states stored the finish as a file name.
juce::String trimImageExtension(const juce::String& name)
{
    // Both endings are four characters long and match in any case: "Artistic_01.JPG" becomes
    // "Artistic_01". Other endings, such as ".jpeg", stay.
    if (name.isNotEmpty() && (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".png")))
        return name.dropLastCharacters(4);
    return name;
}

LayerSettingsTable<VelumbraEffect> makeAllaPrimaSettings()
{
    using E = VelumbraEffect;
    // Saving and loading name runs of rows by their first and last key, so the row order matters
    // too. A row added after detailBrushSize would lie outside the three runs that saveState and
    // loadState use.
    LayerSettingsTable<E> table;
    // key, member, initSettings, loading without the key, control
    table.add("seed", &E::seed, 0.0f, 0.0f, "seedSlider")
        .add("mBrushSize", &E::brushSize, 0.25f, 0.0f, "brushSizeSlider")
        .add("brushThickness", &E::brushThickness, 0.75f, 0.0f, "brushThicknessSlider")
        .add("brushStyle", &E::brushStyle, 1, 0, "brushStyleImageList")
        .add("overlayStrength", &E::overlayStrength, 0.0f, 0.0f, "artisticFinishStrengthSlider")
        .add("overlayTextureFileName", &E::overlayTextureFileName, defaultFinishName, defaultFinishName)
        .add("mVariation", &E::variation, 0.125f, 0.0f)
        .add("canvasDepth", &E::canvasDepth, 0.25f, 0.0f, "canvasStrengthSlider")
        .add("saturation", &E::saturation, 0.0f, 0.0f, "colorEnhanceSlider")
        .add("hueShift", &E::hueShift, 0.0f, 0.0f)
        .add("strokeColorShift", &E::strokeColorShift, 0.0f, 0.0f, "strokeColorVariationSlider")
        .add("bristleDepth", &E::bristleDepth, 0.35f, 0.0f, "bristleDepthSlider")
        .add("bristleStrength", &E::bristleStrength, 0.35f, 0.0f, "bristleStrengthSlider")
        .add("bristleStyle", &E::bristleStyle, 0, 2, "bristleStyleSegment")
        .add("spill", &E::spill, 0.0f, 0.1f, "strokeConformSlider")
        // The constructor fills the mask; initSettings leaves it.
        .add("initialFill", &E::initialFill, juce::var(), 0)
        .add("detailBrushSize", &E::detailBrushSize, 0.15f, 0.15f, "detailBrushSizeSlider");
    // The order of the draws is the order of the paintings: never reorder.
    table.randomUniform("detailBrushSize", 0.05f, 0.35f)
        .randomUniform("mBrushSize", 0.25f, 0.35f)
        .randomUniform("brushThickness", 0.5f, 0.5f)
        .randomUniform("mVariation", 0.25f, 0.35f)
        .randomUniform("canvasDepth", 0.25f, 0.35f)
        .randomUniform("saturation", 0.0f, 0.35f)
        .randomUniform("bristleDepth", 0.25f, 0.5f)
        .randomUniform("bristleStrength", 0.25f, 0.75f)
        .randomUniform("spill", 0.2f, 0.4f)
        .randomUniform("seed", 0.0f, 100.0f);
    return table;
}

float readFloat(const SxPropertySet& set, juce::StringRef key, double fallback)
{
    return (float) set.getDoubleValue(key, fallback);
}

} // namespace

VelumbraEffect::VelumbraEffect()
{
    // Must be set here, since initSettings gives it no value. A derived constructor can still
    // change it afterwards, as SmudgeEffect does.
    initialFill = true;
    // Virtual calls made during this constructor reach this class's versions, so an override in a
    // derived class does not run here.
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

const LayerSettingsTable<VelumbraEffect>& VelumbraEffect::getSettingsTable()
{
    // Built on the first call, which the first layer's constructor makes through initSettings, and
    // shared read-only from then on.
    static const LayerSettingsTable<VelumbraEffect> table = makeAllaPrimaSettings();
    return table;
}

void VelumbraEffect::initSettings()
{
    // Defaults come first because randomizeSettings overwrites some of them. The default
    // mBrushSize of 0.25 gives way to a random draw, while brushStyle has no random row and stays
    // 1.
    getSettingsTable().initialise(*this);
    opacity = 1.0f;
    detailEllipses.clear();
    randomizeSettings();
}

void VelumbraEffect::randomizeSettings()
{
    getSettingsTable().randomize(*this);

    // The finish name and strength have no random rows in the table, so they are handled here,
    // with the link flag passed along.
    randomizeArtisticFinish(artisticFinishLinked, overlayTextureFileName, overlayStrength);

    // There are no pages until the controls have been built; the constructor comes through here
    // before that.
    if (!getTabPages().empty())
        refreshControls();
}

//==== Storage ======================================================================

void VelumbraEffect::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);

    const auto& table = getSettingsTable();
    // The table is written in three runs with the shared settings and the point masks between
    // them. loadState goes through the same runs, so a change to the bounds has to be made in
    // both.
    table.saveRows(*this, set, "seed", "overlayTextureFileName");

    const juce::String sharedFinishName = getSharedArtisticFinishName();
    set.setStringValue("artisticFinishFilenameGlobal", sharedFinishName);
    // The shared values are stored with each layer, and also when they are not linked, so any one
    // layer's state can restore them.
    set.setBoolValue("canvasStrengthLinked", canvasStrengthLinked);
    set.setBoolValue("colorEnhanceLinked", colorEnhanceLinked);
    set.setBoolValue("artisticFinishLinked", artisticFinishLinked);
    set.setFloatValue("canvasStrengthGlobal", canvasStrengthGlobal);
    set.setFloatValue("colorEnhanceStrengthGlobal", colorEnhanceStrengthGlobal);
    set.setFloatValue("artisticFinishStrengthGlobal", artisticFinishStrengthGlobal);
    set.setStringValue("artisticFinishFilenameGlobal", sharedFinishName);

    table.saveRows(*this, set, "mVariation", "initialFill");

    savePointMasks(set);

    table.saveRows(*this, set, "detailBrushSize", "detailBrushSize");

    saveDetailEllipses(set, detailEllipses, getWorkingSize());
}

void VelumbraEffect::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    // Null options count as a normal load, which overwrites the shared settings.
    const bool keepShared = options != nullptr && options->keepShared;

    const auto& table = getSettingsTable();
    // A missing key takes the table's loading value, not the one initSettings uses: brushStyle
    // falls back to 0 instead of 1, and bristleStyle to 2 instead of 0.
    table.loadRows(*this, set, "seed", "overlayTextureFileName");
    overlayTextureFileName = trimImageExtension(overlayTextureFileName);

    if (!keepShared)
    {
        // Being static, these change for every layer at once, and the layer loaded last decides.
        // Missing strengths become 0, not the 0.3 they have at program start.
        canvasStrengthLinked = set.getBoolValue("canvasStrengthLinked", false);
        colorEnhanceLinked = set.getBoolValue("colorEnhanceLinked", false);
        artisticFinishLinked = set.getBoolValue("artisticFinishLinked", false);
        canvasStrengthGlobal = readFloat(set, "canvasStrengthGlobal", 0.0);
        colorEnhanceStrengthGlobal = readFloat(set, "colorEnhanceStrengthGlobal", 0.0);
        artisticFinishStrengthGlobal = readFloat(set, "artisticFinishStrengthGlobal", 0.0);
        setSharedArtisticFinishName(
            trimImageExtension(set.getValue("artisticFinishFilenameGlobal", defaultFinishName)));
    }

    table.loadRows(*this, set, "mVariation", "initialFill");

    loadPointMasks(set, 0.5f);

    table.loadRows(*this, set, "detailBrushSize", "detailBrushSize");
    // Replaces the whole list, so ellipses from before the load do not remain.
    detailEllipses = loadDetailEllipses(set, getWorkingSize(), 0.0);

    // Has to follow the table rows, since it overwrites what they loaded. A linked preset with
    // canvasDepth 0.25 and canvasStrengthGlobal 0.6 ends with canvasDepth 0.6, and the static
    // value is not touched.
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
    // Clearing the pointer makes a second call harmless, and lets SmudgeEffect's getSourceImage
    // fall back to the base class's source.
    paintImage = nullptr;
}

// Strokes and ellipses are placed in the old image's coordinates, so they are dropped along with
// the buffers. The ellipse buttons are updated last, when the list is already empty.
void VelumbraEffect::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    Layer::sourceImageChanged(image, flag);
    releaseImages();
    pointMasks.clear();
    detailEllipses.clear();
    updateEllipseButtons();
}

// Drops only what can be made again; the strokes, ellipses and settings stay.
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
    // The old size is what the marks are scaled from, so it must not be zero. The stroke brush has
    // been dropped by then in either case.
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    rescaleMarks({(float) to->getWidth(), (float) to->getHeight()}, {(float) from->getWidth(), (float) from->getHeight()});
}

// Undoes rescaleToImage when given the same two images, so the sizes swap roles and the zero check
// moves to the other image. From 1000 to 4000 wide, a mark at x = 100 goes to 400 there and
// returns to 100 here.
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
        // The transform is brought up to date before the rescale and again after it, so it matches
        // the ellipse's new geometry when the loop moves on.
        e.updateTransform();
        e.rescale(newSize, oldSize, rescaleStretch);
        e.updateTransform();
    }
}

//==== Shared settings ==================================================================

int VelumbraEffect::getValidBrushStyle() const noexcept
{
    // The bounds are the first and last index of velumbraBrushStyles, so they must grow with that
    // table. A stored 14 gives 10 and -1 gives 0, while brushStyle itself keeps its value.
    return std::clamp(brushStyle, 0, 10);
}

float VelumbraEffect::getEffectiveCanvasDepth() const noexcept
{
    // The layer's own value is left alone while linked, so it applies again once the link is off.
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
    // Uses the same flag as the overlay strength, so a linked layer takes both the name and the
    // strength from the shared finish.
    return artisticFinishLinked ? getSharedArtisticFinishName() : overlayTextureFileName;
}
