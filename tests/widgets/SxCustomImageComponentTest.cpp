/*
 * Exercises a row that shows a custom picture as a thumbnail, from its layout through drops, file
 * loading, the chooser and the close button to direct images and masks. A fixture puts the row in
 * a panel with two recording callbacks that write into one shared log, so a test can check both
 * what was reported and in which order. A picture reaches the row from a file or as an image, is
 * turned into a square thumbnail, and in the file case is then offered to the callbacks in turn.
 * Several tests delete the row while a call or an answer is still outstanding.
 */
#include <gtest/gtest.h>

#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ScratchFolder.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// Writes what it is told, prefixed with its name, into a shared log.
struct RecordingCallback : SxCustomImageComponentCallback
{
    RecordingCallback(const juce::String& name, juce::StringArray& log) : name(name), log(log) {}

    bool wantsImage() override { return wants; }
    void imageChosen(SxImageRgbaBytes* image, juce::File file) override
    {
        // Only the file name is logged, because the scratch folder's path is no fixed text a test
        // could expect. A null image is written out as a word, so clearing can be told from
        // choosing.
        log.add(name + " chosen " +
                (image != nullptr ? juce::String(image->getWidth()) + "x" + juce::String(image->getHeight())
                                  : juce::String("null")) +
                " '" + file.getFileName() + "'");
        // The hook runs after the entry is written, so a callback that deletes the row still
        // leaves its trace in the log.
        if (onChosen)
            onChosen();
    }
    void imageChooserCancelled() override { log.add(name + " cancelled"); }
    void imageRemoved() override { log.add(name + " removed"); }

    juce::String name;
    juce::StringArray& log;
    bool wants = true;
    std::function<void()> onChosen;
};

// The bytes are PNG data whatever ending the name has, which lets a test give a loadable picture a
// refused ending. Colours are given with alpha first, then red, green and blue.
juce::File writePng(const ScratchFolder& folder, const juce::String& name, int width, int height, SxRgbaPixel colour)
{
    SxImageRgbaBytes image(width, height);
    image.fill(colour);
    juce::MemoryBlock png;
    encodePng(image, png);
    const juce::File file = folder.file(name);
    file.replaceWithData(png.getData(), png.getSize());
    return file;
}

// The row in a 300 x 60 panel, with two recording callbacks.
struct RowFixture
{
    // The body runs after the members are built, so the callbacks' addresses are valid here even
    // though they are declared below the row.
    RowFixture()
    {
        panel.setSize(300, 60);
        row = new SxCustomImageComponent("customImageComponent", "Custom Edge");
        panel.addAndMakeVisible(row);
        row->callbacks = {&first, &second};
    }
    // The row is deleted before the panel, the callbacks and the log are destroyed. Tests that
    // delete it themselves set the pointer to null, which makes this a harmless no-op.
    ~RowFixture() { delete row; }

    juce::Colour thumbnailPixel(int x, int y) const { return row->imageButton->getNormalImage().getPixelAt(x, y); }
    // Comparing sizes is enough: the placeholder is 116 x 116, while the thumbnail of a loaded
    // picture is 200 x 200.
    bool showsPlaceholder() const
    {
        return row->imageButton->getNormalImage().getBounds() == sxInterfaceImage("box_big_drag_here").getBounds();
    }

    juce::Component panel;
    SxCustomImageComponent* row = nullptr;
    juce::StringArray log;
    // Both callbacks keep a reference to the log, so the log has to be declared before them.
    RecordingCallback first{"A", log}, second{"B", log};
    ScratchFolder folder;
};
} // namespace

TEST(SxCustomImageComponentTest, TheRowIsLaidOutWithThePlaceholder)
{
    RowFixture f;
    EXPECT_EQ(f.row->getBounds(), juce::Rectangle<int>(0, 0, 300, 60));
    EXPECT_EQ(f.row->imageButton->getBounds(), juce::Rectangle<int>(245, 10, 50, 50));
    EXPECT_EQ(f.row->label->getBounds(), juce::Rectangle<int>(80, 25, 150, 23));
    EXPECT_EQ(f.row->closeButton->getParentComponent()->getName(), "SxCustomImageComponentButton");
    // The close button sits in a holder of its own, so its position is relative to that holder and
    // not to the row.
    EXPECT_EQ(f.row->closeButton->getBounds(), juce::Rectangle<int>(0, 0, 23, 23));
    EXPECT_FALSE(f.row->closeButton->isVisible());
    EXPECT_TRUE(f.showsPlaceholder());
    EXPECT_EQ(sxInterfaceImage("box_big_drag_here").getBounds(), juce::Rectangle<int>(0, 0, 116, 116));
}

