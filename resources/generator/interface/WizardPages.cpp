// The tips wizard's four pages (680 x 477, shown at that size): each shows
// the application's window in small with the control of its step ringed,
// a heading and a few lines of text: open a photo, pick a style, tune it,
// save. Drawn in the interface's colours; the painting in the window is
// made of dabs from a fixed sequence, so every build draws the same pages.
#include "resources/generator/interface/InterfacePictureMaker.h"

#include <cstdint>

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// Builds four pictures in one pass: makeWizardPages names each page and hands its step to
// wizardPage, whose drawing function paints background, heading, mock window and text in that
// order. The step, counted from 0, decides which control drawMockWindow rings and whether the
// strip of thumbnails appears. Later drawing covers earlier drawing, so rings come after the
// controls they surround. Positions are fixed pixels that fit this page size, so changing the size
// means moving the window and the text by hand.
constexpr int pageWidth = 680, pageHeight = 477;

// A linear congruential generator whose whole memory is this one number, so the same start value
// gives the same run of numbers.
struct WizardDabSequence
{
    std::uint32_t state;
    float next()
    {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. From
        // state 7 the next state is 7 * 1664525 + 1013904223 = 1025555898.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1. State 1025555898 gives 4006077 / 16777216, about 0.239.
        return (float)(state >> 8) / 16777216.0f;
    }
};

// The painting in the window: sky, sun, two hills and a lake, in dabs.
void drawMockPainting(juce::Graphics& g, juce::Rectangle<float> area)
{
    // Paired with restoreState at the end; without the pair the clip below would also cut off
    // whatever the caller draws next.
    g.saveState();
    // Dabs are centred inside the area but reach up to 12 pixels from their centre, so the clip
    // keeps them off the panel, the browser and the neighbouring thumbnails.
    g.reduceClipRegion(area.toNearestInt());
    g.setGradientFill(juce::ColourGradient(juce::Colour(238, 196, 140), area.getX(), area.getY(),
                                           juce::Colour(120, 170, 205), area.getX(), area.getCentreY(), false));
    g.fillRect(area);
    // The sequence restarts in each call, so the canvas and the thumbnails show the same scene
    // scaled to their areas. Dab sizes are in pixels and do not scale, which makes the thumbnails
    // look coarser.
    WizardDabSequence random{7u};
    const auto dab = [&](float x, float y, float size, juce::Colour colour) {
        // The angle runs from 0 to about 3.14, so the rotation below runs from -0.45 to about 0.49
        // radians: strokes lean to either side of level.
        const float angle = random.next() * 3.14159f;
        juce::Path p;
        // The ellipse is built around the origin so that the rotation turns it about its own
        // centre before it is moved to x, y.
        p.addEllipse(-size, -size * 0.35f, 2.0f * size, 0.7f * size);
        g.setColour(colour.withAlpha(0.85f));
        g.fillPath(p, juce::AffineTransform::rotation(angle * 0.3f - 0.45f).translated(x, y));
    };
    const float w = area.getWidth(), h = area.getHeight();
    for (int i = 0; i < 260; ++i)
    {
        const float u = random.next(), v = random.next();
        const float x = area.getX() + u * w, y = area.getY() + v * h;
        // y grows downwards, so a larger sine lifts the ridge. It starts at about 0.48 of the
        // height for u = 0, peaks at 0.37 and drops to about 0.60 for u = 1, which keeps it above
        // the lake line at 0.8.
        const float hill = area.getY() + h * (0.55f - 0.18f * std::sin(u * 3.0f + 0.4f));
        const float lake = area.getY() + h * 0.8f;
        juce::Colour colour;
        // The sky's blend 1 - 1.6 * v stays positive because the ridge lies above v = 0.625. The
        // land and lake branches draw one more random number than the sky does, so moving either
        // boundary changes all the dabs that follow.
        if (y < hill)
            colour = juce::Colour(110, 160, 200).interpolatedWith(juce::Colour(240, 200, 150), 1.0f - v * 1.6f);
        else if (y < lake)
            colour = juce::Colour(70, 110, 60).interpolatedWith(juce::Colour(150, 140, 70), random.next());
        else
            colour = juce::Colour(60, 110, 150).interpolatedWith(juce::Colour(200, 220, 230), random.next() * 0.5f);
        dab(x, y, 5.0f + random.next() * 7.0f, colour.withMultipliedBrightness(0.9f + random.next() * 0.2f));
    }
    // The sun comes after the dabs, which would otherwise cover it. Both its sides are taken from
    // the width, so it stays round in an area of any shape.
    g.setColour(juce::Colour(255, 226, 160));
    g.fillEllipse(area.getX() + w * 0.7f, area.getY() + h * 0.14f, w * 0.09f, w * 0.09f);
    g.restoreState();
}

