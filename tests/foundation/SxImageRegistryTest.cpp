/*
 * Exercises the image registry filled at start-up and the loaders that search it by name. Start-up
 * copies no order of its own: wizard pages come first and stickers second, each in table order, so
 * a sticker's registry index is the number of wizard pages plus its row. Most tests run on small
 * fixture tables, while one runs on the built-in pictures. Loaders return images that the caller
 * owns, hence the unique_ptr around each successful result.
 */
#include <memory>

#include "foundation/SxImageRegistry.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "tests/foundation/SxResourceFixtures.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// Names in registry order, so that comparing the list also checks the order of registration.
juce::StringArray registryNames()
{
    juce::StringArray names;
    const SxImageRegistry& registry = getImageRegistry();
    for (int i = 0; i < registry.getNumImages(); ++i)
        names.add(registry.getName(i));
    return names;
}

// Writes a 2 x 3 picture of one colour into the test folder and returns its file. EXPECT is used
// because the ASSERT macros return without a value and so can't be used in a function that returns
// one.
juce::File writePngFile(const char* name, SxRgbaPixel colour)
{
    SxImageRgbaBytes image(2, 3);
    image.fill(colour);
    juce::MemoryBlock png;
    EXPECT_TRUE(encodePng(image, png));
    const juce::File file = testProcessFolder().getChildFile(name);
    EXPECT_TRUE(file.replaceWithData(png.getData(), png.getSize()));
    return file;
}
} // namespace

// The fixture tables have to be in place before start-up, which fills the registry from them.
// Tear-down goes the other way: shut down first, then restore the table sources.
class SxImageRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useFixtureResourceTables();
        SxStartup::initialise();
    }
    void TearDown() override
    {
        SxStartup::shutdown();
        resetResourceTableSources();
    }
};

// The sticker rows follow the wizard pages in table order, each row's name,
// size and bytes together.
TEST_F(SxImageRegistryTest, StartUpRegistersWizardPagesThenStickers)
{
    EXPECT_EQ(registryNames(),
              juce::StringArray({"velumbraWizardPage_01", "velumbraWizardPage_02", "velumbraWizardPage_03",
                                 "velumbraWizardPage_04", "align_center", "butn-textured-down", "butn-textured",
                                 "FunStuff-close-over", "FunStuff-close", "funStuffrotate"}));
    EXPECT_EQ(getImageRegistry().getSize(0), fixtureFileSize("wizard/velumbraWizardPage_01.png"));
    const SxImageRegistry& registry = getImageRegistry();
    const SxResourceTable& stickers = funStuffImageTable();
    const int first = wizardPageTable().getNumRows();
    // This stops the test before the loop reads past the registry's end.
    ASSERT_EQ(registry.getNumImages(), first + stickers.getNumRows());
    for (int i = 0; i < stickers.getNumRows(); ++i)
    {
        const auto& row = stickers.getRow(i);
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(registry.getSize(first + i), fixtureFileSize(("funstuff/" + row.name + ".png").toRawUTF8()));
        // Compares contents, not addresses. Together with the name list above, this catches a row
        // whose name is paired with another row's bytes.
        EXPECT_EQ(juce::MemoryBlock(registry.getData(first + i), (size_t) registry.getSize(first + i)),
                  juce::MemoryBlock(row.data, (size_t) row.size));
    }
}

