// The mosaic tile filter: grids, vertex placement, tile splitting and filling.
#include "image/SxMosaic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/SxPolygon.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMosaicGradients.h"
#include "image/SxPixelMath.h"
#include "image/SxRandomNumbers.h"

namespace
{
// The longest outline built here is the octagon with 8 corners, and the spare room takes the
// crossing points that clipPolygonBySide adds. fillImageColor sizes its edge array with the same
// constant, so one change covers both.
constexpr int maxPolygonPoints = 12;
// A magnitude above this marks a strong edge.
constexpr float strongEdge = 5.5f;

// A point in image pixels with y growing downward. Values can be negative or past the image, since
// the grids reach beyond its borders.
struct GridVertex
{
    float x = 0.0f;
    float y = 0.0f;
};

// A tile outline of up to 12 points; a point beyond them is dropped.
struct MosaicPolygon
{
    int count = 0;
    GridVertex points[maxPolygonPoints];

    void add(float x, float y) noexcept
    {
        if (count < maxPolygonPoints)
            points[count++] = {x, y};
    }
    void add(const GridVertex& v) noexcept { add(v.x, v.y); }
    // The mean of the corners, not the centroid of the area. An empty polygon gives (0, 0) instead
    // of dividing by zero.
    GridVertex centre() const noexcept
    {
        GridVertex c;
        for (int i = 0; i < count; ++i)
        {
            c.x += points[i].x;
            c.y += points[i].y;
        }
        if (count > 0)
        {
            c.x /= static_cast<float>(count);
            c.y /= static_cast<float>(count);
        }
        return c;
    }
    void translate(float dx, float dy) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            points[i].x += dx;
            points[i].y += dy;
        }
    }
    void scaleAround(const GridVertex& c, float scale) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            points[i].x = c.x + (points[i].x - c.x) * scale;
            points[i].y = c.y + (points[i].y - c.y) * scale;
        }
    }
};

// One tile edge prepared for lighting: a point on it, its unit normal and the dot product of that
// normal with the light direction. A positive light brightens the pixels near the edge, a negative
// one darkens them.
struct EdgeLightVector
{
    float baseX = 0.0f, baseY = 0.0f, normalX = 0.0f, normalY = 0.0f, light = 0.0f;
};

// The part of polygon on the non-negative side of the line through base along
// direction (its left as y grows downward), edge by edge.
MosaicPolygon clipPolygonBySide(float dx, float dy, float px, float py, const MosaicPolygon& polygon)
{
    MosaicPolygon result;
    for (int i = 0; i < polygon.count; ++i)
    {
        // Starting with the edge from the last point to the first closes the outline and keeps the
        // winding of the result, on which the edge normals depend.
        const GridVertex& from = polygon.points[i == 0 ? polygon.count - 1 : i - 1];
        const GridVertex& to = polygon.points[i];
        const float x1 = from.x - px, y1 = from.y - py;
        const float x2 = to.x - px, y2 = to.y - py;
        // The cross product of the direction with the point relative to the base. Its sign tells
        // the side of the line, and zero lies on the line and counts as kept.
        const float side1 = x1 * -dy + y1 * dx;
        const float side2 = x2 * -dy + y2 * dx;
        if (side1 < 0.0f && side2 < 0.0f)
            continue;
        if (side1 >= 0.0f && side2 >= 0.0f)
        {
            result.add(to);
            continue;
        }
        // Algebraically this is side1 - side2, so it is nonzero when the ends lie on different
        // sides. The test below covers a difference that rounding has reduced to zero, where the
        // division would fail.
        const float det = dx * (y1 - y2) - dy * (x1 - x2);
        if (det == 0.0f)
        {
            result.add(to);
            continue;
        }
        // The crossing is expressed as a distance along the cutting line from its base, in units
        // of the direction vector, not as a fraction of the polygon's edge.
        const float t = (y1 - y2) / det * x1 - (x1 - x2) / det * y1;
        result.add(px + t * dx, py + t * dy);
        // Entering the kept side adds the crossing and then the end point. When the end lies
        // exactly on the line, the crossing is that end already, so the strict test avoids adding
        // it twice. Leaving the kept side adds just the crossing.
        if (side1 < 0.0f && side2 > 0.0f)
            result.add(to);
    }
    return result;
}

