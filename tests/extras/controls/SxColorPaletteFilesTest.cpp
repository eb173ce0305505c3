#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "extras/controls/SxColorPaletteFiles.h"
#include "foundation/SxAppServices.h"
#include "widgets/ColorHistoryAddon.h"

namespace
{
namespace files = SxColorPaletteFiles;

// 27 distinct, saturated colours: colour k is easy to find again in a JPEG.
std::vector<SxRgbaPixel> vividColours(int count = 27)
{
    std::vector<SxRgbaPixel> colours;
    for (int k = 0; k < count; ++k)
    {
        const auto c = juce::Colour::fromHSV((float)k / (float)count, 1.0f, 1.0f, 1.0f);
        colours.push_back(SxRgbaPixel::fromArgb(255, c.getRed(), c.getGreen(), c.getBlue()));
    }
    return colours;
}

juce::File writeText(const juce::String& name, const juce::String& text)
{
    auto file = files::getPaletteFolder().getChildFile(name);
    file.replaceWithText(text);
    return file;
}

juce::String plist(const juce::String& pairs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist><dict>" + pairs + "</dict></plist>";
}

bool near(juce::Colour a, SxRgbaPixel b, int tolerance)
{
    return std::abs(a.getRed() - b.red) <= tolerance && std::abs(a.getGreen() - b.green) <= tolerance &&
           std::abs(a.getBlue() - b.blue) <= tolerance;
}
} // namespace

TEST(SxColorPaletteFiles, TheStoreIsMadeInTheUsersDataFolder)
{
    auto folder = files::getPaletteFolder();
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(folder.getParentDirectory(), SxAppServices::getUserDataFolder());
}

TEST(SxColorPaletteFiles, NamesMapToFilesInTheStoreOnly)
{
    const auto folder = files::getPaletteFolder();
    struct Case
    {
        const char* name;
        const char* file; // nullptr: refused
    };
    const Case cases[] = {
        {"Autumn", "Autumn.dvc"},     {"Autumn.dvc", "Autumn.dvc"}, {"Autumn.txt", "Autumn.dvc"},
        {"Sea blue 2", "Sea blue 2.dvc"}, {"", nullptr},           {"   ", nullptr},
        {"../Autumn", nullptr},       {"a/b", nullptr},             {"a\\b", nullptr},
        {"..", nullptr},
    };
    for (const auto& c : cases)
    {
        const auto file = files::paletteFileForName(c.name);
        if (c.file == nullptr)
            EXPECT_EQ(file, juce::File()) << c.name;
        else
            EXPECT_EQ(file, folder.getChildFile(c.file)) << c.name;
    }
    // Only the extension changes, not a ".dvc" elsewhere in the path.
    const auto inFolder = juce::File("/tmp/old.dvc.d/Autumn.dvc");
    EXPECT_EQ(files::previewFileOf(inFolder).getFullPathName(), "/tmp/old.dvc.d/Autumn.jpg");
}