// A round top-bar button with a simple glyph.
void drawMockButton(juce::Graphics& g, juce::Point<float> centre, int glyph)
{
    g.setColour(C::grey66);
    g.fillEllipse(centre.x - 11.0f, centre.y - 11.0f, 22.0f, 22.0f);
    g.setColour(C::text.withAlpha(0.85f));
    juce::Path p;
    // Any glyph other than 0 or 1 becomes a plain dot, which the mock window uses for the buttons
    // that no step explains.
    if (glyph == 0) // the photo
    {
        p.addRectangle(centre.x - 6.0f, centre.y - 5.0f, 12.0f, 10.0f);
        g.strokePath(p, juce::PathStrokeType(1.5f));
        g.fillEllipse(centre.x + 1.0f, centre.y - 3.0f, 3.0f, 3.0f);
    }
    else if (glyph == 1) // save: an arrow into a tray
    {
        p.startNewSubPath(centre.x, centre.y - 6.0f);
        p.lineTo(centre.x, centre.y + 2.0f);
        p.startNewSubPath(centre.x - 4.0f, centre.y - 1.0f);
        p.lineTo(centre.x, centre.y + 3.0f);
        p.lineTo(centre.x + 4.0f, centre.y - 1.0f);
        p.startNewSubPath(centre.x - 6.0f, centre.y + 2.0f);
        p.lineTo(centre.x - 6.0f, centre.y + 6.0f);
        p.lineTo(centre.x + 6.0f, centre.y + 6.0f);
        p.lineTo(centre.x + 6.0f, centre.y + 2.0f);
        g.strokePath(p, juce::PathStrokeType(1.5f));
    }
    else
        g.fillEllipse(centre.x - 2.0f, centre.y - 2.0f, 4.0f, 4.0f);
}

// The outline is 3 wide and centred on a rectangle 4 outside the area, so it reaches 5.5 beyond
// the control. The fill is translucent and tints the control, which therefore has to be drawn
// first.
void ring(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(C::turquoise.withAlpha(0.25f));
    g.fillRoundedRectangle(area.expanded(4.0f), 8.0f);
    g.setColour(C::turquoise);
    g.drawRoundedRectangle(area.expanded(4.0f), 8.0f, 3.0f);
}

// The application's window in small; step 0 .. 3 rings its control.
void drawMockWindow(juce::Graphics& g, juce::Rectangle<float> window, int step)
{
    g.setColour(C::grey32);
    g.fillRoundedRectangle(window.expanded(3.0f), 6.0f);
    g.setColour(juce::Colour(120, 120, 120));
    g.fillRect(window);
    const auto topBar = window.withHeight(34.0f);
    g.setColour(C::grey45);
    g.fillRect(topBar);
    const float y = topBar.getCentreY();
    // These centres are used again for the rings of steps 0 and 3, so a moved button takes its
    // ring along.
    const juce::Point<float> getPhoto(window.getX() + 24.0f, y), save(window.getX() + 54.0f, y);
    drawMockButton(g, getPhoto, 0);
    drawMockButton(g, save, 1);
    for (int i = 0; i < 5; ++i)
        drawMockButton(g, {window.getX() + 110.0f + 30.0f * (float)i, y}, 2);

    // Only step 1 gives up height to the browser. In the 560 x 290 window the canvas is 440 x 256,
    // or 440 x 192 on that page.
    const float panelWidth = 120.0f, browserHeight = step == 1 ? 64.0f : 0.0f;
    const auto panel = juce::Rectangle<float>(window.getRight() - panelWidth, topBar.getBottom(), panelWidth,
                                              window.getHeight() - topBar.getHeight());
    g.setColour(C::grey53);
    g.fillRect(panel);
    g.setColour(C::text.withAlpha(0.8f));
    g.setFont(juce::Font(11.0f, juce::Font::bold));
    g.drawText("ADJUST : Alla Prima", panel.withHeight(22.0f).reduced(6.0f, 0.0f), juce::Justification::centredLeft);
    for (int i = 0; i < 5; ++i)
    {
        const float sy = panel.getY() + 40.0f + 34.0f * (float)i;
        g.setColour(C::grey32);
        g.fillRoundedRectangle(panel.getX() + 10.0f, sy, panelWidth - 20.0f, 4.0f, 2.0f);
        g.setColour(C::turquoise);
        // Knobs sit at 0.30, 0.43, 0.56, 0.69 and 0.82 of the 100 pixel track; more rows would
        // soon run past its end.
        const float knob = panel.getX() + 10.0f + (panelWidth - 20.0f) * (0.3f + 0.13f * (float)i);
        g.fillEllipse(knob - 5.0f, sy - 3.0f, 10.0f, 10.0f);
    }

    const auto canvas = juce::Rectangle<float>(window.getX(), topBar.getBottom(), window.getWidth() - panelWidth,
                                               window.getHeight() - topBar.getHeight() - browserHeight);
    drawMockPainting(g, canvas.reduced(18.0f, 14.0f));

    if (step == 1)
    {
        const auto browser = juce::Rectangle<float>(window.getX(), canvas.getBottom(), canvas.getWidth(), browserHeight);
        g.setColour(C::grey40);
        g.fillRect(browser);
        for (int i = 0; i < 6; ++i)
        {
            const auto thumb = juce::Rectangle<float>(browser.getX() + 12.0f + 58.0f * (float)i, browser.getY() + 8.0f,
                                                      48.0f, 48.0f);
            drawMockPainting(g, thumb);
            // The ring reaches 5.5 into the 10 pixel gap between thumbnails, so the next one,
            // drawn later, does not cover it.
            if (i == 2)
                ring(g, thumb);
        }
    }
    // Step 1 is absent here because its ring was drawn with the thumbnails above.
    if (step == 0)
        ring(g, {getPhoto.x - 11.0f, getPhoto.y - 11.0f, 22.0f, 22.0f});
    else if (step == 2)
        ring(g, panel.reduced(4.0f));
    else if (step == 3)
        ring(g, {save.x - 11.0f, save.y - 11.0f, 22.0f, 22.0f});
}

