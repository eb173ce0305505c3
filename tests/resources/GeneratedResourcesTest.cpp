// Checks the generated resource pack against the checked-in manifest: every
// entry marked as made is found by group and name through the pack reader
// with its kind and size; the quarter-size sheets, the list orders and
// the rules the renderers rely on hold; the generator is repeatable.
#include "resources/generator/ArtistBrushSets.h"
#include "resources/generator/BrushSheetMaker.h"
#include "resources/generator/GenRaster.h"
#include "resources/generator/PackResourceSink.h"
#include "resources/generator/ResourceGenerator.h"
#include "resources/generator/interface/InterfacePictureMaker.h"

#include "foundation/SxPropertySet.h"
#include "gpu/SpriteSheet.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxStartup.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

using namespace velumbra::resgen;

namespace
{

struct ManifestRow
{
    juce::String name, kind, group, size, askedBy;
    bool made = false;
};

std::vector<ManifestRow> readManifest()
{
    const char* path = std::getenv("VELUMBRA_MANIFEST");
    EXPECT_NE(path, nullptr);
    std::vector<ManifestRow> rows;
    if (path == nullptr)
        return rows;
    juce::StringArray lines;
    juce::File(path).readLines(lines);
    bool header = true;
    for (const auto& line : lines)
    {
        if (line.startsWith("#") || line.trim().isEmpty())
            continue;
        if (header)
        {
            header = false;
            continue;
        }
        juce::StringArray cols;
        cols.addTokens(line, "\t", "");
        EXPECT_EQ(cols.size(), 6) << line;
        if (cols.size() != 6)
            continue;
        rows.push_back({ cols[0], cols[1], cols[2], cols[3], cols[4], cols[5] == "yes" });
    }
    return rows;
}

// The pack beside the test program, read through the calls the rest of the
// system uses: exact group, and an entry name that equals the stored file name
// or that name without its extension (case-sensitive).
juce::StringArray entryNames(const juce::String& group) { return getResourcePackEntryNames(group, true); }

// The groups that hold entries (the version and option pairs hold none).
juce::StringArray packGroups()
{
    juce::StringArray names;
    for (const auto& g : getProcessResourcePack().getGroups())
        if (g.count > 0)
            names.add(g.groupName);
    return names;
}

juce::Image loadImage(const juce::String& group, const juce::String& name) { return loadResourcePackImage(group, name); }

// An atlas text as the effects fetch it before handing it to a sprite sheet.
juce::String loadText(const juce::String& group, const juce::String& name)
{
    juce::MemoryBlock bytes;
    appendResourcePackBytes(group, name, bytes);
    return bytes.toString();
}

juce::String withoutExtension(const juce::String& name) { return name.upToLastOccurrenceOf(".", false, false); }

struct Frame
{
    int x, y, w, h;
};

// The frames as the sprite sheet reads them: the text restored into a
// property set, "count" read as a number and truncated, then per frame
// "<i>_x", "<i>_y", "<i>_width", "<i>_height". count is -1 when the text does
// not parse.
std::vector<Frame> parseAtlas(const juce::String& text, int& count)
{
    std::vector<Frame> frames;
    count = -1;
    const auto xml = juce::XmlDocument::parse(text);
    if (xml == nullptr)
        return frames;
    SxPropertySet set;
    set.restoreFromXml(*xml);
    count = static_cast<int>(set.getDoubleValue("count"));
    for (int i = 1; i <= count; ++i)
    {
        const juce::String p(i);
        frames.push_back({ set.getIntValue(p + "_x"), set.getIntValue(p + "_y"), set.getIntValue(p + "_width"),
                           set.getIntValue(p + "_height") });
    }
    return frames;
}

class GeneratedResources : public testing::Test
{
protected:
    void SetUp() override
    {
        // The default pack: the one the build placed beside this program.
        setResourcePackFile({});
        started = std::make_unique<SxStartup::Scoped>();
        ASSERT_EQ(getResourcePackState(), SxResourcePackState::loaded)
            << getDefaultResourcePackFile().getFullPathName() << ": the build generates the pack before the tests run";
        rows = readManifest();
        ASSERT_FALSE(rows.empty());
    }

    void TearDown() override { started.reset(); }

    std::unique_ptr<SxStartup::Scoped> started;
    std::vector<ManifestRow> rows;
};

} // namespace