TEST(SxColorPaletteFiles, SavedPaletteReadsBackWithItsKeysAndSwatchGridPreview)
{
    ColorHistoryAddon history;
    const auto colours = vividColours();
    history.setColors(colours);
    const auto file = files::paletteFileForName("Autumn");
    ASSERT_TRUE(files::writePalette(file, history));
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(files::readPalette(file), colours);

    // "totalColors" then the four keys of each colour in order: 109 pairs.
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(file.loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto* dict = xml->getChildByName("dict");
    ASSERT_NE(dict, nullptr);
    juce::StringArray keys;
    for (auto* key : dict->getChildWithTagNameIterator("key"))
        keys.add(key->getAllSubText());
    ASSERT_EQ(keys.size(), 109);
    EXPECT_EQ(keys[0], "totalColors");
    EXPECT_EQ(keys.joinIntoString(",", 1, 4), "ColorRed0,ColorGreen0,ColorBlue0,ColorAlpha0");
    EXPECT_EQ(keys[105], "ColorRed26");

    // 27 colours: 5 columns of 40 pixels, 6 rows of 33, two in the last row.
    const auto preview = files::readPreview(file);
    ASSERT_TRUE(preview.isValid());
    EXPECT_EQ(preview.getWidth(), 200);
    EXPECT_EQ(preview.getHeight(), 200);
    for (int k : {0, 4, 5, 13, 26})
    {
        const int x = (k % 5) * 40 + 20, y = (k / 5) * 33 + 16;
        EXPECT_TRUE(near(preview.getPixelAt(x, y), colours[(size_t)k], 24)) << "colour " << k;
    }
    EXPECT_TRUE(near(preview.getPixelAt(140, 182), SxRgbaPixel::fromArgb(255, 0, 0, 0), 16)) << "past the end";
}

TEST(SxColorPaletteFiles, AClearedHistorySavesEmptyPlacesAndABlackPreview)
{
    ColorHistoryAddon history;
    history.clearColors();
    const auto file = files::paletteFileForName("Empty");
    ASSERT_TRUE(files::writePalette(file, history));
    auto set = juce::parseXML(file);
    ASSERT_NE(set, nullptr);
    const auto colours = files::readPalette(file);
    ASSERT_EQ(colours.size(), 27u);
    for (auto c : colours)
        EXPECT_EQ(c, SxRgbaPixel{});
    const auto preview = files::readPreview(file);
    ASSERT_TRUE(preview.isValid());
    for (auto [x, y] : {std::pair{5, 5}, std::pair{100, 100}, std::pair{195, 195}})
        EXPECT_LE(preview.getPixelAt(x, y).getBrightness(), 0.05f);
}

TEST(SxColorPaletteFiles, AFailedSaveKeepsTheOldPalette)
{
    ColorHistoryAddon history;
    history.setColors(vividColours(4));
    const auto file = files::paletteFileForName("Kept");
    ASSERT_TRUE(files::writePalette(file, history));
    // The preview cannot be replaced: a folder with a file in it stands in
    // its place.
    ASSERT_TRUE(files::previewFileOf(file).deleteFile());
    ASSERT_TRUE(files::previewFileOf(file).getChildFile("inside").create());
    history.setColors(vividColours(9));
    EXPECT_FALSE(files::writePalette(file, history));
    EXPECT_EQ(files::readPalette(file), vividColours(4));
    EXPECT_FALSE(files::writePalette(juce::File(), history)) << "a refused name writes nothing";
}

TEST(SxColorPaletteFiles, HostileOrIncompleteFilesReadSafely)
{
    const auto white = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    struct Case
    {
        const char* what;
        juce::String text;
        size_t count;
        SxRgbaPixel first;
    };
    const Case cases[] = {
        {"not XML", "totalColors = 3", 0, {}},
        {"cut off", plist("<key>totalColors</key><string>3</string>").dropLastCharacters(9), 0, {}},
        {"no keys: 27 opaque white", plist(""), 27, white},
        {"count only", plist("<key>totalColors</key><string>2</string>"), 2, white},
        {"count held to 1024", plist("<key>totalColors</key><string>99999999</string>"), 1024, white},
        {"negative count", plist("<key>totalColors</key><string>-4</string>"), 0, {}},
        {"channels clamped",
         plist("<key>totalColors</key><string>1</string><key>ColorRed0</key><string>300</string>"
               "<key>ColorGreen0</key><string>-7</string><key>ColorAlpha0</key><string>12</string>"),
         1, SxRgbaPixel::fromArgb(12, 255, 0, 255)},
        {"entity expansion", "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaaaaaa\">]><plist><dict>"
                             "<key>totalColors</key><string>&a;</string></dict></plist>", 0, {}},
        {"over 1 MiB", plist("<key>x</key><string>" + juce::String::repeatedString("a", 1 << 20) + "</string>"), 0,
         {}},
    };
    for (const auto& c : cases)
    {
        const auto file = writeText("hostile.dvc", c.text);
        const auto colours = files::readPalette(file);
        ASSERT_EQ(colours.size(), c.count) << c.what;
        if (c.count > 0)
        {
            EXPECT_EQ(colours[0], c.first) << c.what;
        }
    }
    EXPECT_TRUE(files::readPalette(files::getPaletteFolder().getChildFile("missing.dvc")).empty());
}

TEST(SxColorPaletteFiles, PreviewsAreDecodedOnlyWithinThePictureCaps)
{
    const auto file = writeText("Big.dvc", plist(""));
    // A PNG header declaring 100000 x 100000 pixels, and nothing after it.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    files::previewFileOf(file).replaceWithData(header, sizeof(header));
    EXPECT_FALSE(files::readPreview(file).isValid());
    files::previewFileOf(file).replaceWithText("not a picture");
    EXPECT_FALSE(files::readPreview(file).isValid());
    EXPECT_FALSE(files::readPreview(writeText("NoPreview.dvc", plist(""))).isValid());
}

TEST(SxColorPaletteFiles, ListingAndDeletion)
{
    for (auto name : {"b.dvc", "A.dvc", "c.dvc", "notes.txt", "c.jpg"})
        writeText(name, plist(""));
    files::getPaletteFolder().getChildFile("folder.dvc").createDirectory();
    files::getPaletteFolder().getChildFile("sub").getChildFile("d.dvc").create();

    juce::StringArray names;
    for (const auto& f : files::findPaletteFiles())
        names.add(f.getFileName());
    EXPECT_EQ(names.joinIntoString(","), "A.dvc,b.dvc,c.dvc");

    const auto c = files::getPaletteFolder().getChildFile("c.dvc");
    EXPECT_TRUE(files::deletePalette(c));
    EXPECT_FALSE(c.exists());
    EXPECT_FALSE(files::previewFileOf(c).exists());
    EXPECT_TRUE(files::deletePalette(c)) << "a missing palette counts as deleted";
    EXPECT_TRUE(files::getPaletteFolder().getChildFile("notes.txt").existsAsFile());
}

TEST(SxColorPaletteFiles, ListingStopsAtItsCap)
{
    const auto folder = files::getPaletteFolder();
    for (int i = 0; i < files::maxListedPalettes + 5; ++i)
        folder.getChildFile(juce::String::formatted("p%04d.dvc", i)).create();
    const auto listed = files::findPaletteFiles();
    ASSERT_EQ(listed.size(), files::maxListedPalettes);
    EXPECT_EQ(listed.getFirst().getFileName(), "p0000.dvc");
}
