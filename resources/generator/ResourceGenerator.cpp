/*
 * Produces the generated images and atlas texts and hands them to a sink one at a time. Each
 * random picture takes its seed from the generator's seed and a name, so adding or moving one
 * entry leaves the others' seeds alone. Brush sheets are painted first and kept, because the
 * reduced copies, atlases and swatches all draw on them. Papers, overlays and edge masks are
 * likewise kept until their thumbnails are made. Layer presets are the exception: a separate
 * function copies them from files, in the order a list gives.
 */
#include "resources/generator/ResourceGenerator.h"

#include "resources/generator/ArtistBrushSets.h"
#include "resources/generator/BrushSheetMaker.h"
#include "resources/generator/BrushSwatchPainter.h"
#include "resources/generator/CanvasTextureMaker.h"
#include "resources/generator/EdgeMaskMaker.h"
#include "resources/generator/GenRandom.h"
#include "resources/generator/OverlayTextureMaker.h"
#include "resources/generator/PaperReliefMaker.h"
#include "resources/generator/PaperTextureMaker.h"

#include <cstring>
#include <map>

namespace velumbra::resgen
{

namespace
{

// The entry carries both the picture and its PNG bytes, made from the same image.
ResourceEntry pngEntry(const std::string& group, const std::string& name, const juce::Image& image)
{
    ResourceEntry e;
    e.group = group;
    e.fileName = juce::String(name) + ".png";
    e.kind = ResourceEntryKind::image;
    e.image = image;
    e.bytes = encodePng(image);
    return e;
}

ResourceEntry jpegEntry(const std::string& group, const std::string& name, const juce::Image& image)
{
    ResourceEntry e;
    e.group = group;
    e.fileName = juce::String(name) + ".jpg";
    e.kind = ResourceEntryKind::image;
    // The stream writes straight into the entry's own byte block.
    juce::MemoryOutputStream stream(e.bytes, false);
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(0.92f);
    jpeg.writeImageToStream(image, stream);
    // The block can hold spare room while the stream grows; flushing trims it to the bytes
    // written, so it must come before the block is read back.
    stream.flush();
    // The image is decoded from the finished JPEG, so thumbnails reduced from it show the picture
    // as it is stored, compression included.
    e.image = juce::ImageFileFormat::loadFrom(e.bytes.getData(), e.bytes.getSize());
    return e;
}

ResourceEntry atlasEntry(const std::string& group, const std::string& name, const juce::String& text)
{
    ResourceEntry e;
    e.group = group;
    e.fileName = juce::String(name) + ".xml";
    e.kind = ResourceEntryKind::atlasText;
    const auto utf8 = text.toRawUTF8();
    // The length is counted in UTF-8 bytes, not characters, and the closing zero is left out of
    // the entry.
    e.bytes.append(utf8, std::strlen(utf8));
    return e;
}

juce::Image reduceTo(const juce::Image& image, int size)
{
    // The factor comes from the width alone by whole division, so size must divide it: 1024 to 128
    // gives 8.
    return reduceByFactor(image, image.getWidth() / size);
}

} // namespace

std::uint64_t ResourceGenerator::entrySeed(const std::string& name) const
{
    // The result depends on nothing but the seed and the name. Renaming an entry therefore also
    // changes its picture.
    return mix64(seed ^ hashText(name));
}

void ResourceGenerator::generate(ResourceSink& sink) const
{
    // Brush sheets, full size with their atlases, then the quarter-size copies.
    std::map<std::string, GenRaster> sheets;
    // The image form is kept beside the raster because a sheet may be written twice, at full and
    // at quarter size, while the swatches need the raster.
    std::map<std::string, juce::Image> sheetImages;
    std::map<std::string, std::vector<juce::Rectangle<int>>> frames;
    for (const auto& style : brushSheetStyles())
    {
        sheets[style.sheetName] = makeBrushSheet(style, entrySeed(style.sheetName));
        // Frames are found from the painted sheet, so this has to follow the painting.
        frames[style.sheetName] = brushFrameRects(style, sheets[style.sheetName]);
        sheetImages[style.sheetName] = toImage(sheets[style.sheetName]);
    }
    // Three passes over the same styles fix the order of the entries: the Brushes_02 sheets, then
    // all small copies, then the other groups.
    for (const auto& style : brushSheetStyles())
        if (style.group == "Brushes_02")
        {
            sink.addEntry(pngEntry(style.group, style.sheetName, sheetImages[style.sheetName]));
            sink.addEntry(atlasEntry(style.group, style.atlasName, makeAtlasText(style, frames[style.sheetName])));
        }
    // A style without a small group gets no reduced copy. The copies keep the sheet's name and
    // differ by group, and no atlas is written for them.
    for (const auto& style : brushSheetStyles())
        if (!style.smallGroup.empty())
            sink.addEntry(pngEntry(style.smallGroup, style.sheetName, reduceByFactor(sheetImages[style.sheetName], 4)));
    for (const auto& style : brushSheetStyles())
        if (style.group != "Brushes_02")
        {
            sink.addEntry(pngEntry(style.group, style.sheetName, sheetImages[style.sheetName]));
            sink.addEntry(atlasEntry(style.group, style.atlasName, makeAtlasText(style, frames[style.sheetName])));
        }

    // Canvas height maps: a plain canvas weave and a finer, irregular linen.
    CanvasWeave canvas;
    canvas.size = canvasSize;
    canvas.threads = 32;
    sink.addEntry(pngEntry("Canvas", "Canvas_Large_t", greyToImage(makeCanvasWeave(canvas, entrySeed("Canvas_Large_t")))));
    CanvasWeave linen;
    linen.size = canvasSize;
    // Twice the threads on a tile of the same size makes each one half as wide as in the plain
    // canvas.
    linen.threads = 64;
    linen.threadWidth = 1.05f;
    linen.jitter = 0.14f;
    linen.thickness = 0.4f;
    linen.slubs = 0.45f;
    linen.fibre = 0.2f;
    linen.priming = 0.06f;
    sink.addEntry(pngEntry("Canvas", "Canvas_Medium_t", greyToImage(makeCanvasWeave(linen, entrySeed("Canvas_Medium_t")))));

    // The paper textures of the grain and texture filters: a fine canvas
    // weave, whose heights steer a displacement, and paper fibres.
    CanvasWeave paperCanvas;
    paperCanvas.size = paperCanvasSize;
    paperCanvas.threads = 128;
    sink.addEntry(pngEntry("Oil_Effect_General", "Canvas", greyToImage(makeCanvasWeave(paperCanvas, entrySeed("Canvas")))));
    PaperFibres fibres;
    fibres.size = fibreSize;
    sink.addEntry(pngEntry("Paper_Textures", "Fibers", greyToImage(makePaperFibres(fibres, entrySeed("Fibers")))));

    // The new-project page's papers: fibre paper in four tints, and their
    // thumbnails, same names in the same order.
    struct Paper
    {
        const char* name;
        juce::Colour tint;
        float mottle;
    };
    // The thumbnail loop below picks names from this table by position, so every row must yield
    // exactly one image, in this order.
    const Paper papers[] = {{"sketch01", juce::Colour(255, 253, 248), 0.05f},
                            {"kraft02", juce::Colour(214, 178, 128), 0.08f},
                            {"watercolor03", juce::Colour(250, 247, 236), 0.12f},
                            {"parchment04", juce::Colour(240, 222, 180), 0.1f}};
    std::vector<juce::Image> paperImages;
    for (const auto& paper : papers)
    {
        PaperFibres sheet;
        sheet.size = 1024;
        sheet.fibres = 2500;
        // The ground is set light because the tint is multiplied by it afterwards, which darkens
        // the colour a little.
        sheet.ground = 0.9f;
        sheet.mottle = paper.mottle;
        sheet.dark = 0.18f;
        const auto grey = greyToImage(makePaperFibres(sheet, entrySeed(paper.name)));
        juce::Image tinted(juce::Image::RGB, grey.getWidth(), grey.getHeight(), false);
        for (int y = 0; y < grey.getHeight(); ++y)
            for (int x = 0; x < grey.getWidth(); ++x)
            {
                // The picture is grey, so its brightness is the paper value itself. Kraft's red of
                // 214 at a value of 0.9 becomes about 193.
                const float v = grey.getPixelAt(x, y).getBrightness();
                tinted.setPixelAt(x, y, juce::Colour::fromFloatRGBA(paper.tint.getFloatRed() * v, paper.tint.getFloatGreen() * v,
                                                                    paper.tint.getFloatBlue() * v, 1.0f));
            }
        auto entry = jpegEntry("ScrapbookPapers", paper.name, tinted);
        // The kept image is the decoded JPEG, not the tinted original.
        paperImages.push_back(entry.image);
        sink.addEntry(entry);
    }
    // Thumbnails start only after the last full paper, so the two groups stay in separate runs.
    for (size_t i = 0; i < paperImages.size(); ++i)
        sink.addEntry(pngEntry("Thumbnail_ScrapbookPapers", papers[i].name, reduceTo(paperImages[i], thumbnailSize)));
    // The paper reliefs: gouache ridges in four directions and scales, four
    // cold-pressed tooths, a fine fibre grain and newsprint pulp.
    for (int i = 0; i < 4; ++i)
    {
        GouacheRidges ridges;
        ridges.size = reliefSize;
        // Odd steps run down the sheet. Over the four steps the streaks across go 5, 8, 11, 14,
        // those along 1, 1, 2, 2, and the ridge weight 0.45, 0.55, 0.65, then 0.45 again.
        ridges.vertical = (i & 1) != 0;
        ridges.streaksAcross = 5 + 3 * i;
        ridges.streaksAlong = 1 + i / 2;
        ridges.ridge = 0.45f + 0.1f * static_cast<float>(i % 3);
        // The name serves as both file name and seed, so each relief has noise of its own besides
        // its settings.
        const std::string name = "Gouche" + std::to_string(i + 1);
        sink.addEntry(pngEntry("Paper_Textures", name, greyToImage(makeGouacheRidges(ridges, entrySeed(name)))));
    }
    for (int i = 0; i < 4; ++i)
    {
        ColdPressTooth tooth;
        tooth.size = reliefSize;
        // The cells go 170, 210, 250, 290 while roundness drops from 0.9 to 0.45, so the tooth
        // gets finer and more pointed with each step.
        tooth.cells = 170 + 40 * i;
        tooth.roundness = 0.9f - 0.15f * static_cast<float>(i);
        const std::string name = "Realism-" + std::to_string(i + 1);
        sink.addEntry(pngEntry("Paper_Textures", name, greyToImage(makeColdPressTooth(tooth, entrySeed(name)))));
    }
    PaperFibres grain;
    grain.size = reliefSize;
    grain.fibres = 14000;
    grain.length = 0.012f;
    grain.width = 0.6f;
    grain.ground = 0.6f;
    grain.mottle = 0.04f;
    grain.dark = 0.35f;
    grain.light = 0.3f;
    // An equal share of light and dark fibres keeps the grain balanced around its ground, unlike
    // the default of mostly dark ones.
    grain.lightShare = 0.5f;
    sink.addEntry(pngEntry("General_Aqualume_Content", "GrainF_t", greyToImage(makePaperFibres(grain, entrySeed("GrainF_t")))));
    PaperFibres pulp;
    pulp.size = reliefSize;
    pulp.fibres = 5000;
    pulp.length = 0.02f;
    pulp.width = 0.7f;
    // More curl than the default 0.02 makes these fibres twist, and the stronger mottle gives an
    // uneven sheet.
    pulp.curl = 0.05f;
    pulp.ground = 0.62f;
    pulp.mottle = 0.16f;
    pulp.dark = 0.22f;
    pulp.light = 0.2f;
    pulp.lightShare = 0.45f;
    sink.addEntry(pngEntry("Generic_Shared_Content", "Newsprint_t", greyToImage(makePaperFibres(pulp, entrySeed("Newsprint_t")))));

    // Artistic finishes and their thumbnails, same names in the same order.
    std::vector<juce::Image> overlays;
    for (size_t i = 0; i < artisticOverlayNames().size(); ++i)
    {
        const auto& name = artisticOverlayNames()[i];
        // The position in the list selects the recipe while the name selects the seed, so
        // reordering the names gives each a different texture.
        auto entry = jpegEntry("Artistic_Overlay", name, toImage(makeArtisticOverlay(static_cast<int>(i), overlaySize, entrySeed(name))));
        overlays.push_back(entry.image);
        sink.addEntry(entry);
    }
    for (size_t i = 0; i < artisticOverlayNames().size(); ++i)
        sink.addEntry(pngEntry("Thumbnail_Artistic_Overlay", artisticOverlayNames()[i], reduceTo(overlays[i], thumbnailSize)));

    // Brush-style thumbnails in style index order.
    for (const auto& name : brushStyleSheetNames())
    {
        // Each name here must belong to a known style: the result is used at once, and the sheet
        // and frames are looked up under the same name.
        const auto* style = findBrushSheetStyle(name);
        // Styles with strokes of 96 or less are painted with smaller dabs: 30 pixels on a 100
        // pixel thumbnail, against 55 for longer strokes.
        const float dab = static_cast<float>(thumbnailSize) * (style->strokeLength <= 96 ? 0.3f : 0.55f);
        // The prefix gives the swatch a seed different from the one its sheet was painted with.
        const auto swatch = paintBrushSwatch(sheets[name], frames[name], thumbnailSize, thumbnailSize, dab,
                                             entrySeed("Thumbnail_" + name));
        sink.addEntry(pngEntry("Thumbnail_BrushStrokes", name, toImage(swatch)));
    }

    // Edge masks and their thumbnails, "aNone" first.
    std::vector<juce::Image> edges;
    for (const auto& name : edgeMaskNames())
    {
        // Masks are kept in list order, since the thumbnail loop matches them to names by index.
        edges.push_back(greyToImage(makeEdgeMask(name, edgeSize, edgeSize, entrySeed(name))));
        sink.addEntry(pngEntry("Edges", name, edges.back()));
    }
    for (size_t i = 0; i < edgeMaskNames().size(); ++i)
        sink.addEntry(pngEntry("Thumbnail_Edges", edgeMaskNames()[i], reduceTo(edges[i], thumbnailSize)));

    // The artist brush sets: coloured frames with their atlases.
    for (const auto& set : artistBrushSets())
    {
        const GenRaster sheet = makeArtistBrushSheet(set, entrySeed(set.sheetName));
        sink.addEntry(pngEntry(artistBrushGroup, set.sheetName, toImage(sheet)));
        // The atlas describes the frames of the very sheet just written, so both entries come from
        // one raster.
        sink.addEntry(atlasEntry(artistBrushGroup, set.atlasName, makeAtlasText(set.sheetName, artistBrushFrameRects(set, sheet))));
    }
}

// Stops at the first file that fails, with the reason in problem. Entries added before that stay
// in the sink, so a caller should not treat the sink as complete after false.
bool addLayerPresetCopies(ResourceSink& sink, const juce::File& folder, juce::String& problem)
{
    const juce::File list = folder.getChildFile("order.txt");
    juce::StringArray names;
    names.addLines(list.loadFileAsString());
    // Trimming comes first so that lines holding only spaces become empty and are then removed.
    names.trim();
    names.removeEmptyStrings();
    // A list file that cannot be read loads as empty text and ends up here as well.
    if (names.isEmpty())
    {
        problem = "no preset names in " + list.getFullPathName();
        return false;
    }
    for (const auto& name : names)
    {
        ResourceEntry e;
        e.group = "Layer_Presets";
        e.fileName = name;
        e.kind = ResourceEntryKind::presetFile;
        // An empty preset counts as a failure, just like one that cannot be read.
        if (!folder.getChildFile(name).loadFileAsData(e.bytes) || e.bytes.isEmpty())
        {
            problem = "cannot read " + folder.getChildFile(name).getFullPathName();
            return false;
        }
        sink.addEntry(e);
    }
    return true;
}

} // namespace velumbra::resgen
