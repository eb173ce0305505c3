// The signature layer: settings, their storage, the shared font list and the
// image-size bookkeeping.
#include "layers/VelumbraSignatureLayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxPropertySet.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/LayerCallback.h"
#include "layers/LayerKindNames.h"
#include "layers/LayerManager.h"
#include "image/SxStrokePointStorage.h"
#include "widgets/SxComboBox.h"

namespace
{
// strokeListKey builds the stroke list keys from this text. Its length, 18 characters, is also the
// value of sharedKeyCount, and the two must keep agreeing: changing either one changes the keys,
// so lists in existing states would no longer be found.
const char* const strokeListBaseKey = "signatureDrawList:";
// The first stroke lists share the characters of the base key.
constexpr int sharedKeyCount = 18;

// Held inside a function so that the array is built on the first call and not during static
// start-up; getFontList fills it and hands out references to this same object.
juce::StringArray& signatureFontNames()
{
    static juce::StringArray names;
    return names;
}

// A SafePointer turns null when the box is deleted, whoever deletes it, so getSharedFontCombo can
// tell that a new one has to be built.
juce::Component::SafePointer<SxComboBox>& signatureFontCombo()
{
    static juce::Component::SafePointer<SxComboBox> combo;
    return combo;
}

juce::String trimSignatureFinishName(const juce::String& name)
{
    // Both endings are four characters long: "Artistic_01.jpg" and "Artistic_01.PNG" become
    // "Artistic_01", while a name ending in ".jpeg" stays as it is.
    if (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".png"))
        return name.dropLastCharacters(4);
    return name;
}

float signatureClampUnit(float value) noexcept
{
    // The finite test is needed because std::clamp hands a NaN back unchanged. An infinity gives 0
    // and not 1, while 1.7 gives 1 and -0.2 gives 0.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

bool isFiniteSignaturePlacement(const SxPlacement& p) noexcept
{
    return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.scale.x)
           && std::isfinite(p.scale.y) && std::isfinite(p.orientation);
}
} // namespace

// Built once by the lambda and shared by all instances. saveState and loadState name rows by a
// first and a last key, so row order decides what a span covers: the nine rows from sigStyle to
// overlayTextureFileName are stored together, and a row added among them joins that span.
const LayerSettingsTable<VelumbraSignatureLayer>& VelumbraSignatureLayer::settingsTable()
{
    using L = VelumbraSignatureLayer;
    static const LayerSettingsTable<L> table = [] {
        LayerSettingsTable<L> t;
        t.add("sigStyle", &L::sigStyle, 0, 0, "sigStyleSegmentController")
            .add("alignmentMode", &L::alignmentMode, juce::var(), 0, "componentSegController")
            .add("text", &L::text, juce::var(), "", "SxJorvTextItemTextEditor")
            .add("currentSelectedFont", &L::currentSelectedFont, juce::var(), 0,
                 "VelumbraSignatureLayerTextFontComboBox")
            .add("textSpacingMode", &L::textSpacingMode, juce::var(), 0, "lineSpacingSegmentController")
            .add("mBrushSize", &L::brushSize, 0.0f, 0.0f, "brushSizeSlider")
            .add("brushThickness", &L::brushThickness, 0.0f, 0.0f, "brushThicknessSlider")
            .add("overlayStrength", &L::overlayStrength, 0.0f, 0.0f)
            .add("overlayTextureFileName", &L::overlayTextureFileName, "Artistic_01", "")
            .add("sigColorStrength", &L::sigColorStrength, 0.0f, 0.0f, "colorPicker")
            .add("randomSeed", &L::randomSeed, 0.0f, 0.0f)
            .add("sizeJitter", &L::sizeJitter, 0.0f, 0.0f);
        // Draws in this order; the finish name takes no draw.
        t.randomFixed("sigStyle", 0.0f)
            .randomUniform("mBrushSize", 0.125f, 0.25f)
            .randomUniform("brushThickness", 0.25f, 0.5f)
            .randomUniform("overlayStrength", 0.25f, 0.75f)
            .randomUniform("randomSeed", 0.0f, 100.0f)
            .randomUniform("sizeJitter", 0.25f, 0.35f)
            .randomUniform("sigColorStrength", 0.75f, 0.25f);
        return t;
    }();
    return table;
}

