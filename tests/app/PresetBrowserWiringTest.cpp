// The main component's side of the preset browser: built closed as
// "presetControlComponent" with its show button on the main component,
// enabled with the controls, following the shown effect, and closing its
// edit mode when a new photo is set up.
#include "app/PresetsFeature.h"
#include "tests/app/AppComponentFixtures.h"

#include "foundation/SxAppServices.h"
#include "panels/PresetImageList.h"
#include "panels/PresetImageListButton.h"
#include "widgets/SxCallOutBox.h"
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
    EXPECT_EQ(component->getPresetsFeature().getChosenPresetFile().getFileName(), later.getFileName());
    later.deleteFile();

    // A new photo ends the edit mode.
    browser->buttonClicked(browser->removeButton);
    EXPECT_TRUE(browser->presetList->isEditModeShown());
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "second.png", 200, 300)));
    EXPECT_FALSE(browser->presetList->isEditModeShown());
    preset.deleteFile();
}

// The hover call-out is a child of the main component and the thumbnail one of
// the strip: deleting the main component takes them in its own order (the box,
// added last, goes first). Neither a quit nor a plain teardown may touch the
// deleted box, and a strip rebuilt under a shown call-out closes it.
TEST_F(AppComponentTest, DeletingTheMainComponentWithAHoverCallOutShown)
{
    const juce::File presets = SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
    presets.createDirectory();
    presets.getChildFile("Hovered.pre").replaceWithText("VER3");
    for (const bool quit : {false, true})
    {
        SCOPED_TRACE(quit ? "while quitting" : "without a quit");
        auto component = makeComponent();
        component->buildUserInterface();
        auto* browser = presetBrowserOf(*component);
        ASSERT_NE(browser, nullptr);
        ASSERT_FALSE(browser->presetList->thumbnailButtons.isEmpty());
        auto* thumbnail = browser->presetList->thumbnailButtons.getFirst();
        auto& preview = browser->presetList->hoverPreview;
        hover(*thumbnail);
        ASSERT_NE(preview.getCallOut(), nullptr);

        browser->presetList->reload();
        EXPECT_EQ(preview.getCallOut(), nullptr);
        thumbnail = browser->presetList->thumbnailButtons.getFirst();
        hover(*thumbnail);
        const juce::Component::SafePointer<SxCallOutBox> box(preview.getCallOut());
        ASSERT_NE(box, nullptr);

        if (quit)
        {
            EXPECT_TRUE(component->quitRequested());
        }
        component.reset();
        EXPECT_EQ(box, nullptr);
    }
}
