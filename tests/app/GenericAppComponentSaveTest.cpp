// Saving the painting: the batch render started by the start-up step, the
// names it picks, and the message boxes of a failed interactive save.
#include "tests/app/AppComponentFixtures.h"
#include "tests/support/ImageComparison.h"

#include "image/SxPhotoLoading.h"
#include "layers/StaticImageLayer.h"

namespace
{
// Decodes the file and hands back its pixel size. A file that is missing or cannot be decoded
// gives 0 x 0, so a comparison with the expected size fails without a null pointer being followed.
juce::Point<int> imageSize(const juce::File& file)
{
    SxImageRgbaBytes* image = loadImageFile(file);
    if (image == nullptr)
        return {};
    // The size is copied out first, because the image must not be read once this reference to it
    // is released.
    const juce::Point<int> size(image->getWidth(), image->getHeight());
    image->release();
    return size;
}
} // namespace

TEST_F(AppComponentTest, BatchRenderWritesTheFullSizePaintingUnderAFreeName)
{
    const ScratchFolder scratch;
    const juce::File input = writePhoto(scratch, "photo.tif", 320, 240);
    // With out.jpg and out (1).jpg both present, the first free name is out (2).jpg.
    ASSERT_TRUE(scratch.file("out.jpg").replaceWithText("taken"));
    ASSERT_TRUE(scratch.file("out (1).jpg").replaceWithText("taken"));

    struct Case
    {
        juce::String output, written;
    };
    // The second output has no extension and takes the one of the input: painting becomes
    // painting.tif.
    for (const Case& c : {Case{"out.jpg", "out (2).jpg"}, Case{"painting", "painting.tif"}})
    {
        SCOPED_TRACE(c.output);
        auto component = makeComponent();
        component->setBatchRequest(input, scratch.file(c.output));
        // Success is reported as an empty string, so the wait below needs a start value that
        // differs from it.
        juce::String reported = "unset";
        component->onBatchFinished = [&reported](const juce::String& problem) { reported = problem; };
        component->onStartupComplete();
        ASSERT_TRUE(pumpUntil([&reported] { return reported != "unset"; }));
        EXPECT_EQ(reported, "");
        // The photo's own size is expected, not the working size, to which even an 800 x 600 photo
        // is enlarged.
        EXPECT_EQ(imageSize(scratch.file(c.written)), juce::Point<int>(320, 240));
        EXPECT_FALSE(component->isRenderInProgress());
        // The stack is back at the working size afterwards.
        EXPECT_TRUE(sharePixels(component->getDocument()->getLayerManager().getPhotoLayer()->getPhoto(),
                                component->getDocument()->getWorkingImage()));
    }
    EXPECT_EQ(scratch.file("out.jpg").loadFileAsString(), "taken");
}

TEST_F(AppComponentTest, BatchFailuresSayWhyAndQuit)
{
    const ScratchFolder scratch;
    const juce::File input = writePhoto(scratch, "photo.png", 64, 48);
    const juce::File broken = scratch.file("broken.png");
    ASSERT_TRUE(broken.replaceWithText("nothing"));

    struct Case
    {
        juce::File input, output;
        juce::String starts;
    };
    // The three cases fail on an undecodable input, on the bmp extension and on a missing folder.
    // The last fixes no wording: every string starts with the empty one, so only the check for a
    // non-empty problem tests its message.
    for (const Case& c : {Case{broken, scratch.file("a.png"), "Cannot open " + broken.getFullPathName()},
                          Case{input, scratch.file("a.bmp"), "Cannot save a.bmp"},
                          Case{input, scratch.file("missing/a.png"), ""}})
    {
        SCOPED_TRACE(c.output.getFullPathName());
        auto component = makeComponent();
        component->setBatchRequest(c.input, c.output);
        juce::String problem;
        EXPECT_FALSE(component->runBatchRender(problem));
        EXPECT_TRUE(problem.startsWith(c.starts)) << problem;
        EXPECT_TRUE(problem.isNotEmpty());
        EXPECT_FALSE(c.output.exists());
    }

    // Without a handler the start-up step quits after the batch.
    auto component = makeComponent();
    // No onBatchFinished is set here, so the quit counter is what shows that the failed batch has
    // ended.
    component->setBatchRequest(broken, scratch.file("b.png"));
    component->onStartupComplete();
    ASSERT_TRUE(pumpUntil([&] { return component->quits == 1; }, 5000));
}

TEST_F(AppComponentTest, AFailedInteractiveSaveShowsAMessageBox)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 90)));

    component->saveChosenFile(scratch.file("painting.bmp"));
    component->saveChosenFile(scratch.file("no-such-folder/painting.png"));
    // Each failed save adds one box. The count is asserted because the lines below index both
    // entries.
    ASSERT_EQ(component->messageBoxes.size(), 2);
    EXPECT_TRUE(component->messageBoxes[0].startsWith("Save Photo: Cannot save painting.bmp"));
    EXPECT_TRUE(component->messageBoxes[1].startsWith("Save Photo: ")) << component->messageBoxes[1];
    EXPECT_FALSE(scratch.file("painting.bmp").exists());

    // The upper-case extension is accepted, and the count staying at 2 shows that a successful
    // save adds no box.
    component->saveChosenFile(scratch.file("painting.PNG"));
    EXPECT_EQ(component->messageBoxes.size(), 2);
    EXPECT_EQ(imageSize(scratch.file("painting.PNG")), juce::Point<int>(120, 90));
}