TEST_F(GeneratedResources, EveryMadeEntryLoadsByGroupAndNameWithItsKindAndSize)
{
    // The shipped pack stores its entries scrambled.
    EXPECT_EQ(getProcessResourcePack().getVersion(), 1);
    int made = 0;
    for (const auto& row : rows)
    {
        if (!row.made)
            continue;
        ++made;
        SCOPED_TRACE((row.group + " / " + row.name).toStdString());
        if (row.kind == "embedded picture" && row.group == "named resource")
        {
            // Drawn at build time into the named table, found by its mangled name.
            int size = 0;
            const char* data = getNamedResource(row.name.toRawUTF8(), size);
            ASSERT_NE(data, nullptr);
            const juce::Image image = juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
            EXPECT_EQ(juce::String(image.getWidth()) + "x" + juce::String(image.getHeight()), row.size);
            EXPECT_EQ(juce::MemoryBlock(data, static_cast<size_t>(size)), encodeInterfacePicture(makeApplicationIcon()));
            continue;
        }
        if (row.kind == "embedded picture" && row.group == "sticker pictures")
        {
            // Drawn at build time into the sticker table, found by name.
            const char* data = nullptr;
            int size = 0;
            ASSERT_TRUE(funStuffImageTable().findData(row.name, data, size));
            const juce::Image image = juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
            EXPECT_EQ(juce::String(image.getWidth()) + "x" + juce::String(image.getHeight()), row.size);
            continue;
        }
        if (row.kind == "embedded picture" && row.group == "wizard pages")
        {
            // Drawn at build time into the wizard table, found by name.
            std::unique_ptr<SxImageRgbaBytes> image(loadWizardPageImage(row.name));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(juce::String(image->getWidth()) + "x" + juce::String(image->getHeight()), row.size);
            continue;
        }
        if (row.kind == "embedded picture")
        {
            // Drawn at build time into the interface table, found by name.
            ASSERT_EQ(row.group, "interface") << "only interface and named pictures are drawn into a table";
            std::unique_ptr<SxImageRgbaBytes> image(loadResourceImage(row.name));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(juce::String(image->getWidth()) + "x" + juce::String(image->getHeight()), row.size);
            continue;
        }
        if (row.kind == "pack preset")
        {
            // A copy of the factory preset of the same name, byte for byte.
            EXPECT_TRUE(entryNames(row.group).contains(row.name));
            juce::MemoryBlock copied;
            appendResourcePackBytes(row.group, row.name, copied);
            const char* data = nullptr;
            int size = 0;
            ASSERT_TRUE(factoryPresetTable().findData(row.name, data, size));
            EXPECT_TRUE(copied.matches(data, static_cast<size_t>(size)));
            continue;
        }
        ASSERT_TRUE(row.kind == "pack image" || row.kind == "pack atlas") << "only pack entries are generated";
        // Stored under the manifest's name, found also without the extension.
        EXPECT_TRUE(entryNames(row.group).contains(row.name));
        if (row.kind == "pack image")
        {
            std::unique_ptr<SxImageRgbaBytes> image(loadResourcePackRgba(row.group, withoutExtension(row.name)));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(juce::String(image->getWidth()) + "x" + juce::String(image->getHeight()), row.size);
            EXPECT_TRUE(loadImage(row.group, row.name).isValid());
        }
        else
        {
            int count = 0;
            const auto frames = parseAtlas(loadText(row.group, withoutExtension(row.name)), count);
            EXPECT_EQ(juce::String(count) + " frames", row.size);
            EXPECT_EQ(static_cast<int>(frames.size()), count);
        }
    }
    EXPECT_GT(made, 0);

    // And the generator makes nothing the manifest does not list as made.
    for (const auto& group : packGroups())
        for (const auto& entry : entryNames(group))
        {
            bool listed = false;
            for (const auto& row : rows)
                listed = listed || (row.made && row.group == group && row.name == entry);
            EXPECT_TRUE(listed) << group << " / " << entry;
        }
}

TEST_F(GeneratedResources, SmallSheetsAreExactlyAQuarterAndTakeTheScaledAtlas)
{
    int checked = 0;
    for (const auto& name : entryNames("Brushes_02_Small"))
    {
        SCOPED_TRACE(name.toStdString());
        const auto base = withoutExtension(name);
        const auto full = loadImage("Brushes_02", base);
        const auto small = loadImage("Brushes_02_Small", base);
        ASSERT_TRUE(full.isValid() && small.isValid());
        EXPECT_EQ(full.getWidth() % 4, 0);
        EXPECT_EQ(full.getHeight() % 4, 0);
        EXPECT_EQ(small.getWidth() * 4, full.getWidth());
        EXPECT_EQ(small.getHeight() * 4, full.getHeight());
        // The small sheet is read with the full sheet's atlas scaled by 0.25:
        // every frame must land on whole pixels inside it.
        int count = 0;
        for (const auto& f : parseAtlas(loadText("Brushes_02", base + "_Atlas"), count))
        {
            EXPECT_EQ(f.x % 4 + f.y % 4 + f.w % 4 + f.h % 4, 0);
            EXPECT_LE((f.x + f.w) / 4, small.getWidth());
            EXPECT_LE((f.y + f.h) / 4, small.getHeight());
        }
        ++checked;
    }
    // The ten style sheets and the depth sheet.
    EXPECT_EQ(checked, 11);
}

