/*
 * Exercises the recent-colours list in memory, in its file on disk, in project property sets and
 * through its change callback. Each test drives a history object by adding, removing, clearing or
 * reading a project, then compares the colours with what the file holds and what the listener
 * recorded. The file is shared by all history objects, so one test must not leave it behind for
 * the next. The file helpers parse it afresh on every call, so they see what was really saved.
 */
#include <gtest/gtest.h>

#include "foundation/SxPropertySet.h"
#include "widgets/ColorHistoryAddon.h"

namespace
{
const SxRgbaPixel red = SxRgbaPixel::fromArgb(255, 255, 0, 0);
const SxRgbaPixel green = SxRgbaPixel::fromArgb(255, 0, 255, 0);
// Alpha 128 differs from the opaque colours, so a lost or forced alpha shows up in the checks.
const SxRgbaPixel blue = SxRgbaPixel::fromArgb(128, 0, 0, 255);

// Keeps one entry per call in both vectors, so their sizes count the notifications and equal
// indexes belong to the same call.
class RecordingListener : public ColorHistoryChangedCallback
{
public:
    void colorHistoryChanged(std::vector<SxRgbaPixel> colors, bool edited) override
    {
        lists.push_back(colors);
        editedFlags.push_back(edited);
    }
    std::vector<std::vector<SxRgbaPixel>> lists;
    std::vector<bool> editedFlags;
};

// The history file's text, empty when there is none.
juce::String historyFileText()
{
    return ColorHistoryAddon::getHistoryFile().loadFileAsString();
}

std::unique_ptr<juce::XmlElement> historyFileXml()
{
    return juce::parseXML(ColorHistoryAddon::getHistoryFile());
}

// The integer stored under key in the history file, -1 when it is missing.
int storedValue(const juce::String& key)
{
    // A missing file and one that is not valid XML both give null here, and so -1.
    auto xml = historyFileXml();
    if (xml == nullptr)
        return -1;
    for (auto* value : xml->getChildIterator())
        if (value->getStringAttribute("name") == key)
            return value->getStringAttribute("val").getIntValue();
    // No colour byte is negative, so -1 tells a missing key from a stored 0.
    return -1;
}

class ColorHistoryTest : public testing::Test
{
protected:
    // Deleting before as well as after also covers a file left by a run that was cut short.
    void SetUp() override { ColorHistoryAddon::getHistoryFile().deleteFile(); }
    void TearDown() override { ColorHistoryAddon::getHistoryFile().deleteFile(); }
};
} // namespace

