// velumbra_make_presets PRESETS_DIR [--order FILE] [--out DIR] [--sheet FILE] [--renders DIR]
//                       [--full NAME]... [--only NAME]...
// Makes the factory presets from their recipes: for every name of
// PRESETS_DIR/order.txt the recipe PRESETS_DIR/recipes/<name without .pre>.txt
// is built on the sample photo (2400 x 1600, seed 1), rendered at the working
// size and written as a "VER3" preset file with its 400 x 400 preview. On
// request it also writes a contact sheet of the previews and full-size
// renders (PNG) of the named presets.
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "app/AppStartup.h"
#include "app/FactoryPresetRecipes.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "app/StackFiles.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "layers/LayerManager.h"
#include "layers/LayerStateOptions.h"
#include "platform/SxMallocSettings.h"

namespace
{
// The same size and seed give the same photo on every run and machine, so presets made at
// different times stay comparable. A change here alters the picture under every preview stored in
// the presets.
constexpr int samplePhotoWidth = 2400;
constexpr int samplePhotoHeight = 1600;
constexpr std::uint32_t samplePhotoSeed = 1;

int usage()
{
    std::cerr << "usage: velumbra_make_presets PRESETS_DIR [--order FILE] [--out DIR] [--sheet FILE] [--renders DIR]\n"
                 "                             [--full NAME]... [--only NAME]...\n"
                 "  PRESETS_DIR holds order.txt (or --order names the list) and recipes/; the presets are\n"
                 "  written there unless --out names another folder.\n"
                 "  --sheet writes a PNG of all previews; each --full writes a full-size PNG of that preset\n"
                 "  (a name such as \"27 Portrait\") into --renders (else the output folder); --only makes just\n"
                 "  the named presets.\n";
    // main returns this value as it is: 2 means a wrong command line, 1 a step that failed and 3
    // an unusable resource pack.
    return 2;
}

// The preview as the application writes it, decoded again for the sheet.
juce::Image decodePreview(const juce::MemoryBlock& jpeg)
{
    // Bytes that cannot be decoded give an invalid image, which main tests for with isValid.
    return juce::ImageFileFormat::loadFrom(jpeg.getData(), jpeg.getSize());
}

// Averages over the three colour channels of every pixel, in levels from 0 to 255; alpha does not
// count. A pixel that differs by 10, 20 and 0 adds 30 to the sum and so counts as 10. The loops
// follow the size of a and read b at the same positions, so b must be at least as large and a must
// not be empty.
double meanAbsoluteDifference(const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const juce::Colour ca = da.getPixelColour(x, y), cb = db.getPixelColour(x, y);
            sum += std::abs(ca.getRed() - cb.getRed()) + std::abs(ca.getGreen() - cb.getGreen()) +
                   std::abs(ca.getBlue() - cb.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

// names and previews run in parallel: names[i] is the label drawn under previews[i].
bool writeContactSheet(const juce::File& file, const juce::StringArray& names, const std::vector<juce::Image>& previews)
{
    constexpr int columns = 8, thumb = 300, gap = 10, label = 26;
    // Rounds up, so a part-filled last row gets its space: 9 previews give (9 + 7) / 8 = 2 rows,
    // and the sheet becomes 2490 x 682 pixels.
    const int rows = ((int) previews.size() + columns - 1) / columns;
    juce::Image sheet(juce::Image::RGB, columns * (thumb + gap) + gap, rows * (thumb + label + gap) + gap, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colours::white);
    g.setFont(16.0f);
    for (size_t i = 0; i < previews.size(); ++i)
    {
        // Fills the sheet row by row. Preview 9 lands in column 1 of row 1, at x = 10 + 310 = 320
        // and y = 10 + 336 = 346.
        const int x = gap + (int) (i % columns) * (thumb + gap);
        const int y = gap + (int) (i / columns) * (thumb + label + gap);
        g.drawImage(previews[i], x, y, thumb, thumb, 0, 0, previews[i].getWidth(), previews[i].getHeight());
        g.setColour(juce::Colours::black);
        g.drawText(names[(int) i], x, y + thumb, thumb, label, juce::Justification::centred);
    }
    if (!file.getParentDirectory().createDirectory())
        return false;
    // FileOutputStream appends to a file that exists, so an older sheet has to go first or the new
    // PNG would follow its bytes.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(sheet, out);
}
} // namespace

int main(int argc, char** argv)
{
    sxRestartWithHugePageMalloc();
    const juce::File here = juce::File::getCurrentWorkingDirectory();
    juce::File presetsFolder, outFolder, sheetFile, orderFile, rendersFolder;
    juce::StringArray fullNames, onlyNames;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg = juce::String::fromUTF8(argv[i]);
        const bool hasValue = i + 1 < argc;
        // Every option takes a value, so one that stands last is refused here. This check is what
        // keeps each ++i below inside argv.
        if (arg.startsWith("--") && !hasValue)
            return usage();
        // Relative paths count from the current folder. Preset names lose a trailing ".pre", so
        // "27 Portrait" and "27 Portrait.pre" select the same preset. A second argument without
        // dashes is refused, as is an unknown option.
        if (arg == "--order")
            orderFile = here.getChildFile(juce::String::fromUTF8(argv[++i]));
        else if (arg == "--out")
            outFolder = here.getChildFile(juce::String::fromUTF8(argv[++i]));
        else if (arg == "--renders")
            rendersFolder = here.getChildFile(juce::String::fromUTF8(argv[++i]));
        else if (arg == "--sheet")
            sheetFile = here.getChildFile(juce::String::fromUTF8(argv[++i]));
        else if (arg == "--full")
            fullNames.add(juce::String::fromUTF8(argv[++i]).upToLastOccurrenceOf(".pre", false, false));
        else if (arg == "--only")
            onlyNames.add(juce::String::fromUTF8(argv[++i]).upToLastOccurrenceOf(".pre", false, false));
        else if (arg.startsWith("--") || presetsFolder != juce::File())
            return usage();
        else
            presetsFolder = here.getChildFile(arg);
    }
    if (presetsFolder == juce::File())
        return usage();
    // The output folder is settled before the renders folder, which falls back to it.
    if (outFolder == juce::File())
        outFolder = presetsFolder;
    if (rendersFolder == juce::File())
        rendersFolder = outFolder;

    if (orderFile == juce::File())
        orderFile = presetsFolder.getChildFile("order.txt");
    // A list that cannot be read loads as empty text, so it ends in the same message as a list
    // without names.
    juce::StringArray order;
    order.addLines(orderFile.loadFileAsString());
    order.removeEmptyStrings();
    order.trim();
    if (order.isEmpty())
    {
        std::cerr << "No preset names in " << orderFile.getFullPathName() << "\n";
        return 1;
    }
    // Both folders are made before the start-up and the rendering, so a path that cannot be used
    // ends the run early.
    for (const juce::File& folder : {outFolder, rendersFolder})
        if (!folder.createDirectory())
        {
            std::cerr << "Cannot make the folder " << folder.getFullPathName() << "\n";
            return 1;
        }

    // Declared ahead of the photo and the documents, so it is destroyed after them.
    ScopedAppStartup subsystems;
    if (getResourcePackState() != SxResourcePackState::loaded)
    {
        std::cerr << "The resource pack beside the program is missing or damaged.\n";
        return 3;
    }
    // hardware_concurrency may answer 0 when the count is unknown; one thread is used then.
    const int threads = (int) juce::jmax(1u, std::thread::hardware_concurrency());
    // main owns the photo for the whole run and gives it back through release, not delete.
    std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> photo(
        makeSamplePhoto(samplePhotoWidth, samplePhotoHeight, samplePhotoSeed, threads),
        [](SxImageRgbaBytes* image) { image->release(); });

    // Both lists grow together at the end of a finished preset, so an index means the same preset
    // in each. Skipped names enter neither.
    juce::StringArray shownNames;
    std::vector<juce::Image> previews;
    // The first failure ends the run with 1; the preset files written for earlier names stay in
    // the output folder.
    for (const juce::String& fileName : order)
    {
        const juce::String name = fileName.upToLastOccurrenceOf(".pre", false, false);
        if (!onlyNames.isEmpty() && !onlyNames.contains(name))
            continue;
        const juce::File recipeFile = presetsFolder.getChildFile("recipes").getChildFile(name + ".txt");
        FactoryPresetRecipe recipe;
        juce::String problem;
        if (!parseFactoryPresetRecipe(recipeFile.loadFileAsString(), recipe, problem))
        {
            std::cerr << recipeFile.getFullPathName() << ": " << problem << "\n";
            return 1;
        }
        recipe.name = name;

        const juce::uint32 start = juce::Time::getMillisecondCounter();
        // Each preset gets a document of its own, so no layers carry over from the one before, and
        // a clone of the photo, so the original stays available for the next.
        FactoryPresetDocument document;
        document.registerEffects();
        document.setPhoto(photo->clone());
        if (!buildFactoryPresetStack(document, recipe, problem))
        {
            std::cerr << name << ": " << problem << "\n";
            return 1;
        }
        SxImageRgbaBytes* painting = document.renderPreview();
        if (painting == nullptr)
        {
            std::cerr << name << ": the stack rendered nothing.\n";
            return 1;
        }
        const juce::MemoryBlock jpeg = makeStackPreviewJpeg(*painting);
        // The sheet and the comparison use the decoded JPEG rather than the painting, so they show
        // the preview as the preset file stores it, compression included.
        const juce::Image preview = decodePreview(jpeg);
        if (jpeg.isEmpty() || !preview.isValid())
        {
            std::cerr << name << ": the preview could not be made.\n";
            return 1;
        }

        SxPropertySet stack;
        LayerStateOptions options;
        document.getLayerManager().saveToPropertySet(stack, &options);
        const juce::File target = outFolder.getChildFile(name + ".pre");
        juce::String writeProblem;
        if (!writeStackFile(target, stack, jpeg, false, writeProblem))
        {
            std::cerr << "Cannot write " << target.getFullPathName() << ": " << writeProblem << "\n";
            return 1;
        }
        // The time runs from the making of the document to the written preset file, without a
        // full-size render. The counter is unsigned, so the difference stays right when it wraps
        // round.
        std::cout << target.getFileName() << ": " << target.getSize() << " bytes, "
                  << (juce::Time::getMillisecondCounter() - start) / 1000.0 << " s\n";

        // Runs after the preset file is written, so a failure here leaves that file in place. A
        // --full name that --only leaves out never gets this far.
        if (fullNames.contains(name))
        {
            std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> full(
                document.renderFullResolution(false), [](SxImageRgbaBytes* image) { image->release(); });
            const juce::File png = rendersFolder.getChildFile(name + " full.png");
            juce::String saveProblem;
            // The null test comes first because savePhotoFile is handed *full; saveProblem is
            // still empty when the render gave nothing.
            if (full == nullptr ||
                savePhotoFile(*full, png, document.getResolution(), &saveProblem) != SxPhotoSaveResult::saved)
            {
                std::cerr << name << ": the full-size render failed. " << saveProblem << "\n";
                return 1;
            }
            std::cout << "  full size: " << png.getFullPathName() << "\n";
        }
        shownNames.add(name);
        previews.push_back(preview);
    }

    // The two previews closest to each other, to keep the looks apart.
    double closest = 1.0e9;
    // Both stay -1 with fewer than two previews, and the report below is then left out.
    int first = -1, second = -1;
    // j starts after i, so each pair is compared once and no preview with itself: three previews
    // give 0-1, 0-2 and 1-2. On a tie the pair found first stays.
    for (size_t i = 0; i < previews.size(); ++i)
        for (size_t j = i + 1; j < previews.size(); ++j)
        {
            const double difference = meanAbsoluteDifference(previews[i], previews[j]);
            if (difference < closest)
            {
                closest = difference;
                first = (int) i;
                second = (int) j;
            }
        }
    if (first >= 0)
        std::cout << "Closest previews: " << shownNames[first] << " and " << shownNames[second] << ", mean difference "
                  << closest << " levels\n";

    if (sheetFile != juce::File())
    {
        if (!writeContactSheet(sheetFile, shownNames, previews))
        {
            std::cerr << "Cannot write the contact sheet " << sheetFile.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "Contact sheet: " << sheetFile.getFullPathName() << "\n";
    }
    return 0;
}
