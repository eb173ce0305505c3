// Artist Brushes: settings, controls and the three brush passes; the edge map
// of Swirlan Artist Brushes.
#include "layers/ArtistBrushesEffect.h"

#include <algorithm>
#include <cmath>

#include "filters/SxBevelProfiles.h"
#include "filters/SxLocalContrastMask.h"
#include "filters/SxSeriesEqualizer.h"
#include "foundation/SxTiming.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererColorBrush.h"
#include "gpu/SpriteSheet.h"
#include "image/SxAlphaFeathering.h"
#include "image/SxColourSpaces.h"
#include "image/SxHslAdjustment.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/EffectSprites.h"
#include "layers/LayerKindNames.h"
#include "layers/StrokeTensorField.h"
#include "widgets/SxComponent.h"
#include "widgets/SxLabel.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
constexpr float artistQuarterTurn = 1.5707963267948966f;
constexpr float artistFullTurn = 6.283185307179586f;

// The brush sets of the "Velumbra_Brushes" group and the factors each sets
// (0: left as the caller has it).
struct ArtistBrushSet
{
    // Names of the picture and of the atlas text that cuts it into frames, both looked up in
    // "Velumbra_Brushes". selectBrushSet gives up the set when either is missing.
    const char* image;
    const char* atlas;
    float density;
    float dabSize;
    float textureStrength;
};
// The position in this table is the brush set type that selectBrushSet takes, so inserting or
// reordering rows changes which set a type number picks. For type 1 the density becomes 1.15 and
// the dab size 0.85, while the texture factor stays at the caller's value, because its entry is 0.
constexpr ArtistBrushSet artistBrushSets[] = {
    {"Corvins_Large", "Corvins_Large_atlas", 1.0f, 0.0f, 0.0f},
    {"Corvins_Combined", "Corvins_Combined_atlas", 1.15f, 0.85f, 0.0f},
    {"Corvins_Combined_2", "Corvins_Combined_2_atlas", 1.5f, 0.7f, 0.65f},
    {"Corvins_Detail", "Corvins_Detail_atlas", 1.5f, 0.7f, 0.65f},
    {"Corvin_All", "Corvin_All_atlas", 1.5f, 0.7f, 0.65f},
    {"MColor", "MColor_atlas", 0.4f, 0.7f, 0.65f},
};

// The mask of light places over dark surroundings and the like: the local
// contrast filter as the passes use it.
void artistContrast(SxImageAlphaByte& mask, float radius)
{
    // The mask is source and destination at once. A caller that needs the grey picture again has
    // to work on a copy, as paintSecondPass does.
    computeLocalContrastMask(mask, mask, radius, 1.0f, 0.2f);
}

// Shifts each colour channel by its own random amount between -15 and +15 and leaves alpha alone.
// A channel of 250 with a draw of 0.9 gives 250 + 27 - 15 = 262, clamped to 255. Each call takes
// three numbers from the shared random sequence, so adding or dropping a call changes all later
// dabs.
SxRgbaPixel jitterForBrushChoice(SxRgbaPixel colour)
{
    const auto jitter = [](std::uint8_t value) {
        return (std::uint8_t) std::clamp((int) ((float) value + nextSharedRandomFloat() * 30.0f - 15.0f), 0, 255);
    };
    colour.red = jitter(colour.red);
    colour.green = jitter(colour.green);
    colour.blue = jitter(colour.blue);
    return colour;
}

// The slider keeps working on the float behind `bound`, so that float must live as long as the
// slider does; buildControls passes members of the effect.
SxLabelSlider* makeArtistSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                float* bound, juce::Slider::Listener* listener)
{
    auto* slider = new SxLabelSlider(name, popupParent, caption, false);
    // A third of the page is narrow for "Large Brush Size": the caption
    // narrows its letters rather than being cut.
    if (slider->label != nullptr)
    {
        sxSetBounds(*slider->label, "0, 0, parent.width, top + 23");
        slider->label->setMinimumHorizontalScale(0.6f);
    }
    slider->bindFloatValue(bound);
    slider->slider->setTooltip("");
    slider->addListener(listener);
    slider->update();
    return slider;
}
} // namespace

//==== Identity and settings ===================================================================