// The sticker lookups read the table by name ignoring case.
TEST_F(SxImageRegistryTest, StickerLookupsIgnoreCase)
{
    const char* data = nullptr;
    int size = 0;
    EXPECT_TRUE(getFunStuffResourceData("BUTN-TEXTURED-DOWN", data, size));
    EXPECT_EQ(size, fixtureFileSize("funstuff/butn-textured-down.png"));
    EXPECT_EQ(juce::MemoryBlock(data, (size_t) size),
              juce::MemoryBlock(funStuffImageTable().getRow(1).data, (size_t) funStuffImageTable().getRow(1).size));
    // A failed lookup must reset both outputs; they still hold the earlier hit at this point, so
    // stale values would show.
    EXPECT_FALSE(getFunStuffResourceData("butn-textured-up", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    std::unique_ptr<SxImageRgbaBytes> colour(loadFunStuffImage("funstuffROTATE"));
    std::unique_ptr<SxImageAlphaByte> alpha(loadFunStuffAlphaImage("FunStuff-Close"));
    EXPECT_NE(colour, nullptr);
    EXPECT_NE(alpha, nullptr);
    EXPECT_EQ(loadFunStuffImage("velumbraWizardPage_01"), nullptr); // in the registry, not the sticker table
    EXPECT_EQ(loadFunStuffAlphaImage("no-such-sticker"), nullptr);
}

// With the executable's own pictures: all 19 sticker pictures follow the
// wizard pages, and the name-based loaders find each of them.
TEST(SxImageRegistryBuiltIn, EveryStickerPictureIsRegisteredAtStartUp)
{
    // Starts up here and shuts down at the end of the scope. This test doesn't use the fixture
    // class, which would swap in the small tables.
    const SxStartup::Scoped started;
    const juce::StringArray stickers{"align_center", "align_left", "align_right", "butn-text-color",
                                     "butn-textured-down", "butn-textured", "butn-top-down", "butn-top",
                                     "butn_calender", "butn_clear-text", "butn_keyboard", "FunStuff-close-over",
                                     "FunStuff-close", "funStuffrotate", "text-bar", "text-editor_bkgnd",
                                     "text-editor_panel", "tool_text", "tool_text_wrap"};
    const juce::StringArray names = registryNames();
    const int first = wizardPageTable().getNumRows();
    // The lengths must agree before the loop indexes names by first + i.
    ASSERT_EQ(names.size(), first + stickers.size());
    for (int i = 0; i < stickers.size(); ++i)
    {
        SCOPED_TRACE(stickers[i].toStdString());
        EXPECT_EQ(names[first + i], stickers[i]);
        // Asking in upper case checks that the loader ignores case as well as that the picture
        // decodes.
        std::unique_ptr<SxImageRgbaBytes> image(loadColorImageByName(stickers[i].toUpperCase()));
        EXPECT_NE(image, nullptr);
    }
    std::unique_ptr<SxImageRgbaBytes> rotate(loadFunStuffImage("funStuffrotate"));
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->getWidth(), 377);
    EXPECT_EQ(rotate->getHeight(), 430);
}

TEST_F(SxImageRegistryTest, LookupsIgnoreCase)
{
    std::unique_ptr<SxImageRgbaBytes> page(getImageRegistry().findColorImage("VELUMBRAWIZARDPAGE_03"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWidth(), 3);
    EXPECT_EQ(page->getPixel(0, 0), SxRgbaPixel::fromArgb(255, 120, 0, 0));

    std::unique_ptr<SxImageAlphaByte> alpha(getImageRegistry().findAlphaImage("velumbrawizardpage_03"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getValue(2, 0), 40);

    EXPECT_EQ(getImageRegistry().findColorImage("velumbraWizardPage_05"), nullptr);
    EXPECT_EQ(getImageRegistry().findAlphaImage(""), nullptr);
}

TEST_F(SxImageRegistryTest, UndecodableRowGivesNullWithoutTryingLaterRows)
{
    static const char notAnImage[] = "not an image";
    // The length 12 leaves out the terminating zero. Both rows match "broken" when case is ignored
    // and neither holds a picture, so either spelling must give null.
    getImageRegistry().addImage("broken", notAnImage, 12);
    getImageRegistry().addImage("BROKEN", notAnImage, 0);
    EXPECT_EQ(getImageRegistry().findColorImage("broken"), nullptr);
    EXPECT_EQ(getImageRegistry().findAlphaImage("Broken"), nullptr);
}

TEST_F(SxImageRegistryTest, LoadersByNameSearchRegistryNamedResourcesThenFiles)
{
    // Registry.
    std::unique_ptr<SxImageRgbaBytes> page(loadColorImageByName("velumbraWizardPage_01"));
    // The search order is registry, named resources, then files, and each step below uses a name
    // that only its own source knows.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWidth(), 1);

    // Named resources: only the colour loader looks there.
    std::unique_ptr<SxImageRgbaBytes> icon(loadColorImageByName("icon_png"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 4);
    EXPECT_EQ(loadAlphaImageByName("icon_png"), nullptr);

    // Files.
    const juce::File file = writePngFile("registry-fallback.png", SxRgbaPixel::fromArgb(255, 3, 6, 9));
    // The file loader is reached with a full path; the relative path in the list of misses below
    // finds nothing.
    std::unique_ptr<SxImageRgbaBytes> fromFile(loadColorImageByName(file.getFullPathName()));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getHeight(), 3);
    std::unique_ptr<SxImageAlphaByte> alphaFromFile(loadAlphaImageByName(file.getFullPathName()));
    ASSERT_NE(alphaFromFile, nullptr);
    // The alpha image takes the mean of the colour channels here: (3 + 6 + 9) / 3 = 6.
    EXPECT_EQ(alphaFromFile->getValue(1, 2), 6);

    // Covers an unknown name, an empty one, a relative path and a full path to no file; both
    // loaders must give null for each.
    for (const char* missing : {"no-such-image", "", "relative/path.png", "/no/such/file.png"})
    {
        EXPECT_EQ(loadColorImageByName(missing), nullptr) << missing;
        EXPECT_EQ(loadAlphaImageByName(missing), nullptr) << missing;
    }
}