TEST(SxCustomImageComponentTest, DropsTakeTheFirstFileWithAPhotoEnding)
{
    struct Case
    {
        juce::StringArray files;
        bool interested;
    };
    // Endings are compared without regard to case, and one acceptable file is enough for the whole
    // drop to be of interest.
    const Case cases[] = {
        {{"/p/photo.Tiff"}, true}, {{"/p/photo.gif"}, false}, {{"/p/a.JPG"}, true},  {{"/p/a.jpeg"}, true},
        {{"/p/a.png"}, true},      {{"/p/a.tif"}, true},      {{"/p/notes.txt"}, false},
        {{"/p/a.gif", "/p/b.png"}, true},
    };
    RowFixture f;
    for (const auto& c : cases)
        EXPECT_EQ(f.row->isInterestedInFileDrag(c.files), c.interested) << c.files.joinIntoString(",");

    // The file would load if it were tried, so skipping it shows that the ending decides and not
    // the content.
    const juce::File gif = writePng(f.folder, "first.gif", 10, 10, SxRgbaPixel{255, 200, 0, 0});
    const juce::File png = writePng(f.folder, "second.png", 30, 20, SxRgbaPixel{255, 0, 200, 0});
    const juce::File third = writePng(f.folder, "third.png", 8, 8, SxRgbaPixel{255, 0, 0, 200});
    f.row->filesDropped({gif.getFullPathName(), png.getFullPathName(), third.getFullPathName()}, 0, 0);
    EXPECT_EQ(f.log, juce::StringArray({"A chosen 30x20 'second.png'", "B chosen 30x20 'second.png'"}));
    EXPECT_TRUE(f.row->closeButton->isVisible());
    EXPECT_EQ(f.row->imageButton->getNormalImage().getBounds(), juce::Rectangle<int>(0, 0, 200, 200));
    EXPECT_EQ(f.thumbnailPixel(100, 100), juce::Colour(0, 200, 0));
}

TEST(SxCustomImageComponentTest, APhotoIsShrunkToAWorkingCopyWhoseCentreFillsTheThumbnail)
{
    // Green grows along x, red along y.
    SxImageRgbaBytes photo(3000, 2000);
    for (int y = 0; y < 2000; ++y)
        for (int x = 0; x < 3000; ++x)
            photo.setPixel(SxRgbaPixel{255, (std::uint8_t)(y * 255 / 1999), (std::uint8_t)(x * 255 / 2999), 0}, x, y);
    // The working copy is declared before the fixture, so it is still held when the row is
    // destroyed.
    SxHeld<SxImageRgbaBytes> working(SxCustomImageComponent::makeWorkingCopy(photo));
    EXPECT_EQ(working->getWidth(), 301);
    EXPECT_EQ(working->getHeight(), 201);

    RowFixture f;
    f.row->setImage(working.get());
    EXPECT_TRUE(f.row->closeButton->isVisible());
    // The thumbnail spans x 500 to 2500 of the photo (its centre 2/3) at full height.
    EXPECT_NEAR(f.thumbnailPixel(0, 100).getGreen(), 500 * 255 / 2999, 4);
    EXPECT_NEAR(f.thumbnailPixel(100, 100).getGreen(), 128, 3);
    EXPECT_NEAR(f.thumbnailPixel(199, 100).getGreen(), 2500 * 255 / 2999, 4);
    EXPECT_NEAR(f.thumbnailPixel(100, 0).getRed(), 0, 4);
    EXPECT_NEAR(f.thumbnailPixel(100, 199).getRed(), 255, 4);
}

TEST(SxCustomImageComponentTest, AFileThatDoesNotLoadLeavesTheRowAsItWas)
{
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    RowFixture f;
    const juce::File damaged = f.folder.file("damaged.png");
    damaged.replaceWithText("not a picture");

    // Empty row: still the placeholder, and no close button.
    f.row->loadFile(damaged, true);
    EXPECT_TRUE(f.showsPlaceholder());
    EXPECT_FALSE(f.row->closeButton->isVisible());

    // A picture shown: it stays.
    f.row->loadFile(writePng(f.folder, "red.png", 20, 20, SxRgbaPixel{255, 220, 10, 10}), true);
    // The successful load has been logged too, so the log is emptied to leave only what the
    // failing loads might add.
    f.log.clear();
    f.row->loadFile(damaged, true);
    f.row->filesDropped({f.folder.file("gone.jpg").getFullPathName()}, 0, 0);
    // The logger is a local object, so it is taken out before the assertion below, which can leave
    // the function early.
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_EQ(f.thumbnailPixel(50, 50), juce::Colour(220, 10, 10));
    EXPECT_TRUE(f.row->closeButton->isVisible());
    EXPECT_TRUE(f.log.isEmpty());
    // One line per file that failed.
    ASSERT_EQ(logger.lines.size(), 3);
    EXPECT_TRUE(logger.lines[0].contains("damaged.png")) << logger.lines[0];
    EXPECT_TRUE(logger.lines[2].contains("gone.jpg")) << logger.lines[2];
}