TEST_F(GeneratedResources, ListGroupsKeepTheirOrders)
{
    // The brush-style list: the chosen index becomes the style.
    juce::StringArray styles;
    for (const auto& n : entryNames("Thumbnail_BrushStrokes"))
        styles.add(withoutExtension(n));
    const juce::StringArray expected = { "Brushes_05", "Brushes_06", "Brushes_Design", "Velumbr_Brush_New_Style_1",
                                         "Velumbr_Brush_New_Style_2", "Velumbr_Brush_New_Style_Design",
                                         "Velumbr_Brush_Ver_2_1", "Velumbr_Brush_Ver_2_2", "Abstract_01",
                                         "Velumbr_Brush_Ver_2_Velumbrion_2", "Velumbr_Brush_Ver_2_Velumbrion" };
    EXPECT_EQ(styles, expected);

    // Lists whose index picks an entry of another group: same names, same order.
    for (const auto& [list, target] : { std::pair<const char*, const char*>{ "Thumbnail_Artistic_Overlay", "Artistic_Overlay" },
                                        { "Thumbnail_Edges", "Edges" } })
    {
        juce::StringArray a, b;
        for (const auto& n : entryNames(list))
            a.add(withoutExtension(n));
        for (const auto& n : entryNames(target))
            b.add(withoutExtension(n));
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a, b) << list;
    }
    EXPECT_EQ(withoutExtension(entryNames("Artistic_Overlay")[0]), "Artistic_01");
    EXPECT_TRUE(entryNames("Edges").contains("aNone.png"));
}

TEST_F(GeneratedResources, EdgeNoneIsAllWhite)
{
    for (const char* group : { "Edges", "Thumbnail_Edges" })
    {
        const auto image = loadImage(group, "aNone");
        ASSERT_TRUE(image.isValid()) << group;
        const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
        int notWhite = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                notWhite += data.getPixelColour(x, y) != juce::Colours::white ? 1 : 0;
        EXPECT_EQ(notWhite, 0) << group;
    }
}

TEST_F(GeneratedResources, BrushSheetsFollowTheRenderersRules)
{
    for (const auto& style : brushSheetStyles())
    {
        SCOPED_TRACE(style.sheetName);
        const auto image = loadImage(style.group, style.sheetName);
        ASSERT_TRUE(image.isValid());
        const GenRaster sheet = fromImage(image);
        int count = 0;
        const auto frames = parseAtlas(loadText(style.group, style.atlasName), count);
        ASSERT_GT(count, 1);
        for (const auto& f : frames)
        {
            // Moderate aspect ratios: one thin frame would multiply the dab count.
            const float aspect = static_cast<float>(std::max(f.w, f.h)) / static_cast<float>(std::min(f.w, f.h));
            EXPECT_LE(aspect, 4.0f);
            // Marks run down their frames: the effects turn a dab a quarter
            // turn past the brush direction, so only an upright mark ends up
            // along the forms of the photo.
            EXPECT_GT(f.h, f.w);
            EXPECT_LE(f.x + f.w, sheet.width());
            EXPECT_LE(f.y + f.h, sheet.height());
            // Alpha is coverage: the frame border is clear, the dab is solid
            // somewhere and leaves most of the frame's corners empty.
            float borderAlpha = 0, maxAlpha = 0, cornerAlpha = sheet.a.at(f.x + 2, f.y + 2);
            double redSum = 0, redSq = 0;
            int opaque = 0;
            for (int y = f.y; y < f.y + f.h; ++y)
                for (int x = f.x; x < f.x + f.w; ++x)
                {
                    const float a = sheet.a.at(x, y);
                    if (x == f.x || y == f.y || x == f.x + f.w - 1 || y == f.y + f.h - 1)
                        borderAlpha = std::max(borderAlpha, a);
                    maxAlpha = std::max(maxAlpha, a);
                    if (a > 0.5f)
                    {
                        const double r = sheet.r.at(x, y);
                        redSum += r;
                        redSq += r * r;
                        ++opaque;
                    }
                }
            EXPECT_EQ(borderAlpha, 0.0f);
            EXPECT_EQ(cornerAlpha, 0.0f);
            // Dab grids space dabs by the frame size: the frame is cut tightly
            // around the dab, which reaches within 4 pixels of every side (of
            // the long sides only where a thin dab's frame grew to the aspect limit).
            const bool grewTall = 4 * (f.h - 8) < f.w, grewWide = 4 * (f.w - 8) < f.h;
            auto inked = [&](int x0, int y0, int x1, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        if (sheet.a.at(x, y) > 0.0f)
                            return true;
                return false;
            };
            EXPECT_TRUE(grewWide || inked(f.x, f.y, f.x + 5, f.y + f.h)) << "left " << f.x << "," << f.y;
            EXPECT_TRUE(grewWide || inked(f.x + f.w - 5, f.y, f.x + f.w, f.y + f.h)) << "right " << f.x << "," << f.y;
            EXPECT_TRUE(grewTall || inked(f.x, f.y, f.x + f.w, f.y + 5)) << "top " << f.x << "," << f.y;
            EXPECT_TRUE(grewTall || inked(f.x, f.y + f.h - 5, f.x + f.w, f.y + f.h)) << "bottom " << f.x << "," << f.y;
            EXPECT_GT(maxAlpha, 0.6f);
            // Red carries the bristle texture: it varies across the dab.
            ASSERT_GT(opaque, 50);
            const double mean = redSum / opaque;
            EXPECT_GT(std::sqrt(std::max(0.0, redSq / opaque - mean * mean)), 0.05);
        }
    }
}

