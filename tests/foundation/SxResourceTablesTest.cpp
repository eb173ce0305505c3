/*
 * Checks the resource tables from row names up to decoded images, using the fixture tables. Each
 * test runs inside the shared fixture, between its own start-up and shutdown. Lookups return bytes
 * built into the test program, and several tests compare their size with the fixture file on disk.
 * The image loaders build on the same tables and hand back pointers that the tests take into
 * ownership.
 */
#include <memory>

#include "foundation/SxProcessGlobals.h"
#include "tests/foundation/SxResourceFixtures.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
juce::StringArray rowNames(const SxResourceTable& table)
{
    juce::StringArray names;
    for (int i = 0; i < table.getNumRows(); ++i)
        names.add(table.getRow(i).name);
    return names;
}
} // namespace

using SxResourceTablesTest = SxStartedWithFixtures;

// Sorting uses the full file name, extension included. That is why "butn-textured-down" comes
// before "butn-textured": at the first difference '-' (45) is compared with the '.' (46) of the
// extension.
TEST_F(SxResourceTablesTest, RowsAreNamedAndOrderedFromTheirFolders)
{
    // Image rows drop only the last extension; preset rows keep the file name.
    EXPECT_EQ(rowNames(interfaceImageTable()),
              juce::StringArray({"crop-circle-u.r", "icon_tab_selection 2", "ImageListBorder", "segment-button",
                                 "tab-grain", "ui_arrow-right"}));
    // Sorted by file name ignoring case, as the add-on tools register them.
    EXPECT_EQ(rowNames(funStuffImageTable()),
              juce::StringArray({"align_center", "butn-textured-down", "butn-textured", "FunStuff-close-over",
                                 "FunStuff-close", "funStuffrotate"}));
    // The folder's order.txt fixes the order.
    EXPECT_EQ(rowNames(factoryPresetTable()), juce::StringArray({"24 Ultra Prima.pre", "12 Meringue.pre"}));
    // Here the row name is an identifier made from the file name, with the dot of icon.png turned
    // into an underscore.
    EXPECT_EQ(rowNames(namedResourceTable()), juce::StringArray({"icon_png"}));
}

TEST_F(SxResourceTablesTest, DataLookupsIgnoreCase)
{
    struct Case
    {
        bool (*lookup)(const juce::String&, const char*&, int&);
        const char* name;
        const char* file; // null: no match
    };
    // Image names are looked up without their extension, but preset names need theirs, as the last
    // case shows.
    const Case cases[] = {
        {getNamedResourceData, "UI_ARROW-RIGHT", "interface/ui_arrow-right.png"},
        {getNamedResourceData, "crop-circle-u.r", "interface/crop-circle-u.r.png"},
        {getNamedResourceData, "ui_arrow-right.png", nullptr},
        {getNamedResourceData, "", nullptr},
        {getWizardPageData, "velumbrawizardpage_03", "wizard/velumbraWizardPage_03.png"},
        {getFactoryPresetData, "12 MERINGUE.pre", "presets/12 Meringue.pre"},
        {getFactoryPresetData, "12 Meringue", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pointer and size start with values no miss may leave behind, so a failed lookup has
        // to reset both. The pointer is never read through.
        const char* data = reinterpret_cast<const char*>(1);
        int size = -1;
        const bool found = c.lookup(c.name, data, size);
        EXPECT_EQ(found, c.file != nullptr);
        if (c.file != nullptr)
        {
            EXPECT_NE(data, nullptr);
            EXPECT_EQ(size, fixtureFileSize(c.file));
        }
        else
        {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0);
        }
    }
}