TEST(SxCustomImageComponentTest, TheCloseButtonRemovesThePictureAndTellsEveryone)
{
    RowFixture f;
    f.row->loadFile(writePng(f.folder, "p.png", 10, 10, SxRgbaPixel{255, 1, 2, 3}), true);
    f.log.clear();
    f.row->buttonClicked(f.row->closeButton);
    // Both callbacks hear of the removal before either is told that the picture is now null.
    EXPECT_EQ(f.log, juce::StringArray({"A removed", "B removed", "A chosen null ''", "B chosen null ''"}));
    EXPECT_TRUE(f.showsPlaceholder());
    EXPECT_FALSE(f.row->closeButton->isVisible());

    // A missing file given by name clears the same way.
    f.log.clear();
    // Unlike loadFile with an unreadable file, which keeps the picture shown, this reports a null
    // image, and it does so without the removal notice.
    f.row->setFile("/no/such/file.png", true);
    EXPECT_EQ(f.log, juce::StringArray({"A chosen null ''", "B chosen null ''"}));
}

TEST(SxCustomImageComponentTest, TheChooserAnswersOnlyARowThatStillExists)
{
    std::vector<SxCustomImageComponent::ChooserCompletion> pending;
    // In place of a real dialog the launcher just stores the completion, so the test decides when
    // the answer comes. Openings are numbered in order: 0 is cancelled, 1 gets a photo and 2 is
    // answered after the row has gone.
    SxCustomImageComponent::chooserLauncherForTests = [&](SxCustomImageComponent::ChooserCompletion done) {
        pending.push_back(std::move(done));
    };
    {
        RowFixture f;
        const juce::File photo = writePng(f.folder, "chosen.png", 12, 6, SxRgbaPixel{255, 9, 9, 9});

        // Cancelled: each callback hears of it, nothing else changes.
        f.row->buttonClicked(f.row->imageButton);
        ASSERT_EQ(pending.size(), 1u);
        // An empty File stands for a cancelled chooser.
        pending[0](juce::File());
        EXPECT_EQ(f.log, juce::StringArray({"A cancelled", "B cancelled"}));
        EXPECT_TRUE(f.showsPlaceholder());

        f.log.clear();
        f.row->openImageChooser();
        pending[1](photo);
        EXPECT_EQ(f.log, juce::StringArray({"A chosen 12x6 'chosen.png'", "B chosen 12x6 'chosen.png'"}));

        // A row gone before the answer hears nothing.
        f.log.clear();
        f.row->openImageChooser();
        delete f.row;
        f.row = nullptr;
        pending[2](photo);
        pending[2](juce::File());
        // The callbacks and the log are still alive, so a report sent on behalf of the deleted row
        // would be seen here.
        EXPECT_TRUE(f.log.isEmpty());
    }
    // The launcher is static and refers to the local list, so it must not stay set once the test
    // ends.
    SxCustomImageComponent::chooserLauncherForTests = nullptr;
}

TEST(SxCustomImageComponentTest, CallbacksThatWantNoPictureOrDeleteTheRow)
{
    RowFixture f;
    const juce::File photo = writePng(f.folder, "p.png", 10, 10, SxRgbaPixel{255, 1, 2, 3});
    f.first.wants = false;
    f.row->loadFile(photo, true);
    // A callback that wants no image still learns the file's name, and its refusal does not affect
    // the next callback.
    EXPECT_EQ(f.log, juce::StringArray({"A chosen null 'p.png'", "B chosen 10x10 'p.png'"}));

    // A callback that deletes the row ends the round: the next one is not called.
    f.log.clear();
    f.first.wants = true;
    f.first.onChosen = [&f] {
        delete f.row;
        f.row = nullptr;
    };
    // The safe pointer turns null when the row is deleted, which proves that the deletion happened
    // inside loadFile.
    juce::Component::SafePointer<SxCustomImageComponent> row(f.row);
    row->loadFile(photo, true);
    EXPECT_EQ(f.log, juce::StringArray({"A chosen 10x10 'p.png'"}));
    EXPECT_EQ(row.getComponent(), nullptr);
}

TEST(SxCustomImageComponentTest, AMaskShowsGreyAndANullMaskThePlaceholder)
{
    RowFixture f;
    SxImageAlphaByte mask(40, 40);
    mask.fillRect(SxFloatRect::ofImage(40, 40), 100);
    f.row->setImage(&mask);
    // The mask value 100 becomes red, green and blue alike. The point lies outside 40 x 40, so the
    // mask has been enlarged to the thumbnail's size.
    EXPECT_EQ(f.thumbnailPixel(120, 80), juce::Colour(100, 100, 100));
    EXPECT_TRUE(f.row->closeButton->isVisible());
    EXPECT_TRUE(f.log.isEmpty());

    // setImage is overloaded for colour images and masks, so the cast is needed to say which kind
    // of null is meant.
    f.row->setImage((SxImageAlphaByte*)nullptr);
    EXPECT_TRUE(f.showsPlaceholder());
    EXPECT_FALSE(f.row->closeButton->isVisible());
}