EdgeLightVector makeEdgeLightVector(float x1, float y1, float x2, float y2, float lightX, float lightY)
{
    EdgeLightVector v;
    v.baseX = x1;
    v.baseY = y1;
    const float r = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // An edge whose ends coincide keeps a zero normal and thus a zero light, so it adds nothing to
    // the shading and causes no division by zero.
    if (r != 0.0f)
    {
        // The edge vector turned by a quarter. Tile corners are listed clockwise as seen on
        // screen, so on a regular grid the normal points into the tile: a top edge running from
        // (0, 0) to (10, 0) gives (0, 1), which is downward.
        v.normalX = (y1 - y2) / r;
        v.normalY = (x2 - x1) / r;
    }
    v.light = v.normalX * lightX + v.normalY * lightY;
    return v;
}

// The rows a polygon covers, each as columns minimum .. maximum - 1.
class PolygonSpans
{
public:
    // scale 1 with unchanged coordinates for the colour and edge searches;
    // the fills truncate the coordinates and multiply them by their sampling.
    PolygonSpans(const MosaicPolygon& polygon, int scale, bool truncateFirst)
    {
        if (polygon.count == 0)
            return;
        const auto coordinate = [&](float v)
        {
            return truncateFirst ? static_cast<float>(sxTruncCoordinate(v) * scale) : v * static_cast<float>(scale);
        };
        float minX = coordinate(polygon.points[0].x), maxX = minX;
        float minY = coordinate(polygon.points[0].y), maxY = minY;
        for (int i = 1; i < polygon.count; ++i)
        {
            minX = std::min(minX, coordinate(polygon.points[i].x));
            maxX = std::max(maxX, coordinate(polygon.points[i].x));
            minY = std::min(minY, coordinate(polygon.points[i].y));
            maxY = std::max(maxY, coordinate(polygon.points[i].y));
        }
        top = sxTruncCoordinate(minY);
        bottom = sxTruncCoordinate(maxY);
        // A polygon without height leaves both vectors empty. The callers loop from top to bottom
        // and so never index them.
        if (bottom <= top)
            return;
        // The start values are deliberately crossed: minimum begins at the right end and maximum
        // at the left, so that the first edge found replaces them and a row that no edge reaches
        // stays empty.
        minimum.assign(static_cast<std::size_t>(bottom - top), sxTruncCoordinate(maxX));
        maximum.assign(static_cast<std::size_t>(bottom - top), sxTruncCoordinate(minX));
        // The closing edge first, then the others in order.
        for (int i = 0; i < polygon.count; ++i)
        {
            const GridVertex& a = polygon.points[i == 0 ? polygon.count - 1 : i - 1];
            const GridVertex& b = polygon.points[i];
            scanConvertEdge(coordinate(a.x), coordinate(a.y), coordinate(b.x), coordinate(b.y));
        }
    }

    int top = 0;
    int bottom = 0; // exclusive
    std::vector<int> minimum, maximum;

private:
    // Widens the row spans by one edge. A row keeps just its outermost columns, so a dent in the
    // side of a concave outline is filled over. The row index stays in range because top and
    // bottom were taken from the same coordinates.
    void scanConvertEdge(float x1, float y1, float x2, float y2)
    {
        int row1 = sxTruncCoordinate(y1), row2 = sxTruncCoordinate(y2);
        // A horizontal edge crosses no row, and skipping it also avoids a division by zero below.
        if (row1 == row2)
            return;
        // Ordering the ends by row makes an edge give the same columns whichever way it is walked.
        // Neighbouring tiles share edges, and one tile's exclusive maximum is then the other's
        // inclusive minimum, which leaves no gap or overlap between them.
        if (row1 > row2)
        {
            std::swap(row1, row2);
            std::swap(x1, x2);
        }
        const float step = (x2 - x1) / static_cast<float>(row2 - row1);
        // Columns are sampled at the middle of each row. An edge from (0, 0) to (10, 5) has step 2
        // and yields 1, 3, 5, 7 and 9.
        float x = x1 + step / 2.0f;
        for (int y = row1; y < row2; ++y)
        {
            const auto i = static_cast<std::size_t>(y - top);
            minimum[i] = std::min(minimum[i], sxTruncCoordinate(x));
            maximum[i] = std::max(maximum[i], sxTruncCoordinate(x));
            x += step;
        }
    }
};