//==== Construction =========================================================================

VelumbraSignatureLayer::VelumbraSignatureLayer()
{
    const juce::StringArray& fonts = getFontList();
    // Alignment and font are drawn before initSettings and survive it, because their rows have
    // neither an initial value nor a random rule. A draw of 0.5 gives alignment (int) 1.5 = 1.
    alignmentMode = (int) (3.0f * systemRandomFloat());
    // Ids start at 1, and 0 stands for no font. With 40 fonts a draw of 0.5 gives 1 + 20 = 21; the
    // min holds a draw that reaches 1.0 at id 40.
    currentSelectedFont = fonts.isEmpty() ? 0
                                          : std::min(fonts.size(), 1 + (int) (systemRandomFloat() * fonts.size()));
    initSettings();
}

VelumbraSignatureLayer::~VelumbraSignatureLayer()
{
    deleteTool();
    // The shared box can outlive this layer, so it must not keep the layer as a listener. Passing
    // false avoids making a box just to leave it.
    if (auto* combo = getSharedFontCombo(false))
        combo->removeListener(this);
    // The editor may outlive this layer's look within the pages.
    if (textEditor != nullptr)
        textEditor->setLookAndFeel(nullptr);
    releaseAndClear(padMask);
    deleteCaches();
    signatureStrokes.clear();
}

// The new layer draws its own random settings in the constructor; nothing of this object is
// copied.
Layer* VelumbraSignatureLayer::createInstance() const
{
    return new VelumbraSignatureLayer();
}

juce::String VelumbraSignatureLayer::getTypeName() const
{
    // The lookup is dereferenced directly, so the kind table has to keep an entry under this exact
    // class name; getCategoryName relies on the same entry.
    return findLayerKindNames("VelumbraSignatureLayer")->typeName;
}

juce::String VelumbraSignatureLayer::getCategoryName() const
{
    return findLayerKindNames("VelumbraSignatureLayer")->categoryName;
}

void VelumbraSignatureLayer::initSettings()
{
    // Rows without an initial value (juce::var()) keep what they hold.
    const auto& table = settingsTable();
    for (const auto& row : table.getRows())
        if (!row.initValue.isVoid())
            LayerSettingsTable<VelumbraSignatureLayer>::assign(*this, row, row.initValue);
    sigColor = SxRgbaPixel{255, 255, 255, 255};
    applyPending = false;
    // Runs after the initial values, so a row that has both ends up with its drawn one.
    randomizeSettings();
}

void VelumbraSignatureLayer::randomizeSettings()
{
    settingsTable().randomize(*this);
    overlayTextureFileName = "Artistic_01";
    // Also reached from the constructor, when this layer has no controls yet; refreshControls
    // tests its control pointers for that reason.
    refreshControls();
    if (manager != nullptr)
        manager->markAllDirty();
}

//==== Fonts ===================================================================================

const juce::StringArray& VelumbraSignatureLayer::getFontList()
{
    juce::StringArray& names = signatureFontNames();
    // The system is asked again only while the list is empty. A font installed later stays
    // unlisted, which keeps the ids stable during a run.
    if (names.isEmpty())
        names = juce::Font::findAllTypefaceNames();
    return names;
}

int VelumbraSignatureLayer::findFontId(const juce::String& typefaceName)
{
    const int index = getFontList().indexOf(typefaceName);
    return index < 0 ? 0 : index + 1;
}

juce::Font VelumbraSignatureLayer::fontForId(int id, float height)
{
    const juce::StringArray& fonts = getFontList();
    // A stored id may come from a machine with more fonts: with 40 installed, id 57 takes the
    // default font instead of indexing past the list. Id 0 ends here too.
    if (id < 1 || id > fonts.size())
        return juce::Font(height);
    return juce::Font(fonts[id - 1], height, juce::Font::plain);
}