TEST_F(ColorHistoryTest, AFreshHistoryTakesRedAndWritesItsFile)
{
    ColorHistoryAddon history;
    history.loadHistory();
    ASSERT_EQ(history.getColors().size(), 27u);
    EXPECT_EQ(history.getColors().front(), SxRgbaPixel{});
    // Loading alone must not create the file; the first change does.
    EXPECT_FALSE(ColorHistoryAddon::getHistoryFile().existsAsFile());
    EXPECT_EQ(ColorHistoryAddon::getHistoryFile().getFileName(), "Color History.plist");

    RecordingListener listener;
    history.setChangedCallback(&listener);
    history.addColor(red);
    EXPECT_EQ(history.getColors().size(), 27u);
    EXPECT_EQ(history.getColors().front(), red);
    EXPECT_EQ(storedValue("red0"), 255);
    EXPECT_EQ(storedValue("green0"), 0);
    EXPECT_EQ(storedValue("blue0"), 0);
    EXPECT_EQ(storedValue("alpha0"), 255);
    // Index 26 is the last of the 27 places; 0 instead of -1 shows that empty places are written
    // too.
    EXPECT_EQ(storedValue("red26"), 0);
    ASSERT_EQ(listener.editedFlags, std::vector<bool>{true});

    // A second history reads the same list back.
    ColorHistoryAddon reloaded;
    reloaded.loadHistory();
    EXPECT_EQ(reloaded.getColors(), history.getColors());

    // A colour already present, even at the end, changes nothing: no save, no news.
    history.setColors({green, blue, red});
    const auto before = historyFileText();
    // With the file gone, any save by the next call would bring it back.
    ColorHistoryAddon::getHistoryFile().deleteFile();
    history.addColor(red);
    EXPECT_FALSE(ColorHistoryAddon::getHistoryFile().existsAsFile());
    EXPECT_EQ(listener.lists.size(), 1u);
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(ColorHistoryTest, RemovingMovesTheRestUpAndClearingLeavesEmptyPlaces)
{
    ColorHistoryAddon history;
    history.setColors({red, green, blue, SxRgbaPixel{}});
    RecordingListener listener;
    history.setChangedCallback(&listener);

    history.removeColor(SxRgbaPixel::fromArgb(1, 2, 3, 4)); // not listed: nothing
    EXPECT_TRUE(listener.lists.empty());

    // The list keeps its length of four: blue moves from index 2 to 1 and an empty place fills the
    // end.
    history.removeColor(green);
    EXPECT_EQ(history.getColors(), (std::vector<SxRgbaPixel>{red, blue, {}, {}}));
    EXPECT_EQ(storedValue("blue1"), 255);
    EXPECT_EQ(storedValue("alpha1"), 128);

    // Clearing gives the standard 27 places, not the four this list had.
    history.clearColors();
    EXPECT_EQ(history.getColors(), std::vector<SxRgbaPixel>(27, SxRgbaPixel{}));
    EXPECT_EQ(listener.editedFlags, (std::vector<bool>{true, true}));
    EXPECT_EQ(storedValue("red0"), 0);
}

TEST_F(ColorHistoryTest, ProjectsCarryTheHistoryAndReplaceTheUsersOwn)
{
    ColorHistoryAddon author;
    author.setColors({red, green});
    SxPropertySet project;
    author.writeToPropertySet(project);
    EXPECT_EQ(project.getIntValue("totalColors", -1), 2);
    EXPECT_EQ(project.getIntValue("ColorGreen1", -1), 255);
    EXPECT_EQ(project.getIntValue("ColorAlpha1", -1), 255);

    ColorHistoryAddon user;
    user.loadHistory();
    RecordingListener listener;
    user.setChangedCallback(&listener);
    // The two project colours replace all 27 places and are saved to the user's file; the flag is
    // false because this is no edit by the user.
    user.readFromPropertySet(project);
    EXPECT_EQ(user.getColors(), (std::vector<SxRgbaPixel>{red, green}));
    EXPECT_EQ(listener.editedFlags, std::vector<bool>{false});
    EXPECT_EQ(storedValue("green1"), 255);

    // A longer list from a project is trimmed back by the next addition.
    SxPropertySet longer;
    // Only the count is set, so 30 places come from a project that names no colours.
    longer.setIntValue("totalColors", 30);
    user.readFromPropertySet(longer);
    EXPECT_EQ(user.getColors().size(), 30u);
    user.addColor(blue);
    EXPECT_EQ(user.getColors().size(), 27u);
    EXPECT_EQ(user.getColors().front(), blue);
}

TEST_F(ColorHistoryTest, AProjectWithoutColoursLeavesTheHistoryAndItsFileAlone)
{
    ColorHistoryAddon user;
    user.loadHistory();
    user.addColor(red);
    // Taken after the addition, so there is saved content to compare with.
    const auto fileBefore = historyFileText();
    RecordingListener listener;
    user.setChangedCallback(&listener);

    SxPropertySet project;
    project.setIntValue("ColorRed0", 9); // colour keys without a count are no history
    user.readFromPropertySet(project);
    EXPECT_EQ(user.getColors().size(), 27u);
    EXPECT_EQ(user.getColors().front(), red);
    EXPECT_EQ(historyFileText(), fileBefore);
    EXPECT_TRUE(listener.lists.empty());
}

TEST_F(ColorHistoryTest, AProjectsColourCountIsHeldTo0To1024)
{
    for (auto [stored, expected] : {std::pair{-5, 0}, {0, 0}, {5000000, ColorHistoryAddon::maxProjectColors}})
    {
        SxPropertySet project;
        project.setIntValue("totalColors", stored);
        project.setIntValue("ColorRed0", 300); // out-of-range bytes are clamped too
        ColorHistoryAddon user;
        user.readFromPropertySet(project);
        ASSERT_EQ((int) user.getColors().size(), expected) << stored;
        // A count of -5 or 0 gives an empty list, on which front() would be undefined.
        if (expected > 0)
        {
            // Cutting 300 down to a byte would give 300 - 256 = 44; 255 proves it was clamped.
            EXPECT_EQ(user.getColors().front().red, 255);
        }
    }
}