TEST_F(GeneratedResources, TilingTexturesTileWithoutASeam)
{
    struct Tiled
    {
        const char* group;
        const char* name;
        bool heights; // a canvas height map
    };
    for (const Tiled& tiled : { Tiled{ "Canvas", "Canvas_Large_t", true }, Tiled{ "Canvas", "Canvas_Medium_t", true },
                                Tiled{ "Oil_Effect_General", "Canvas", true }, Tiled{ "Paper_Textures", "Fibers", false },
                                Tiled{ "Paper_Textures", "Gouche1", false }, Tiled{ "Paper_Textures", "Gouche2", false },
                                Tiled{ "Paper_Textures", "Gouche3", false }, Tiled{ "Paper_Textures", "Gouche4", false },
                                Tiled{ "Paper_Textures", "Realism-1", false }, Tiled{ "Paper_Textures", "Realism-2", false },
                                Tiled{ "Paper_Textures", "Realism-3", false }, Tiled{ "Paper_Textures", "Realism-4", false },
                                Tiled{ "General_Aqualume_Content", "GrainF_t", false },
                                Tiled{ "Generic_Shared_Content", "Newsprint_t", false } })
    {
        const juce::String name = juce::String(tiled.group) + " / " + tiled.name;
        const auto image = loadImage(tiled.group, tiled.name);
        ASSERT_TRUE(image.isValid()) << name;
        const GenRaster map = fromImage(image);
        const int w = map.width(), h = map.height();
        // The step across the wrap must look like a step inside the tile: not
        // above half again the mean step, or above the mean step between the
        // steepest pair of neighbouring columns (rows) inside, as between the
        // threads of a coarse weave, which the wrap may fall on.
        double inner = 0, seamX = 0, seamY = 0;
        std::vector<double> columnSteps(static_cast<size_t>(w), 0.0), rowSteps(static_cast<size_t>(h), 0.0);
        for (int y = 0; y < h; ++y)
        {
            for (int x = 1; x < w; ++x)
            {
                const double step = std::fabs(map.r.at(x, y) - map.r.at(x - 1, y));
                inner += step;
                columnSteps[static_cast<size_t>(x)] += step / h;
            }
            seamX += std::fabs(map.r.at(0, y) - map.r.at(w - 1, y));
        }
        for (int x = 0; x < w; ++x)
        {
            for (int y = 1; y < h; ++y)
                rowSteps[static_cast<size_t>(y)] += std::fabs(map.r.at(x, y) - map.r.at(x, y - 1)) / w;
            seamY += std::fabs(map.r.at(x, 0) - map.r.at(x, h - 1));
        }
        inner /= static_cast<double>(w - 1) * h;
        seamX /= h;
        seamY /= w;
        const double steepestColumn = *std::max_element(columnSteps.begin(), columnSteps.end());
        const double steepestRow = *std::max_element(rowSteps.begin(), rowSteps.end());
        EXPECT_LT(seamX, std::max(inner * 1.5, steepestColumn)) << name;
        EXPECT_LT(seamY, std::max(inner * 1.5, steepestRow)) << name;
        // A texture, not a flat grey.
        EXPECT_GT(inner, 0.01) << name;
        // Height maps are centred on mid height so the grain (one minus the
        // height) thins the paint by about half on average.
        if (tiled.heights)
        {
            double sum = 0;
            for (float v : map.r.values)
                sum += v;
            EXPECT_NEAR(sum / static_cast<double>(map.r.values.size()), 0.5, 0.05) << name;
        }
    }
}