SxComboBox* VelumbraSignatureLayer::getSharedFontCombo(bool create)
{
    auto& combo = signatureFontCombo();
    if (combo == nullptr && create)
    {
        auto* box = new SxComboBox("VelumbraSignatureLayerTextFontComboBox", 250, true);
        const juce::StringArray& fonts = getFontList();
        // Ids are index + 1 because a JUCE combo box uses 0 for "nothing selected"; fontForId
        // takes the 1 off again.
        for (int i = 0; i < fonts.size(); ++i)
            box->addItem(fonts[i], i + 1);
        combo = box;
    }
    return combo.getComponent();
}

void VelumbraSignatureLayer::deleteSharedFontCombo()
{
    auto& combo = signatureFontCombo();
    if (auto* box = combo.getComponent())
    {
        if (auto* parentComponent = box->getParentComponent())
            parentComponent->removeChildComponent(box);
        delete box;
    }
    combo = nullptr;
}

//==== State ===================================================================================

juce::String VelumbraSignatureLayer::strokeListKey(int index)
{
    const juce::String base(strokeListBaseKey);
    // Index 0 gives "signatureDrawList:", index 1 "ignatureDrawList:", index 17 just ":" and index
    // 18 "signatureDrawList:18". Dropping 18 characters would leave an empty key, hence the switch
    // to appended numbers.
    if (index >= 0 && index < sharedKeyCount)
        return base.substring(index);
    return base + juce::String(index);
}

SxStrokePoint VelumbraSignatureLayer::getWorkingSize() const
{
    // The working image is preferred and the last output stands in for it. With neither, the size
    // is 0 x 0 and resetPlacement centres the box on the origin.
    if (callback != nullptr)
        if (const SxImageRgbaBytes* working = callback->getWorkingImage())
            return {(float) working->getWidth(), (float) working->getHeight()};
    if (outputImage != nullptr)
        return {(float) outputImage->getWidth(), (float) outputImage->getHeight()};
    return {0.0f, 0.0f};
}

void VelumbraSignatureLayer::resetPlacement(float imageWidth, float imageHeight)
{
    // For a 1920 x 1080 image the centre is (960, 540). The box does not shrink with the image, so
    // on one smaller than 700 x 250 it reaches past the edges.
    signaturePlacement.center = SxStrokePoint(imageWidth * 0.5f, imageHeight * 0.5f);
    signaturePlacement.scale = SxStrokePoint(boxWidth, boxHeight);
    signaturePlacement.orientation = 0.0;
    signaturePlacement.update();
}

void VelumbraSignatureLayer::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);
    const auto& table = settingsTable();
    table.saveRows(*this, set, "sigStyle", "overlayTextureFileName");
    set.setIntValue("sigColor.red", sigColor.red);
    set.setIntValue("sigColor.green", sigColor.green);
    set.setIntValue("sigColor.blue", sigColor.blue);
    set.setIntValue("sigColor.alpha", sigColor.alpha);
    table.saveRows(*this, set, "sigColorStrength", "sigColorStrength");
    const SxStrokePoint working = getWorkingSize();
    // The placement is written along with the working size. loadState reads it with the size
    // current at that time, so both sides must keep the same key and final argument.
    signaturePlacement.writeToPropertySet(set, "edgePlacement", working, 4);
    set.setIntValue("numOfDrawLists", (int) signatureStrokes.size());
    for (size_t i = 0; i < signatureStrokes.size(); ++i)
        saveStrokePoints(signatureStrokes[i], set, strokeListKey((int) i));
    // Kept so that a reopened layer paints the same dabs.
    table.saveRows(*this, set, "randomSeed", "sizeJitter");
}

