// En Plein Air: the artist palettes, the palette dabs and hue replacement of
// the colour source, the settings and the palette controls.
#include "layers/GardenVelumbraEffect.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/SxWorkerPool.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/OverlayTexturePass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteSheet.h"
#include "image/SxColourSpaces.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPalette.h"
#include "image/SxPaletteRecolour.h"
#include "image/SxRandomNumbers.h"
#include "layers/EffectControlParts.h"
#include "layers/EffectSprites.h"
#include "layers/LayerCallback.h"
#include "layers/LayerKindNames.h"
#include "layers/LayerRenderParams.h"
#include "layers/StrokeTensorField.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
constexpr float gardenQuarterTurn = 1.5707963267948966f;
constexpr float gardenFullTurn = 6.283185307179586f;

// One entry for each segment of the palette bar, in segment order: the value of colorPalette is
// the index into artistPalettes, so reordering entries changes what a saved setting means.
struct ArtistPalette
{
    const char* tooltip;
    // Five rows of red, green and blue; getBuiltInPalette adds the opaque alpha.
    std::uint8_t rgb[5][3];
};

// Segment 0 takes its colours from the photo.
const ArtistPalette artistPalettes[] = {
    {"Uses Tones pulled from the image", {}},
    {"Blue Tones", {{203, 185, 175}, {152, 159, 188}, {126, 97, 99}, {106, 103, 132}, {106, 103, 132}}},
    {"Red Tones", {{84, 64, 39}, {121, 36, 31}, {179, 33, 33}, {205, 157, 91}, {205, 157, 91}}},
    {"Gold & Red Tones", {{188, 193, 104}, {218, 203, 115}, {221, 145, 61}, {196, 79, 48}, {224, 111, 61}}},
    {"Blue & Gold Tones", {{155, 157, 182}, {79, 81, 106}, {175, 142, 93}, {185, 154, 92}, {236, 196, 140}}},
    {"Green & Pink Tones", {{202, 226, 204}, {105, 125, 106}, {150, 104, 115}, {225, 202, 208}, {173, 139, 156}}},
    {"Orange & Brown Tones", {{232, 115, 35}, {156, 70, 11}, {255, 142, 64}, {162, 122, 86}, {239, 206, 175}}},
    {"Pink Tones", {{145, 109, 109}, {222, 168, 168}, {159, 108, 87}, {159, 87, 137}, {222, 189, 208}}},
};

// Prefixes of the saved palette keys, in palette order. saveState indexes them up to paletteSize,
// and renaming one would lose that colour from existing settings.
const char* const colourKeys[] = {"color1", "color2", "color3", "color4", "color5"};
// Opaque mid grey (alpha comes first), shown by a chip that has no palette colour behind it.
const SxRgbaPixel emptyChipColour{255, 128, 128, 128};

int clampByte(int value)
{
    return std::clamp(value, 0, 255);
}

// Keeps the low eight bits instead of limiting the value: 300 becomes 44 here, while clampByte
// turns it into 255.
std::uint8_t lowByte(int value)
{
    return (std::uint8_t) (value & 0xff);
}
} // namespace

const LayerSettingsTable<GardenVelumbraEffect>& GardenVelumbraEffect::getSettingsTable()
{
    // Built once, on first use, and shared by all instances; it holds member pointers, so each
    // call passes the layer to work on.
    static const LayerSettingsTable<GardenVelumbraEffect> table = [] {
        LayerSettingsTable<GardenVelumbraEffect> t;
        t.add("colorPalette", &GardenVelumbraEffect::colorPalette, 0, 0, "colorPaletteStyleSegment")
            .add("effectStyle", &GardenVelumbraEffect::effectStyle, 0, 0, "effectStyleSegment");
        // trunc(r x 2): Limited or Full.
        t.randomUniform("effectStyle", 0.0f, 2.0f);
        return t;
    }();
    return table;
}

