#include <gtest/gtest.h>

#include <unistd.h>

#include "image/SxPhotoLoading.h"
#include "panels/SxProShareSendToAppController.h"
#include "tests/panels/ShareTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

namespace
{
// A program folder of its own, a picture folder with a blank in its name and
// a receiver program that records its arguments.
struct SendToFixture
{
    ScratchFolder scratch{"send-to"};
    juce::File programs = scratch.file("Dovomar Software");
    juce::File pictures = scratch.file("My Pictures").getChildFile("Dovomar");
    juce::File record = scratch.file("received");
    FakeShareHost host;

    SendToFixture() { programs.createDirectory(); }

    juce::File addReceiver(const juce::String& name)
    {
        return writeRecordingProgram(programs.getChildFile(name), record);
    }

    std::unique_ptr<SxProShareSendToAppController> scanned(const juce::File& pictureFolder)
    {
        auto controller = std::make_unique<SxProShareSendToAppController>(&host, programs, pictureFolder);
        EXPECT_TRUE(controller->waitForScan(10000));
        return controller;
    }

    juce::StringArray foundNames(const SxProShareSendToAppController& controller) const
    {
        juce::StringArray names;
        for (const auto& file : controller.getFoundPrograms())
            names.add(file.getFileName());
        return names;
    }
};
} // namespace

// Executable regular files directly in the folder are offered, by name;
// plain files, sub-folders and this program's own file are not. A PNG of the
// same stem is the icon; without one the icon is null.
TEST(SxProShareSendToAppController, OffersTheExecutablesDirectlyInTheFolder)
{
    SendToFixture f;
    f.addReceiver("Painter Two");
    f.addReceiver("Frames.bin");
    f.programs.getChildFile("readme.txt").replaceWithText("not a program");
    const juce::File nested = f.programs.getChildFile("Extras");
    nested.createDirectory();
    writeRecordingProgram(nested.getChildFile("Hidden"), f.record);
    const juce::File own = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    ASSERT_TRUE(own.createSymbolicLink(f.programs.getChildFile(own.getFileName()), true));
    juce::Image icon(juce::Image::ARGB, 8, 8, true);
    icon.clear(icon.getBounds(), juce::Colours::red);
    {
        juce::FileOutputStream out(f.programs.getChildFile("Frames.png"));
        juce::PNGImageFormat().writeImageToStream(icon, out);
    }

    auto controller = f.scanned(f.pictures);
    EXPECT_EQ(f.foundNames(*controller), juce::StringArray({"Frames.bin", "Painter Two"}));
    const juce::Image found = controller->getAppIcon(f.programs.getChildFile("Frames.bin").getFullPathName());
    ASSERT_TRUE(found.isValid());
    EXPECT_EQ(found.getPixelAt(3, 3), juce::Colours::red);
    EXPECT_FALSE(controller->getAppIcon(f.programs.getChildFile("Painter Two").getFullPathName()).isValid());
    EXPECT_FALSE(controller->getAppIcon(f.programs.getChildFile("Frames.BIN").getFullPathName()).isValid());

    f.programs.deleteRecursively();
    EXPECT_TRUE(f.scanned(f.pictures)->getFoundPrograms().isEmpty());
}

// Three sends of one photo give three files; each reaches the program as
// its one argument, blanks and all; the PNG holds the painting; no
// temporary is left behind.
TEST(SxProShareSendToAppController, WritesANewPictureAndStartsTheProgramWithItsPath)
{
    SendToFixture f;
    f.addReceiver("Receiver");
    auto controller = f.scanned(f.pictures);
    for (int i = 0; i < 3; ++i)
    {
        f.record.deleteFile();
        controller->sendImageToApp(100);
        const juce::String expected = f.pictures.getChildFile(i == 0 ? juce::String("holiday.png")
                                                                     : "holiday(" + juce::String(i) + ").png")
                                          .getFullPathName();
        ASSERT_TRUE(waitForFile(f.record));
        EXPECT_EQ(f.record.loadFileAsString(), expected + "\n--end--\n");
    }
    EXPECT_EQ(f.pictures.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 3);
    EXPECT_EQ(f.pictures.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 3);
    EXPECT_EQ(f.host.modal, std::vector<juce::String>(3, juce::String()));
    EXPECT_TRUE(f.host.lastModalFlag);
    EXPECT_EQ(f.host.ended.size(), 3u);
    EXPECT_EQ(f.host.overlayStates, std::vector<bool>({true, false, true, false, true, false}));

    SxHeld<SxImageRgbaBytes> written(loadImageFile(f.pictures.getChildFile("holiday(2).png")));
    ASSERT_NE(written, nullptr);
    SxHeld<SxImageRgbaBytes> painted(f.host.renderPictureAtFullSize());
    ASSERT_EQ(written->getWidth(), 6);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(written->getPixel(x, y).toWord(), painted->getPixel(x, y).toWord());
    EXPECT_TRUE(f.host.told.isEmpty());
}

// Ids that are no program's do nothing; a picture that cannot be written
// starts nothing and the user hears of it.
TEST(SxProShareSendToAppController, StartsNothingWithoutAProgramOrAPicture)
{
    SendToFixture f;
    f.addReceiver("Receiver");
    auto controller = f.scanned(f.pictures);
    for (const int id : {99, 101, 0, -5})
        controller->sendImageToApp(id);
    EXPECT_EQ(f.host.renders, 0);

    // The picture folder's place is taken by a file.
    const juce::File blocked = f.scratch.file("blocked");
    blocked.replaceWithText("a file");
    auto failing = f.scanned(blocked.getChildFile("Dovomar"));
    failing->sendImageToApp(100);
    EXPECT_EQ(f.host.renders, 1);
    EXPECT_EQ(f.host.told.size(), 1);
    EXPECT_TRUE(f.host.told[0].contains("not sent"));
    EXPECT_EQ(f.host.ended.size(), 1u);
    juce::Thread::sleep(300);
    EXPECT_FALSE(f.record.exists());
}
