/*
 * Checks how the settings panel reads, stores and closes, by calling its handlers directly instead
 * of sending real input. The fixture prepares the store first, then builds the panel, and the
 * tests compare three records: the value in the store, the names collected by the close callback
 * and the host's count of preset rebuilds.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxPreferenceController.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SegmentController.h"

namespace
{
// Records the component each close announces.
struct CloseRecorder : SxControlChangedCallback
{
    void controlChanged(juce::Component* component) override { closedBy.add(component ? component->getName() : "-"); }
    juce::StringArray closedBy;
};

// A 300 x 230 settings panel over a fake main component with a scratch
// settings store; stored, when set, is written before the panel is built.
struct SettingsPanelFixture
{
    explicit SettingsPanelFixture(const juce::var& stored = {})
    {
        host.useScratchSettings();
        // A void value leaves the key unwritten, so the panel starts from its default; 0 is not
        // void and is written.
        if (!stored.isVoid())
            host.settings->setValue("sxPreferenceControllerImageQuality", stored);
        panel.setSize(300, 230);
        host.mainComponent.addAndMakeVisible(panel);
        panel.closeCallback = &closes;
        panel.buildPanel();
    }
    // The fallback -99 is a value no test stores, so a missing key can't pass for a stored
    // quality.
    int storedQuality() const { return host.settings->getIntValue("sxPreferenceControllerImageQuality", -99); }
    int shownQuality() const { return panel.qualitySegments->segmentController->getSelectedIndex(); }

    FakeToolkitHost host;
    CloseRecorder closes;
    // Declared last and so destroyed first, while the host and the recorder that closeCallback
    // points to still exist.
    SxPreferenceController panel;
};
} // namespace

TEST(SxPreferenceControllerTest, StoredQualityOutsideTheChoicesReadsAsHigh)
{
    const struct
    {
        juce::var stored;
        int shown;
    } cases[] = {{{}, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}};
    for (const auto& c : cases)
    {
        SettingsPanelFixture f(c.stored);
        EXPECT_EQ(f.shownQuality(), c.shown) << c.stored.toString();
        EXPECT_EQ(f.panel.imageQuality, c.shown) << c.stored.toString();
    }
}

TEST(SxPreferenceControllerTest, ChoosingLowStoresItBeforeThePanelCloses)
{
    SettingsPanelFixture f;
    f.panel.qualitySegments->segmentChanged(0, f.panel.qualitySegments->segmentController);
    EXPECT_EQ(f.storedQuality(), 0);
    EXPECT_TRUE(f.closes.closedBy.isEmpty());
    // Saved to the file at once, not only held in memory.
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A second reader loads the value from disk, so one held only in the host's settings object
    // would give -99 here.
    juce::PropertiesFile reread(f.host.settingsFile->getFile(), options);
    EXPECT_EQ(reread.getIntValue("sxPreferenceControllerImageQuality", -99), 0);
}

TEST(SxPreferenceControllerTest, EscapeActsLikeDoneAndOtherKeysPassOn)
{
    SettingsPanelFixture f(1);
    EXPECT_FALSE(f.panel.keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(f.closes.closedBy.isEmpty());
    EXPECT_TRUE(f.panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(f.closes.closedBy, juce::StringArray("sxPreferenceControllerCloseButton"));
    EXPECT_EQ(f.storedQuality(), 1);
    EXPECT_EQ(f.host.presetRebuilds, 0);
}

TEST(SxPreferenceControllerTest, RebuildRebuildsThePresetsThenCloses)
{
    SettingsPanelFixture f;
    f.panel.buttonClicked(f.panel.rebuildButton);
    EXPECT_EQ(f.host.presetRebuilds, 1);
    EXPECT_EQ(f.closes.closedBy, juce::StringArray("rebuildButton"));
    // Nothing was stored beforehand, so this 2 is the panel's default, written without a segment
    // being chosen.
    EXPECT_EQ(f.storedQuality(), 2);
}

TEST(SxPreferenceControllerTest, ButtonsSitAsTheDialogPlacesThem)
{
    SettingsPanelFixture f;
    EXPECT_EQ(f.panel.qualitySegments->getBounds(), juce::Rectangle<int>(10, 35, 280, 50));
    EXPECT_EQ(f.panel.rebuildButton->getBounds(), juce::Rectangle<int>(10, 95, 280, 31));
    // Done: half its 194 x 62 picture, centred, its bottom 20 above the panel's.
    EXPECT_EQ(f.panel.closeButton->getBounds(), juce::Rectangle<int>(101, 230 - 31 - 20, 97, 31));
    ASSERT_EQ(f.panel.closeButton->getNumChildComponents(), 1);
    const auto caption = f.panel.closeButton->getChildComponent(0)->getBounds();
    // The caption's centre should be near (48.5, 13.95), a little above the button's middle;
    // whole-pixel bounds need the tolerance of 1.
    EXPECT_NEAR(caption.getCentreX(), 97 * 0.5, 1.0);
    EXPECT_NEAR(caption.getCentreY(), 31 * 0.45, 1.0);
}