// Gives an empty list for 0, the photo's segment, and for an index out of range. Repeated colours
// are kept as they stand: Blue Tones ends with the same colour twice, so a dab picks it about two
// times in five.
std::vector<SxRgbaPixel> GardenVelumbraEffect::getBuiltInPalette(int index)
{
    std::vector<SxRgbaPixel> colours;
    if (index < 1 || index > builtInPaletteCount)
        return colours;
    for (const auto& rgb : artistPalettes[index].rgb)
        colours.push_back(SxRgbaPixel{255, rgb[0], rgb[1], rgb[2]});
    return colours;
}

GardenVelumbraEffect::GardenVelumbraEffect()
{
    // Alla Prima's constructor has set and randomised its own settings.
    getSettingsTable().initialise(*this);
    // Starts the strength between 0.25 and 0.75; a draw of 0.4 gives 0.45. paletteColors is left
    // empty here and is filled once a photo or saved state arrives.
    overlayStrength = systemRandomFloat() * 0.5f + 0.25f;
}

Layer* GardenVelumbraEffect::createInstance() const
{
    return new GardenVelumbraEffect();
}

juce::String GardenVelumbraEffect::getTypeName() const
{
    // The kind needs an entry in the names table, because the result is dereferenced straight
    // away.
    return findLayerKindNames("GardenVelumbraEffect")->typeName;
}

juce::String GardenVelumbraEffect::getCategoryName() const
{
    return findLayerKindNames("GardenVelumbraEffect")->categoryName;
}

//==== Settings ===================================================================

void GardenVelumbraEffect::randomizeSettings()
{
    // Without a photo this leaves the present palette as it was.
    pickPaletteFromImage();
    getSettingsTable().randomize(*this);
    VelumbraEffect::randomizeSettings();
    // The palette strength (the inherited finish strength) after Alla Prima's.
    overlayStrength = systemRandomFloat() * 0.5f + 0.25f;
    // A layer that has no tab pages has no widgets to bring up to date.
    if (!getTabPages().empty())
        refreshControls();
}

void GardenVelumbraEffect::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    VelumbraEffect::saveState(set, options);
    const auto& table = getSettingsTable();
    table.saveRows(*this, set, "colorPalette", "colorPalette");
    table.saveRows(*this, set, "effectStyle", "effectStyle");
    table.saveRows(*this, set, "colorPalette", "colorPalette");
    // A palette not filled yet is not saved; it loads empty.
    if (paletteColors.empty())
        return;
    // Writes paletteSize colours whatever the length of the list, repeating the last one: with
    // three colours, places four and five both store the third.
    for (int i = 0; i < paletteSize; ++i)
    {
        const SxRgbaPixel c = paletteColors[(size_t) std::min(i, (int) paletteColors.size() - 1)];
        const juce::String key(colourKeys[i]);
        set.setIntValue(key + ".red", c.red);
        set.setIntValue(key + ".green", c.green);
        set.setIntValue(key + ".blue", c.blue);
        set.setIntValue(key + ".alpha", c.alpha);
    }
}

void GardenVelumbraEffect::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    const auto& table = getSettingsTable();
    table.loadRows(*this, set, "colorPalette", "colorPalette");
    // Emptied before the keys are looked at, so a set without colours leaves no old palette behind
    // and sourceImageChanged can pick one later.
    paletteColors.clear();
    bool anyColour = false;
    // A single channel key is enough to count the palette as saved; channels that are absent then
    // read as 0, alpha included.
    for (const char* key : colourKeys)
        for (const char* channel : {".red", ".green", ".blue", ".alpha"})
            anyColour = anyColour || set.containsKey(juce::String(key) + channel);
    if (anyColour)
    {
        for (const char* key : colourKeys)
        {
            const juce::String k(key);
            paletteColors.push_back(SxRgbaPixel{lowByte(set.getIntValue(k + ".alpha", 0)),
                                                lowByte(set.getIntValue(k + ".red", 0)),
                                                lowByte(set.getIntValue(k + ".green", 0)),
                                                lowByte(set.getIntValue(k + ".blue", 0))});
        }
    }
    table.loadRows(*this, set, "effectStyle", "effectStyle");
    VelumbraEffect::loadState(set, options);
    // The caption depends on effectStyle, so it is set only after that row has been loaded.
    if (colorPaletteStyleSegment != nullptr && colorPaletteStyleSegment->label != nullptr)
        colorPaletteStyleSegment->label->setText(paletteBarCaption(), juce::dontSendNotification);
}