TEST(ResourceGenerator, SheetsAreRepeatableForASeedAndChangeWithIt)
{
    const auto* style = findBrushSheetStyle("Velumbr_Brush_Ver_2_Velumbrion");
    ASSERT_NE(style, nullptr);
    const auto a = encodePng(toImage(makeBrushSheet(*style, 7)));
    const auto b = encodePng(toImage(makeBrushSheet(*style, 7)));
    const auto c = encodePng(toImage(makeBrushSheet(*style, 8)));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Entry seeds depend on the master seed and the entry name only.
    EXPECT_EQ(ResourceGenerator(1).entrySeed("x"), ResourceGenerator(1).entrySeed("x"));
    EXPECT_NE(ResourceGenerator(1).entrySeed("x"), ResourceGenerator(2).entrySeed("x"));
    EXPECT_NE(ResourceGenerator(1).entrySeed("x"), ResourceGenerator(1).entrySeed("y"));
}

TEST_F(GeneratedResources, BrushSheetsCoverTheCanvasBetweenTheirGridsDabs)
{
    // The dab grids space their dabs by the narrowest frame of a sheet (its
    // short side at a stroke size of 1); the paint a dab lays, on average, is
    // the frames' alpha over their long side squared. Below about twice the
    // cell's area, bare canvas shows between the strokes as white flecks.
    for (const auto& style : brushSheetStyles())
    {
        SCOPED_TRACE(style.sheetName);
        const auto image = loadImage(style.group, style.sheetName);
        ASSERT_TRUE(image.isValid());
        const GenRaster sheet = fromImage(image);
        int count = 0;
        const auto frames = parseAtlas(loadText(style.group, style.atlasName), count);
        ASSERT_GT(count, 1);
        double paint = 0.0, narrowest = 1.0;
        for (const auto& f : frames)
        {
            const double longSide = std::max(f.w, f.h), shortSide = std::min(f.w, f.h);
            narrowest = std::min(narrowest, shortSide / longSide);
            double alpha = 0.0;
            for (int y = f.y; y < f.y + f.h; ++y)
                for (int x = f.x; x < f.x + f.w; ++x)
                    alpha += sheet.a.at(x, y);
            paint += alpha / (longSide * longSide);
        }
        paint /= static_cast<double>(frames.size());
        EXPECT_GT(paint / (narrowest * narrowest), 2.0) << "narrowest " << narrowest << ", paint " << paint;
    }
}

