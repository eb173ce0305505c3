#include "resources/generator/BrushSheetMaker.h"

#include <cmath>

namespace velumbra::resgen
{

namespace
{

float vary(GenRandom& rng, float value, float amount, float lo, float hi)
{
    const float v = value * (1.0f + amount * (2.0f * rng.next() - 1.0f));
    return v < lo ? lo : (v > hi ? hi : v);
}

BrushStrokeShape varyShape(const BrushStrokeShape& base, float amount, GenRandom& rng)
{
    BrushStrokeShape s = base;
    s.length = vary(rng, base.length, amount * 0.25f, 0.55f, 0.92f);
    s.width = vary(rng, base.width, amount * 0.4f, 0.3f, 0.8f);
    s.bristles = static_cast<int>(std::lround(vary(rng, static_cast<float>(base.bristles), amount, 6.0f, 200.0f)));
    s.clumping = vary(rng, base.clumping, amount * 1.5f, 0.0f, 1.0f);
    // Bends go either way, so the frames do not all bow to one side.
    s.bend = base.bend * (rng.next() < 0.5f ? -1.0f : 1.0f) * (0.4f + 1.2f * rng.next());
    s.sCurve = base.sCurve * (rng.next() < 0.5f ? -1.0f : 1.0f) * (0.4f + 1.2f * rng.next());
    s.touchDown = vary(rng, base.touchDown, amount, 0.04f, 0.35f);
    s.liftOff = vary(rng, base.liftOff, amount, 0.1f, 0.6f);
    s.endWidth = vary(rng, base.endWidth, amount, 0.2f, 1.0f);
    s.roundness = vary(rng, base.roundness, amount, 0.0f, 1.0f);
    s.dryStart = vary(rng, base.dryStart, amount * 0.3f, 0.4f, 0.9f);
    s.dryness = vary(rng, base.dryness, amount, 0.1f, 1.0f);
    s.startDeposit = vary(rng, base.startDeposit, amount * 1.5f, 0.0f, 1.0f);
    s.edgeRidge = vary(rng, base.edgeRidge, amount * 1.5f, 0.0f, 1.0f);
    s.hairRelief = vary(rng, base.hairRelief, amount, 0.1f, 0.95f);
    return s;
}

} // namespace

juce::Rectangle<int> brushFrameRect(const BrushSheetStyle& style, int frame)
{
    const int col = frame % style.columns;
    const int row = frame / style.columns;
    return { col * style.frameWidth, row * style.frameHeight, style.frameWidth, style.frameHeight };
}

GenRaster makeBrushSheet(const BrushSheetStyle& style, std::uint64_t seed)
{
    GenRaster sheet(style.sheetWidth(), style.sheetHeight());
    sheet.fill(0.0f, 0.0f, 0.0f, 0.0f);
    GenRandom rng(seed);
    for (int f = 0; f < style.frameCount(); ++f)
    {
        const auto rect = brushFrameRect(style, f);
        const BrushStrokeShape shape = varyShape(style.shape, style.variation, rng);
        // Keep one pixel clear around every frame so that linear sampling of
        // the texture never bleeds a neighbour into a dab.
        paintBrushStroke(sheet, rect.getX() + 1, rect.getY() + 1, rect.getWidth() - 2, rect.getHeight() - 2, shape,
                         rng.fork());
    }
    return sheet;
}

juce::String makeAtlasText(const BrushSheetStyle& style)
{
    juce::XmlElement plist("plist");
    auto* dict = plist.createNewChildElement("dict");
    auto add = [dict](const juce::String& key, const juce::String& value) {
        dict->createNewChildElement("key")->addTextElement(key);
        dict->createNewChildElement("string")->addTextElement(value);
    };
    add("count", juce::String(style.frameCount()));
    for (int f = 0; f < style.frameCount(); ++f)
    {
        const auto rect = brushFrameRect(style, f);
        const juce::String prefix(f + 1);
        add(prefix + "_name", juce::String(style.sheetName) + "_" + juce::String(f + 1).paddedLeft('0', 2));
        add(prefix + "_x", juce::String(rect.getX()));
        add(prefix + "_y", juce::String(rect.getY()));
        add(prefix + "_width", juce::String(rect.getWidth()));
        add(prefix + "_height", juce::String(rect.getHeight()));
    }
    return plist.toString();
}

} // namespace velumbra::resgen
