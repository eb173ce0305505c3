#pragma once
// The brush sheets of the painterly effects: for each sheet its entry names,
// its frame grid and the character of its marks.
#include "resources/generator/BrushStrokePainter.h"

#include <string>
#include <vector>

namespace velumbra::resgen
{

enum class BrushMarkKind
{
    bristle, // a loaded brush dragged over the canvas
    knife    // a palette-knife smear
};

struct BrushSheetStyle
{
    std::string sheetName;  // image entry, without extension
    std::string atlasName;  // atlas text entry, without extension
    std::string group;      // group of the full-size image and its atlas
    std::string smallGroup; // group of the quarter-size image, or empty
    // A cell of the sheet holds one mark running down it: the effects turn a
    // dab a quarter turn past the brush direction, so a mark drawn down its
    // frame lies along the forms of the photo. Multiples of 4, so the
    // quarter-size sheet is exact.
    int strokeLength = 160; // cell height
    int strokeBreadth = 80; // cell width
    int columns = 4;
    int rows = 4;
    BrushMarkKind kind = BrushMarkKind::bristle;
    BrushStrokeShape shape;
    float variation = 0.25f; // how much frames differ from the shape above

    int sheetWidth() const { return strokeBreadth * columns; }
    int sheetHeight() const { return strokeLength * rows; }
    int frameCount() const { return columns * rows; }
};

// Every brush sheet the generator makes, in a fixed order.
const std::vector<BrushSheetStyle>& brushSheetStyles();
const BrushSheetStyle* findBrushSheetStyle(const std::string& sheetName);

// The sheet names of the eleven brush styles of the painterly effect, in
// style index order (the brush-style thumbnails follow this order).
const std::vector<std::string>& brushStyleSheetNames();

} // namespace velumbra::resgen