// Division rounding down, for a positive b. Plain division would put the sample rows -2 to 2 all
// into pixel row 0; here -1 / 3 gives -1, -3 / 3 gives -1 and -4 / 3 gives -2.
int floorDivide(int a, int b) noexcept
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Paints one mosaic over the image in place. The gradient maps are taken first from the untouched
// image, then a padded grid of vertices is laid out and pulled onto edges, and finally the cells
// are cut into tiles that are averaged or lit and filled. An object serves for one run, because
// the random counter and the image move on.
class MosaicRenderer
{
public:
    MosaicRenderer(SxImageRgbaBytes& target, SxImageAlphaByte* coverage, const SxMosaicParameters& settings,
                   int seed)
        : image(target), mask(coverage), p(settings), counter(static_cast<std::uint32_t>(seed)),
          width(target.getWidth()), height(target.getHeight())
    {
    }

    void run()
    {
        // The maps must be complete before any tile is painted, since both the vertex search and
        // the split decision rely on the original edges. They keep those edges while the image
        // changes.
        findMosaicGradients(image, 1.0f, 0, 0, width, height, maps);
        switch (p.tileType)
        {
            case 1: createHexagonGrid(); break;
            case 2: createOctagonGrid(); break;
            case 3: createTriangleGrid(); break;
            default: createSquareGrid(); break;
        }
        localizeGridVertices();
        // Degrees to a vector with y downward. The default of 135 gives about (0.71, 0.71), which
        // agrees with the inward normals of top and left edges, so these brighten while bottom and
        // right edges darken.
        const double angle = static_cast<double>(p.lightDirection * 3.1415927f / 180.0f);
        lightX = static_cast<float>(-std::cos(angle));
        lightY = static_cast<float>(std::sin(angle));
        tileScale = mosaicTileScale(p);
        renderMosaicGrid();
    }

private:
    SxImageRgbaBytes& image;
    SxImageAlphaByte* mask;
    // Held by reference, so the settings must outlive the renderer.
    const SxMosaicParameters& p;
    // Unsigned, so that counting on from a large seed wraps around instead of overflowing.
    std::uint32_t counter;
    const int width;
    const int height;

    SxMosaicGradientMaps maps;
    float lightX = 0.0f, lightY = 0.0f, tileScale = 1.0f;
    std::vector<GridVertex> vertices;
    int rows = 0, cols = 0, perCell = 1, rowStride = 0;
    // One extra ring of cells around the grid. Tiles starting at row or column -1 cover the top
    // and left borders, and the ring at the far end supplies the i + 1 and j + 1 corners of the
    // last cells.
    static constexpr int pad = 1;
    std::uint8_t tileColour[4] = {0, 0, 0, 0}; // alpha, red, green, blue
    static constexpr std::uint8_t background = 0;
    static constexpr std::uint8_t foreground = 255;

    // Advances the counter before drawing, so adding, dropping or reordering a call changes the
    // numbers that follow it and with them the whole picture for a given seed.
    float nextRandom() { return randomFloatForPoint(static_cast<int>(++counter), 0); }

    // Valid for i from -1 to rows, j from -1 to cols and k below perCell. Tiles meeting at a
    // corner use this same entry, so moving a vertex moves them together and opens no hole.
    GridVertex& vertex(int i, int j, int k)
    {
        return vertices[static_cast<std::size_t>((i + pad) * rowStride + (j + pad) * perCell + k)];
    }

    //==== Grids ==============================================================
    template <typename Place>
    void createGrid(int gridRows, int gridCols, int verticesPerCell, Place place)
    {
        rows = gridRows;
        cols = gridCols;
        perCell = verticesPerCell;
        rowStride = perCell * (cols + 2 * pad);
        vertices.assign(static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(rows + 2 * pad), {});
        for (int i = -pad; i < rows + pad; ++i)
            for (int j = -pad; j < cols + pad; ++j)
                place(i, j);
    }

    void createSquareGrid()
    {
        // Squares use the whole part of the size, so 15.9 gives tiles of 15. A size below 1 would
        // divide by zero; renderMosaic holds it at 4 or more.
        const int d = static_cast<int>(p.tileSize);
        // Vertices sit at cell middles, so tiles straddle the cells. With size 15 and width 100
        // there are 7 columns, and the vertices run from x = -8 to 112, past both borders.
        createGrid((height + d - 1) / d, (width + d - 1) / d, 1, [&](int i, int j) {
            vertex(i, j, 0) = {static_cast<float>(j * d + d / 2), static_cast<float>(i * d + d / 2)};
        });
    }

