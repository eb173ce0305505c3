/*
 * Drives the preference panel against a fake host and checks three places for each choice: the
 * controls, the host's live state and the settings file on disk. The fixture gives the host a
 * scratch settings store before a panel is built, because the panel takes its starting values from
 * there. Tests click through the callbacks directly, then either reopen the file or build a second
 * panel to see what a later start would get. One test outside the fixture leaves the store out to
 * cover the defaults.
 */
#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxPreferenceComponent.h"

namespace
{
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override { host.useScratchSettings(); }

    // Calls the box's own handler with its inner button, so the tick changes and the panel is told
    // without real mouse input.
    void click(SxCheckbox* box) { box->buttonClicked(box->button); }

    // What a later start reads from the saved file.
    std::unique_ptr<juce::PropertiesFile> reopenedSettings()
    {
        // A second PropertiesFile on the same path loads from disk, so a value that the panel left
        // only in memory would be missing here.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return std::make_unique<juce::PropertiesFile>(host.settings->getFile(), options);
    }

    FakeToolkitHost host;
};
} // namespace

TEST_F(PreferencesTest, AFirstRunShowsImageLocationTooltipsAndATransparentWhite)
{
    SxPreferenceComponent panel;
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 450, 235));
    EXPECT_TRUE(panel.useImageLocationBox->isChecked());
    EXPECT_FALSE(panel.useSaveLocationBox->isChecked());
    EXPECT_TRUE(panel.showTooltipsBox->isChecked());
    EXPECT_EQ(panel.showTooltipsBox->getName(), "showTooltips");
    EXPECT_EQ(panel.backgroundColour, SxRgbaPixel::fromArgb(0, 255, 255, 255));
    EXPECT_EQ(panel.backgroundColorChip->chip->getColor(), SxRgbaPixel::fromArgb(0, 255, 255, 255));
    EXPECT_EQ(panel.backgroundColorChip->getBounds(), juce::Rectangle<int>(150, 52, 140, 35));
    // Both buttons are centred in the 450 pixel width: (450 - 193) / 2 gives 128 after truncation,
    // and (450 - 92) / 2 gives 179.
    EXPECT_EQ(panel.rebuildButton->getBounds(), juce::Rectangle<int>(128, 163, 193, 31));
    EXPECT_EQ(panel.doneButton->getBounds(), juce::Rectangle<int>(179, 202, 92, 23));
    EXPECT_TRUE(host.settings->getAllProperties().size() == 0) << "reading writes nothing";
}

TEST_F(PreferencesTest, LastSavedLocationStoresAnEmptyValueThatReadsAsFalse)
{
    {
        SxPreferenceComponent panel;
        click(panel.useSaveLocationBox);
        EXPECT_FALSE(panel.useImageLocationBox->isChecked());
        EXPECT_TRUE(panel.useSaveLocationBox->isChecked());
        EXPECT_FALSE(host.useImageLocation);
        auto saved = reopenedSettings();
        ASSERT_TRUE(saved->containsKey("useImageLocation"));
        // The fallback "absent" tells a stored empty value from a missing key. Likewise the
        // default of true below would come back if the key were missing, so false can only come
        // from the stored text, which reads as the number 0.
        EXPECT_EQ(saved->getValue("useImageLocation", "absent"), "");
        EXPECT_FALSE(saved->getBoolValue("useImageLocation", true));
    }
    {
        // The first panel is gone by now, so this one can only get its state from the settings.
        SxPreferenceComponent reopened;
        EXPECT_TRUE(reopened.useSaveLocationBox->isChecked());
        EXPECT_FALSE(reopened.useImageLocationBox->isChecked());

        // Clicking the ticked box keeps the pair consistent: one of them stays ticked.
        click(reopened.useSaveLocationBox);
        EXPECT_TRUE(reopened.useSaveLocationBox->isChecked());
        EXPECT_FALSE(reopened.useImageLocationBox->isChecked());

        click(reopened.useImageLocationBox);
        EXPECT_TRUE(reopened.useImageLocationBox->isChecked());
        EXPECT_FALSE(reopened.useSaveLocationBox->isChecked());
        EXPECT_TRUE(host.useImageLocation);
        EXPECT_TRUE(reopenedSettings()->getBoolValue("useImageLocation", false));
    }
}

TEST_F(PreferencesTest, TheTooltipBoxWritesShowToolTipsAndShowsOrHidesThemAtOnce)
{
    SxPreferenceComponent panel;
    // Set to true first, so that the first click has a visible effect on the host.
    host.tooltipsShown = true;
    click(panel.showTooltipsBox);
    EXPECT_FALSE(host.tooltipsShown);
    EXPECT_FALSE(reopenedSettings()->getBoolValue("showToolTips", true));
    click(panel.showTooltipsBox);
    EXPECT_TRUE(host.tooltipsShown);
    EXPECT_TRUE(reopenedSettings()->getBoolValue("showToolTips", false));
    // The box itself is named showTooltips, so a key taken from the component's name would not
    // find the value stored above.
    EXPECT_FALSE(host.settings->containsKey("showTooltips")) << "the key is spelled with a capital T";
}

TEST_F(PreferencesTest, AChosenColourStoresAllFourChannelsAndReadsBack)
{
    {
        SxPreferenceComponent panel;
        // Reports a new colour as the chip would, without opening a picker. Four different channel
        // values make a swapped pair show up, for instance red 10 stored as blue.
        panel.backgroundColorChip->colorChanged(panel.backgroundColorChip->chip,
                                                SxRgbaPixel::fromArgb(200, 10, 120, 230));
        auto saved = reopenedSettings();
        EXPECT_EQ(saved->getIntValue("backgroundColor.red", -1), 10);
        EXPECT_EQ(saved->getIntValue("backgroundColor.green", -1), 120);
        EXPECT_EQ(saved->getIntValue("backgroundColor.blue", -1), 230);
        EXPECT_EQ(saved->getIntValue("backgroundColor.alpha", -1), 200);
    }
    SxPreferenceComponent reopened;
    EXPECT_EQ(reopened.backgroundColour, SxRgbaPixel::fromArgb(200, 10, 120, 230));
    EXPECT_EQ(reopened.backgroundColorChip->chip->getColor(), SxRgbaPixel::fromArgb(200, 10, 120, 230));
}

TEST_F(PreferencesTest, RebuildGoesToTheHostAndDoneToTheMainComponent)
{
    SxPreferenceComponent panel;
    panel.buttonClicked(panel.rebuildButton);
    EXPECT_EQ(host.presetRebuilds, 1);
    // A rebuild must not reach the main component as a named change; only the done button does
    // that.
    EXPECT_TRUE(host.changedNames.isEmpty());
    panel.buttonClicked(panel.doneButton);
    EXPECT_EQ(host.changedNames, juce::StringArray("savePreferenceDoneButton"));
    EXPECT_EQ(panel.rebuildButton->getTooltip(),
              "Click to rebuild the default presets, will not overwrite custom ones.");
}

TEST(PreferencesWithoutStoreTest, ShowsTheDefaultsAndChangesNothingElsewhere)
{
    // useScratchSettings is not called here, so the panel has to work without a store.
    FakeToolkitHost host;
    SxPreferenceComponent panel;
    EXPECT_TRUE(panel.useImageLocationBox->isChecked());
    EXPECT_TRUE(panel.showTooltipsBox->isChecked());
    panel.showTooltipsBox->buttonClicked(panel.showTooltipsBox->button);
    EXPECT_TRUE(host.tooltipsShown) << "an absent store reads as the default, on";
}
