/*
 * Works out and draws a crop rectangle over a photo, keeping no state except the handle images
 * that paint holds on to after its first call. layoutPhoto gives the photo's area, rectOfFractions
 * turns fractions into a crop within it, and fractionsOf turns a crop back into fractions.
 * dragModeAt classifies a press. After a change, repaintMove and repaintCornerDrag need the
 * rectangle from before as well as after, so a caller has to copy it before moving it. Both ends
 * of a rectangle belong to it, which is why + 1 and - 1 recur.
 */
#include "widgets/SxCropFrame.h"

#include <algorithm>

#include "widgets/ColorComponent.h"
#include "widgets/SxInterfaceImages.h"

namespace SxCropFrame
{
int widthOf(const SxFloatRect& r)
{
    // Edges 10 and 19 cover 10 pixels. A fraction is cut off: 13.67 to 385.33 gives 372, not
    // 372.67.
    return (int)(r.right - r.left + 1.0f);
}

int heightOf(const SxFloatRect& r)
{
    return (int)(r.bottom - r.top + 1.0f);
}

juce::Rectangle<int> wholeRect(const SxFloatRect& r)
{
    // The position is truncated but the size is counted from the unrounded edges, so 10.5 to 20.5
    // becomes x 10, width 11.
    return {(int)r.left, (int)r.top, widthOf(r), heightOf(r)};
}

SxFloatRect layoutPhoto(float W, float H, int iw, int ih)
{
    // Keeps the divisions below from dividing by zero. The result still counts as one pixel, for
    // which fractionsOf answers with the whole photo.
    if (iw <= 0 || ih <= 0)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const float s = std::min(W / (float)iw, H / (float)ih);
    const float a = (float)iw / (float)ih;
    // The longer side gets 10 and the other its share: 3000 x 2000 has a = 1.5, so mx is 10 and my
    // is 6.67.
    const float mx = a < 1.0f ? 10.0f * a : 10.0f;
    const float my = a < 1.0f ? 10.0f : 10.0f / a;

    SxFloatRect fitted(0.0f, 0.0f, (float)(iw - 1), (float)(ih - 1));
    fitted.fitCentredInto(SxFloatRect(0.0f, 0.0f, (float)((int)((float)iw * s) - 1), (float)((int)((float)ih * s) - 1)));

    // The margin comes off here and again in the edges below. With a fit of 600 on a surface 600
    // wide, wR is 580, left is 10 + 10 = 20 and right is 20 + 580 - 1 - 20 = 579, which leaves 560
    // pixels.
    const int wR = (int)((float)widthOf(fitted) - 2.0f * mx);
    const int hR = (int)((float)heightOf(fitted) - 2.0f * my);
    SxFloatRect placed;
    placed.left = (float)((int)(W - (float)wR) / 2) + mx;
    placed.top = (float)((int)(H - (float)hR) / 2) + my;
    placed.right = placed.left + (float)wR - 1.0f - 2.0f * mx;
    placed.bottom = placed.top + (float)hR - 1.0f - 2.0f * my;

    // Crossed edges mean the margins used up the space. Equal edges are still one pixel and are
    // kept.
    if (placed.left > placed.right || placed.top > placed.bottom)
    {
        SxFloatRect small(fitted.left * 0.85f, fitted.top * 0.85f, fitted.right * 0.85f, fitted.bottom * 0.85f);
        const int w = widthOf(small);
        const int h = heightOf(small);
        placed.left = (float)((int)(W - (float)w) / 2);
        placed.top = (float)((int)(H - (float)h) / 2);
        placed.right = placed.left + (float)w - 1.0f;
        placed.bottom = placed.top + (float)h - 1.0f;
    }
    return placed;
}

SxFloatRect fractionsOf(const SxFloatRect& area, const SxFloatRect& crop)
{
    const float w1 = (float)(widthOf(area) - 1);
    const float h1 = (float)(heightOf(area) - 1);
    if (w1 <= 0.0f || h1 <= 0.0f)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    // Right and bottom are measured back from the far edge, so a crop ending where the area ends
    // gives exactly 1 even when widthOf or heightOf cut off a fraction.
    return {(crop.left - area.left) / w1, (crop.top - area.top) / h1, 1.0f - (area.right - crop.right) / w1,
            1.0f - (area.bottom - crop.bottom) / h1};
}

SxFloatRect rectOfFractions(const SxFloatRect& area, const SxFloatRect& f)
{
    // The same divisors as in fractionsOf. A fraction of 1 lands on area.left + w1, less than a
    // pixel short of area.right when the edges hold fractions.
    const float w1 = (float)(widthOf(area) - 1);
    const float h1 = (float)(heightOf(area) - 1);
    return {area.left + w1 * f.left, area.top + h1 * f.top, area.left + w1 * f.right, area.top + h1 * f.bottom};
}

void addPanelBackdrop(juce::Component& panel)
{
    // Later children are drawn over earlier ones, so the opaque background has to be added first.
    // No pointer is kept here: whoever deletes the panel's children, as SxComponent's destructor
    // does, frees all three.
    auto* background = new ColorComponent();
    background->colour = juce::Colour(32, 32, 32);
    background->setOpaque(true);
    panel.addAndMakeVisible(background);
    background->setBounds("0, 0, left + parent.width, top+parent.height");

    auto* titleStrip = new SxColorComponent();
    titleStrip->setColor(SxRgbaPixel::fromArgb(255, 72, 72, 72));
    panel.addAndMakeVisible(titleStrip);
    titleStrip->setBounds("0, 0, left + parent.width, top + 26");

    auto* title = new juce::Label("presetEffectTitleLabel", "Crop");
    title->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    title->setFont(juce::Font(14.0f, juce::Font::plain));
    title->setJustificationType(juce::Justification::centred);
    panel.addAndMakeVisible(title);
    // The left edge depends on the label's own width, so the bounds are resolved repeatedly until
    // they settle; in a panel 300 wide that is around x = 150 - 95 = 55.
    sxSetBounds(*title, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

int dragModeAt(const SxFloatRect& crop, const SxStrokePoint& at)
{
    const float l = crop.left;
    const float t = crop.top;
    const float w = (float)widthOf(crop);
    const float h = (float)heightOf(crop);
    const SxStrokePoint corners[4] = {{l, t}, {l + w - 1.0f, t}, {l, t + h - 1.0f}, {l + w - 1.0f, t + h - 1.0f}};
    // The order of corners matches DragMode, so index k is mode k + 1. Corners go before the
    // inside test because their circles reach into the crop and beyond it; where circles overlap
    // on a small crop, the first corner wins.
    for (int k = 0; k < 4; ++k)
        if (corners[k].getDistanceFrom(at) <= 20.0f)
            return k + 1;
    return crop.contains(at) ? dragWhole : dragNothing;
}

void moveWithin(SxFloatRect& crop, const SxFloatRect& area, float dx, float dy)
{
    const float rightmost = area.left + (float)widthOf(area) - 1.0f;
    const float bottommost = area.top + (float)heightOf(area) - 1.0f;
    // With an area of 0 to 99 and a crop of 80 to 95, dx is held to -80 to 4. Including 0 in the
    // range keeps the lower limit from passing the upper one when the crop already sticks out.
    // Each axis is limited separately, so a crop stopped at one side still slides along it.
    dx = juce::jlimit(std::min(0.0f, area.left - crop.left), std::max(0.0f, rightmost - crop.right), dx);
    dy = juce::jlimit(std::min(0.0f, area.top - crop.top), std::max(0.0f, bottommost - crop.bottom), dy);
    crop.left += dx;
    crop.right += dx;
    crop.top += dy;
    crop.bottom += dy;
}

void repaintCornerDrag(juce::Component& surface, const SxFloatRect& old, const SxFloatRect& r, bool leftSide,
                       bool topSide)
{
    const float m = 45.0f;
    // edgeX0 to edgeX1 is the strip the moved vertical edge swept: a right edge going from 200 to
    // 220 repaints x 155 to 265. The opposite edges are read from r alone, so they must be the
    // same in old and r.
    const float edgeX0 = leftSide ? std::min(old.left, r.left) : std::min(old.right, r.right);
    const float edgeX1 = leftSide ? std::max(old.left, r.left) : std::max(old.right, r.right);
    const float edgeY0 = topSide ? std::min(old.top, r.top) : std::min(old.bottom, r.bottom);
    const float edgeY1 = topSide ? std::max(old.top, r.top) : std::max(old.bottom, r.bottom);
    const float spanL = leftSide ? edgeX0 : r.left;
    const float spanR = leftSide ? r.right : edgeX1;
    const float spanT = topSide ? edgeY0 : r.top;
    const float spanB = topSide ? r.bottom : edgeY1;
    surface.repaint(wholeRect({spanL - m, edgeY0 - m, spanR + m, edgeY1 + m}));
    surface.repaint(wholeRect({edgeX0 - m, spanT - m, edgeX1 + m, spanB + m}));
}

void repaintMove(juce::Component& surface, const SxFloatRect& old, const SxFloatRect& now)
{
    SxFloatRect outer = old;
    outer.unionWith(now);
    outer.expand(45.0f);
    SxFloatRect overlap(std::max(old.left, now.left), std::max(old.top, now.top), std::min(old.right, now.right),
                        std::min(old.bottom, now.bottom));
    juce::RectangleList<int> ring(wholeRect(outer));
    // The photo itself does not move, so the inside of both crops looks the same before and after.
    // Shrinking takes 45 from each side, hence an overlap must exceed 90 both ways to leave a
    // middle to skip.
    if (!overlap.isEmpty() && overlap.right - overlap.left > 90.0f && overlap.bottom - overlap.top > 90.0f)
    {
        overlap.expand(-45.0f);
        ring.subtract(wholeRect(overlap));
    }
    for (const auto& r : ring)
        surface.repaint(r);
}

void paint(juce::Graphics& g, const juce::Image& preview, const SxFloatRect& area, const SxFloatRect& crop)
{
    // Loaded once, on the first call, in the corner order of xs and ys below.
    static const juce::Image handles[4] = {sxInterfaceImage("crop-circle-u.l"), sxInterfaceImage("crop-circle-u.r"),
                                           sxInterfaceImage("crop-circle-l.l"), sxInterfaceImage("crop-circle-l.r")};
    const float l = crop.left;
    const float t = crop.top;
    const float w = (float)widthOf(crop);
    const float h = (float)heightOf(crop);
    const auto imageArea = wholeRect(area);
    const auto cropArea = wholeRect(crop);

    g.saveState();
    g.setOpacity(1.0f);
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    // The photo is drawn twice into the same target, first outside the crop and later only inside
    // it, so both parts line up at the frame.
    g.excludeClipRegion(cropArea);
    g.drawImage(preview, imageArea.toFloat());
    g.restoreState();

    g.saveState();
    g.setOpacity(0.6f);
    g.setColour(juce::Colour((juce::uint8)15, (juce::uint8)15, (juce::uint8)15, (juce::uint8)160));
    // Dims the crop as well; the second drawing of the photo then covers that part again.
    g.fillRect(imageArea);
    g.reduceClipRegion(cropArea);
    g.setOpacity(1.0f);
    g.drawImage(preview, imageArea.toFloat());
    g.restoreState();

    g.setOpacity(1.0f);
    g.setColour(juce::Colours::white);
    // l + w is one past the last pixel: a crop from 10 to 19 has its right line at 20.
    g.drawLine(l, t, l + w, t, 3.0f);
    g.drawLine(l + w, t, l + w, t + h, 3.0f);
    g.drawLine(l + w, t + h, l, t + h, 3.0f);
    g.drawLine(l, t + h, l, t, 3.0f);

    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    const float xs[4] = {l, l + w, l, l + w};
    const float ys[4] = {t, t, t + h, t + h};
    for (int k = 0; k < 4; ++k)
        if (handles[k].isValid())
            g.drawImage(handles[k], (int)(xs[k] - 10.0f), (int)(ys[k] - 10.0f), 20, 20, 0, 0, handles[k].getWidth(),
                        handles[k].getHeight());
}
} // namespace SxCropFrame
