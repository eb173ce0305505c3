// The main component's side of the preset browser: built closed as
// "presetControlComponent" with its show button on the main component,
// enabled with the controls, following the shown effect, and closing its
// edit mode when a new photo is set up.
#include "tests/app/AppComponentFixtures.h"

#include "foundation/SxAppServices.h"
#include "panels/PresetManager.h"
#include "tests/support/ComponentSearch.h"

TEST_F(AppComponentTest, PresetBrowserFollowsTheMainComponent)
{
    ScratchFolder scratch;
    auto component = makeComponent();
    const juce::File presets = SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
    presets.createDirectory();
    const juce::File preset = presets.getChildFile("Wiring Check.pre");
    preset.replaceWithText("VER3");
    component->buildUserInterface();

    auto* browser = dynamic_cast<PresetManager*>(component->findChildWithID("presetControlComponent"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getY(), component->getHeight());
    ASSERT_NE(browser->titleLabel, nullptr);
    EXPECT_EQ(browser->titleLabel->getText(), "PRESETS");
    EXPECT_EQ(browser->getPresetFolder(), presets.getFullPathName() + "/");
    bool listed = false;
    for (auto* thumbnail : browser->presetList->thumbnailButtons)
        listed = listed || thumbnail->presetFile.getFileName() == "Wiring Check.pre";
    EXPECT_TRUE(listed);
    EXPECT_NE(findDescendantNamed(*component, "upArrowButton"), nullptr);
    // Without a photo its buttons are off, and a choice goes nowhere.
    EXPECT_FALSE(browser->addButton->isEnabled());

    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "first.png", 300, 200)));
    EXPECT_TRUE(browser->addButton->isEnabled());
    // The shown effect's tab is selected (hidden in this product).
    component->showEffect(0, false);
    EXPECT_EQ(browser->categoryTabs->getSelectedIndex(), 0);

    // A written preset shows after timer 500; a chosen one waits for its apply.
    const juce::File later = presets.getChildFile("Wiring Later.pre");
    later.replaceWithText("VER3");
    component->timerCallback(GenericAppComponent::presetListTimer);
    bool laterListed = false;
    for (auto* thumbnail : browser->presetList->thumbnailButtons)
        laterListed = laterListed || thumbnail->presetFile.getFileName() == later.getFileName();
    EXPECT_TRUE(laterListed);
    browser->presetChosen(later);
    EXPECT_EQ(component->getChosenPresetFile().getFileName(), later.getFileName());
    later.deleteFile();

    // A new photo ends the edit mode.
    browser->buttonClicked(browser->removeButton);
    EXPECT_TRUE(browser->presetList->isEditModeShown());
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "second.png", 200, 300)));
    EXPECT_FALSE(browser->presetList->isEditModeShown());
    preset.deleteFile();
}
