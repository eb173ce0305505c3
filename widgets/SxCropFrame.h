#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"

// What the crop panels' editing surfaces share. Rectangles are component
// pixels, both ends inclusive, holding whole numbers: the shown photo
// ("area") and the crop rectangle over it.
namespace SxCropFrame
{
// Drag modes of a press: nothing, a corner (the opposite one stays), the whole rectangle.
enum DragMode
{
    dragNothing = 0,
    dragTopLeft = 1,
    dragTopRight = 2,
    dragBottomLeft = 3,
    dragBottomRight = 4,
    dragWhole = 5
};

// Whole pixels of an inclusive rectangle.
int widthOf(const SxFloatRect& r);
int heightOf(const SxFloatRect& r);
juce::Rectangle<int> wholeRect(const SxFloatRect& r);

// Where a photoWidth x photoHeight photo is shown in a surfaceWidth x
// surfaceHeight surface: scaled to fit, centred, with a margin of 10 pixels
// on its longer side (proportionally less on the other); a surface too small
// for the margin shows 0.85 of the fit without one. Empty for an empty photo.
// The edges may hold fractions (the margin's share of the shorter side).
SxFloatRect layoutPhoto(float surfaceWidth, float surfaceHeight, int photoWidth, int photoHeight);

// The crop as fractions of the shown photo (0 its first, 1 its last pixel
// column or row); the whole photo for a photo of one pixel column or row.
SxFloatRect fractionsOf(const SxFloatRect& area, const SxFloatRect& crop);
// The rectangle the fractions give in area (not rounded).
SxFloatRect rectOfFractions(const SxFloatRect& area, const SxFloatRect& fractions);

// The panel's backdrop: its dark background, the grey title strip and the
// title "Crop" ("presetEffectTitleLabel"), added to panel in that order.
void addPanelBackdrop(juce::Component& panel);

// The mode a press at p starts: within 20 pixels of a corner (top-left,
// top-right, bottom-left, bottom-right in that order), else inside, else nothing.
int dragModeAt(const SxFloatRect& crop, const SxStrokePoint& p);

// Moves crop by (dx, dy), held inside area.
void moveWithin(SxFloatRect& crop, const SxFloatRect& area, float dx, float dy);

// Repaints what a corner drag changed: a band 45 pixels beyond the old and
// new positions of each moved edge.
void repaintCornerDrag(juce::Component& surface, const SxFloatRect& before, const SxFloatRect& after,
                       bool leftSide, bool topSide);
// Repaints what a move changed: both rectangles grown by 45 pixels, less
// their overlap shrunk by 45.
void repaintMove(juce::Component& surface, const SxFloatRect& before, const SxFloatRect& after);

// The photo dimmed outside the crop and at full strength inside, a white
// frame 3 pixels thick and the four round corner handles drawn 20 x 20.
void paint(juce::Graphics& g, const juce::Image& preview, const SxFloatRect& area, const SxFloatRect& crop);
} // namespace SxCropFrame