TEST(ResourceGenerator, AtlasTextIsAPropertyListOfTheFrames)
{
    const auto* style = findBrushSheetStyle("Brushes_06");
    ASSERT_NE(style, nullptr);
    const auto rects = brushFrameRects(*style, makeBrushSheet(*style, 7));
    int count = 0;
    const auto frames = parseAtlas(makeAtlasText(*style, rects), count);
    ASSERT_EQ(count, style->frameCount());
    // Frames follow the sheet's grid row by row from the top left, each inside its cell.
    for (int i = 0; i < count; ++i)
    {
        const auto& f = frames[static_cast<size_t>(i)];
        const auto cell = brushCellRect(*style, i);
        EXPECT_TRUE(cell.contains(juce::Rectangle<int>(f.x, f.y, f.w, f.h))) << i;
        EXPECT_EQ(juce::Rectangle<int>(f.x, f.y, f.w, f.h), rects[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(brushCellRect(*style, 1).getX(), style->strokeBreadth);
    EXPECT_EQ(brushCellRect(*style, style->columns).getY(), style->strokeLength);
    const auto xml = juce::XmlDocument::parse(makeAtlasText(*style, rects));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "plist");
    EXPECT_EQ(xml->getFirstChildElement()->getTagName(), "dict");
}

TEST(PackResourceSink, RefusesATwiceAddedEntryAndLeavesTheTargetAlone)
{
    ResourceEntry entry;
    entry.group = "Edges";
    entry.fileName = "aNone.png";
    entry.bytes.append("x", 1);
    PackResourceSink pack;
    pack.addEntry(entry);
    EXPECT_FALSE(pack.hadError());
    entry.group = "Thumbnail_Edges"; // the same name in another group is fine
    pack.addEntry(entry);
    EXPECT_FALSE(pack.hadError());
    pack.addEntry(entry);
    EXPECT_TRUE(pack.hadError());

    const auto target = testProcessFolder().getChildFile("refused-pack.bin");
    ASSERT_TRUE(target.replaceWithText("before"));
    EXPECT_FALSE(pack.writeToFile(target));
    EXPECT_EQ(target.loadFileAsString(), "before");
    target.deleteFile();
}

TEST_F(GeneratedResources, InterfacePicturesAreTheMadeRowsAndStaySharpWhenHalved)
{
    juce::StringArray madeRows;
    for (const auto& row : rows)
        if (row.made && row.kind == "embedded picture" && row.group == "interface")
            madeRows.add(row.name);
    juce::StringArray drawn;
    for (const auto& picture : makeInterfacePictures())
    {
        drawn.add(picture.name);
        SCOPED_TRACE(picture.name.toStdString());
        // The embedded bytes are the generator's.
        const char* data = nullptr;
        int size = 0;
        ASSERT_TRUE(getNamedResourceData(picture.name, data, size));
        EXPECT_EQ(juce::MemoryBlock(data, static_cast<size_t>(size)), encodeInterfacePicture(picture.image));
    }
    madeRows.sort(false);
    drawn.sort(false);
    EXPECT_EQ(madeRows, drawn);

    // Straight edges lie on even pixels: in the pieces made only of straight
    // edges every 2 x 2 block is one colour, so the halved picture keeps
    // solid one-pixel lines.
    for (const auto& picture : makeInterfacePictures())
        if (picture.name == "Button_Cyan_Center" || picture.name == "ui_inset-rpanel-top" ||
            picture.name == "ui_bpanel-left" || picture.name == "ui_bpanel-right")
        {
            const auto& image = picture.image;
            int mixed = 0;
            for (int y = 0; y < image.getHeight(); y += 2)
                for (int x = 0; x < image.getWidth(); x += 2)
                {
                    const auto c = image.getPixelAt(x, y);
                    mixed += (c != image.getPixelAt(x + 1, y) || c != image.getPixelAt(x, y + 1) ||
                              c != image.getPixelAt(x + 1, y + 1))
                                 ? 1
                                 : 0;
                }
            EXPECT_EQ(mixed, 0) << picture.name;
        }

    // Three-slice sets join without seams: the column where a cap meets the
    // middle slice is the same on both sides of the join.
    std::map<juce::String, juce::Image> byName;
    for (const auto& picture : makeInterfacePictures())
        byName[picture.name] = picture.image;
    for (const auto& [left, middle, right] :
         {std::tuple<const char*, const char*, const char*>{"Button_Cyan_Left", "Button_Cyan_Center", "Button_Cyan_Right"},
          {"Button_Cyan_Left_Active", "Button_Cyan_Center_Active", "Button_Cyan_Right_Active"},
          {"ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right"},
          {"ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right"},
          {"ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right"}})
    {
        const auto& l = byName[left];
        const auto& m = byName[middle];
        const auto& r = byName[right];
        ASSERT_TRUE(l.isValid() && m.isValid() && r.isValid()) << left;
        ASSERT_TRUE(l.getHeight() == m.getHeight() && m.getHeight() == r.getHeight()) << left;
        int differing = 0;
        for (int y = 0; y < m.getHeight(); ++y)
            differing += (l.getPixelAt(l.getWidth() - 1, y) != m.getPixelAt(0, y) ||
                          m.getPixelAt(m.getWidth() - 1, y) != r.getPixelAt(0, y))
                             ? 1
                             : 0;
        EXPECT_EQ(differing, 0) << left;
    }

    // Panels show their body and bottom bar as opaque components, which
    // nothing is painted behind: every pixel of those slices is solid.
    for (const auto& picture : makeInterfacePictures())
        if (picture.name.startsWith("ui_bpanel-") || picture.name.startsWith("ui_rpanel-bottom-"))
        {
            int clear = 0;
            for (int y = 0; y < picture.image.getHeight(); ++y)
                for (int x = 0; x < picture.image.getWidth(); ++x)
                    clear += picture.image.getPixelAt(x, y).getAlpha() < 255 ? 1 : 0;
            EXPECT_EQ(clear, 0) << picture.name;
        }
}

// The artist sets, read as the Artist Brushes effects read them: a sprite sheet
// of the pack image and atlas, frames picked by the nearest average colour in
// L*a*b*. Each range of frames must be a whole palette on its own.
TEST_F(GeneratedResources, ArtistBrushSetsAreWholePalettesOfThickLitStrokes)
{
    // Frame counts the effects index into: Artist Brushes reads 0-49 detail and
    // 50-99 large of Corvin_All, Swirlan 0-55 of MColor.
    const std::map<std::string, std::vector<int>> rangeSizes = {
        { "Corvins_Large", { 50 } }, { "Corvins_Combined", { 50, 50 } }, { "Corvins_Combined_2", { 50, 50 } },
        { "Corvins_Detail", { 50 } }, { "Corvin_All", { 50, 50 } },     { "MColor", { 56 } }
    };
    ASSERT_EQ(artistBrushSets().size(), rangeSizes.size());
    for (const auto& set : artistBrushSets())
    {
        SCOPED_TRACE(set.sheetName);
        ASSERT_EQ(rangeSizes.count(set.sheetName), 1u);
        SxImageRgbaBytes* pixels = loadResourcePackRgba(artistBrushGroup, set.sheetName);
        ASSERT_NE(pixels, nullptr);
        const int sheetW = pixels->getWidth(), sheetH = pixels->getHeight();
        const juce::String description = loadText(artistBrushGroup, set.atlasName);
        SpriteSheet sheet;
        sheet.load(pixels, description, 1.0f);
        int count = 0;
        const auto frames = parseAtlas(description, count);
        const auto& sizes = rangeSizes.at(set.sheetName);
        ASSERT_EQ(count, std::accumulate(sizes.begin(), sizes.end(), 0));
        ASSERT_EQ(sheet.getFrameCount(), count);

        const GenRaster raster = fromImage(loadImage(artistBrushGroup, set.sheetName));
        double leftEdgeLight = 0, rightEdgeLight = 0;
        int leftEdges = 0, rightEdges = 0;
        int first = 0;
        for (size_t r = 0; r < sizes.size(); ++r)
        {
            const int last = first + sizes[r] - 1;
            float minL = 100.0f, maxL = 0.0f, closest = 1.0e9f;
            int totalLength = 0;
            bool hueSector[12] = {};
            for (int i = first; i <= last; ++i)
            {
                const auto& f = frames[static_cast<size_t>(i)];
                ASSERT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= sheetW && f.y + f.h <= sheetH) << "frame " << i;
                // Drawn down the frame; large strokes about 256 pixels long, detail about half.
                EXPECT_GT(f.h, f.w) << "frame " << i;
                if (sizes.size() == 2)
                {
                    EXPECT_TRUE(r == 0 ? f.h <= 128 : f.h >= 208) << "frame " << i << " is " << f.h << " long";
                    totalLength += f.h;
                }
                const float* lab = sheet.getFrame(i).averageLab;
                EXPECT_GT(sheet.getFrame(i).averageColour.alpha, 40) << "frame " << i;
                minL = std::min(minL, lab[1]);
                maxL = std::max(maxL, lab[1]);
                const float chroma = std::hypot(lab[2], lab[3]);
                if (chroma > 20.0f)
                {
                    const float hue = std::atan2(lab[3], lab[2]) * 180.0f / 3.14159265f + 360.0f;
                    hueSector[static_cast<int>(hue / 30.0f) % 12] = true;
                }
                for (int j = first; j < i; ++j)
                {
                    const float* other = sheet.getFrame(j).averageLab;
                    closest = std::min(closest, std::hypot(lab[1] - other[1], std::hypot(lab[2] - other[2], lab[3] - other[3])));
                }
                // Light baked in from the upper left: the paint's left edges
                // face it, its right edges turn away.
                for (int y = f.y + 1; y < f.y + f.h - 1; ++y)
                    for (int x = f.x + 1; x < f.x + f.w - 1; ++x)
                    {
                        if (raster.a.at(x, y) < 0.5f)
                            continue;
                        const double lum = raster.r.at(x, y) + raster.g.at(x, y) + raster.b.at(x, y);
                        if (raster.a.at(std::max(f.x, x - 3), y) == 0.0f)
                        {
                            leftEdgeLight += lum;
                            ++leftEdges;
                        }
                        if (raster.a.at(std::min(f.x + f.w - 1, x + 3), y) == 0.0f)
                        {
                            rightEdgeLight += lum;
                            ++rightEdges;
                        }
                    }
            }
            SCOPED_TRACE("frames " + std::to_string(first) + "-" + std::to_string(last));
            // From near black to near white, round all the hues, no two alike.
            EXPECT_LT(minL, 15.0f);
            EXPECT_GT(maxL, 88.0f);
            for (int s = 0; s < 12; ++s)
                EXPECT_TRUE(hueSector[s]) << "no colour between hues " << s * 30 << " and " << s * 30 + 30;
            EXPECT_GT(closest, 8.0f);
            if (sizes.size() == 2 && r == 1)
            {
                EXPECT_GE(totalLength / sizes[r], 240) << "large strokes are about 256 pixels long";
            }
            first = last + 1;
        }
        ASSERT_GT(leftEdges, 100);
        ASSERT_GT(rightEdges, 100);
        EXPECT_GT(leftEdgeLight / leftEdges, rightEdgeLight / rightEdges + 0.15);
    }
}

// A thick stroke varies a little in colour (hair texture, drift, light) but
// stays one colour, so the frame picked for a colour paints that colour.
TEST(ResourceGenerator, ArtistFramesVaryALittleAroundTheirAverage)
{
    const auto* set = findArtistBrushSet("Corvins_Detail");
    ASSERT_NE(set, nullptr);
    const GenRaster sheet = makeArtistBrushSheet(*set, 11);
    const auto frames = artistBrushFrameRects(*set, sheet);
    const auto palette = artistPalette(set->frameCount(), set->ranges[0].hueOffset, set->ranges[0].vividTiers);
    ASSERT_EQ(frames.size(), palette.size());
    for (size_t i = 0; i < frames.size(); i += 7)
    {
        const auto& f = frames[i];
        float target[3], mean[3];
        colourToLab(palette[i], target);
        colourToLab(averageFrameColour(sheet, f), mean);
        // The mean is brought onto the palette colour.
        EXPECT_LT(std::hypot(target[0] - mean[0], std::hypot(target[1] - mean[1], target[2] - mean[2])), 3.0f) << i;
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = f.getY(); y < f.getBottom(); ++y)
            for (int x = f.getX(); x < f.getRight(); ++x)
                if (sheet.a.at(x, y) > 0.5f)
                {
                    float lab[3];
                    colourToLab(juce::Colour::fromFloatRGBA(sheet.r.at(x, y), sheet.g.at(x, y), sheet.b.at(x, y), 1.0f), lab);
                    sum += lab[0];
                    sq += lab[0] * lab[0];
                    ++n;
                }
        ASSERT_GT(n, 100);
        const double deviation = std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
        EXPECT_GT(deviation, 1.5) << "frame " << i << " is flat";
        EXPECT_LT(deviation, 18.0) << "frame " << i << " is not one colour";
    }
}