    // The tile size is the hexagon's height and s / root3 its side. A cell is h wide and holds two
    // hexagons, the second half a tile lower, whose other corners come from the cells to the right
    // and below. Size 15 gives a side of about 8.66 and a cell width of about 25.98.
    void createHexagonGrid()
    {
        const float s = p.tileSize;
        const float root3 = std::sqrt(3.0f);
        const float h = 3.0f * s / root3;
        createGrid(static_cast<int>((static_cast<float>(height) + s - 1.0f) / s),
                   static_cast<int>((static_cast<float>(width) + 2.0f * h - 1.0f) / h), 4,
                   [&](int i, int j)
                   {
                       const float top = static_cast<float>(i) * s;
                       const float middle = top + s / 2.0f;
                       const float x0 = static_cast<float>(j) * h + s / (2.0f * root3);
                       vertex(i, j, 0) = {x0, top};
                       vertex(i, j, 1) = {x0 + s / root3, top};
                       vertex(i, j, 2) = {x0 + s / root3 + s / (2.0f * root3), middle};
                       vertex(i, j, 3) = {x0 - s / (2.0f * root3), middle};
                   });
    }

    // The tile size is the octagon's full width: side a plus twice the diagonal's extent u. Cells
    // repeat every a + s, which leaves gaps of width a between neighbours for the small squares.
    // Size 15 gives a of about 6.21, u of about 4.39 and a step of about 21.21.
    void createOctagonGrid()
    {
        const float s = p.tileSize;
        const float a = s / (std::sqrt(2.0f) + 1.0f);
        const float step = a + s;
        const float u = std::sqrt(2.0f) * a / 2.0f;
        createGrid(static_cast<int>((static_cast<float>(height) + step - 1.0f) / step),
                   static_cast<int>((static_cast<float>(width) + 2.0f * step - 1.0f) / step), 8,
                   [&](int i, int j)
                   {
                       const float k = static_cast<float>(j) * step, d = static_cast<float>(i) * step;
                       const GridVertex corners[8] = {{k, d},
                                                      {k + a, d},
                                                      {k + a + u, d + u},
                                                      {k + a + u, d + u + a},
                                                      {k + a, d + 2.0f * u + a},
                                                      {k, d + 2.0f * u + a},
                                                      {k - u, d + u + a},
                                                      {k - u, d + u}};
                       for (int c = 0; c < 8; ++c)
                           vertex(i, j, c) = corners[c];
                   });
    }

    // The tile size is the triangle's side and t its height. A cell is two triangle rows tall,
    // with the second vertex half a side to the right on the middle line, so four triangles
    // complete it. Size 15 gives t of about 12.99.
    void createTriangleGrid()
    {
        const float s = p.tileSize;
        const float t = std::sqrt(3.0f) * s / 2.0f;
        createGrid(static_cast<int>((static_cast<float>(height) + 2.0f * t - 1.0f) / (2.0f * t)),
                   static_cast<int>((static_cast<float>(width) + s - 1.0f) / s), 2,
                   [&](int i, int j)
                   {
                       const float x = static_cast<float>(j) * s, y = 2.0f * static_cast<float>(i) * t;
                       vertex(i, j, 0) = {x, y};
                       vertex(i, j, 1) = {x + s / 2.0f, y + t};
                   });
    }

    // Each vertex moves to the strongest magnitude of a window of
    // (1 - neatness) x size around it, or by a small random step when none
    // beats the window's first pixel.
    void localizeGridVertices()
    {
        // With the defaults r is 0.35 x 15 = 5.25, so half is 2 and reach is 5, and the window
        // runs from 2 pixels before the vertex to 3 after it. Neatness 1 shrinks it to a single
        // pixel, which cannot beat itself.
        const float r = static_cast<float>((1.0f - p.tileNeatness) * std::trunc(p.tileSize));
        const int half = static_cast<int>(r * 0.5f);
        const int reach = static_cast<int>(r);
        for (GridVertex& v : vertices)
        {
            // Both numbers are drawn even when the window later supplies the position, so a vertex
            // uses exactly two whatever the image holds.
            const float u1 = nextRandom();
            const float u2 = nextRandom();
            int bestX = sxTruncCoordinate(v.x + std::trunc(u1 - r * 0.5f));
            int bestY = sxTruncCoordinate(v.y + std::trunc(u2 - r * 0.5f));
            const int x3 = sxTruncCoordinate(v.x - static_cast<float>(half));
            const int y3 = sxTruncCoordinate(v.y - static_cast<float>(half));
            // A window wholly outside the image collapses onto border pixels. Their magnitude is
            // uniform, so none beats the first, and the vertex stays outside, where it is needed
            // to cover the border.
            const int left = std::clamp(x3, 0, width - 1), top = std::clamp(y3, 0, height - 1);
            const int right = std::clamp(x3 + reach, 0, width - 1), bottom = std::clamp(y3 + reach, 0, height - 1);
            int best = magnitudeAt(left, top);
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    if (magnitudeAt(x, y) > best)
                    {
                        best = magnitudeAt(x, y);
                        bestX = x;
                        bestY = y;
                    }
            v = {static_cast<float>(bestX), static_cast<float>(bestY)};
        }
    }