void GardenVelumbraEffect::sourceImageChanged(SxImageRgbaBytes* image, bool flag)
{
    VelumbraEffect::sourceImageChanged(image, flag);
    releaseImages();
    // A palette that was loaded or chosen earlier survives a change of photo; only an empty one is
    // filled from the new image.
    if (paletteColors.empty())
        pickPaletteFromImage();
}

//==== The palette ================================================================

void GardenVelumbraEffect::pickPaletteFromImage()
{
    // Returns with the palette untouched when there is no usable photo. A caller that must not
    // keep the old colours has to clear them first, as controlChanged does.
    const SxImageRgbaBytes* photo = callback != nullptr ? callback->getSourceImage() : nullptr;
    if (photo == nullptr || photo->getWidth() <= 0 || photo->getHeight() <= 0)
        return;

    // The whole photo is squeezed into a square whatever its proportions, so the extraction
    // handles the same number of pixels for any photo size.
    SxImageRgbaBytes thumbnail(200, 200);
    thumbnail.drawScaled(photo, SxFloatRect::ofImage(photo->getWidth(), photo->getHeight()),
                         SxFloatRect::ofImage(200, 200), 1);
    // Asks for 15 to 30 colours, for example 22 for a draw of 0.5, so that the five picks below
    // have a choice.
    const int maxColours = (int) (systemRandomFloat() * 15.0f + 15.0f);
    SxPalette extracted = extractPalette(thumbnail, maxColours, false, 3);

    // A little more saturated and brighter than the quantiser gives them.
    for (auto& colour : extracted)
    {
        // The three variables are converted in place: they hold red, green and blue, then hue,
        // saturation and value, then red, green and blue again.
        int h = colour.red, s = colour.green, v = colour.blue;
        rgbToHsvInPlace(h, s, v);
        // Adds up to 45 to the saturation and, below, up to 25 to the value. The limit matters
        // near the top: 230 plus 40 would be 270 and is held at 255.
        s = clampByte((int) ((float) s + systemRandomFloat() * 45.0f));
        v = clampByte((int) ((float) v + systemRandomFloat() * 25.0f));
        hsvToRgbInPlace(h, s, v);
        colour.red = (std::uint8_t) h;
        colour.green = (std::uint8_t) s;
        colour.blue = (std::uint8_t) v;
    }

    paletteColors.clear();
    for (int i = 0; i < paletteSize && !extracted.empty(); ++i)
    {
        // Draws without putting back: the chosen entry is erased, so no entry is taken twice. The
        // cap keeps the index valid if the product rounds up to the size.
        const int index = std::min((int) (systemRandomFloat() * (float) extracted.size()), (int) extracted.size() - 1);
        paletteColors.push_back(extracted[(size_t) index]);
        extracted.erase(extracted.begin() + index);
    }
    // A photo of fewer colours fills the five places by repeating them in order.
    const size_t picked = paletteColors.size();
    // Three picked colours A, B, C become A, B, C, A, B. The test on picked avoids a modulo by
    // zero when nothing was extracted; the palette then stays empty, and both render steps skip
    // their work.
    for (size_t i = picked; picked > 0 && i < (size_t) paletteSize; ++i)
        paletteColors.push_back(paletteColors[i % picked]);
}

// Swaps entries in place with the shared stroke generator, unlike pickPaletteFromImage, which uses
// the system one. Reordering alone changes the painting, because applyOverlayTexture draws palette
// indices from a seeded sequence and the same index then meets another colour.
void GardenVelumbraEffect::shufflePalette()
{
    const int count = (int) paletteColors.size();
    for (int i = 0; i < count; ++i)
    {
        const int j = std::min((int) (nextSharedRandomFloat() * (float) count), count - 1);
        std::swap(paletteColors[(size_t) i], paletteColors[(size_t) j]);
    }
}

