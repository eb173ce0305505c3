#pragma once
// The artist brush sets of the Artist Brushes effects ("Velumbra_Brushes"):
// each frame is a coloured stroke of thick paint drawn down its frame, and the
// effects pick a frame for every dab by the nearest average colour and tint it
// only a little. So a set is the painting's palette: in each range of frames
// the averages run from near black to near white and round the hues, and no
// two frames look alike.
#include "resources/generator/BrushStrokePainter.h"
#include "resources/generator/GenRaster.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velumbra::resgen
{

// A run of frames of one size and brush, laid in a grid below the previous run.
struct ArtistBrushRange
{
    int count = 50;
    int strokeLength = 128; // cell height: the marks run down their cells
    int strokeBreadth = 64; // cell width
    int columns = 10;
    BrushStrokeShape shape;
    float hueOffset = 0.0f; // degrees: turns the palette so ranges of one set differ
    int vividTiers = 3;     // colour tiers per hue (see artistPalette)
};

struct ArtistBrushSet
{
    std::string sheetName; // image entry, without extension
    std::string atlasName; // atlas text entry, without extension
    std::vector<ArtistBrushRange> ranges;
    // A second colour streaked along the bristles, as paint mixed on the
    // brush (0: one colour with slight variation).
    float mixedColour = 0.0f;

    int frameCount() const;
    int sheetWidth() const;
    int sheetHeight() const;
};

const char* const artistBrushGroup = "Velumbra_Brushes";

// The six sets, in the order of their brush-set types.
const std::vector<ArtistBrushSet>& artistBrushSets();
const ArtistBrushSet* findArtistBrushSet(const std::string& sheetName);

// The cell frame i (0-based, across all ranges) is painted in.
juce::Rectangle<int> artistBrushCell(const ArtistBrushSet& set, int frame);
// The first frame index of range r.
int artistRangeStart(const ArtistBrushSet& set, int range);

// The straight-alpha colours (0..1) the frames' average colours are made to
// hit: a few neutrals from near black to near white, then tiers of colours
// round twelve hues, then muted earth tones; count colours, all distinct.
std::vector<juce::Colour> artistPalette(int count, float hueOffset, int vividTiers);

GenRaster makeArtistBrushSheet(const ArtistBrushSet& set, std::uint64_t seed);
// The frames cut around the painted dabs, in frame order.
std::vector<juce::Rectangle<int>> artistBrushFrameRects(const ArtistBrushSet& set, const GenRaster& sheet);

// The alpha-weighted mean colour of a frame (as the sprite sheet reads it).
juce::Colour averageFrameColour(const GenRaster& sheet, const juce::Rectangle<int>& frame);

// CIE L*a*b* (D65) of an 8-bit sRGB colour, and back (clipped into the gamut).
void colourToLab(juce::Colour colour, float lab[3]);
juce::Colour labToColour(float L, float a, float b, bool& inGamut);

} // namespace velumbra::resgen