    int magnitudeAt(int x, int y) const
    {
        return maps.magnitude[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)];
    }

    //==== Tiles ==============================================================
    void renderMosaicGrid()
    {
        // The number of cells the loops below visit, since they start at -1 and stop before rows
        // and cols.
        const float cells = static_cast<float>((cols + pad) * (rows + pad));
        const int cutoff = static_cast<int>(cells * p.colourVariation);
        int cell = 0;
        for (int i = -pad; i < rows; ++i)
            for (int j = -pad; j < cols; ++j)
            {
                // Compares a random share of the cells with the cutoff: 64 cells and a variation
                // of 0.25 give a cutoff of 16, so a number below 0.25 varies the cell. The cell's
                // own index feeds the generator here, not the counter, so the seed does not alter
                // which cells are chosen. All tiles of a cell share the result.
                const bool vary = static_cast<float>(cutoff) > randomFloatForPoint(++cell, 0) * cells;
                const auto tile = [&](std::initializer_list<GridVertex> corners, bool split)
                {
                    MosaicPolygon polygon;
                    for (const GridVertex& c : corners)
                        polygon.add(c);
                    processTile(polygon, split && p.allowSplit, vary);
                };
                switch (p.tileType)
                {
                    case 1:
                        tile({vertex(i, j, 0), vertex(i, j, 1), vertex(i, j, 2), vertex(i + 1, j, 1),
                              vertex(i + 1, j, 0), vertex(i, j, 3)},
                             true);
                        tile({vertex(i, j, 2), vertex(i, j + 1, 3), vertex(i + 1, j + 1, 0), vertex(i + 1, j + 1, 3),
                              vertex(i + 1, j, 2), vertex(i + 1, j, 1)},
                             true);
                        break;
                    case 2:
                        tile({vertex(i, j, 0), vertex(i, j, 1), vertex(i, j, 2), vertex(i, j, 3), vertex(i, j, 4),
                              vertex(i, j, 5), vertex(i, j, 6), vertex(i, j, 7)},
                             true);
                        tile({vertex(i, j, 3), vertex(i, j + 1, 6), vertex(i, j + 1, 5), vertex(i + 1, j + 1, 0),
                              vertex(i + 1, j + 1, 7), vertex(i + 1, j, 2), vertex(i + 1, j, 1), vertex(i, j, 4)},
                             true);
                        // The two small squares that fill the gaps beside and below the octagon
                        // are never split.
                        tile({vertex(i, j, 2), vertex(i, j + 1, 7), vertex(i, j + 1, 6), vertex(i, j, 3)}, false);
                        tile({vertex(i, j, 5), vertex(i, j, 4), vertex(i + 1, j, 1), vertex(i + 1, j, 0)}, false);
                        break;
                    case 3:
                        tile({vertex(i, j, 0), vertex(i, j + 1, 0), vertex(i, j, 1)}, true);
                        tile({vertex(i, j, 1), vertex(i, j + 1, 0), vertex(i, j + 1, 1)}, true);
                        tile({vertex(i, j, 1), vertex(i + 1, j + 1, 0), vertex(i + 1, j, 0)}, true);
                        tile({vertex(i, j, 1), vertex(i, j + 1, 1), vertex(i + 1, j + 1, 0)}, true);
                        break;
                    default:
                        tile({vertex(i, j, 0), vertex(i, j + 1, 0), vertex(i + 1, j + 1, 0), vertex(i + 1, j, 0)},
                             true);
                        break;
                }
            }
    }

    void processTile(MosaicPolygon& polygon, bool split, bool vary)
    {
        // Drawn just for varied tiles, whereas the next number is drawn for all, so varying a tile
        // shifts the random sequence of the tiles after it.
        const float c = vary ? nextRandom() : 0.0f;
        const float e = nextRandom();
        const float offset = 2.0f * e == 0.0f ? c * -127.0f : c * 127.0f;
        float dx = 0.0f, dy = 0.0f, lx = 0.0f, ly = 0.0f;
        findEdgeDirection(polygon, dx, dy, lx, ly);
        const float m = std::sqrt((dx - 128.0f) * (dx - 128.0f) + (dy - 128.0f) * (dy - 128.0f));
        const GridVertex centre = polygon.centre();
        const float distance = std::sqrt((lx - centre.x) * (lx - centre.x) + (ly - centre.y) * (ly - centre.y));
        // A split needs a clear mean gradient and strong pixels centred near the tile's middle,
        // because the cut runs through that middle: with size 15 they must lie within 3.75 pixels.
        // The first test also protects splitTile, which divides by this same length.
        if (m > strongEdge && 2.0f * distance / p.tileSize < 0.5f && split)
            splitTile(polygon, dx, dy, offset);
        else
            renderTile(polygon, offset);
    }

    // Calls visit(x, y) for each pixel of the polygon inside the image.
    template <typename Visit>
    void forEachPixel(const MosaicPolygon& polygon, Visit visit) const
    {
        const PolygonSpans spans(polygon, 1, false);
        for (int y = std::max(spans.top, 0); y < std::min(spans.bottom, height); ++y)
        {
            const auto i = static_cast<std::size_t>(y - spans.top);
            const int end = std::min(spans.maximum[i], width);
            for (int x = std::max(spans.minimum[i], 0); x < end; ++x)
                visit(x, y);
        }
    }

    void findEdgeDirection(const MosaicPolygon& polygon, float& dx, float& dy, float& lx, float& ly) const
    {
        long long sumX = 0, sumY = 0, sumLx = 0, sumLy = 0;
        int total = 0, strong = 0;
        forEachPixel(polygon,
                     [&](int x, int y)
                     {
                         ++total;
                         const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x);
                         // Magnitudes are whole numbers, so a strong pixel has at least 6. The
                         // value 5 that findMosaicGradients leaves on the image border does not
                         // count.
                         if (static_cast<float>(maps.magnitude[i]) > strongEdge)
                         {
                             sumX += maps.horizontal[i];
                             sumY += maps.vertical[i];
                             sumLx += x;
                             sumLy += y;
                             ++strong;
                         }
                     });
        if (total == 0)
            return;
        // More than a tenth of the tile's pixels must be strong: 23 of 225 are enough, 22 are not.
        if (static_cast<float>(strong) / static_cast<float>(total) > 0.1f)
        {
            const auto n = static_cast<float>(strong);
            dx = static_cast<float>(sumX) / n;
            dy = static_cast<float>(sumY) / n;
            lx = static_cast<float>(sumLx) / n;
            ly = static_cast<float>(sumLy) / n;
        }
        else
        {
            // 128 is the maps' zero gradient, so the caller gets a length of 0 and does not split.
            // The position is left alone, as it no longer matters.
            dx = dy = 128.0f;
        }
    }

    void splitTile(const MosaicPolygon& polygon, float dx, float dy, float offset)
    {
        // Half the gap, divided by the scale because the halves are shrunk afterwards. With size
        // 15 and spacing 1 the scale is 0.933 and t is 0.536, so the gap of 1.071 shrinks back to
        // 1.
        const float t = p.tileSpacing / (2.0f * tileScale);
        const GridVertex centre = polygon.centre();
        MosaicPolygon moved = polygon;
        moved.translate(-centre.x, -centre.y);
        float nx = dx - 128.0f, ny = dy - 128.0f;
        const float length = std::sqrt(nx * nx + ny * ny);
        nx /= length;
        ny /= length;
        // Both cutting lines run along the edge, at right angles to the gradient, and are shifted
        // by t to either side of the centre. Their directions are opposite, so each clip keeps the
        // part facing away from the other, and the strip between them belongs to neither.
        const struct
        {
            float dirX, dirY, baseX, baseY;
        } halves[2] = {{-ny, nx, -nx * t, -ny * t}, {ny, -nx, nx * t, ny * t}};
        for (const auto& h : halves)
        {
            MosaicPolygon half = clipPolygonBySide(h.dirX, h.dirY, h.baseX, h.baseY, moved);
            half.translate(centre.x, centre.y);
            if (half.count == 0)
                continue;
            if (p.colourAveraging)
                findAverageColor(half, offset);
            // Shrinking around the whole tile's centre, not the half's own, keeps the outer edges
            // in line with those of an unsplit tile.
            half.scaleAround(centre, tileScale);
            fill(half, offset);
        }
    }

    void renderTile(MosaicPolygon& polygon, float offset)
    {
        const GridVertex centre = polygon.centre();
        // The average is taken over the full outline and before the fill: shrinking first would
        // lose the rim pixels, and filling first would average the tile's own paint.
        if (p.colourAveraging)
            findAverageColor(polygon, offset);
        polygon.scaleAround(centre, tileScale);
        fill(polygon, offset);
    }

    void fill(const MosaicPolygon& polygon, float offset)
    {
        if (p.colourAveraging)
            fillFlatColor(polygon);
        else
            fillImageColor(polygon, offset);
    }

    void findAverageColor(const MosaicPolygon& polygon, float offset)
    {
        long long sums[4] = {0, 0, 0, 0};
        long long count = 0;
        forEachPixel(polygon,
                     [&](int x, int y)
                     {
                         const std::uint8_t* b = image.getRowPointer(y) + x * 4;
                         for (int c = 0; c < 4; ++c)
                             sums[c] += b[c];
                         ++count;
                     });
        // A tile without pixels inside the image leaves the previous tile's colour in place.
        if (count == 0)
            return;
        for (int c = 0; c < 4; ++c)
            tileColour[c] = sxTruncByte(static_cast<float>(sums[c] / count) + offset);
    }

    // Calls visit(x, y, covered samples) for each pixel inside the image that
    // at least one of its sampling x sampling samples covers.
    template <typename Visit>
    void forEachCoveredPixel(const MosaicPolygon& polygon, int sampling, Visit visit) const
    {
        const PolygonSpans spans(polygon, sampling, true);
        // One counter per pixel column serves the whole polygon, because sample rows arrive in
        // order. With sampling 3 the rows 6, 7 and 8 add up in pixel row 2, and row 9 triggers the
        // flush.
        std::vector<int> covered(static_cast<std::size_t>(width), 0);
        int row = floorDivide(spans.top, sampling);
        int left = width, right = -1;
        const auto flush = [&]
        {
            // Going over the touched columns alone is enough to report and reset them. A row
            // outside the image touched none, so left stays above right and nothing is visited.
            for (int x = left; x <= right; ++x)
            {
                const auto i = static_cast<std::size_t>(x);
                if (covered[i] > 0)
                    visit(x, row, covered[i]);
                covered[i] = 0;
            }
            left = width;
            right = -1;
        };
        for (int sy = spans.top; sy < spans.bottom; ++sy)
        {
            const int y = floorDivide(sy, sampling);
            if (y != row)
            {
                flush();
                row = y;
            }
            if (y < 0 || y >= height)
                continue;
            const auto i = static_cast<std::size_t>(sy - spans.top);
            const int end = std::min(spans.maximum[i], width * sampling);
            for (int sx = std::max(spans.minimum[i], 0); sx < end; ++sx)
            {
                const int x = sx / sampling;
                ++covered[static_cast<std::size_t>(x)];
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (row >= 0 && row < height)
            flush();
    }

    void fillFlatColor(const MosaicPolygon& polygon)
    {
        if (mask != nullptr)
        {
            SxStrokePointList outline;
            for (int i = 0; i < polygon.count; ++i)
                outline.emplace_back(polygon.points[i].x, polygon.points[i].y);
            fillPolygon(outline, *mask, 255);
        }
        const SxRgbaPixel colour = p.blackTiles ? SxRgbaPixel::fromArgb(255, 0, 0, 0)
                                                : SxRgbaPixel::fromArgb(tileColour[0], tileColour[1], tileColour[2],
                                                                        tileColour[3]);
        // The sample count is ignored: one covered sample of nine paints the pixel in full colour,
        // so antialiasing widens flat tiles slightly but does not blend them.
        forEachCoveredPixel(polygon, p.antialiasing ? 3 : 1, [&](int x, int y, int) { image.setPixel(colour, x, y); });
    }

    void fillImageColor(const MosaicPolygon& polygon, float offset)
    {
        EdgeLightVector edges[maxPolygonPoints];
        for (int i = 0; i < polygon.count; ++i)
        {
            const GridVertex& a = polygon.points[i == 0 ? polygon.count - 1 : i - 1];
            const GridVertex& b = polygon.points[i];
            // Truncated just as the spans truncate their corners, so the light follows the edges
            // actually drawn.
            edges[i] = makeEdgeLightVector(std::trunc(a.x), std::trunc(a.y), std::trunc(b.x), std::trunc(b.y), lightX,
                                           lightY);
        }
        const int sampling = p.antialiasing ? 3 : 1;
        forEachCoveredPixel(polygon, sampling,
                            [&](int x, int y, int covered)
                            {
                                const int coverage = 255 * covered / (sampling * sampling);
                                const float k = edgeLightContribution(edges, polygon.count, static_cast<float>(x),
                                                                      static_cast<float>(y));
                                std::uint8_t bytes[4];
                                image.getPixelBytes(bytes, x, y);
                                for (std::uint8_t& c : bytes)
                                {
                                    const float value = static_cast<float>(c);
                                    // A negative k moves the byte toward 0, a positive one toward
                                    // 255, by that share of the remaining distance: 100 becomes
                                    // 177 for k = 0.5 and 50 for k = -0.5.
                                    const float lit =
                                        k < 0.0f ? value + std::trunc((value - background) * k)
                                                 : value + std::trunc((static_cast<float>(foreground) - value) * k);
                                    const int shaded = sxTruncByte(std::trunc(lit + offset));
                                    // Blends toward the background by coverage. Four of nine
                                    // samples give 113, so 200 becomes 88. Dividing by 256 while
                                    // full coverage is 255 makes even a fully covered 200 come out
                                    // as 199.
                                    c = static_cast<std::uint8_t>((background * 256 + (shaded - background) * coverage) >>
                                                                  8);
                                }
                                image.setPixelBytes(bytes, x, y);
                            });
    }

    // Sums the light of the tile's edges at one pixel, by its distance to the endless line through
    // each edge. It is not const because a rough surface draws one random number per edge and
    // pixel, which ties the result to the order in which pixels are visited.
    float edgeLightContribution(const EdgeLightVector* edges, int count, float x, float y)
    {
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const EdgeLightVector& e = edges[i];
            float d = std::fabs((x - e.baseX) * e.normalX + (y - e.baseY) * e.normalY);
            if (p.roughSurface)
                d -= d * nextRandom();
            if (d < 1.0f)
                sum += e.light;
            else if (d <= p.tileHeight)
                sum += e.light * (1.0f - d / p.tileHeight);
        }
        return sum * 0.25f;
    }
};
} // namespace