//==== Render =====================================================================

void GardenVelumbraEffect::recolorImage(SxImageRgbaBytes* colorSource, LayerRenderParams*)
{
    // Without a palette (no photo yet) there is no hue to move to.
    if (effectStyle != 1 || colorSource == nullptr || paletteColors.empty())
        return;

    // Only the hue of each palette colour is kept, so entries that differ just in saturation or
    // lightness act as the same target.
    SxHueList hues;
    for (const SxRgbaPixel& c : paletteColors)
    {
        int h = c.red, s = c.green, l = c.blue;
        rgbToHslInPlace(h, s, l);
        hues.push_back(h);
    }
    // While the setting is linked between layers the global strength replaces this layer's own.
    const float amount = artisticFinishLinked ? artisticFinishStrengthGlobal : overlayStrength;
    const int width = colorSource->getWidth();
    SxRgbaPixel* pixels = colorSource->getData();
    // The rows are shared out among workers. Each pixel is read and written only by the worker of
    // its row, and the hue list and amount are only read, so no locking is needed.
    sxParallelPixelRows(0, colorSource->getHeight(), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                SxRgbaPixel& pixel = pixels[(size_t) y * (size_t) width + (size_t) x];
                int h = pixel.red, s = pixel.green, l = pixel.blue;
                rgbToHslInPlace(h, s, l);
                // Saturation and lightness stay the pixel's own, which keeps the light and shade
                // of the photo while the hue moves to the palette.
                h = findNearestHue(hues, h);
                hslToRgbInPlace(h, s, l);
                // The conversion works in ints, so the results are limited before they are
                // narrowed to bytes. Alpha is carried over from the pixel.
                const SxRgbaPixel target{pixel.alpha, (std::uint8_t) clampByte(h), (std::uint8_t) clampByte(s),
                                         (std::uint8_t) clampByte(l)};
                pixel.mixWith(target, amount);
            }
        }
    });
}