const LayerSettingsTable<ArtistBrushesEffect>& ArtistBrushesEffect::getSettingsTable()
{
    // Built once, on the first call, and shared by all instances; the rows hold member pointers,
    // not values. The slider names in the last column are the same strings that buildControls
    // gives its sliders, so rename them in both places.
    static const LayerSettingsTable<ArtistBrushesEffect> table = [] {
        LayerSettingsTable<ArtistBrushesEffect> t;
        t.add("largeBrushSize", &ArtistBrushesEffect::largeBrushSize, 0.5f, 0.0f, "largeBrushSizeSlider")
            .add("largeBrushFill", &ArtistBrushesEffect::largeBrushFill, 0.5f, 0.0f, "largeBrushFillSlider")
            .add("largeBrushBlend", &ArtistBrushesEffect::largeBrushBlend, 0.2f, 0.0f, "largeBrushBlendSlider");
        return t;
    }();
    return table;
}

ArtistBrushesEffect::ArtistBrushesEffect()
{
    // Inside a constructor a virtual call can't reach a subclass. Naming the class makes that
    // plain, and a subclass with settings of its own has to initialise them in its own
    // constructor.
    ArtistBrushesEffect::initSettings();
}

ArtistBrushesEffect::~ArtistBrushesEffect() = default;

Layer* ArtistBrushesEffect::createInstance() const
{
    return new ArtistBrushesEffect();
}

juce::String ArtistBrushesEffect::getTypeName() const
{
    // The result is used directly, so the kind table must hold an entry under exactly this key.
    return findLayerKindNames("ArtistBrushesEffect")->typeName;
}

juce::String ArtistBrushesEffect::getCategoryName() const
{
    return findLayerKindNames("ArtistBrushesEffect")->categoryName;
}

void ArtistBrushesEffect::initSettings()
{
    getSettingsTable().initialise(*this);
    VelumbraEffect::initSettings();
}

void ArtistBrushesEffect::randomizeSettings()
{
    // The base goes first, since whatever it picks for bristleStrength is overwritten below. With
    // 0 there, the passes work with a texture strength of 0.25 times the set's factor, for example
    // 0.1625 for a factor of 0.65.
    VelumbraEffect::randomizeSettings();
    // The brushes bring their own bristles.
    bristleStrength = 0.0f;
}

void ArtistBrushesEffect::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    VelumbraEffect::saveState(set, options);
    getSettingsTable().saveRows(*this, set);
}

void ArtistBrushesEffect::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    // These rows are read before the base loads, so the three large brush values are already in
    // place while the base's code runs.
    getSettingsTable().loadRows(*this, set);
    VelumbraEffect::loadState(set, options);
}

void ArtistBrushesEffect::buildControls()
{
    // The base has to build its controls before the tab pages are asked for; the extra row then
    // goes on the first page. Without a page nothing is added.
    VelumbraEffect::buildControls();
    const auto pages = getTabPages();
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    page.addTripleRow(makeArtistSlider("largeBrushSizeSlider", popupParent, "Large Brush Size", &largeBrushSize, this),
                      makeArtistSlider("largeBrushFillSlider", popupParent, "Fill", &largeBrushFill, this),
                      makeArtistSlider("largeBrushBlendSlider", popupParent, "Blend", &largeBrushBlend, this), false);
    page.layoutRows();
    refreshControls();
}

void ArtistBrushesEffect::paintStrokes(SxImageRgbaBytes*, std::vector<Sprite*> strokes, SpriteSheet*,
                                       LayerRenderParams*, int)
{
    // The strokes handed in are not painted, only freed, because this effect makes its own dabs in
    // process. Without this call the sprites behind the pointers would leak.
    deleteSprites(strokes);
}

//==== Brush sets ================================================================================

SxImageRgbaBytes* ArtistBrushesEffect::selectBrushSet(int type, float* factor1, float* factor2, float* factor3,
                                                      juce::String* description)
{
    // An unknown type returns null before anything is written, so the factors and the description
    // keep the caller's values.
    if (type < 0 || type >= (int) std::size(artistBrushSets))
        return nullptr;
    const ArtistBrushSet& set = artistBrushSets[type];
    SxImageRgbaBytes* image = loadResourcePackRgba("Velumbra_Brushes", set.image);
    // Both ways of saying "leave it" end here: a null pointer, when the caller doesn't want the
    // factor, and a 0 in the table.
    const auto setFactor = [](float* factor, float value) {
        if (factor != nullptr && value != 0.0f)
            *factor = value;
    };
    setFactor(factor1, set.density);
    setFactor(factor2, set.dabSize);
    setFactor(factor3, set.textureStrength);
    const juce::String atlas = readAtlasText("Velumbra_Brushes", set.atlas);
    if (description != nullptr)
        *description = atlas;
    // A picture without its atlas text can't be cut into frames, so half a set counts as none: the
    // picture is released and null returned. The factors have already been written by then, so
    // callers must go by the returned pointer.
    if (image == nullptr || atlas.isEmpty())
    {
        juce::Logger::writeToLog("Brush set \"" + juce::String(set.image) + "\" is missing from the resource pack");
        releaseAndClear(image);
    }
    return image;
}

