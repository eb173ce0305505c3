// The toolkit's, the tools' and the panels' tests need JUCE's message manager
// (components, timers, posted messages, mouse sources) but no window peer:
// one GUI initialiser for the process. Only the tools' pinch tests open a
// window on the display.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/SxSlider.h"

namespace
{
class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override
    {
        // The shared slider look goes before the framework, after the last slider.
        SxSliderLookAndFeel::releaseSharedInstance();
        gui.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
