#include <memory>

#include "foundation/SxImageRegistry.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "tests/foundation/SxResourceFixtures.h"
#include "tests/support/ScratchFolder.h"

namespace
{
juce::StringArray registryNames()
{
    juce::StringArray names;
    const SxImageRegistry& registry = getImageRegistry();
    for (int i = 0; i < registry.getNumImages(); ++i)
        names.add(registry.getName(i));
    return names;
}

// Stands in for the add-on tools' step: appends the sticker table.
void addStickerStep()
{
    SxStartup::addStep(SxStartupStage::addOnImages, "sticker images", [] {
        const SxResourceTable& stickers = funStuffImageTable();
        for (int i = 0; i < stickers.getNumRows(); ++i)
            getImageRegistry().addImage(stickers.getRow(i).name, stickers.getRow(i).data, stickers.getRow(i).size);
    });
}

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

class SxImageRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useFixtureResourceTables();
        addStickerStep(); // added before the core's steps exist: the stage still orders it
        SxStartup::initialise();
    }
    void TearDown() override
    {
        SxStartup::shutdown();
        resetResourceTableSources();
    }
};

TEST_F(SxImageRegistryTest, StartUpRegistersWizardPagesThenStickers)
{
    EXPECT_EQ(registryNames(),
              juce::StringArray({"velumbraWizardPage_01", "velumbraWizardPage_02", "velumbraWizardPage_03",
                                 "velumbraWizardPage_04", "align_center", "butn-textured-down", "butn-textured",
                                 "FunStuff-close-over", "FunStuff-close", "funStuffrotate"}));
    EXPECT_EQ(getImageRegistry().getSize(0), fixtureFileSize("wizard/velumbraWizardPage_01.png"));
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
    getImageRegistry().addImage("broken", notAnImage, 12);
    getImageRegistry().addImage("BROKEN", notAnImage, 0);
    EXPECT_EQ(getImageRegistry().findColorImage("broken"), nullptr);
    EXPECT_EQ(getImageRegistry().findAlphaImage("Broken"), nullptr);
}

TEST_F(SxImageRegistryTest, LoadersByNameSearchRegistryNamedResourcesThenFiles)
{
    // Registry.
    std::unique_ptr<SxImageRgbaBytes> page(loadColorImageByName("velumbraWizardPage_01"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWidth(), 1);

    // Named resources: only the colour loader looks there.
    std::unique_ptr<SxImageRgbaBytes> icon(loadColorImageByName("icon_png"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 4);
    EXPECT_EQ(loadAlphaImageByName("icon_png"), nullptr);

    // Files.
    const juce::File file = writePngFile("registry-fallback.png", SxRgbaPixel::fromArgb(255, 3, 6, 9));
    std::unique_ptr<SxImageRgbaBytes> fromFile(loadColorImageByName(file.getFullPathName()));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getHeight(), 3);
    std::unique_ptr<SxImageAlphaByte> alphaFromFile(loadAlphaImageByName(file.getFullPathName()));
    ASSERT_NE(alphaFromFile, nullptr);
    EXPECT_EQ(alphaFromFile->getValue(1, 2), 6);

    for (const char* missing : {"no-such-image", "", "relative/path.png", "/no/such/file.png"})
    {
        EXPECT_EQ(loadColorImageByName(missing), nullptr) << missing;
        EXPECT_EQ(loadAlphaImageByName(missing), nullptr) << missing;
    }
}
