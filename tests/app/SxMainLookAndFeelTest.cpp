// The main look: tooltip size and the alert beep's flag.
#include "tests/app/AppComponentFixtures.h"

#include "app/SxMainLookAndFeel.h"

TEST_F(AppComponentTest, TooltipIsEightPixelsLargerThanItsText)
{
    const juce::Font font(13.0f, juce::Font::bold);
    for (const juce::String& text : {juce::String("Undo"), juce::String("Zoom")})
    {
        const juce::Point<int> size = SxMainLookAndFeel::getTooltipSize(text);
        EXPECT_NEAR(size.x - 8, font.getStringWidthFloat(text), 1.0f) << text;
        EXPECT_NEAR(size.y - 8, font.getHeight(), 1.0f) << text;
    }
    // A long text wraps at 300 pixels into balanced lines.
    const juce::Point<int> wrapped = SxMainLookAndFeel::getTooltipSize(
        "Hold down to view the original image for a quick comparison with the painting you made of it");
    EXPECT_LE(wrapped.x, 308);
    EXPECT_GE(wrapped.y - 8, 2.0f * font.getHeight() - 1.0f);
}

TEST_F(AppComponentTest, AClickOutsideAModalComponentBeepsOnlyWithTheFlag)
{
    auto component = makeComponent();
    juce::Component quiet, loud;
    SxMainLookAndFeel look;
    const int before = SxMainLookAndFeel::getAlertSoundsPlayed();

    component->showModal(&quiet, false);
    look.playAlertSound();
    EXPECT_EQ(SxMainLookAndFeel::getAlertSoundsPlayed(), before);

    component->showModal(&loud, true);
    look.playAlertSound();
    EXPECT_EQ(SxMainLookAndFeel::getAlertSoundsPlayed(), before + 1);

    // Ending the inner one while another stays modal keeps beeping off; ending
    // the last turns it on again.
    component->endModal(&loud);
    EXPECT_FALSE(component->getBeepOnClickOutsideModal());
    component->endModal(&quiet);
    EXPECT_TRUE(component->getBeepOnClickOutsideModal());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