// Renders a grid of palette-coloured dabs into a separate layer, then overlays that layer on the
// colour source. It runs for both styles, and each early return comes before the overlay, so the
// colour source is then left as it was.
void GardenVelumbraEffect::applyOverlayTexture(SxImageRgbaBytes* colorSource, LayerRenderParams* params)
{
    // Without a palette (no photo yet) the dabs would have no colours.
    if (colorSource == nullptr || params == nullptr || paletteColors.empty())
        return;
    const int w = colorSource->getWidth();
    const int h = colorSource->getHeight();
    if (w <= 0 || h <= 0)
        return;

    // Ties the draws to the layer's seed, so that the same seed, palette and sizes repeat the same
    // dabs.
    const int strokeSeed = (int) std::lround(seed);
    seedSharedRandom(strokeSeed);
    // The colour source is worked at the working size whatever the size of
    // the painting: the dabs are sized for the colour source, so the
    // painting looks the same at every size.
    float s = params->scale;
    // Follows the colour source's own width: at scale 1, a source 1000 wide made from an input
    // 4000 wide gives 0.25.
    if (params->inputImage != nullptr && params->inputImage->getWidth() > 0)
        s *= (float) w / (float) params->inputImage->getWidth();

    const bool preview = params->presetPreview;
    SpriteSheet sheet;
    // Previews load a smaller sheet at a quarter of the scale. The frame count is read only after
    // a successful load, and a sheet without frames ends the step, as there would be nothing to
    // draw a dab from.
    if (!loadBrushSheet(sheet, preview ? "Brushes_02_Small" : "Brushes_02", "Brushes_06", "Brushes_06_Atlas",
                        preview ? 0.25f : 1.0f)
        || sheet.getFrameCount() == 0)
        return;

    // The side of the box each frame is fitted into, 106.25 pixels when s is 1.
    const float d = s * 125.0f * 0.85f;
    // The grid is spaced by the narrowest fitted frame, so that slim brush shapes also overlap
    // their neighbours.
    const float extent = sheet.getSmallestFittedExtent({d, d});
    // Seeded again so that the dab sequence starts from the same point whatever was drawn since
    // the first seeding.
    seedSharedRandom(strokeSeed);
    // A source thinner than one cell still gets one row and one column.
    const int cols = gridCellCount(w, extent, 3.06f);
    const int rows = gridCellCount(h, extent, 3.06f);
    // Divides by the whole cell count, so the cells fill the width exactly. A width of 1000 with
    // an extent of 50 gives 61.2, cut to 61 columns, each about 16.4 pixels wide.
    const float cellWidth = (float) w / (float) cols;
    const float cellHeight = (float) h / (float) rows;
    const SxTensorField& field = getStrokeTensorField();
    // At least 1 here, since an empty palette has already returned.
    const int colourCount = (int) paletteColors.size();

    OwnedSprites dabs;
    dabs.list.reserve((size_t) (rows + 2) * (size_t) (cols + 2));
    // Both loops run one grid point beyond the far edge: point 0 lies on the top or left edge,
    // point rows or cols on the opposite one, and the last outside. This helps to cover the
    // borders when the jitter moves dabs inwards.
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            // Shifts the centre by up to half a dab either way. For a grid point at 200 with d at
            // 106.25, a draw of 0.25 gives 173.
            const int x = jitterAround((int) ((float) col * cellWidth), d);
            const int y = jitterAround((int) ((float) row * cellHeight), d);
            // Each dab draws in a fixed order: x, y, frame, enlargement, turn, colour. Removing or
            // moving a draw, even the unused turn, changes the dabs that follow for a given seed.
            Sprite* sprite = makeSheetDab(sheet, 0.0f, d, 0.2f, variation, x, y);
            // A turn is drawn and then replaced by the field's.
            sprite->setOrientation(nextSharedRandomFloat() * gardenFullTurn);
            // Low enough for overlapping dabs to show through one another.
            sprite->setOpacity(0.33f);
            const int k = std::min((int) (nextSharedRandomFloat() * (float) colourCount), colourCount - 1);
            sprite->setColor(paletteColors[(size_t) k]);
            // A jittered centre may lie outside the image, so only the field lookup is held inside
            // it; the dab keeps its position. The quarter turn sets the dab at right angles to the
            // angle read.
            sprite->setOrientation(getStrokeFieldAngle(field, std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1), w, h)
                                   + gardenQuarterTurn);
            // Opacity is fixed above, so only the size decides. Dabs that are kept belong to the
            // list, which frees them on each way out of the method.
            if (sprite->width >= 1.0f && sprite->height >= 1.0f)
                dabs.list.push_back(sprite);
            else
                delete sprite;
        }
    }

    SxImageRgbaBytes layer(w, h);
    // The dabs were made row by row; unshuffled, lower rows would lie over upper ones in a regular
    // pattern.
    shuffleSprites(dabs.list);
    {
        // The block ends the renderer before the overlay passes start, and before the sheet and
        // the dabs it was given pointers to are destroyed.
        SpriteRendererVBOTextured renderer(&sheet, nullptr, 0.0f);
        if (!renderer.renderSprites(&layer, &dabs.list, w, h, true, nullptr, true, true, 0.0f, 1.0f, false))
            return;
    }
    applyOverlayTextureGpu(colorSource, &layer, overlayStrength);
    // Limited leaves the hues of the source alone in recolorImage and gets a second, weaker pass
    // instead: a strength of 0.6 is followed by one of 0.15.
    if (effectStyle == 0)
        applyOverlayTextureGpu(colorSource, &layer, overlayStrength * 0.25f);
}

//==== Controls ===================================================================

juce::String GardenVelumbraEffect::paletteBarCaption() const
{
    return effectStyle != 0 ? "Full Palette" : "Limited Palette";
}

