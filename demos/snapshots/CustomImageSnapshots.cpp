// Snapshots of the custom image row (placeholder, a photo, a grey mask, a
// long caption) and of a row of tiled buttons, on the panels' dark grey.
#include "demos/snapshots/WidgetSnapshots.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxTiledButtons.h"

#include <cmath>

namespace
{
// A 256-pixel column (the width of an effect's page) holding one row.
class Column : public SxComponent
{
public:
    // The width is fixed here, and tiledButtons sets a wider size afterwards.
    explicit Column(int height) { setSize(256, height); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(53, 53, 53)); }
};

// A small landscape photo: sky, sun, two ranges of hills and a lake, 600 x 400.
SxImageRgbaBytes* landscapePhoto()
{
    juce::Image image(juce::Image::ARGB, 600, 400, true);
    {
        // The inner block ends the Graphics before the image is read below, as a drawing context
        // may hold back work until it is destroyed.
        juce::Graphics g(image);
        g.setGradientFill(juce::ColourGradient(juce::Colour(72, 128, 196), 0.0f, 0.0f, juce::Colour(238, 196, 150),
                                               0.0f, 260.0f, false));
        // The sky stops at 260, but the far hills start no lower than 230 and are filled down to
        // 400, so no gap is left between them.
        g.fillRect(0, 0, 600, 260);
        g.setColour(juce::Colour(255, 236, 170));
        g.fillEllipse(400.0f, 70.0f, 70.0f, 70.0f);
        // The scene is painted back to front: far hills, near hills, lake. The middle points are
        // controls that the curve does not reach: the first hill, pulled towards 120, peaks at
        // about 170, which leaves the sun, ending at 140, uncovered.
        juce::Path far;
        far.startNewSubPath(0.0f, 230.0f);
        far.quadraticTo(160.0f, 120.0f, 300.0f, 210.0f);
        far.quadraticTo(450.0f, 140.0f, 600.0f, 220.0f);
        far.lineTo(600.0f, 400.0f);
        far.lineTo(0.0f, 400.0f);
        far.closeSubPath();
        g.setColour(juce::Colour(88, 110, 140));
        g.fillPath(far);
        juce::Path near;
        near.startNewSubPath(0.0f, 300.0f);
        near.quadraticTo(220.0f, 220.0f, 600.0f, 290.0f);
        near.lineTo(600.0f, 400.0f);
        near.lineTo(0.0f, 400.0f);
        near.closeSubPath();
        g.setColour(juce::Colour(62, 112, 58));
        g.fillPath(near);
        g.setColour(juce::Colour(96, 150, 196));
        g.fillEllipse(160.0f, 320.0f, 300.0f, 50.0f);
    }
    // The caller takes over the new object; customImageRow puts it straight into a holder.
    return new SxImageRgbaBytes(image);
}

// A soft oval edge mask: white inside, fading to black at the border.
SxImageAlphaByte* ovalMask()
{
    auto* mask = new SxImageAlphaByte(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
        {
            // Offsets from the centre in units of the half width and half height, so d is 1 on the
            // oval that touches the borders.
            const float dx = (x - 150.0f) / 150.0f, dy = (y - 100.0f) / 100.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The factor 3 keeps the inner two thirds white: d = 0.8 gives 0.2 * 3 * 255 = 153,
            // the centre gives 765, cut to 255, and the corners go negative, cut to 0. The limit
            // must come before the cast, because converting an out-of-range float to a byte is
            // undefined.
            mask->setValue(x, y, (std::uint8_t)juce::jlimit(0.0f, 255.0f, (1.0f - d) * 3.0f * 255.0f));
        }
    return mask;
}

// Selects what customImageRow puts in the row. For placeholder it makes no setImage call, so the
// row stays as constructed.
enum class Shown
{
    placeholder,
    photo,
    mask
};

std::unique_ptr<juce::Component> customImageRow(Shown shown, const juce::String& caption)
{
    auto column = std::make_unique<Column>(60);
    auto* row = new SxCustomImageComponent("customImageComponent", caption);
    column->addAndMakeVisible(row);
    if (shown == Shown::photo)
    {
        // Both holders end with this block, before the returned row is painted, so the row cannot
        // count on them to keep the picture alive.
        SxHeld<SxImageRgbaBytes> photo(landscapePhoto());
        SxHeld<SxImageRgbaBytes> working(SxCustomImageComponent::makeWorkingCopy(*photo));
        row->setImage(working.get());
    }
    else if (shown == Shown::mask)
    {
        SxHeld<SxImageAlphaByte> mask(ovalMask());
        row->setImage(mask.get());
    }
    return column;
}

// A tile picture for the tiled buttons (shown at 110 x 60).
juce::Image tilePicture(juce::Colour fill)
{
    juce::Image image(juce::Image::ARGB, 220, 120, true);
    juce::Graphics g(image);
    g.setColour(fill);
    // The fill starts at 4. The 2-pixel outline, centred on 3, covers 2 to 4, so the two meet
    // without a gap.
    g.fillRoundedRectangle(4.0f, 4.0f, 212.0f, 112.0f, 14.0f);
    g.setColour(juce::Colour(81, 196, 212));
    g.drawRoundedRectangle(3.0f, 3.0f, 214.0f, 114.0f, 15.0f, 2.0f);
    return image;
}

std::unique_ptr<juce::Component> tiledButtons()
{
    auto column = std::make_unique<Column>(60);
    // Three tiles of 110 take 330 of the 400 pixels, which leaves spare width for the centring to
    // show. The column's default 256 would be too narrow.
    column->setSize(400, 60);
    auto* tiles = new SxTiledButtons(true);
    column->addAndMakeVisible(tiles);
    tiles->setBounds(0, 0, 400, 60);
    const auto normal = tilePicture(juce::Colour(45, 45, 46));
    const auto down = tilePicture(juce::Colour(66, 66, 67));
    for (const char* caption : {"Photo", "Canvas", "Frame"})
        tiles->addButton(normal, down, down, caption);
    tiles->build();
    return column;
}

const SnapshotRegistration customImageSnapshotsRegistration(
    [](std::vector<WidgetSnapshot>& list)
    {
        list.push_back({"custom-image", "placeholder", [] { return customImageRow(Shown::placeholder, "Custom Edge"); }});
        list.push_back({"custom-image", "photo", [] { return customImageRow(Shown::photo, "Custom Edge"); }});
        list.push_back({"custom-image", "grey-mask", [] { return customImageRow(Shown::mask, "Custom Edge"); }});
        // Same photo as above, so the two snapshots differ in the caption alone.
        list.push_back({"custom-image", "long-caption", [] {
                            return customImageRow(Shown::photo, "Custom Edge From A Picture Of Your Own Choice");
                        }});
        list.push_back({"tiled-buttons", "three-centred", [] { return tiledButtons(); }});
    });
} // namespace
