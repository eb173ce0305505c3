/*
 * Keeps a list of ellipses that the user edits with a tool and turns it into an alpha mask for the
 * render. Buttons and the tool change the list or the inverted flag; process then compares both
 * with the copies taken at the last build and renders again only if something differs. Rendering
 * runs in parallel row bands with a dither seeded from the shapes. The list outlives the controls,
 * which can be closed and built again around it.
 */
#include "extras/tools/EllipseAddon.h"

#include <cstring>

#include "extras/tools/AddonTools.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/DetailEllipseParts.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "layers/LayerRenderParams.h"
#include "tools/SxEllipseTool.h"
#include "tools/SxToolHost.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// The transform is derived from the shape's fields, so it is brought up to date before the rescale
// and again after it. A source without width or height is refused, as no scale can be formed from
// it.
void rescaleAll(std::vector<SxDetailEllipse>& ellipses, SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    if (from == nullptr || to == nullptr || from->getWidth() <= 0 || from->getHeight() <= 0)
        return;
    for (auto& e : ellipses)
    {
        e.updateTransform();
        e.rescale(addonImageSize(*to), addonImageSize(*from), rescaleStretch);
        e.updateTransform();
    }
}

// The selected flag is left out on purpose of the comparison: selecting an ellipse does not alter
// the mask and must not cause a rebuild. A new field that affects the rendering belongs both here
// and in seedOf.
bool sameShape(const SxDetailEllipse& a, const SxDetailEllipse& b)
{
    return a.center.x == b.center.x && a.center.y == b.center.y && a.radii.x == b.radii.x && a.radii.y == b.radii.y
           && a.orientation == b.orientation && a.feather == b.feather;
}

// The seed of the dither: the shapes' bits mixed, so one list gives one mask.
juce::int64 seedOf(const std::vector<SxDetailEllipse>& ellipses, bool inverted)
{
    juce::uint64 h = inverted ? 0x9e3779b97f4a7c15ull : 0x51afd7ed558ccd25ull;
    const auto mix = [&h](double v) {
        juce::uint64 bits;
        // Copying the bytes reads the bits of the double without breaking the aliasing rules.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    };
    for (const auto& e : ellipses)
        for (double v : {(double) e.center.x, (double) e.center.y, (double) e.radii.x, (double) e.radii.y,
                         e.orientation, e.feather})
            mix(v);
    return (juce::int64) h;
}

// One ellipse over the whole mask, row bands in parallel, each band's dither
// from its own generator seeded from seed and its first row.
void renderEllipseRows(const SxDetailEllipse& ellipse, SxImageAlphaByte& mask, bool inverted, juce::int64 seed)
{
    sxParallelPixelRows(0, mask.getHeight(), mask.getWidth(), [&](int firstRow, int endRow) {
        // A generator shared by the bands would be used from several threads at once, and its
        // numbers would depend on their timing. The first row enters the seed, so a band starting
        // at row 64 uses seed + 506816, and cutting the bands elsewhere changes the dither.
        juce::Random random(seed + (juce::int64) firstRow * 7919);
        ellipse.renderMaskRows(mask, inverted, firstRow, endRow, random);
    });
}
} // namespace

EllipseAddon::EllipseAddon(Layer& owner) : AddonCallback(owner) {}

EllipseAddon::~EllipseAddon()
{
    releaseAndClear(detailMask);
}

//==== The ellipse tool's callback ==================================================

void EllipseAddon::ellipsesChanged()
{
    // The controls are refreshed before the layer's callback hears of the change.
    getOwner().refreshControls();
    getOwner().notifyLayerCallback();
}

//==== Own operations ===================================================================

void EllipseAddon::deselectAllEllipses()
{
    for (auto& e : ellipses)
        e.selected = false;
}