void GardenVelumbraEffect::showPaletteInChips()
{
    // Only the display copy is padded with grey; paletteColors keeps its length. The chips read
    // chipColours through the addresses given in buildControls, so update shows the new values.
    for (int i = 0; i < paletteSize; ++i)
        chipColours[(size_t) i] = i < (int) paletteColors.size() ? paletteColors[(size_t) i] : emptyChipColour;
    if (colorPickers != nullptr)
        colorPickers->update();
}

void GardenVelumbraEffect::buildControls()
{
    // Must come first: it creates the page and the Artistic Finish row that is replaced below.
    VelumbraEffect::buildControls();
    const auto pages = getTabPages();
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();

    // The palette takes the place of the Artistic Finish.
    if (artisticFinishHolder != nullptr)
    {
        // The row leaves the page before it is deleted, so the page does not keep a dead
        // component. The pointers to the controls in it are cleared too, so that later null checks
        // find them gone.
        page.removeRow(artisticFinishHolder);
        delete artisticFinishHolder;
        artisticFinishHolder = nullptr;
        artisticFinishStrengthSlider = nullptr;
        artisticFinishLinkButton = nullptr;
        finishList = nullptr;
    }

    // Takes the tab controller's width when it has one, and the page's own otherwise.
    const int columnWidth = page.controller != nullptr && page.controller->getWidth() > 0 ? page.controller->getWidth()
                                                                                          : page.getWidth();

    effectStyleSegment = new SxLabelSegmentController("effectStyleSegment", "Artist Palettes", &effectStyle, false,
                                                      false);
    effectStyleSegment->callback = this;
    effectStyleSegment->setSize(columnWidth, 53);
    effectStyleSegment->setTooltip({});
    // The order gives the stored value: Limited is 0 and Full is 1, as recolorImage and
    // applyOverlayTexture test them. The tooltips are added in the same order.
    effectStyleSegment->addSegments("Limited", 1);
    effectStyleSegment->addSegments("Full", 1);
    effectStyleSegment->addSegmentTooltip(
        "Randomly replaces the painting color with the 5 selected below in the palette color boxes");
    effectStyleSegment->addSegmentTooltip(
        "Replaces the painting color with the closest match to the 5 selected below in the palette color boxes");
    effectStyleSegment->buildSegments();
    page.addRow(effectStyleSegment, false);

    // Reuses the inherited strength that the Artistic Finish row was there to set, now as the
    // amount of palette colour.
    overlayStrengthSlider =
        makeEffectSlider("overlayStrengthSlider", popupParent, "Strength", &overlayStrength,
                         "Use this with Artist Palettes to increase how much palette color is applied to the painting",
                         this);
    page.addFullWidthRow(overlayStrengthSlider, false);
    page.setSpaceBelow(overlayStrengthSlider, -5);

    colorPaletteStyleSegment = new SxLabelSegmentController("colorPaletteStyleSegment", paletteBarCaption(),
                                                            &colorPalette, false, false);
    colorPaletteStyleSegment->callback = this;
    colorPaletteStyleSegment->setSize(columnWidth, 53);
    colorPaletteStyleSegment->setTooltip("Choose the Artist Palette style");
    // Adds segment 0 for the photo and one for each built-in palette, so artistPalettes needs
    // builtInPaletteCount + 1 entries.
    for (int i = 0; i <= builtInPaletteCount; ++i)
    {
        colorPaletteStyleSegment->addSegments(juce::String(i), 1);
        colorPaletteStyleSegment->addSegmentTooltip(artistPalettes[i].tooltip);
    }
    colorPaletteStyleSegment->buildSegments();
    page.addRow(colorPaletteStyleSegment, false);
    page.setSpaceAbove(colorPaletteStyleSegment, -5);

    auto* holder = new SxComponent(juce::String());
    holder->setBounds(0, 0, columnWidth, 50);
    // Fills chipColours before the pickers receive its addresses, so they start with the current
    // palette.
    showPaletteInChips();
    // The pickers edit these five entries directly, so chipColours has to stay in place for as
    // long as they exist.
    colorPickers = new SxLabelFiveColorPickers("colorPickersComponent", "Palette Colors", &chipColours[0],
                                               &chipColours[1], &chipColours[2], &chipColours[3], &chipColours[4],
                                               false);
    // The chips carry the row's name; the row itself is named here.
    colorPickers->setName("colorPickersComponent");
    colorPickers->ownerCallback = this;
    holder->addAndMakeVisible(colorPickers);
    // In a row 300 wide the pickers end at 270 and the button below takes 276 to 300, leaving a
    // gap of 6.
    sxSetBounds(*colorPickers, "0,0, parent.width - 30, 50");
    randomButton = new SxImageButton("randomButton");
    const juce::Image normal = sxInterfaceImage("tool_reset-grey-2");
    randomButton->setImages(false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, sxInterfaceImage("tool_reset-blue-2"),
                            1.0f, {});
    randomButton->setTooltip("Randomizes the five color boxes by choosing colors found in your image");
    randomButton->addListener(this);
    holder->addAndMakeVisible(randomButton);
    sxSetBounds(*randomButton, "parent.width - 24, 23, left + 24, top + 24");
    page.addRow(holder, false);

    // Laid out once, after the last row has been added.
    page.layoutRows();
    refreshControls();
}

