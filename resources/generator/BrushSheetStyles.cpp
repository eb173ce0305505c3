/*
 * Holds the table of brush sheet looks that the sheet maker paints from: for each sheet its names,
 * cell size, grid and one base stroke shape. The table is built once, on first use, and is then
 * shared read-only by the whole program. makeBrushSheet() does not paint a base shape as it
 * stands: varyShape() scatters most of its values per frame, so the numbers here are centres of a
 * spread and can be cut off by the limits there. A separate list gives a subset of the sheet names
 * in an order of its own.
 */
#include "resources/generator/BrushSheetStyles.h"

namespace velumbra::resgen
{

namespace
{

// Group names that make() gives to each sheet; the abstract sheet replaces both afterwards.
const char* const kMain = "Brushes_02";
const char* const kSmall = "Brushes_02_Small";

// Fills in what the sheets share and derives the atlas name, so "Brushes_05" gets
// "Brushes_05_Atlas". Length and breadth must be multiples of 4, because brushFrameRectInCell()
// rounds frames to 4 and relies on cells that fit. Fields not set here keep their defaults, so a
// sheet that differs changes the returned style before it is stored.
BrushSheetStyle make(const char* sheet, int length, int breadth, int cols, int rows, BrushStrokeShape shape,
                     float variation = 0.25f)
{
    BrushSheetStyle s;
    s.sheetName = sheet;
    s.atlasName = std::string(sheet) + "_Atlas";
    s.group = kMain;
    s.smallGroup = kSmall;
    s.strokeLength = length;
    s.strokeBreadth = breadth;
    s.columns = cols;
    s.rows = rows;
    s.shape = shape;
    s.variation = variation;
    return s;
}

// Shapes are passed by value, so a shape can be copied and altered for the next sheet without
// touching those already stored.
std::vector<BrushSheetStyle> buildStyles()
{
    std::vector<BrushSheetStyle> styles;

    // Classic flat bristle brush: clear hair tracks, dry broken ends.
    BrushStrokeShape flat;
    flat.length = 0.86f; flat.width = 0.62f; flat.bristles = 46; flat.roundness = 0.35f;
    flat.dryStart = 0.62f; flat.dryness = 0.75f; flat.startDeposit = 0.4f; flat.edgeRidge = 0.3f;
    flat.hairRelief = 0.5f; flat.clumping = 0.35f; flat.bend = 0.12f; flat.bristleSpread = 1.45f; flat.bristles = 52;
    styles.push_back(make("Brushes_05", 160, 72, 4, 4, flat));

    // Short filbert strokes with round starts (also the painted edge's
    // dabs): still about twice as long as wide, so they show the direction.
    BrushStrokeShape dab;
    dab.length = 0.86f; dab.width = 0.62f; dab.bristles = 40; dab.roundness = 0.9f; dab.touchDown = 0.18f;
    dab.liftOff = 0.3f; dab.endWidth = 0.6f; dab.dryStart = 0.76f; dab.dryness = 0.35f;
    dab.startDeposit = 0.45f; dab.edgeRidge = 0.2f; dab.hairRelief = 0.45f; dab.clumping = 0.3f; dab.bristleSpread = 1.3f;
    styles.push_back(make("Brushes_06", 128, 64, 5, 4, dab));

    // Design strokes: longer, bowed and tapering like a rigger's flourish.
    BrushStrokeShape design;
    design.length = 0.9f; design.width = 0.5f; design.bristles = 36; design.roundness = 0.8f;
    // Bends ignore the variation amount: varyShape() scales them by 0.4 to 1.6 and picks either
    // sign, so 0.55 gives bows from 0.22 to 0.88 to each side.
    design.bend = 0.55f; design.sCurve = 0.35f; design.liftOff = 0.45f; design.endWidth = 0.3f;
    design.dryStart = 0.7f; design.dryness = 0.55f; design.startDeposit = 0.3f; design.hairRelief = 0.4f;
    // The length varies by a quarter of the variation: 0.9 with 0.35 spans about 0.82 to 0.98,
    // then is cut to 0.92.
    styles.push_back(make("Brushes_Design", 176, 80, 4, 4, design, 0.35f));

    // Smoother filbert strokes: many fine hairs, little breaking.
    BrushStrokeShape smooth;
    smooth.length = 0.86f; smooth.width = 0.64f; smooth.bristles = 70; smooth.bristleSpread = 1.5f;
    smooth.roundness = 0.75f; smooth.dryStart = 0.78f; smooth.dryness = 0.4f; smooth.bodySkips = 0.03f;
    smooth.startDeposit = 0.3f; smooth.edgeRidge = 0.35f; smooth.hairRelief = 0.3f; smooth.clumping = 0.2f;
    smooth.bend = 0.1f;
    styles.push_back(make("Velumbr_Brush_New_Style_1", 160, 80, 4, 4, smooth));

    // Starts from the smooth shape, so later edits to that one also reach this sheet and the
    // design one below, except in the fields set again here.
    BrushStrokeShape smoothShort = smooth;
    smoothShort.length = 0.78f; smoothShort.width = 0.7f; smoothShort.touchDown = 0.2f; smoothShort.liftOff = 0.3f;
    smoothShort.endWidth = 0.6f; smoothShort.roundness = 0.9f;
    styles.push_back(make("Velumbr_Brush_New_Style_2", 128, 64, 5, 4, smoothShort));

    BrushStrokeShape smoothDesign = smooth;
    smoothDesign.width = 0.5f; smoothDesign.bend = 0.45f; smoothDesign.sCurve = 0.45f; smoothDesign.liftOff = 0.45f;
    smoothDesign.endWidth = 0.35f;
    styles.push_back(make("Velumbr_Brush_New_Style_Design", 176, 88, 4, 4, smoothDesign, 0.35f));

    // Thick impasto strokes: strong hair ridges and heaped paint.
    BrushStrokeShape impasto;
    impasto.length = 0.86f; impasto.width = 0.66f; impasto.bristles = 38; impasto.bristleSpread = 1.1f;
    impasto.roundness = 0.5f; impasto.dryStart = 0.66f; impasto.dryness = 0.7f; impasto.startDeposit = 0.6f;
    impasto.edgeRidge = 0.45f; impasto.hairRelief = 0.7f; impasto.clumping = 0.6f; impasto.bend = 0.1f;
    styles.push_back(make("Velumbr_Brush_Ver_2_1", 160, 72, 4, 4, impasto));

    BrushStrokeShape impastoShort = impasto;
    impastoShort.length = 0.8f; impastoShort.width = 0.7f; impastoShort.roundness = 0.8f; impastoShort.touchDown = 0.2f;
    impastoShort.liftOff = 0.32f;
    styles.push_back(make("Velumbr_Brush_Ver_2_2", 128, 64, 5, 4, impastoShort));

    // Tiny marks for the fine styles: a few hairs, a quick flick.
    BrushStrokeShape flick;
    flick.length = 0.84f; flick.width = 0.62f; flick.bristles = 18; flick.bristleSpread = 1.2f;
    flick.roundness = 0.85f; flick.touchDown = 0.2f; flick.liftOff = 0.45f; flick.endWidth = 0.35f;
    flick.dryStart = 0.6f; flick.dryness = 0.6f; flick.startDeposit = 0.4f; flick.edgeRidge = 0.15f;
    flick.hairRelief = 0.45f; flick.clumping = 0.3f; flick.bend = 0.2f;
    styles.push_back(make("Velumbr_Brush_Ver_2_Velumbrion_2", 96, 56, 6, 4, flick, 0.3f));

    // With a variation of 0.3, 14 bristles become 10 to 18 per frame, still above the floor of 6.
    BrushStrokeShape hatch = flick;
    hatch.length = 0.86f; hatch.width = 0.56f; hatch.bristles = 14; hatch.endWidth = 0.3f; hatch.bend = 0.3f;
    styles.push_back(make("Velumbr_Brush_Ver_2_Velumbrion", 96, 56, 6, 4, hatch, 0.3f));

    // Height dabs of the bristle-depth pass: the relief is what matters.
    BrushStrokeShape depth;
    depth.length = 0.84f; depth.width = 0.66f; depth.bristles = 34; depth.bristleSpread = 1.0f;
    depth.roundness = 0.6f; depth.dryStart = 0.65f; depth.dryness = 0.65f; depth.startDeposit = 0.55f;
    // A hair relief of 0.85 varied by a quarter would reach 1.06; varyShape() stops it at 0.95.
    depth.edgeRidge = 0.5f; depth.hairRelief = 0.85f; depth.clumping = 0.55f; depth.bend = 0.1f;
    styles.push_back(make("Brushes_Depth", 160, 80, 4, 4, depth));

    // Palette-knife smears of the abstract style, drawn large: its dabs are
    // the broadest of all (size factor 1.5) and stay crisp on large paintings.
    BrushStrokeShape knife;
    // Mark widths are scaled by roughly 0.5 to 1.35 and limited to 0.8, so at 0.74 the factors
    // above about 1.08 all give the same broadest smear.
    knife.length = 0.84f; knife.width = 0.74f; knife.bristles = 120; knife.bristleSpread = 2.2f;
    knife.roundness = 0.15f; knife.touchDown = 0.08f; knife.liftOff = 0.2f; knife.endWidth = 0.85f;
    knife.dryStart = 0.75f; knife.dryness = 0.5f; knife.bodySkips = 0.35f; knife.startDeposit = 0.2f;
    knife.edgeRidge = 0.55f; knife.endRidge = 0.6f; knife.hairRelief = 0.25f; knife.clumping = 0.8f;
    knife.wander = 0.15f; knife.grain = 0.25f; knife.bend = 0.15f; knife.edgeRoughness = 0.3f; knife.splay = 0.02f;
    BrushSheetStyle abstract = make("Abstract_01", 256, 192, 4, 4, knife, 0.3f);
    // Replaces the name from make(), whose suffix has a capital A.
    abstract.atlasName = "Abstract_01_atlas";
    abstract.group = "Brushes_Abstract";
    abstract.smallGroup.clear();
    abstract.kind = BrushMarkKind::knife;
    styles.push_back(abstract);

    return styles;
}

} // namespace

// The styles are built on the first call, and later calls return the same vector, so references
// and pointers into it stay valid until the program ends.
const std::vector<BrushSheetStyle>& brushSheetStyles()
{
    static const std::vector<BrushSheetStyle> styles = buildStyles();
    return styles;
}

// Exact, case-sensitive match on the sheet name, not the atlas name. The pointer belongs to the
// shared table; it is null for an unknown name, so check it before use.
const BrushSheetStyle* findBrushSheetStyle(const std::string& sheetName)
{
    for (const auto& s : brushSheetStyles())
        if (s.sheetName == sheetName)
            return &s;
    return nullptr;
}

// Not parallel to brushSheetStyles(): "Brushes_Depth" is left out and "Abstract_01" stands ninth
// instead of last. Go from a name here to its style with findBrushSheetStyle(), not by index, and
// keep the spelling the same in both places.
const std::vector<std::string>& brushStyleSheetNames()
{
    static const std::vector<std::string> names = {
        "Brushes_05",
        "Brushes_06",
        "Brushes_Design",
        "Velumbr_Brush_New_Style_1",
        "Velumbr_Brush_New_Style_2",
        "Velumbr_Brush_New_Style_Design",
        "Velumbr_Brush_Ver_2_1",
        "Velumbr_Brush_Ver_2_2",
        "Abstract_01",
        "Velumbr_Brush_Ver_2_Velumbrion_2",
        "Velumbr_Brush_Ver_2_Velumbrion",
    };
    return names;
}

} // namespace velumbra::resgen