void EllipseAddon::renderMask(SxImageAlphaByte& mask)
{
    // An empty list leaves the mask as the caller passed it, even when inverted is set.
    if (ellipses.empty() || mask.getWidth() <= 0 || mask.getHeight() <= 0)
        return;
    // Drawn 1.2 times as wide as shown, so the fall-off reaches past the outline.
    std::vector<SxDetailEllipse> widened(ellipses);
    // The widening is applied to a copy, so the outlines and the saved shapes keep their size: a
    // radius of 100 is drawn as 120. The transform must follow the new radii.
    for (auto& e : widened)
    {
        e.radii.x *= 1.2f;
        e.radii.y *= 1.2f;
        e.updateTransform();
    }
    const juce::int64 seed = seedOf(ellipses, inverted);
    if (widened.size() == 1)
    {
        renderEllipseRows(widened.front(), mask, inverted, seed);
        return;
    }
    // Several: the cores (255 inside) screened together, so that the
    // regions add up; the plain mask is their inverse. Screening the plain
    // masks themselves would fill every core with the 255 around the others.
    SxImageAlphaByte scratch(mask.getWidth(), mask.getHeight());
    // Zero is the neutral value for screening, so the first ellipse comes through unchanged.
    mask.clear();
    for (size_t i = 0; i < widened.size(); ++i)
    {
        scratch.clear();
        // Rendered as inverted whatever the flag says, because the screening needs the cores
        // bright. The index shifts the seed so that the ellipses do not share one noise pattern.
        // By the usual screen formula, two overlapping values of 128 give about 192.
        renderEllipseRows(widened[i], scratch, true, seed + (juce::int64) i * 104729);
        mask.screenWith(scratch);
    }
    if (!inverted)
        mask.invert();
}

// Only the flag changes here. The mask is rebuilt at the next process call, when maskIsCurrent
// finds that the flag differs.
bool EllipseAddon::toggleInverted()
{
    inverted = !inverted;
    return inverted;
}

// A default point stands for an unknown size, when there is no callback or no working image.
// Loading, saving and the default ellipse all take their size from here.
SxStrokePoint EllipseAddon::getWorkingSize() const
{
    if (getOwner().callback != nullptr)
        if (const SxImageRgbaBytes* working = getOwner().callback->getWorkingImage())
            return addonImageSize(*working);
    return {};
}

SxDetailEllipse EllipseAddon::makeDefaultEllipse() const
{
    auto* host = SxToolHost::getInstance();
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::makeDefaultEllipse(getWorkingSize(), host != nullptr && host->isHost(7));
}

//==== The add-on ==========================================================================

bool EllipseAddon::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return false;
    const juce::String name = control->getName();
    if (name == "invertEllipseButton")
    {
        toggleInverted();
        return false;
    }
    if ((name != "addEllipseTool" && name != "removeEllipseTool") || ellipseTool == nullptr)
        return false;
    if (name == "addEllipseTool")
    {
        // Tested before anything is deselected, so a click at the limit leaves the selection as it
        // was.
        if ((int) ellipses.size() >= ellipseTool->maxEllipses)
            return false;
        // Clears the older selection, so that a later Remove does not take those ellipses along
        // with the new one.
        deselectAllEllipses();
        SxDetailEllipse ellipse = makeDefaultEllipse();
        ellipseTool->addEllipse(ellipse);
    }
    else
    {
        ellipseTool->removeSelectedEllipses(true);
    }
    updateButtons();
    // Outlines the user had hidden are shown again, so the result of the click is visible.
    ellipseTool->outlinesHidden = false;
    if (LayerCallback* callback = getOwner().callback)
    {
        // An ellipse tool that is already active skips the switch and only the repaint follows.
        if (!ellipseTool->isActive())
        {
            callback->setActiveTool(nullptr);
            callback->setActiveTool(ellipseTool);
        }
        callback->repaintDocument();
    }
    return false;
}

// The pointers are null while no controls are built, so this may be called at any time. With
// maxEllipses at 4, Add is enabled for 0 to 3 ellipses and Remove from 1 upwards.
void EllipseAddon::updateButtons()
{
    const int count = (int) ellipses.size();
    if (addButton != nullptr && ellipseTool != nullptr)
        addButton->setEnabled(count < ellipseTool->maxEllipses);
    if (removeButton != nullptr)
        removeButton->setEnabled(count > 0);
}