void GardenVelumbraEffect::refreshControls()
{
    if (colorPaletteStyleSegment != nullptr && colorPaletteStyleSegment->label != nullptr)
        colorPaletteStyleSegment->label->setText(paletteBarCaption(), juce::dontSendNotification);
    // Copies the palette to the chips again, so this has to follow any change to paletteColors
    // that should be visible.
    showPaletteInChips();
    VelumbraEffect::refreshControls();
}

void GardenVelumbraEffect::destroyControls()
{
    // Drops the pointers without deleting anything, before the base class takes its controls down.
    // loadState, refreshControls and showPaletteInChips rely on null to mean that there are no
    // controls.
    colorPaletteStyleSegment = nullptr;
    colorPickers = nullptr;
    effectStyleSegment = nullptr;
    overlayStrengthSlider = nullptr;
    randomButton = nullptr;
    VelumbraEffect::destroyControls();
}

void GardenVelumbraEffect::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // Controls are told apart by name, so the names set in buildControls must match the strings
    // tested here.
    const juce::String name = control->getName();

    if (name == "randomButton")
    {
        // Segment 0 picks new colours from the photo; the other segments only change the order of
        // the present ones.
        if (colorPalette == 0)
        {
            pickPaletteFromImage();
        }
        else
        {
            // The shared stroke generator is also drawn from by renders on
            // other threads, which hold the GPU render lock.
            std::optional<juce::ScopedLock> renders;
            // Taken only once GPU rendering has started. The lock is released at the end of this
            // block, so the refresh and the callbacks below run without it.
            if (isGpuRenderingStarted())
                renders.emplace(getGpuRenderLock());
            shufflePalette();
        }
        refreshControls();
        notifyLayerCallback();
        // Returning here bypasses the base class handler, so the notification and the render
        // request are made directly.
        requestRender(nullptr);
        return;
    }

    if (name == "colorPaletteStyleSegment")
    {
        // Cleared first because pickPaletteFromImage changes nothing without a photo; otherwise
        // the colours of the previous segment would remain under segment 0.
        paletteColors.clear();
        if (colorPalette == 0)
            pickPaletteFromImage();
        else
            paletteColors = getBuiltInPalette(colorPalette);
        // Shows the new colours in the chips before the base class handles the change.
        refreshControls();
    }
    else if (name == "colorPickersComponent" || (colorPickers != nullptr && control == colorPickers))
    {
        // The chips edit the palette; an empty one takes all five chips.
        paletteColors.assign(chipColours.begin(), chipColours.end());
    }
    // Palette and chip changes continue here after their own step, together with the controls not
    // named above.
    VelumbraEffect::controlChanged(control);
}
