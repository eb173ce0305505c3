// The Adjust pages of Abstract and Artist Brushes: the styles' own sliders
// on Alla Prima's page, bound to their settings, each move an undo step and a
// render, without a window.
#include <gtest/gtest.h>

#include <memory>

#include "StubLayers.h"
#include "image/SxResourcePack.h"
#include "layers/AbstractVelumbraEffect.h"
#include "layers/ArtistBrushesEffect.h"
#include "layers/LayerAppHost.h"
#include "tests/support/ComponentSearch.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// The main component as the effects see it: counts undo steps.
class ArtistControlsHost : public LayerCallback, public QuietAppHost
{
public:
    // The image is a member of the host, so the pointer stays valid for as long as the host lives.
    SxImageRgbaBytes* getWorkingImage() override { return &working; }
    void layerChanged() override { ++undoSteps; }
    // No tool becomes active.
    void setActiveTool(SxTool*) override {}

    SxImageRgbaBytes working{200, 100};
    int undoSteps = 0;
};

class ArtistStylesControls : public testing::Test
{
protected:
    ArtistStylesControls() : stack(std::make_unique<StackFixture>(40, 30)) {}
    // The stack goes first, because its layers own controls that may still use the shared look and
    // feel released after it.
    void TearDown() override
    {
        stack.reset();
        SxSliderLookAndFeel::releaseSharedInstance();
        releaseProcessResourcePack();
    }

    // Adds a style to the stack and builds its page. The callback is set before the controls are
    // built, so a slider that moves can already reach the host.
    template <class Style>
    Style& show()
    {
        auto* effect = stack->add<Style>();
        effect->callback = &host;
        effect->buildControls();
        return *effect;
    }
    SxSlider* sliderOf(Layer& effect, const juce::String& name)
    {
        // Searches the first tab page only. The cast gives null both for a missing name and for a
        // component of another type.
        return dynamic_cast<SxSlider*>(findDescendantNamed(*effect.getTabPages().front(), name));
    }
    // Moves the slider as the user does; the undo steps and renders it made.
    std::pair<int, int> move(Layer& effect, const juce::String& name, double value)
    {
        // EXPECT lets the function go on after a failure, and ASSERT can't be used in one that
        // returns a value, so the null case returns by hand.
        SxSlider* slider = sliderOf(effect, name);
        EXPECT_NE(slider, nullptr) << name;
        if (slider == nullptr)
            return {0, 0};
        const int undo = host.undoSteps;
        const int renders = stack->managerCallback.renderRequests;
        // Clearing the flag first makes the later check prove that this move set it.
        effect.setDirty(false);
        // The synchronous notification runs the listeners inside this call, so both counters are
        // final when the differences are taken.
        slider->slider->setValue(value, juce::sendNotificationSync);
        EXPECT_TRUE(effect.isDirty()) << name;
        return {host.undoSteps - undo, stack->managerCallback.renderRequests - renders};
    }

    // Declared first so that JUCE is running before the other members are made and stops only
    // after they are gone.
    juce::ScopedJuceInitialiser_GUI gui;
    ArtistControlsHost host;
    std::unique_ptr<StackFixture> stack;
};
} // namespace

TEST_F(ArtistStylesControls, AbstractSpillSliderMovesItsOwnSpillAndConformMovesAllaPrimas)
{
    auto& effect = show<AbstractVelumbraEffect>();
    // Spill and spillAmount are separate settings with similar names. Each slider is moved in turn
    // and both values are checked, so a control bound to the wrong one shows up.
    effect.spill = 0.5f;
    EXPECT_EQ(move(effect, "spillSlider", 0.65), std::make_pair(1, 1));
    EXPECT_FLOAT_EQ(effect.spillAmount, 0.65f);
    EXPECT_FLOAT_EQ(effect.spill, 0.5f);

    move(effect, "strokeConformSlider", 0.2);
    EXPECT_FLOAT_EQ(effect.spill, 0.2f);
    EXPECT_FLOAT_EQ(effect.spillAmount, 0.65f);
    effect.destroyControls();
}

TEST_F(ArtistStylesControls, ArtistBrushesSlidersShowAndMoveTheirSettings)
{
    auto& effect = show<ArtistBrushesEffect>();
    struct Case
    {
        const char* name;
        float ArtistBrushesEffect::*member;
    };
    // The defaults are 0.5, 0.5 and 0.2, so moving to 0.85 is a real change for each; a JUCE
    // slider set to its current value sends no notification.
    const Case cases[] = {{"largeBrushSizeSlider", &ArtistBrushesEffect::largeBrushSize},
                          {"largeBrushFillSlider", &ArtistBrushesEffect::largeBrushFill},
                          {"largeBrushBlendSlider", &ArtistBrushesEffect::largeBrushBlend}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxSlider* slider = sliderOf(effect, c.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_NEAR(slider->slider->getValue(), (double) (effect.*c.member), 1e-6);
        EXPECT_EQ(move(effect, c.name, 0.85), std::make_pair(1, 1));
        EXPECT_FLOAT_EQ(effect.*c.member, 0.85f);
        // The table names the control bound to the setting.
        const auto* row = ArtistBrushesEffect::getSettingsTable().findRowForControl(c.name);
        ASSERT_NE(row, nullptr);
    }

    // One row of three, side by side.
    SxMainTabComponent& page = *effect.getTabPages().front();
    // The page needs a size before its rows are laid out, or there would be no width to share
    // among the three sliders.
    page.setBounds(0, 0, 256, 1200);
    page.layoutRows();
    auto* size = sliderOf(effect, "largeBrushSizeSlider");
    auto* fill = sliderOf(effect, "largeBrushFillSlider");
    auto* blend = sliderOf(effect, "largeBrushBlendSlider");
    ASSERT_TRUE(size != nullptr && fill != nullptr && blend != nullptr);
    // Bounds are relative to a component's parent, and the sliders may sit in different parents,
    // so they are brought into page coordinates before comparing.
    const auto inPage = [&](juce::Component* c) {
        return page.getLocalArea(c->getParentComponent(), c->getBounds());
    };
    EXPECT_EQ(inPage(size).getY(), inPage(fill).getY());
    EXPECT_EQ(inPage(fill).getY(), inPage(blend).getY());
    // (The toolkit's three-in-a-row cells share their border pixel.)
    EXPECT_LE(inPage(size).getRight(), inPage(fill).getX() + 1);
    EXPECT_LE(inPage(fill).getRight(), inPage(blend).getX() + 1);
    EXPECT_GT(inPage(size).getWidth(), 40);
    effect.destroyControls();
}