InterfacePicture wizardPage(const juce::String& name, int step, const juce::String& heading,
                            const juce::String& text)
{
    return drawInterfacePicture(name, pageWidth, pageHeight, [=](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(C::grey58, 0.0f, 0.0f, C::grey40, 0.0f, (float)pageHeight, false));
        g.fillAll();
        // The step number in a turquoise disc, then the heading.
        g.setColour(C::turquoise);
        g.fillEllipse(32.0f, 20.0f, 36.0f, 36.0f);
        g.setColour(C::grey32);
        g.setFont(juce::Font(24.0f, juce::Font::bold));
        g.drawText(juce::String(step + 1), juce::Rectangle<float>(32.0f, 20.0f, 36.0f, 36.0f),
                   juce::Justification::centred);
        g.setColour(C::text);
        g.setFont(juce::Font(28.0f, juce::Font::bold));
        g.drawText(heading, juce::Rectangle<float>(84.0f, 18.0f, 560.0f, 40.0f), juce::Justification::centredLeft);

        drawMockWindow(g, {60.0f, 76.0f, 560.0f, 290.0f}, step);

        g.setColour(C::text.withAlpha(0.92f));
        g.setFont(juce::Font(17.0f));
        // At most three lines, and a minimum scale of 1.0 forbids squeezing the letters, so longer
        // text has to be shortened to fit.
        g.drawFittedText(text, juce::Rectangle<int>(60, 382, 560, 80), juce::Justification::centredLeft, 3, 1.0f);
    });
}
} // namespace

// The names become file names when the pages are written as a folder, so they must be unique and
// agree with the expected list. They count from 01 while the step counts from 0.
InterfacePictureList makeWizardPages()
{
    InterfacePictureList out;
    out.push_back(wizardPage("velumbraWizardPage_01", 0, "Open a photo",
                             "Click the photo button at the top left and choose a JPEG, PNG or TIFF photo, "
                             "or drop the file onto the window. The photo is painted at once."));
    out.push_back(wizardPage("velumbraWizardPage_02", 1, "Pick a style",
                             "The Style Browser along the bottom shows every painting style. Click one to "
                             "paint your photo with it; the Tab key shows and hides the browser."));
    out.push_back(wizardPage("velumbraWizardPage_03", 2, "Tune it",
                             "Move the sliders on the right to change the brush, the colours and the canvas. "
                             "Add layers such as Canvas or Soft Paint, and paint detail back in with the brushes."));
    out.push_back(wizardPage("velumbraWizardPage_04", 3, "Save your painting",
                             "Click the save button to write the painting as a JPEG, PNG or TIFF file, to keep "
                             "your settings as a preset, or to send the painting to another program."));
    return out;
}

} // namespace velumbra::resgen
