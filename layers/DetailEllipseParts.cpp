/*
 * Stores and restores detail ellipses, creates the default one and builds the ellipse tool's
 * option row. Saving maps each ellipse from the working size into a fixed square frame, and
 * loading maps it back to whatever working size is then current, so both directions must use the
 * same frame and key names. Derived transforms are not stored; they are recomputed once the
 * geometry is final.
 */
#include "layers/DetailEllipseParts.h"

#include <cmath>

#include "foundation/SxPropertySet.h"
#include "image/SxRandomNumbers.h"
#include "layers/EffectControlParts.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
constexpr float ellipseFrame = 1000.0f;

// The comparisons already reject NaN, since any comparison with it is false; the isfinite calls
// are there to reject infinity.
bool isUsableSize(const SxStrokePoint& size) noexcept
{
    return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y);
}

// Feather is not tested, because it comes from the caller and not from stored data.
bool isFinite(const SxDetailEllipse& e) noexcept
{
    return std::isfinite(e.center.x) && std::isfinite(e.center.y) && std::isfinite(e.radii.x)
           && std::isfinite(e.radii.y) && std::isfinite(e.orientation);
}

SxImageButton* makeEllipseButton(juce::Component& options, const juce::String& name, const juce::String& image,
                                 const juce::String& tooltip, juce::Button::Listener* listener)
{
    auto* button = new SxImageButton(name);
    // The hover and pressed pictures are found by suffix, so an image called tool_ellipseadd also
    // needs tool_ellipseadd_hover and tool_ellipseadd_active.
    button->setImages(false, true, true, sxInterfaceImage(image), 1.0f, {}, sxInterfaceImage(image + "_hover"),
                      1.0f, {}, sxInterfaceImage(image + "_active"), 1.0f, {});
    button->setTooltip(tooltip);
    button->addListener(listener);
    options.addAndMakeVisible(button);
    return button;
}
} // namespace

// Only sets keys and removes none, so keys already in the set that this call does not write stay
// there.
void saveDetailEllipses(SxPropertySet& set, const std::vector<SxDetailEllipse>& ellipses,
                        const SxStrokePoint& workingSize)
{
    const SxStrokePoint frame{ellipseFrame, ellipseFrame};
    const bool rescale = isUsableSize(workingSize);
    const auto writeEllipse = [&set](const SxDetailEllipse& e, const juce::String& suffix) {
        set.setFloatValue("ellipseXValue" + suffix, e.center.x);
        set.setFloatValue("ellipseYValue" + suffix, e.center.y);
        set.setFloatValue("ellipseRadiusXValue" + suffix, e.radii.x);
        set.setFloatValue("ellipseRadiusYValue" + suffix, e.radii.y);
        set.setFloatValue("mOrientation" + suffix, (float) e.orientation);
    };
    for (size_t k = 0; k < ellipses.size(); ++k)
    {
        // Works on a copy, so the caller's ellipses stay in working-size coordinates.
        SxDetailEllipse stored = ellipses[k];
        // The target size comes first and the present size second. In a 2000 x 1500 image a centre
        // at (1000, 750) is stored as (500, 500).
        if (rescale)
            stored.rescale(frame, workingSize, rescaleStretch);
        if (k == 0)
        {
            // The first ellipse has no suffix and the second gets 1, so three ellipses use the
            // keys ellipseXValue, ellipseXValue1 and ellipseXValue2 with a count of 3.
            writeEllipse(stored, {});
            set.setIntValue("numberEllipses", (int) ellipses.size());
        }
        else
        {
            writeEllipse(stored, juce::String((int) k));
        }
    }
}