void VelumbraSignatureLayer::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    const SxStrokePoint working = getWorkingSize();
    if (set.containsKey("edgePlacement"))
        signaturePlacement.readFromPropertySet(set, "edgePlacement", working, 4);
    else
        resetPlacement(working.x, working.y);
    // One NaN or infinity would spread through all later arithmetic on the box, so such a
    // placement is replaced whole by the centred one.
    if (!isFiniteSignaturePlacement(signaturePlacement))
        resetPlacement(working.x, working.y);

    const auto& table = settingsTable();
    table.loadRows(*this, set, "sigStyle", "overlayTextureFileName");
    overlayTextureFileName = trimSignatureFinishName(overlayTextureFileName);
    // Clamped before the cast, since a byte would wrap: 300 would turn into 44 and -1 into 255. A
    // missing channel reads as 0.
    const auto channel = [&set](const char* key) {
        return (std::uint8_t) std::clamp(set.getIntValue(key, 0), 0, 255);
    };
    sigColor = SxRgbaPixel{channel("sigColor.alpha"), channel("sigColor.red"), channel("sigColor.green"),
                           channel("sigColor.blue")};
    table.loadRows(*this, set, "sigColorStrength", "sigColorStrength");
    // A state without them keeps the dabs this layer has.
    for (const char* key : {"randomSeed", "sizeJitter"})
        if (set.containsKey(key))
            table.loadRows(*this, set, key, key);

    // The count is bounded by the values the set holds: a list per key at
    // most. A list missing inside the count loads empty and keeps its place.
    const int stored = set.getIntValue("numOfDrawLists", 0);
    const int available = set.getAllProperties().size();
    // A stored count of 1000000 in a set of 40 values runs 40 times; a negative count runs none.
    const int count = std::clamp(stored, 0, available);
    signatureStrokes.clear();
    for (int i = 0; i < count; ++i)
    {
        SxStrokePointList points;
        loadStrokePoints(points, set, strokeListKey(i));
        // Drops single broken points; the others keep their order, so the stroke keeps its shape.
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [](const SxStrokePoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
                     points.end());
        signatureStrokes.push_back(std::move(points));
    }
    clampLoadedValues();
    Layer::loadState(set, options);
    refreshControls();
}

void VelumbraSignatureLayer::clampLoadedValues()
{
    brushSize = signatureClampUnit(brushSize);
    brushThickness = signatureClampUnit(brushThickness);
    sigColorStrength = signatureClampUnit(sigColorStrength);
    sizeJitter = signatureClampUnit(sizeJitter);
    overlayStrength = signatureClampUnit(overlayStrength);
    // Not a unit value like the rest: randomize draws seeds up to 100, so the seed gets a wide
    // range of its own.
    randomSeed = std::isfinite(randomSeed) ? std::clamp(randomSeed, -1.0e6f, 1.0e6f) : 0.0f;
}

//==== Images ===================================================================================

void VelumbraSignatureLayer::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    Layer::sourceImageChanged(image, flag);
    releaseAndClear(padMask);
    padMask = new SxImageAlphaByte(padWidth, padHeight);
    padMask->fill(255);
    if (previewPad != nullptr)
    {
        // The old mask was released above, so the pad must get the new one before it redraws.
        previewPad->setMaskImage(padMask);
        previewPad->redrawStrokes();
    }
    const float w = image != nullptr ? (float) image->getWidth() : 0.0f;
    const float h = image != nullptr ? (float) image->getHeight() : 0.0f;
    resetPlacement(w, h);
}

void VelumbraSignatureLayer::releaseImages()
{
    Layer::releaseImages();
    tensorField = SxTensorField();
}

void VelumbraSignatureLayer::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::rescaleToImage(from, to);
    if (from == nullptr || to == nullptr)
        return;
    signaturePlacement.rescale({(float) to->getWidth(), (float) to->getHeight()},
                               {(float) from->getWidth(), (float) from->getHeight()}, 1);
    signaturePlacement.update();
}

void VelumbraSignatureLayer::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    Layer::restoreScale(from, to);
    if (from == nullptr || to == nullptr)
        return;
    // The same call as in rescaleToImage with the two sizes swapped, so the same pair of images
    // takes the placement back.
    signaturePlacement.rescale({(float) from->getWidth(), (float) from->getHeight()},
                               {(float) to->getWidth(), (float) to->getHeight()}, 1);
    signaturePlacement.update();
}

void VelumbraSignatureLayer::deleteCaches() noexcept
{
    // padMask is not among these; the destructor releases it by itself.
    releaseAndClear(unplacedMask);
    releaseAndClear(dragPreview);
    releaseAndClear(signatureImage);
    tensorField = SxTensorField();
}
