#include "resources/generator/BrushSheetMaker.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace velumbra::resgen
{

namespace
{

float vary(GenRandom& rng, float value, float amount, float lo, float hi)
{
    const float v = value * (1.0f + amount * (2.0f * rng.next() - 1.0f));
    return v < lo ? lo : (v > hi ? hi : v);
}

BrushStrokeShape varyShape(const BrushStrokeShape& base, float amount, float widthFactor, GenRandom& rng)
{
    BrushStrokeShape s = base;
    s.length = vary(rng, base.length, amount * 0.25f, 0.55f, 0.92f);
    s.width = std::clamp(base.width * widthFactor, 0.3f, 0.8f);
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

// The range of mark widths in a sheet, as factors of its style's width.
constexpr float narrowestMark = 0.5f;
constexpr float broadestMark = 1.35f;

} // namespace

juce::Rectangle<int> brushCellRect(const BrushSheetStyle& style, int frame)
{
    const int col = frame % style.columns;
    const int row = frame / style.columns;
    return { col * style.strokeBreadth, row * style.strokeLength, style.strokeBreadth, style.strokeLength };
}

GenRaster makeBrushSheet(const BrushSheetStyle& style, std::uint64_t seed)
{
    GenRaster sheet(style.sheetWidth(), style.sheetHeight());
    sheet.fill(0.0f, 0.0f, 0.0f, 0.0f);
    GenRandom rng(seed);
    // Mark widths spread evenly from narrow to broad, in a shuffled order. The
    // dab grids space their dabs by the narrowest frame, so the narrow marks
    // set how closely the paint is laid and the broad ones cover between them.
    const int frames = style.frameCount();
    std::vector<float> widthFactors;
    for (int f = 0; f < frames; ++f)
        widthFactors.push_back(narrowestMark
                               + (broadestMark - narrowestMark) * (static_cast<float>(f) + 0.5f) / static_cast<float>(frames));
    for (int f = frames - 1; f > 0; --f)
    {
        const int other = std::min(f, static_cast<int>(rng.next() * static_cast<float>(f + 1)));
        std::swap(widthFactors[static_cast<size_t>(f)], widthFactors[static_cast<size_t>(other)]);
    }
    GenRaster across(style.strokeLength, style.strokeBreadth);
    for (int f = 0; f < frames; ++f)
    {
        const auto rect = brushCellRect(style, f);
        const BrushStrokeShape shape = varyShape(style.shape, style.variation, widthFactors[static_cast<size_t>(f)], rng);
        // The painter draws a mark left to right; it is turned to run down
        // its cell. One pixel stays clear around every frame so that linear
        // sampling of the texture never bleeds a neighbour into a dab.
        across.fill(0.0f, 0.0f, 0.0f, 0.0f);
        paintBrushStroke(across, 1, 1, across.width() - 2, across.height() - 2, shape, rng.fork());
        for (int y = 0; y < rect.getHeight(); ++y)
            for (int x = 0; x < rect.getWidth(); ++x)
            {
                // Cell (x, y) takes the mark's (y, breadth - 1 - x): a quarter turn clockwise.
                const int u = y, v = rect.getWidth() - 1 - x;
                sheet.a.at(rect.getX() + x, rect.getY() + y) = across.a.at(u, v);
                sheet.r.at(rect.getX() + x, rect.getY() + y) = across.r.at(u, v);
                sheet.g.at(rect.getX() + x, rect.getY() + y) = across.g.at(u, v);
                sheet.b.at(rect.getX() + x, rect.getY() + y) = across.b.at(u, v);
            }
    }
    // Coverage too faint to survive 8-bit storage is dropped, so that it does
    // not widen the frames cut around the dabs.
    for (auto& a : sheet.a.values)
        if (a < 4.0f / 255.0f)
            a = 0.0f;
    return sheet;
}

juce::Rectangle<int> brushFrameRectInCell(const GenRaster& sheet, const juce::Rectangle<int>& cell)
{
    // Dab grids space the dabs by the frame size, so a frame is the dab's own
    // bounds plus a one-pixel clear border, widened to multiples of 4 so the
    // quarter-size sheet reads it on whole pixels. Cells are multiples of 4 and
    // the painter leaves their outer pixel clear, so the frame stays inside.
    auto down4 = [](int v) { return v - (((v % 4) + 4) % 4); };
    auto up4 = [&](int v) { return down4(v + 3); };
    int minX = cell.getRight(), minY = cell.getBottom(), maxX = cell.getX() - 1, maxY = cell.getY() - 1;
    for (int y = cell.getY(); y < cell.getBottom(); ++y)
        for (int x = cell.getX(); x < cell.getRight(); ++x)
            if (sheet.a.at(x, y) > 0.0f)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < minX)
        return cell; // an empty cell keeps its full size
    int x0 = std::max(cell.getX(), down4(minX - 1)), y0 = std::max(cell.getY(), down4(minY - 1));
    int x1 = std::min(cell.getRight(), up4(maxX + 2)), y1 = std::min(cell.getBottom(), up4(maxY + 2));
    // A very thin frame would multiply the number of dabs a grid lays:
    // the short side grows, a step on each side in turn, to a quarter of the long side.
    const auto growToAQuarter = [](int& lo, int& hi, int floor, int ceiling, int longSide) {
        for (bool before = true; 4 * (hi - lo) < longSide; before = !before)
        {
            if (before && lo > floor)
                lo -= 4;
            else if (hi < ceiling)
                hi += 4;
            else if (lo > floor)
                lo -= 4;
            else
                break;
        }
    };
    growToAQuarter(y0, y1, cell.getY(), cell.getBottom(), x1 - x0);
    growToAQuarter(x0, x1, cell.getX(), cell.getRight(), y1 - y0);
    return { x0, y0, x1 - x0, y1 - y0 };
}

std::vector<juce::Rectangle<int>> brushFrameRects(const BrushSheetStyle& style, const GenRaster& sheet)
{
    std::vector<juce::Rectangle<int>> frames;
    for (int f = 0; f < style.frameCount(); ++f)
        frames.push_back(brushFrameRectInCell(sheet, brushCellRect(style, f)));
    return frames;
}

juce::String makeAtlasText(const BrushSheetStyle& style, const std::vector<juce::Rectangle<int>>& frames)
{
    return makeAtlasText(style.sheetName, frames);
}

juce::String makeAtlasText(const std::string& sheetName, const std::vector<juce::Rectangle<int>>& frames)
{
    juce::XmlElement plist("plist");
    auto* dict = plist.createNewChildElement("dict");
    auto add = [dict](const juce::String& key, const juce::String& value) {
        dict->createNewChildElement("key")->addTextElement(key);
        dict->createNewChildElement("string")->addTextElement(value);
    };
    add("count", juce::String(static_cast<int>(frames.size())));
    for (int f = 0; f < static_cast<int>(frames.size()); ++f)
    {
        const auto& rect = frames[static_cast<size_t>(f)];
        const juce::String prefix(f + 1);
        add(prefix + "_name", juce::String(sheetName) + "_" + juce::String(f + 1).paddedLeft('0', 2));
        add(prefix + "_x", juce::String(rect.getX()));
        add(prefix + "_y", juce::String(rect.getY()));
        add(prefix + "_width", juce::String(rect.getWidth()));
        add(prefix + "_height", juce::String(rect.getHeight()));
    }
    return plist.toString();
}

} // namespace velumbra::resgen
