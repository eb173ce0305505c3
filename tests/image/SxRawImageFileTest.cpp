/*
 * Checks saving and loading images as raw files in the user data folder, and the swapping of an
 * image's pixels out to such a file and back. A raw file is the width and height in two bytes
 * each, low byte first, followed by four bytes a pixel. The tests share that folder and one of
 * them counts its files, so each removes what it wrote, by a direct delete, a load that deletes, a
 * swap back in or the image's destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRawImageFile.h"
#include "tests/support/TestImages.h"

namespace
{
using Bytes = std::vector<unsigned char>;
using ColourPtr = SxHeld<SxImageRgbaBytes>;

// The result of the load is ignored: a missing file leaves the block empty and so gives no bytes.
Bytes fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* p = static_cast<const unsigned char*>(block.getData());
    return Bytes(p, p + block.getSize());
}

// Empty contents need create(), because replaceWithData() with no bytes deletes the file. create()
// keeps the contents of a file that already exists, so the name must be free beforehand. A failed
// assert ends only this helper, not the calling test.
void writeFile(const juce::String& name, const Bytes& bytes)
{
    const auto file = sxRawImageFile(name);
    if (bytes.empty())
        ASSERT_TRUE(file.create().wasOk());
    else
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
}
} // namespace

TEST(SxRawImageFile, FileHoldsSizesAndPixels)
{
    auto image = patternImage(2, 1);
    ASSERT_TRUE(image->saveRawFile("two.raw"));
    const auto file = sxRawImageFile("two.raw");
    EXPECT_EQ(file.getParentDirectory(), SxAppServices::getUserDataFolder());

    const auto* pixels = reinterpret_cast<const unsigned char*>(image->getData());
    // Width 2 and height 1, then 2 pixels of 4 bytes, 12 bytes in all.
    Bytes expected{0x02, 0x00, 0x01, 0x00};
    expected.insert(expected.end(), pixels, pixels + 8);
    EXPECT_EQ(fileBytes(file), expected);

    ColourPtr loaded(new SxImageRgbaBytes());
    // Starts as the opposite of the expected result, so the call has to set it.
    SxReadStatus status = SxReadStatus::failed;
    ASSERT_TRUE(loaded->loadRawFile("two.raw", false, &status));
    EXPECT_EQ(status, SxReadStatus::complete);
    EXPECT_TRUE(loaded->equals(*image));
    EXPECT_TRUE(loaded->ownsPixels());
    EXPECT_EQ(loaded->getName(), ""); // no longer stands for a swap file
    EXPECT_TRUE(file.existsAsFile());

    // deleteAfter removes the file only after a successful read.
    ASSERT_TRUE(loaded->loadRawFile("two.raw", true));
    EXPECT_FALSE(file.existsAsFile());
    EXPECT_FALSE(loaded->loadRawFile("two.raw", true));

    deleteRawImageFile("two.raw");
    deleteRawImageFile("never-there.raw"); // no error
}

TEST(SxRawImageFile, FailedSaveKeepsTheOldFile)
{
    auto original = patternImage(3, 3);
    ASSERT_TRUE(original->saveRawFile("origBeforeEdit.tmp"));
    const auto before = fileBytes(sxRawImageFile("origBeforeEdit.tmp"));

    // Too wide for the form: the write fails and the kept original survives.
    ColourPtr wide(new SxImageRgbaBytes(32768, 1));
    // 32768 is one more than a signed 16-bit size can hold.
    EXPECT_FALSE(wide->saveRawFile("origBeforeEdit.tmp"));
    EXPECT_EQ(fileBytes(sxRawImageFile("origBeforeEdit.tmp")), before);

    // A successful save replaces it; no temporary files stay behind.
    auto next = patternImage(1, 1, 7);
    ASSERT_TRUE(next->saveRawFile("origBeforeEdit.tmp"));
    // 4 bytes of sizes and one pixel of 4 bytes.
    EXPECT_EQ(fileBytes(sxRawImageFile("origBeforeEdit.tmp")).size(), 8u);
    // Counts every file in the folder, so a file left behind by another test would fail this too.
    EXPECT_EQ(SxAppServices::getUserDataFolder().getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
    deleteRawImageFile("origBeforeEdit.tmp");
}

// Missing, cut-off and malformed files: a failed load leaves the image empty
// (0 x 0, no pixels); sizes that no image can have, or that the file's bytes
// cannot fill, allocate nothing.
TEST(SxRawImageFile, MalformedFilesLeaveTheImageConsistent)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool loaded;
        int width;
        int height;
        SxReadStatus status;
    };
    // Sizes read low byte first: 0xFF, 0x3F is 16383, and a square of that side would need about 1
    // GB of pixels. A 1 x 2 image needs 8 pixel bytes, so 7 fail, while a 1 x 1 image needs 4 and
    // loads from 6, the surplus being ignored.
    const Case cases[] = {
        {"missing file", {}, false, 0, 0, SxReadStatus::failed},
        {"empty file", {}, false, 0, 0, SxReadStatus::failed},
        {"width only", {0x02, 0x00}, false, 0, 0, SxReadStatus::failed},
        {"zero width", {0x00, 0x00, 0x01, 0x00, 1, 2, 3, 4}, false, 0, 0, SxReadStatus::failed},
        {"sizes without pixels", {0x02, 0x00, 0x02, 0x00}, false, 0, 0, SxReadStatus::failed},
        {"negative width", {0xFF, 0xFF, 0x01, 0x00, 1, 2, 3, 4}, false, 0, 0, SxReadStatus::failed},
        {"negative height", {0x01, 0x00, 0x00, 0x80, 1, 2, 3, 4}, false, 0, 0, SxReadStatus::failed},
        {"over the pixel cap", {0xFF, 0x7F, 0xFF, 0x7F, 1, 2, 3, 4}, false, 0, 0, SxReadStatus::failed},
        {"pixels cut short", {0x02, 0x00, 0x02, 0x00, 9, 8, 7}, false, 0, 0, SxReadStatus::failed},
        {"huge sizes, two pixel bytes", {0xFF, 0x3F, 0xFF, 0x3F, 9, 8}, false, 0, 0, SxReadStatus::failed},
        {"one pixel byte missing", {0x01, 0x00, 0x02, 0x00, 1, 2, 3, 4, 5, 6, 7}, false, 0, 0, SxReadStatus::failed},
        {"extra bytes", {0x01, 0x00, 0x01, 0x00, 1, 2, 3, 4, 5, 6}, true, 1, 1, SxReadStatus::complete},
    };

    for (const auto& c : cases)
    {
        // The missing and the empty file have the same bytes and differ only by name, here and in
        // the check below, so renaming that case changes what is tested.
        if (juce::String(c.name) != "missing file")
            writeFile("case.raw", c.bytes);

        auto image = patternImage(3, 3); // had pixels before
        SxReadStatus status = SxReadStatus::complete;
        EXPECT_EQ(image->loadRawFile("case.raw", true, &status), c.loaded) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(image->getWidth(), c.width) << c.name;
        EXPECT_EQ(image->getHeight(), c.height) << c.name;
        EXPECT_EQ(image->getData() != nullptr, c.loaded) << c.name;
        // deleteAfter is set for every case, yet only a successful load may remove the file.
        EXPECT_EQ(sxRawImageFile("case.raw").existsAsFile(), !c.loaded && juce::String(c.name) != "missing file")
            << c.name;
        deleteRawImageFile("case.raw");
    }
}

TEST(SxSwapFile, SwapOutAndInRestoreThePixels)
{
    auto image = patternImage(4, 3);
    const ColourPtr copy(new SxImageRgbaBytes(*image));
    // The swap file is named after the image.
    const auto swapFile = sxRawImageFile(image->getName() + ".tmp");

    ASSERT_TRUE(image->swapOut(false, false));
    EXPECT_TRUE(image->isOnDisk());
    EXPECT_TRUE(swapFile.existsAsFile());
    EXPECT_NE(image->getData(), nullptr);

    // Already on disk: nothing written unless forced.
    swapFile.deleteFile();
    // The image still counts as on disk although its file was deleted by hand, so an unforced call
    // writes nothing and returns false.
    EXPECT_FALSE(image->swapOut(false, false));
    EXPECT_FALSE(swapFile.existsAsFile());
    EXPECT_TRUE(image->swapOut(true, false));
    EXPECT_TRUE(swapFile.existsAsFile());

    // On disk only, then back in memory.
    EXPECT_FALSE(image->swapIn(false)); // still has pixels
    // False here means that nothing was written; the pixels are freed all the same. The forced
    // write above matters, as its file is now the only source for swapIn.
    EXPECT_FALSE(image->swapOut(false, true));
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(image->getWidth(), 4); // sizes stay
    ASSERT_TRUE(image->swapIn(true));
    EXPECT_TRUE(image->equals(*copy));
    // Swapping in also ends the on-disk state and removes the file, so the second swapIn has
    // nothing to do and returns false.
    EXPECT_FALSE(image->isOnDisk());
    EXPECT_FALSE(swapFile.existsAsFile());
    EXPECT_FALSE(image->swapIn(true));
}

TEST(SxSwapFile, OnlyOwnedPixelsSwapAndDestructionRemovesTheFile)
{
    SxRgbaPixel outside[4] = {};
    ColourPtr wrapper(new SxImageRgbaBytes(2, 2, outside));
    // Refused even when forced, since these pixels belong to the caller's array.
    EXPECT_FALSE(wrapper->swapOut(true, true));
    ColourPtr empty(new SxImageRgbaBytes());
    EXPECT_FALSE(empty->swapOut(true, false));

    auto image = patternImage(2, 2);
    ASSERT_TRUE(image->swapOut(false, true));
    // The name is taken while the image still exists, as reset() destroys it.
    const auto swapFile = sxRawImageFile(image->getName() + ".tmp");
    EXPECT_TRUE(swapFile.existsAsFile());
    image.reset();
    EXPECT_FALSE(swapFile.existsAsFile());

    // A swap file that vanished: swapIn fails and the image stays on disk only.
    auto lost = patternImage(2, 2);
    ASSERT_TRUE(lost->swapOut(false, true));
    sxRawImageFile(lost->getName() + ".tmp").deleteFile();
    EXPECT_FALSE(lost->swapIn(true));
    EXPECT_EQ(lost->getData(), nullptr);
}
