// Photos the user names that cannot be read: a drop, and the path of the
// command line or of a second start, tell the reason in the window (a
// message box) and leave the open photo as it was; a missing path stays
// quiet. A dropped name keeps its bytes, also when they are not UTF-8.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "app/DovoMainWindow.h"
#include "app/GenericAppDocument.h"
#include "app/SxCommandLine.h"
#include "platform/SxOsPath.h"
#include "tests/app/AppComponentFixtures.h"

namespace
{
// The ways a user names a photo to open, without the dialog (the real-window
// tests take Get Photo through its dialog).
enum class Way
{
    drop,
    commandLine,
    secondStart
};

void name(TestAppComponent& component, Way way, const juce::File& file)
{
    switch (way)
    {
        case Way::drop: component.filesDropped({file.getFullPathName()}, 10, 10); break;
        case Way::commandLine:
            openRequestedFile(component, SxCommandLine::readStartCommandLine(file.getFullPathName().quoted(), {}));
            break;
        case Way::secondStart:
            openRequestedFile(component, SxCommandLine::readHandedOverCommandLine(file.getFullPathName(), {}));
            break;
    }
}
} // namespace

TEST_F(AppComponentTest, AnUnreadablePhotoIsToldWithItsReason)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    const juce::File photo = writePhoto(scratch, "photo.png", 300, 200);
    ASSERT_TRUE(openAndRender(*component, photo));

    const juce::File jpeg = writePhoto(scratch, "whole.jpg", 300, 200);
    juce::MemoryBlock start;
    ASSERT_TRUE(jpeg.loadFileAsData(start));
    const juce::File cut = scratch.file("cut.jpg");
    ASSERT_TRUE(cut.replaceWithData(start.getData(), start.getSize() / 3));
    const juce::File text = scratch.file("notes.jpg");
    ASSERT_TRUE(text.replaceWithText("shopping list"));
    const juce::File empty = scratch.file("empty.png");
    ASSERT_TRUE(empty.create());

    const struct
    {
        juce::File file;
        const char* reason; // empty: nothing is said
    } cases[] = {
        {text, "it is not a JPEG, PNG, GIF or TIFF picture of a kind that can be read."},
        {cut, "the file is damaged or cut short."},
        {empty, "the file is damaged or cut short."},
        {scratch.file("missing.png"), ""},
    };
    for (const Way way : {Way::drop, Way::commandLine, Way::secondStart})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.file.getFileName() + " way " + juce::String((int)way));
            component->messageBoxes.clear();
            name(*component, way, c.file);
            pumpFor(20);
            if (juce::String(c.reason).isEmpty())
                EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");
            else
                EXPECT_EQ(component->messageBoxes,
                          juce::StringArray("Get Photo: Cannot read the photo \"" + c.file.getFullPathName() +
                                            "\": " + c.reason));
            EXPECT_EQ(component->getDocument()->getCurrentPhotoFile(), photo) << "the open photo stays";
        }
}

TEST_F(AppComponentTest, ADroppedNameKeepsItsBytes)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    const juce::File written = writePhoto(scratch, "photo.png", 300, 200);
    const std::string bytes = SxOsPath::toBytes(scratch.folder.getFullPathName()) + "/caf\xe9.png";
    ASSERT_EQ(::rename(SxOsPath::toBytes(written.getFullPathName()).c_str(), bytes.c_str()), 0);

    // The framework hands a dropped name over as the bytes it came in.
    component->filesDropped({juce::String::fromUTF8(bytes.c_str())}, 10, 10);
    ASSERT_TRUE(pumpUntil([&component] { return !component->isRenderInProgress(); }));
    EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");
    EXPECT_EQ(SxOsPath::toBytes(component->getDocument()->getCurrentPhotoFile().getFullPathName()), bytes);
    EXPECT_EQ(component->getDocument()->getWorkingImage() != nullptr, true);

    // An unreadable one is named readably.
    const std::string badBytes = SxOsPath::toBytes(scratch.folder.getFullPathName()) + "/not\xe9.jpg";
    const int made = ::open(badBytes.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ASSERT_EQ(::write(made, "text", 4), 4);
    ::close(made);
    component->filesDropped({juce::String::fromUTF8(badBytes.c_str())}, 10, 10);
    ASSERT_EQ(component->messageBoxes.size(), 1);
    EXPECT_TRUE(component->messageBoxes[0].contains(juce::String::fromUTF8("not\xef\xbf\xbd.jpg")))
        << component->messageBoxes[0];
}
