#include <gtest/gtest.h>

#include <memory>

#include "tests/support/QuietXErrors.h"
#include "widgets/SxAlertBoxLook.h"

namespace
{
// Notes where the look put icon and text when an alert last painted.
class AlertLayoutRecorder : public SxAlertBoxLook
{
public:
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& text) override
    {
        drawn = layoutAlertBox(alert, textArea, text);
        SxAlertBoxLook::drawAlertBox(g, alert, textArea, text);
    }

    SxAlertBoxLayout drawn;
};

struct AlertCase
{
    const char* title;
    juce::String message;
    juce::MessageBoxIconType icon;
    juce::StringArray buttons;
};

// The program's alerts, and the short and the long extremes of the layout.
const AlertCase alertCases[] = {
    {"File already exists",
     "There's already a file called: /home/painter/Pictures/Harbour at dawn, painted.jpg\n\nAre you sure you want "
     "to overwrite it?",
     juce::MessageBoxIconType::WarningIcon,
     {"Overwrite", "Cancel"}},
    {"Crop Image?", "This will clear your layers back to the defaults", juce::MessageBoxIconType::QuestionIcon,
     {"OK", "Cancel"}},
    {"Save Image?", "", juce::MessageBoxIconType::QuestionIcon, {"Yes", "No", "Cancel"}},
    {"Saved", "Done.", juce::MessageBoxIconType::InfoIcon, {"OK"}},
    {"Open Project",
     "The project /home/painter/Pictures/Holidays 2023/Coast of Brittany/Paintings in progress/Harbour at dawn with "
     "the fishing boats coming home, second try.dovp could not be read: the file ends before its last layer, which "
     "may mean that it was still being copied when it was opened, or that the disk it lies on is failing.",
     juce::MessageBoxIconType::WarningIcon,
     {"OK"}},
};

// The alert as the framework builds it for the case with the given look (the
// look of the component it belongs to), painted by the default look.
void expectIconBesideText(juce::LookAndFeel& builder, const AlertLayoutRecorder& drawing, const AlertCase& c)
{
    std::unique_ptr<juce::AlertWindow> alert(builder.createAlertWindow(
        c.title, c.message, c.buttons[0], c.buttons[1], c.buttons[2], c.icon, c.buttons.size(), nullptr));
    juce::ignoreUnused(alert->createComponentSnapshot(alert->getLocalBounds()));
    const SxAlertBoxLayout& drawn = drawing.drawn;
    const juce::Rectangle<int> bounds = alert->getLocalBounds();

    EXPECT_GE(drawn.icon.getWidth(), 32) << drawn.icon.toString();
    EXPECT_FALSE(drawn.text.isEmpty());
    EXPECT_TRUE(bounds.contains(drawn.icon)) << drawn.icon.toString() << " in " << bounds.toString();
    EXPECT_TRUE(bounds.contains(drawn.text)) << drawn.text.toString() << " in " << bounds.toString();
    EXPECT_LE(drawn.icon.getRight() + sxAlertIconGap, drawn.text.getX());
    int buttons = 0;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
        {
            ++buttons;
            EXPECT_FALSE(button->getBounds().intersects(drawn.icon)) << button->getButtonText();
            EXPECT_FALSE(button->getBounds().intersects(drawn.text)) << button->getButtonText();
        }
    EXPECT_EQ(buttons, c.buttons.size());
}
} // namespace

// The framework's own drawing lays a 130-pixel icon over the start of the
// title and message; the icon now keeps a column of its own, clear of the
// text and the buttons, whichever look (the main component's or the file
// dialog's) built the alert.
TEST(SxAlertBoxLook, KeepsTheIconBesideTheTextAndAboveTheButtons)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "an alert box is a window: it needs a display";
    const ScopedQuietXErrors quiet;
    AlertLayoutRecorder drawing;
    juce::LookAndFeel::setDefaultLookAndFeel(&drawing);
    juce::LookAndFeel_V2 mainComponentLook;
    juce::LookAndFeel_V4 dialogLook;
    for (const AlertCase& c : alertCases)
        for (juce::LookAndFeel* builder : {static_cast<juce::LookAndFeel*>(&mainComponentLook),
                                           static_cast<juce::LookAndFeel*>(&dialogLook)})
        {
            SCOPED_TRACE(juce::String(c.title) + (builder == &dialogLook ? " (V4)" : " (V2)"));
            expectIconBesideText(*builder, drawing, c);
        }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}