// Fields not set here keep the defaults of the struct, so tiles made this way are flat-coloured
// and may be split.
SxMosaicParameters makeMosaicParameters(int tileSize, int tileSpacing, float tileNeatness, bool blackTiles)
{
    SxMosaicParameters p;
    p.tileType = 0;
    p.tileSize = static_cast<float>(std::max(tileSize, 4));
    p.tileNeatness = tileNeatness;
    p.blackTiles = blackTiles;
    p.colourVariation = 0.0f;
    p.tileSpacing = static_cast<float>(tileSpacing);
    p.antialiasing = false;
    return p;
}

// Both branches meet at 0.5 when the spacing is half the size, so the scale has no jump. For a
// positive size it does not fall below 0.5, which keeps the division in splitTile bounded. Size 15
// with spacing 1 gives about 0.933.
float mosaicTileScale(const SxMosaicParameters& parameters)
{
    if (parameters.tileSpacing > parameters.tileSize / 2.0f)
        return 0.5f;
    return 1.0f - parameters.tileSpacing / parameters.tileSize;
}

void renderMosaic(SxImageRgbaBytes& image, SxImageAlphaByte* mask, const SxMosaicParameters& parameters, int seed)
{
    // The window clamping needs at least one column and row, as its upper limit is the size minus
    // 1. Returning here also leaves a given mask uncleared.
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    if (mask != nullptr)
        mask->clear();
    // Tiles below 4 pixels (or not a number) are made 4; sizes beyond any
    // image are held where the grid arithmetic stays in range.
    SxMosaicParameters p = parameters;
    p.tileSize = p.tileSize >= 4.0f ? std::min(p.tileSize, 65536.0f) : 4.0f;
    // The renderer refers to the local copy p, which lives until run returns.
    MosaicRenderer(image, mask, p, seed).run();
}

void renderMosaicTiles(SxImageRgbaBytes& image, SxImageAlphaByte* mask, int tileSize, int tileSpacing,
                       float tileNeatness, bool blackTiles, int seed)
{
    renderMosaic(image, mask, makeMosaicParameters(tileSize, tileSpacing, tileNeatness, blackTiles), seed);
}