TEST_F(GeneratedResources, StickerPicturesAreTheMadeRowsAndStayCrispAtTheirShownSize)
{
    juce::StringArray madeRows, drawn;
    for (const auto& row : rows)
        if (row.made && row.kind == "embedded picture" && row.group == "sticker pictures")
            madeRows.add(row.name);
    for (const auto& picture : makeStickerPictures())
    {
        SCOPED_TRACE(picture.name.toStdString());
        drawn.add(picture.name);
        const char* data = nullptr;
        int size = 0;
        ASSERT_TRUE(funStuffImageTable().findData(picture.name, data, size));
        EXPECT_EQ(juce::MemoryBlock(data, static_cast<size_t>(size)), encodeInterfacePicture(picture.image));

        // The alignment icons are shown stretched at 16 x 16 and 32 x 32: the
        // area average of every shown pixel is solid or clear, so the lines
        // stay sharp.
        const auto& image = picture.image;
        if (!picture.name.startsWith("align_"))
            continue;
        for (const int shown : { 16, 32 })
        {
            const double sx = static_cast<double>(image.getWidth()) / shown, sy = static_cast<double>(image.getHeight()) / shown;
            int blurred = 0, solid = 0;
            for (int j = 0; j < shown; ++j)
                for (int i = 0; i < shown; ++i)
                {
                    double alpha = 0.0;
                    for (int y = static_cast<int>(j * sy); y < image.getHeight() && y < (j + 1) * sy; ++y)
                        for (int x = static_cast<int>(i * sx); x < image.getWidth() && x < (i + 1) * sx; ++x)
                        {
                            const double wy = std::min<double>(y + 1, (j + 1) * sy) - std::max<double>(y, j * sy);
                            const double wx = std::min<double>(x + 1, (i + 1) * sx) - std::max<double>(x, i * sx);
                            alpha += wx * wy * image.getPixelAt(x, y).getFloatAlpha();
                        }
                    alpha /= sx * sy;
                    blurred += alpha > 0.06 && alpha < 0.94 ? 1 : 0;
                    solid += alpha >= 0.94 ? 1 : 0;
                }
            EXPECT_EQ(blurred, 0) << shown;
            EXPECT_GT(solid, shown * shown / 8) << shown;
        }
    }
    madeRows.sort(false);
    drawn.sort(false);
    EXPECT_EQ(madeRows, drawn);
    // No two pictures are the same.
    const auto pictures = makeStickerPictures();
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(encodeInterfacePicture(pictures[a].image), encodeInterfacePicture(pictures[b].image));
}