// Finds the frame whose average colour lies nearest to the given one, by straight-line distance in
// Lab. On a tie the lower index wins, as only a strictly smaller distance replaces the best.
int ArtistBrushesEffect::findBrushByColor(const SpriteSheet& sheet, SxRgbaPixel colour, int first, int last) const
{
    // The three Lab values sit at indices 1 to 3; index 0 takes no part in the distance.
    float lab[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    pixelToLab(colour.toWord(), lab);
    int best = 0;
    float bestDistance = 65535.0f;
    // The range is cut to the frames the sheet has. If nothing remains, as with 50 to 99 on a
    // sheet of 40 frames, the loop doesn't run and frame 0 is returned, although it lies outside
    // the range.
    const int end = std::min(last, sheet.getFrameCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i)
    {
        const float* frameLab = sheet.getFrame(i).averageLab;
        const float dl = lab[1] - frameLab[1];
        const float da = lab[2] - frameLab[2];
        const float db = lab[3] - frameLab[3];
        const float distance = std::sqrt(dl * dl + da * da + db * db);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool ArtistBrushesEffect::loadPassBrushes(SpriteSheet& sheet, float& density, float& sizeFactor, float& textureFactor)
{
    // The factors must start at 1, because selectBrushSet leaves those with a 0 in the table
    // untouched and the passes multiply by them.
    density = sizeFactor = textureFactor = 1.0f;
    juce::String description;
    SxImageRgbaBytes* image = selectBrushSet(getPassBrushSetType(), &density, &sizeFactor, &textureFactor,
                                             &description);
    if (image == nullptr)
        return false;
    sheet.load(image, description, 1.0f);
    // A sheet without frames counts as a failure too, so a pass never goes on to ask for a frame
    // that isn't there.
    return sheet.getFrameCount() > 0;
}

//==== The render ===================================================================================

SxImageRgbaBytes* ArtistBrushesEffect::makeColourSource(LayerRenderParams* params, float& scaleToSource)
{
    // This factor turns input pixels into pixels of the colour source. It is set first, so that a
    // null result still leaves a usable 1.
    scaleToSource = 1.0f;
    SxImageRgbaBytes* input = params->inputImage;
    SxImageRgbaBytes* source = getSourceImage(params);
    if (input == nullptr || source == nullptr)
        return nullptr;

    // Equalised at the photo's size, so the contrast windows see every pixel;
    // the colours keep the photo's alpha.
    SxHeld<SxImageRgbaBytes> colours(source->clone());
    applyLocalHistogramEqualization(*colours, *source, 0.45f, 1.0f, 3.0f, 0.3f, 0.45f);
    adjustSaturation(colours.get(), colours.get(), getEffectiveSaturation() + strokeColorShift);
    // The alpha is multiplied in only when both sizes agree, and before the reduction below, while
    // the colours still have the size being compared.
    if (params->baseImage != nullptr && params->baseImage->getWidth() == colours->getWidth()
        && params->baseImage->getHeight() == colours->getHeight())
        colours->multiplyAlphaByImageAlpha(params->baseImage);

    // Preset previews keep the full size. Otherwise the colours shrink as soon as either side of
    // the wanted size is smaller.
    if (!params->presetPreview)
    {
        int width = 0;
        int height = 0;
        getColourSourceSize(colours->getWidth(), colours->getHeight(), width, height);
        if (width < colours->getWidth() || height < colours->getHeight())
        {
            SxHeld<SxImageRgbaBytes> reduced(new SxImageRgbaBytes(width, height));
            reduced->drawScaled(colours.get(), SxFloatRect::ofImage(colours->getWidth(), colours->getHeight()),
                                SxFloatRect::ofImage(width, height), 3);
            colours = std::move(reduced);
        }
    }
    // With an input 2000 wide and colours 1000 wide this gives 0.5, so x = 600 in the painting
    // reads column 300. Only the widths are compared, and the same factor then serves both axes,
    // which relies on the reduction keeping the proportions.
    scaleToSource = (float) colours->getWidth() / (float) input->getWidth();
    // Ownership passes to the caller; both process methods put the result into colourSource.
    return colours.release();
}

void ArtistBrushesEffect::process(LayerRenderParams* params)
{
    // Calls Layer directly and so passes over VelumbraEffect's own process; the steps needed from
    // there are called one by one below.
    Layer::process(params);
    SxImageRgbaBytes* input = params->inputImage;
    if (outputImage == nullptr || input == nullptr || getSourceImage(params) == nullptr)
        return;

    // Held until process returns, so that all three passes run within one GPU render.
    const ScopedGpuRender gpu;
    releaseAndClear(brushMask);
    brushMask = new SxImageAlphaByte(input->getWidth(), input->getHeight());
    renderBrushMask(brushMask, params);
    prepareRender();
    markTimingStart();

    // Sets colourScale as well, which the passes need for their mask radii and addGridDabs for its
    // sampling, so this must come before them.
    colourSource.reset(makeColourSource(params, colourScale));
    releaseAndClear(paintImage);
    paintImage = new SxImageRgbaBytes(input->getWidth(), input->getHeight());

    // The order matters: the first pass fills the background and lays the large dabs, and the
    // medium and detail dabs go over them. Each pass paints into the same paintImage.
    paintFirstPass(params);
    paintSecondPass(params, true, true);
    paintThirdPass(params);
    colourSource.reset();
}

// Lays dabs on a jittered grid over the painting and appends them to the list without drawing
// them. Positions and sizes are in painting pixels, while colour and mask are read at the scaled
// position in the colour source. A grid mask must therefore have the size of colourSource, not
// that of the painting.
void ArtistBrushesEffect::addGridDabs(std::vector<Sprite*>& dabs, SpriteSheet& sheet, const DabGrid& grid,
                                      float textureStrength)
{
    const SxImageRgbaBytes& colours = *colourSource;
    const int w = paintImage->getWidth();
    const int h = paintImage->getHeight();
    const float d = grid.dabSize;
    const float k = colourScale;
    // A frame number of 0 or more from the pass overrides the grid's, for each end separately; a
    // negative one leaves the grid's range in force.
    const int first = getPassFirstFrame() >= 0 ? getPassFirstFrame() : grid.firstFrame;
    const int last = getPassLastFrame() >= 0 ? getPassLastFrame() : grid.lastFrame;

    // Seeding again on each call makes the same seed give the same dabs, whatever used the random
    // numbers before. Both halves of the second pass therefore start from the same sequence.
    seedSharedRandom((int) std::lround(seed));
    const float extent = sheet.getSmallestFittedExtent({d, d});
    // Stronger texture raises the factor a little: a strength of 0.25 gives 1.2625, a strength of
    // 1 gives 1.45, each times the grid's density.
    const float factor = (textureStrength * 0.25f + 1.2f) * grid.density;
    const int cols = gridCellCount(w, extent, factor);
    const int rows = gridCellCount(h, extent, factor);
    const float stepX = (float) w / (float) cols;
    const float stepY = (float) h / (float) rows;
    const SxTensorField& field = getStrokeTensorField();
    const bool large = grid.kind == DabGrid::Kind::large;
    const bool detail = grid.kind == DabGrid::Kind::detail;

    dabs.reserve(dabs.size() + (size_t) (rows + 2) * (size_t) (cols + 2));
    // Both loops run past the last cell so that the right and bottom edges get covered. With a
    // width of 1000 and 10 columns the step is 100, and columns 10 and 11 start from x = 1000 and
    // 1100.
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            // Only detail dabs draw a number here, giving 0.5 to 1. The order of the draws in this
            // loop is part of the result: moving one changes the picture for a given seed.
            const float opacityFactor = detail ? nextSharedRandomFloat() * 0.5f + 0.5f : 1.0f;
            const int x = jitterAround((int) ((float) col * stepX), d);
            const int y = jitterAround((int) ((float) row * stepY), d);
            // Detail dabs get 0.35 to 1 of the texture strength, the others 0.15 to 0.9.
            const float strength = detail ? (nextSharedRandomFloat() * 0.65f + 0.35f) * textureStrength
                                           : (nextSharedRandomFloat() * 0.75f + 0.15f) * textureStrength;
            // Jitter and the extra cells put dabs outside the picture, and these take the nearest
            // edge pixel. For x = 1100, a scale of 0.5 and colours 500 wide, 550 becomes 499.
            const int cx = (int) std::clamp((float) x * k, 0.0f, (float) (colours.getWidth() - 1));
            const int cy = (int) std::clamp((float) y * k, 0.0f, (float) (colours.getHeight() - 1));
            const SxRgbaPixel colour = colours.getData()[cx + cy * colours.getWidth()];
            // The jittered colour only picks the brush, so that even areas don't repeat a single
            // frame. The dab itself is painted in the colour as sampled.
            const int frame = findBrushByColor(sheet, jitterForBrushChoice(colour), first, last);
            const float widthFactor = detail ? nextSharedRandomFloat() * 0.1f + 0.9f
                                             : nextSharedRandomFloat() * 0.25f + 0.75f;
            const float heightFactor = detail ? nextSharedRandomFloat() * 0.1f + 0.9f
                                              : nextSharedRandomFloat() * 0.25f + 0.75f;
            // Large dabs lie at any angle; the others follow the stroke field at their place,
            // turned by a quarter turn.
            const float orientation = large ? nextSharedRandomFloat() * artistFullTurn + artistQuarterTurn
                                            : getStrokeFieldAngle(field, x, y, w, h) + artistQuarterTurn;
            // Large dabs ignore the mask and are fully opaque, since they lay the ground. For the
            // others a mask value of 128 with a factor of 0.75 gives about 0.38.
            float opacity = 1.0f;
            if (!large)
                opacity = (grid.mask != nullptr ? (float) grid.mask->getValue(cx, cy) / 255.0f : 1.0f)
                          * opacityFactor;

            const SxStrokePoint fitted = sheet.getFittedSize(frame, {d, d});
            const float dabWidth = fitted.x * widthFactor;
            const float dabHeight = fitted.y * heightFactor;
            // At full opacity factor a mask value of 2 (0.008) drops the dab and 3 (0.012) keeps
            // it. Written as a negated "and", the test also drops a dab whose size or opacity is
            // not a number. The random draws for this cell are already done, so skipping it
            // doesn't shift the dabs that follow.
            if (!(opacity > 0.01f && dabWidth >= 1.0f && dabHeight >= 1.0f))
                continue;
            auto* sprite = new Sprite();
            sprite->setSheetFrame(sheet, frame);
            sprite->setSize(dabWidth, dabHeight);
            // The position is the top left corner, so half the size is taken off to centre the dab
            // on its grid point.
            sprite->setPosition((float) x - dabWidth / 2.0f, (float) y - dabHeight / 2.0f);
            sprite->setColor(colour);
            sprite->setTextureStrength(strength);
            sprite->setOpacity(opacity);
            sprite->setOrientation(orientation);
            dabs.push_back(sprite);
        }
    }
}

void ArtistBrushesEffect::drawDabs(std::vector<Sprite*>& dabs, SpriteSheet& sheet, float brushParameter,
                                   LayerRenderParams* params)
{
    // The list arrives row by row, and in the second pass one half after the other. Mixing it
    // keeps later rows from always lying over earlier ones.
    shuffleSprites(dabs);
    // The renderer gets only a plain pointer to the canvas. Being declared first, the canvas is
    // destroyed after the renderer.
    SxHeld<SxImageAlphaByte> canvas(loadResourcePackAlpha("Canvas", "Canvas_Large_t"));
    SpriteRendererColorBrush renderer(&sheet, brushParameter, canvas.get(), params->scale * 0.25f);
    renderer.renderSprites(paintImage, &dabs, paintImage->getWidth(), paintImage->getHeight(), true, paintImage, true,
                           true, 0.0f, 1.0f, false);
}

void ArtistBrushesEffect::paintFirstPass(LayerRenderParams* params)
{
    if (colourSource == nullptr || paintImage == nullptr || params == nullptr)
        return;
    // The painting starts as transparent white inside the photo.
    paintImage->fill(SxRgbaPixel{0, 255, 255, 255});
    if (params->inputImage != nullptr)
        paintImage->multiplyAlphaByImageAlpha(params->inputImage);

    SpriteSheet sheet;
    float density = 1.0f, sizeFactor = 1.0f, textureFactor = 1.0f;
    // When the brushes can't be loaded, the pass ends with the background already filled, so the
    // later passes and the result still have a defined picture.
    if (!loadPassBrushes(sheet, density, sizeFactor, textureFactor))
        return;
    // A bristle strength of 0 to 1 gives 0.25 to 1 before the set's factor, so some texture
    // remains even at 0.
    const float t = (bristleStrength * 0.75f + 0.25f) * textureFactor;
    DabGrid grid;
    grid.kind = DabGrid::Kind::large;
    // At a fill of 0.5 this is 2.7 times the set's density, and at a size of 0.5 the dab below
    // measures 92.5 pixels at scale 1, before the set's size factor.
    grid.density = density * (largeBrushFill * 3.2f + 1.1f);
    grid.dabSize = (largeBrushSize * 35.0f + 75.0f) * params->scale * sizeFactor;
    // Large and medium dabs choose among frames 50 to 99, detail dabs among 0 to 49, unless the
    // pass names its own range.
    grid.firstFrame = 50;
    grid.lastFrame = 99;
    OwnedSprites dabs;
    addGridDabs(dabs.list, sheet, grid, t);
    drawDabs(dabs.list, sheet, largeBrushBlend * 0.5f, params);
}

// Gathers up to two layers of medium dabs in one list and draws them together, so that both mix in
// the shuffle. With both flags off it does nothing.
void ArtistBrushesEffect::paintSecondPass(LayerRenderParams* params, bool firstSubPass, bool secondSubPass)
{
    if (colourSource == nullptr || paintImage == nullptr || params == nullptr || !(firstSubPass || secondSubPass))
        return;
    SpriteSheet sheet;
    float density = 1.0f, sizeFactor = 1.0f, textureFactor = 1.0f;
    if (!loadPassBrushes(sheet, density, sizeFactor, textureFactor))
        return;
    const float t = (bristleStrength * 0.75f + 0.25f) * textureFactor;
    const float s = params->scale;
    // The masks have the size of the colour source, so the radius is scaled along with it: scale 2
    // and a colour scale of 0.5 give 50.
    const float radius = s * 50.0f * colourScale;

    // B: the places darker than their surroundings, light; A adds the
    // places lighter than theirs.
    const SxImageAlphaByte grey(*colourSource);
    // Each mask starts from its own copy, as the filter overwrites what it works on and the grey
    // is needed again for A.
    SxImageAlphaByte maskB(&grey);
    maskB.invert();
    artistContrast(maskB, radius);
    maskB.invert();

    OwnedSprites dabs;
    DabGrid grid;
    grid.kind = DabGrid::Kind::medium;
    grid.firstFrame = 50;
    grid.lastFrame = 99;
    if (firstSubPass)
    {
        SxImageAlphaByte maskA(&grey);
        artistContrast(maskA, radius);
        maskA.invert();
        // Screening keeps a place light when either mask is light; two values of 128 give about
        // 192. A must be inverted before this, or its dark places would count instead.
        maskA.screenWith(maskB);
        grid.density = largeBrushFill * 0.6f + 1.2f;
        grid.dabSize = (largeBrushSize * 35.0f + 50.0f) * s * sizeFactor;
        // The grid only borrows the mask, which ends with this block. That holds because
        // addGridDabs reads it at once and the next block sets its own.
        grid.mask = &maskA;
        addGridDabs(dabs.list, sheet, grid, t);
    }
    if (secondSubPass)
    {
        // The second layer is finer and goes only where B is light: at middle settings its dabs
        // measure 32.5 pixels against 67.5 for the first, before scale and set factor.
        grid.density = largeBrushFill * 1.1f + 1.1f;
        grid.dabSize = (largeBrushSize * 25.0f + 20.0f) * s * sizeFactor;
        grid.mask = &maskB;
        addGridDabs(dabs.list, sheet, grid, t);
    }
    drawDabs(dabs.list, sheet, largeBrushBlend * 0.5f, params);
}

void ArtistBrushesEffect::paintThirdPass(LayerRenderParams* params)
{
    if (colourSource == nullptr || paintImage == nullptr || params == nullptr)
        return;
    SpriteSheet sheet;
    float density = 1.0f, sizeFactor = 1.0f, textureFactor = 1.0f;
    if (!loadPassBrushes(sheet, density, sizeFactor, textureFactor))
        return;
    const float t = (bristleStrength * 0.75f + 0.25f) * textureFactor;
    const float s = params->scale;

    // Light along the photo's dark edges.
    SxImageAlphaByte maskC(*colourSource);
    // The radius is four times that of the second pass, so each place is compared with a much
    // wider surrounding.
    artistContrast(maskC, s * 200.0f * colourScale);
    maskC.invert();

    DabGrid grid;
    grid.kind = DabGrid::Kind::detail;
    // Detail dabs follow brushThickness and brushSize rather than the large brush settings. At 0.5
    // each, the density is 1.4 times the set's and the dab 42.5 pixels at scale 1, before the size
    // factor.
    grid.density = density * (brushThickness * 1.8f + 0.5f);
    grid.dabSize = (brushSize * 25.0f + 30.0f) * s * sizeFactor;
    grid.firstFrame = 0;
    grid.lastFrame = 49;
    grid.mask = &maskC;
    OwnedSprites dabs;
    addGridDabs(dabs.list, sheet, grid, t);
    // The brush parameter lies 0.25 above that of the other passes: a blend of 0.2 gives 0.35 here
    // and 0.1 there.
    drawDabs(dabs.list, sheet, largeBrushBlend * 0.5f + 0.25f, params);
}

//==== Swirlan Artist Brushes ==========================================================================

SwirlanArtistBrushesEffect::SwirlanArtistBrushesEffect()
{
    initSettings();
}

Layer* SwirlanArtistBrushesEffect::createInstance() const
{
    return new SwirlanArtistBrushesEffect();
}

juce::String SwirlanArtistBrushesEffect::getTypeName() const
{
    return findLayerKindNames("SwirlanArtistBrushesEffect")->typeName;
}

// Paints no dabs: it finds the edges in the same colour source and fills them with one flat colour
// on opaque black. The brush passes and their sprite sheets are not used.
void SwirlanArtistBrushesEffect::process(LayerRenderParams* params)
{
    // Processor work only: no GPU render lock.
    Layer::process(params);
    SxImageRgbaBytes* input = params->inputImage;
    if (outputImage == nullptr || input == nullptr || getSourceImage(params) == nullptr)
        return;
    const int width = input->getWidth();
    const int height = input->getHeight();

    releaseAndClear(brushMask);
    brushMask = new SxImageAlphaByte(width, height);
    renderBrushMask(brushMask, params);
    prepareRender();
    markTimingStart();

    // A local takes the scale here, so the colourScale member keeps its value.
    float reduction = 1.0f;
    colourSource.reset(makeColourSource(params, reduction));
    // Leaving here keeps the previous paintImage, which is replaced only once the colours exist.
    if (colourSource == nullptr)
        return;

    releaseAndClear(paintImage);
    paintImage = new SxImageRgbaBytes(width, height);
    paintImage->fill(SxRgbaPixel{255, 0, 0, 0});

    const float s = params->scale;
    SxImageAlphaByte edges(*colourSource);
    computeLocalContrastMask(edges, edges, s * 15.0f * reduction, 1.0f, 0.9f);
    edges.invert();
    {
        // The feathering reads one image and writes another, so it needs a copy of the edges; the
        // block frees the copy as soon as it is done. The width is cut to whole pixels: a
        // brushSize of 0.25 at scale 1 gives 2.
        const SxImageAlphaByte unfeathered(&edges);
        SxBevelStraightSoft bevel;
        featherAlphaEdges(&unfeathered, &edges, (int) (brushSize * 10.0f * s), true, &bevel);
    }
    // The edges hold all that is needed from here on, so the colours are freed before another
    // full-size mask may be made.
    colourSource.reset();

    // The edges were found at the working size; they cover the whole painting.
    if (edges.getWidth() != width || edges.getHeight() != height)
    {
        SxImageAlphaByte fitted(width, height);
        SxFloatRect from = SxFloatRect::ofImage(edges.getWidth(), edges.getHeight());
        SxFloatRect to = SxFloatRect::ofImage(width, height);
        fitted.drawScaled(&edges, from, to, 1);
        paintImage->fillColourThroughMask(SxRgbaPixel{255, 0, 0, 255}, &fitted);
        return;
    }
    paintImage->fillColourThroughMask(SxRgbaPixel{255, 0, 0, 255}, &edges);
}
