// The about box over the canvas area and the preferences panel sliding in
// and out over the main component.
#include "app/AboutFeature.h"
#include "tests/app/AppComponentFixtures.h"

#include "widgets/SxPreferenceComponent.h"

namespace
{
// The places the main interface fills, as the about box's expression names them.
void addPanelPlaces(juce::Component& component, int controlLeft, int presetTop)
{
    auto* controls = new juce::Component();
    controls->setComponentID("effectControlComponent");
    // Leaves the canvas free to the left of controlLeft and above presetTop; the expected box
    // positions in the test follow from these two numbers.
    controls->setBounds(controlLeft, 30, component.getWidth() - controlLeft, presetTop - 30);
    auto* presets = new juce::Component();
    presets->setComponentID("presetControlComponent");
    presets->setBounds(0, presetTop, component.getWidth(), component.getHeight() - presetTop);
    component.addAndMakeVisible(controls);
    component.addAndMakeVisible(presets);
}

// Looks at direct children only and keeps their order, so the comparison also checks the order in
// which the labels were added.
juce::StringArray labelTexts(juce::Component& box)
{
    juce::StringArray texts;
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            texts.add(label->getText());
    return texts;
}
} // namespace

TEST_F(AppComponentTest, AboutBoxIsCentredOverTheCanvasAndClosesWithEscape)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    component->setSize(1024, 601);
    addPanelPlaces(*component, 768, 460);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 80)));

    component->showAboutBox();
    juce::Component* box = component->getAboutFeature().getAboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "aboutBox");
    // Centred in the space left of 768 and above 460: (768 - 400) / 2 = 184, and (460 - 197) / 2 =
    // 131.5, rounded to 132. The top 30 pixels are not subtracted.
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(184, 132, 400, 197));
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_FALSE(component->areControlsEnabled());
    EXPECT_EQ(labelTexts(*box), juce::StringArray({"Velumbra Test", "Version 1.8.14", "Dovomar"}));

    // The box follows the panels.
    component->findChildWithID("effectControlComponent")->setTopLeftPosition(668, 30);
    // With the controls starting at 668 the box moves to (668 - 400) / 2 = 134.
    EXPECT_EQ(component->getAboutFeature().getAboutBox()->getX(), 134);

    EXPECT_TRUE(box->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    // Asks the feature rather than the box pointer, which may dangle once the box has closed.
    ASSERT_TRUE(pumpUntil([&] { return component->getAboutFeature().getAboutBox() == nullptr; }, 5000));
    EXPECT_TRUE(component->areControlsEnabled());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(AppComponentTest, PreferencesSlideInAndOutAndGiveTheControlsBack)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 80)));

    component->showPreferences();
    auto* panel = dynamic_cast<SxPreferenceComponent*>(component->getAboutFeature().getPreferencesPanel());
    ASSERT_NE(panel, nullptr);
    // Becomes null when the panel is deleted, so the test can wait for that without touching a
    // dead pointer.
    juce::Component::SafePointer<juce::Component> watch(panel);
    EXPECT_EQ(panel->getName(), "preferenceDialog");
    // Starts just out of sight: 235 high at y = -236, its bottom edge is one pixel above the
    // component. Horizontally it is centred, at x = 415.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>((1280 - 450) / 2, -236, 450, 235));
    EXPECT_TRUE(panel->isCurrentlyModal(false));
    EXPECT_FALSE(component->areControlsEnabled());

    // Done while it still slides in is ignored.
    EXPECT_TRUE(component->getAboutFeature().handlePreferenceControl(panel->doneButton));
    // At rest the panel still has 26 pixels above the top edge, so 209 of its 235 show.
    ASSERT_TRUE(pumpUntil([&] { return panel->getY() == -26; }, 5000));
    // Keeps messages running after the slide, so that a close started by the early Done would show
    // up in the next two checks.
    pumpFor(400);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(panel->getY(), -26);

    juce::TextButton other("otherButton");
    // The return value tells whether the control was the panel's own; a foreign button must be
    // left for others to handle.
    EXPECT_FALSE(component->getAboutFeature().handlePreferenceControl(&other));
    EXPECT_TRUE(component->getAboutFeature().handlePreferenceControl(panel->doneButton));
    // From here on panel may point to a deleted object, so the remaining checks go through the
    // feature and the component.
    ASSERT_TRUE(pumpUntil([&] { return watch == nullptr; }, 5000));
    EXPECT_EQ(component->getAboutFeature().getPreferencesPanel(), nullptr);
    EXPECT_TRUE(component->areControlsEnabled());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
