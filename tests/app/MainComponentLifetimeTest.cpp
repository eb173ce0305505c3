// One main component after another in one process: nothing of the first
// (hosts installed process-wide, panels, hover call-outs, workers, posted
// deletions) may outlive it and reach the second.
#include "tests/app/AppComponentFixtures.h"

#include "foundation/SxAppServices.h"
#include "layers/LayerAppHost.h"
#include "panels/PresetImageList.h"
#include "panels/PresetImageListButton.h"
#include "panels/PresetManager.h"
#include "tools/SxToolHost.h"
#include "widgets/SxToolkitHost.h"

TEST_F(AppComponentTest, TwoMainComponentsOneAfterTheOther)
{
    ScratchFolder scratch;
    const juce::File presets = SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
    presets.createDirectory();
    const juce::File preset = presets.getChildFile("Lifetime.pre");
    preset.replaceWithText("VER3");
    const juce::File photo = writePhoto(scratch, "lifetime.png", 240, 160);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE("main component " + juce::String(round + 1));
        auto component = makeComponent();
        component->buildUserInterface();
        component->getProperties().set("lifetimeRound", round);
        ASSERT_NE(GenericAppComponent::getInstance(), nullptr);
        EXPECT_EQ(int(GenericAppComponent::getInstance()->getProperties()["lifetimeRound"]), round);
        ASSERT_TRUE(openAndRender(*component, photo));

        // The panels shown and hidden, the preset strip hovered.
        component->toggleSidePanels();
        pumpUntil([&component] { return !component->areSidePanelsSliding(); }, 3000);
        component->toggleSidePanels();
        auto* browser = presetBrowserOf(*component);
        ASSERT_NE(browser, nullptr);
        ASSERT_FALSE(browser->presetList->thumbnailButtons.isEmpty());
        hover(*browser->presetList->thumbnailButtons.getFirst());

        // A render still running when the component goes.
        ASSERT_TRUE(startHeldRender(*component));
        HoldingEffect::shared().hold = false;
        HoldingEffect::shared().released.signal();
        component.reset();
        pumpFor(50);

        EXPECT_EQ(GenericAppComponent::getInstance(), nullptr);
        EXPECT_EQ(SxToolkitHost::getInstance(), nullptr);
        EXPECT_EQ(SxToolHost::getInstance(), nullptr);
        EXPECT_EQ(LayerAppHost::getInstance(), nullptr);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
    preset.deleteFile();
}