std::vector<SxDetailEllipse> loadDetailEllipses(const SxPropertySet& set, const SxStrokePoint& workingSize,
                                                double feather)
{
    const SxStrokePoint frame{ellipseFrame, ellipseFrame};
    const auto readFloat = [&set](const juce::String& key) { return (float) set.getDoubleValue(key, 0.0); };
    const auto readEllipse = [&](const juce::String& suffix, bool selected) {
        SxDetailEllipse e;
        e.center = SxStrokePoint(readFloat("ellipseXValue" + suffix), readFloat("ellipseYValue" + suffix));
        e.radii = SxStrokePoint(readFloat("ellipseRadiusXValue" + suffix), readFloat("ellipseRadiusYValue" + suffix));
        e.orientation = set.getDoubleValue("mOrientation" + suffix, 0.0);
        e.feather = feather;
        e.selected = selected;
        // The sizes are swapped compared with saving. The same usability test decides, so values
        // stored unscaled for lack of a working size also come back unscaled if there is still
        // none.
        if (isUsableSize(workingSize))
            e.rescale(workingSize, frame, rescaleStretch);
        // Must follow the rescale, or the transform would describe the ellipse in the stored
        // frame.
        e.updateTransform();
        return e;
    };
    std::vector<SxDetailEllipse> ellipses;
    const SxDetailEllipse first = readEllipse({}, true);
    // Missing keys read as 0, so a set without ellipses gives zero radii here and adds nothing.
    if (first.radii.x != 0.0f && first.radii.y != 0.0f && isFinite(first))
        ellipses.push_back(first);
    // The count includes the first ellipse, hence the start at 1. Later entries are read even if
    // the first was dropped, and then no ellipse in the result is selected.
    const int count = set.getIntValue("numberEllipses", 0);
    for (int k = 1; k < count; ++k)
    {
        // Bounded by what is stored: a count beyond the entries stops there.
        if (!set.containsKey("ellipseXValue" + juce::String(k)))
            break;
        const SxDetailEllipse e = readEllipse(juce::String(k), false);
        if (isFinite(e))
            ellipses.push_back(e);
    }
    return ellipses;
}

// The divisions are on integers: 1001 x 667 gives the centre (500, 333) and radii (200, 133). A
// side shorter than 5 pixels gives a radius of 0.
SxDetailEllipse makeDefaultEllipse(const SxStrokePoint& workingSize, bool level)
{
    const int w = (int) workingSize.x;
    const int h = (int) workingSize.y;
    SxDetailEllipse e;
    e.center = SxStrokePoint((float) (w / 2), (float) (h / 2), 1.0f, 0.0f, 0.0f, 0.0f);
    e.radii = SxStrokePoint((float) (w / 5), (float) (h / 5), 1.0f, 0.0f, 0.0f, 0.0f);
    e.orientation = level ? 0.0 : systemRandomFloat() * 0.2 - 0.1;
    e.feather = 0.4;
    e.selected = true;
    e.updateTransform();
    return e;
}

EllipseRowButtons addEllipseRowButtons(juce::Component& options, int top, const juce::String& removeTooltip,
                                       juce::Button::Listener* listener)
{
    auto* addLabel = makeMaskRowLabel(options, "Add Detail", "Add Detail:", "addDetailLabel");
    // The caption's box reaches x = 90 while the add button starts at 52. The button is added
    // later and so lies on top, which leaves 52 pixels for the caption's text.
    addLabel->setBounds(0, top + 2, 90, 23);
    auto* add = makeEllipseButton(options, "addEllipseTool", "tool_ellipseadd",
                                  "Add a detail tool ellipse or several. Move and resize each ellipse to the area "
                                  "where fine detail or focus is needed.",
                                  listener);
    add->setBounds(52, top, 52, 27);

    auto* deleteLabel = makeMaskRowLabel(options, "Delete Detail", "Delete Detail:", "deleteDetailLabel");
    deleteLabel->setBounds(103, top + 2, 99, 23);
    auto* remove = makeEllipseButton(options, "removeEllipseTool", "tool_ellipsedelete", removeTooltip, listener);
    remove->setBounds(167, top, 50, 27);
    return {add, remove};
}

SxRoundRectangleButton* addEllipseApplyButton(juce::Component& options, const juce::String& name,
                                              juce::Button::Listener* listener)
{
    const SxRgbaPixel outline = SxRgbaPixel::fromArgb(255, 79, 195, 212);
    // The outline colour is passed twice, so it stays the same while the button is pressed. Only
    // the fill reacts, getting darker by 20 in each channel.
    auto* apply = new SxRoundRectangleButton(
        name, "Apply",
        "Apply your ellipse changes to the image. You can also see the changes by changing any other control in the "
        "adjust area.",
        3, outline, outline, SxRgbaPixel::fromArgb(255, 81, 196, 212), SxRgbaPixel::fromArgb(255, 61, 176, 192));
    apply->addListener(listener);
    options.addAndMakeVisible(apply);
    apply->setBounds(412, 6, 75, 18);
    return apply;
}