void EllipseAddon::buildControls(Layer* owner)
{
    if (!usesDetailEllipses())
        return;
    // Drops the tool of an earlier build first, so that repeated calls do not leave two ellipse
    // tools on the layer.
    controlsClosed();
    Layer& layer = owner != nullptr ? *owner : getOwner();
    ellipseTool = new SxEllipseTool("ellipseTool", sxInterfaceImage("Ellipse_New_Toolbar"),
                                    sxInterfaceImage("Ellipse_New_Toolbar"),
                                    sxInterfaceImage("Ellipse_New_Toolbar_Active"));
    layer.addTool(ellipseTool);
    ellipseTool->setBounds(115, 0, 50, 27);
    ellipseTool->client = this;
    ellipseTool->setTooltip("Show or hide the detail tool ellipse. Move and resize the ellipse to an area where fine "
                            "detail or focus is needed.");

    juce::Component& options = *ellipseTool->toolUIComponent;
    const EllipseRowButtons buttons =
        addEllipseRowButtons(options, 0, "Use this to delete the detail tool ellipse(s).", &layer);
    addButton = buttons.add;
    removeButton = buttons.remove;
    auto* invert = makeMaskRowButton(options, "invertEllipseButton", "Invert", "Invert the strokes in the image.",
                                     &layer, cyanMaskButtonColours());
    sxSetBounds(*invert, "220, 5, left + 65, top+20");
    addEllipseApplyButton(options, "applyButton", &layer);
    // The list may already hold ellipses at this point, for example from loadState, so the buttons
    // are set from its count.
    updateButtons();
}

void EllipseAddon::loadState(SxPropertySet& set, LayerStateOptions*)
{
    ellipses = loadDetailEllipses(set, getWorkingSize(), SxDetailEllipse().feather);
}

void EllipseAddon::saveState(SxPropertySet& set, LayerStateOptions*)
{
    saveDetailEllipses(set, ellipses, getWorkingSize());
}

void EllipseAddon::imageChanged(SxImageRgbaBytes*, bool)
{
    if (removeButton != nullptr)
        removeButton->setEnabled(!ellipses.empty());
}

void EllipseAddon::controlsClosed()
{
    // The buttons live in the tool's option area and go with it.
    addButton = nullptr;
    // Cleared before the tool is dropped, so that updateButtons and imageChanged do not reach
    // deleted buttons.
    removeButton = nullptr;
    dropAddonTool(getOwner(), ellipseTool);
    ellipseTool = nullptr;
}

void EllipseAddon::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    rescaleAll(ellipses, from, to);
}

// The sizes are swapped to reverse rescaleToImage: shapes taken from 800 to 4000 pixels are
// brought from 4000 back to 800. No copy is kept, so the calls must come in pairs with the same
// images.
void EllipseAddon::restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    rescaleAll(ellipses, to, from);
}

// The list lengths are compared first, which keeps the index into maskEllipses within bounds. The
// order of the ellipses counts as well, since it enters the seed.
bool EllipseAddon::maskIsCurrent(int width, int height) const
{
    if (detailMask == nullptr || detailMask->getWidth() != width || detailMask->getHeight() != height
        || maskInverted != inverted || maskEllipses.size() != ellipses.size())
        return false;
    for (size_t i = 0; i < ellipses.size(); ++i)
        if (!sameShape(maskEllipses[i], ellipses[i]))
            return false;
    return true;
}

void EllipseAddon::process(LayerRenderParams* params)
{
    if (params == nullptr || params->inputImage == nullptr)
        return;
    const int width = params->inputImage->getWidth(), height = params->inputImage->getHeight();
    if (width <= 0 || height <= 0 || maskIsCurrent(width, height))
        return;
    // The new mask is complete before the old one is released. This object keeps the reference in
    // detailMask until the next rebuild or the destructor.
    auto* mask = new SxImageAlphaByte(width, height);
    renderMask(*mask);
    releaseAndClear(detailMask);
    detailMask = mask;
    // These copies describe what detailMask shows and must be updated together with it, or
    // maskIsCurrent would judge the wrong state.
    maskEllipses = ellipses;
    maskInverted = inverted;
    ++maskBuilds;
}