TEST_F(SxResourceTablesTest, ImageLookupsDecodeThroughTheDecodingEntryPoint)
{
    std::unique_ptr<SxImageRgbaBytes> arrow(loadResourceImage("ui_arrow-right"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getWidth(), 3);
    EXPECT_EQ(arrow->getHeight(), 2);
    EXPECT_EQ(arrow->getPixel(2, 1), SxRgbaPixel::fromArgb(255, 30, 60, 90));

    std::unique_ptr<SxImageAlphaByte> arrowAlpha(loadResourceAlphaImage("UI_arrow-right"));
    ASSERT_NE(arrowAlpha, nullptr);
    EXPECT_EQ(arrowAlpha->getValue(0, 0), 60); // (30 + 60 + 90) / 3

    std::unique_ptr<SxImageRgbaBytes> jpeg(loadResourceImage("segment-button"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getWidth(), 8);

    std::unique_ptr<SxImageRgbaBytes> page(loadWizardPageImage("velumbraWizardPage_04"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWidth(), 4);
    std::unique_ptr<SxImageAlphaByte> pageAlpha(loadWizardPageAlphaImage("velumbraWizardPage_02"));
    ASSERT_NE(pageAlpha, nullptr);
    // Integer division gives 26: the mean of the three channels is cut off, not rounded.
    EXPECT_EQ(pageAlpha->getValue(0, 0), 80 / 3);

    // Preset bytes are no image; unknown names give nothing.
    EXPECT_EQ(loadFactoryPresetImage("12 Meringue.pre"), nullptr);
    EXPECT_EQ(loadFactoryPresetAlphaImage("12 Meringue.pre"), nullptr);
    EXPECT_EQ(loadResourceImage("no-such-image"), nullptr);
    EXPECT_EQ(loadResourceAlphaImage("no-such-image"), nullptr);
}

TEST_F(SxResourceTablesTest, CopyResourceByFileNameReachesOnlyPlainNames)
{
    struct Case
    {
        const char* fileName;
        const char* file; // null: nothing copied
    };
    // The requested name is cut at its first dot and reduced to identifier characters, then
    // compared with the row names ignoring case. A row whose own name has a '-', a space or a dot
    // can therefore not be reached this way.
    const Case cases[] = {
        {"ImageListBorder.png", "interface/ImageListBorder.png"},
        {"imagelistborder.any.thing", "interface/ImageListBorder.png"},
        {"ui_arrow-right.png", nullptr},           // '-' is dropped: ui_arrowright
        {"tab-grain.png", nullptr},                // tabgrain
        {"icon_tab_selection 2.png", nullptr},     // the space becomes '_'
        {"crop-circle-u.r.png", nullptr},          // cropcircleu
        {"", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // Known contents show that a failed copy leaves the output block alone.
        juce::MemoryBlock out("untouched", 9);
        const bool copied = copyResourceByFileName(c.fileName, out);
        EXPECT_EQ(copied, c.file != nullptr);
        if (c.file != nullptr)
        {
            const char* data = nullptr;
            int size = 0;
            // Both cases that succeed name this one resource, so its bytes serve as the expected
            // value for each.
            getNamedResourceData("ImageListBorder", data, size);
            EXPECT_EQ(out, juce::MemoryBlock(data, static_cast<std::size_t>(size)));
        }
        else
        {
            EXPECT_EQ(out, juce::MemoryBlock("untouched", 9));
        }
    }
}

TEST_F(SxResourceTablesTest, NamedResourceComparesTheWholeName)
{
    // Each step multiplies by 31 and adds the next character, wrapping at 32 bits: 'i' gives 105,
    // and 'c' then gives 105 * 31 + 99 = 3354.
    EXPECT_EQ(hashResourceName("icon_png"), 0xD4093963u);
    // "icon_poH" has the same hash: ('o' - 'n') * 31 == 'g' - 'H'.
    ASSERT_EQ(hashResourceName("icon_poH"), hashResourceName("icon_png"));

    int size = -1;
    EXPECT_NE(getNamedResource("icon_png", size), nullptr);
    EXPECT_EQ(size, fixtureFileSize("named/icon.png"));

    // The first name passes the hash and must be refused by the text comparison. The others show
    // that the file name is not accepted, that case matters here, and that null is allowed.
    for (const char* name : {"icon_poH", "icon.png", "ICON_PNG", static_cast<const char*>(nullptr)})
    {
        size = -1;
        EXPECT_EQ(getNamedResource(name, size), nullptr) << (name != nullptr ? name : "null");
        EXPECT_EQ(size, 0);
    }
    // Bytes above 127 count as negative, with unsigned wrap-around.
    EXPECT_EQ(hashResourceName("\xff"), 0xFFFFFFFFu);
}

TEST_F(SxResourceTablesTest, DecodersNeedBytesOrAStream)
{
    const char* data = nullptr;
    int size = 0;
    getNamedResourceData("ImageListBorder", data, size);

    // A pointer without a length and a length without a pointer both count as no input; text that
    // is no image gives null too.
    EXPECT_EQ(decodeRgbaImage(data, 0, nullptr), nullptr);
    EXPECT_EQ(decodeRgbaImage(nullptr, size, nullptr), nullptr);
    EXPECT_EQ(decodeAlphaImage(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(decodeRgbaImage("not an image", 12, nullptr), nullptr);

    // A stream wins over the bytes.
    juce::MemoryInputStream stream(data, static_cast<std::size_t>(size), false);
    // The bytes passed here could not be decoded, so a result can only have come from the stream.
    std::unique_ptr<SxImageAlphaByte> fromStream(decodeAlphaImage("garbage", 7, &stream));
    ASSERT_NE(fromStream, nullptr);
    EXPECT_EQ(fromStream->getWidth(), 2);
    EXPECT_EQ(fromStream->getValue(1, 1), 100); // (200 + 100 + 0) / 3
}

TEST_F(SxResourceTablesTest, SharedArtisticFinishNameStartsAsArtistic01)
{
    EXPECT_EQ(getSharedArtisticFinishName(), "Artistic_01");
    setSharedArtisticFinishName("Artistic_07");
    EXPECT_EQ(getSharedArtisticFinishName(), "Artistic_07");

    // A fresh start-up builds the value anew.
    SxStartup::shutdown();
    // The restart also leaves the process started, as the fixture's own shutdown after the test
    // expects.
    SxStartup::initialise();
    EXPECT_EQ(getSharedArtisticFinishName(), "Artistic_01");
}
