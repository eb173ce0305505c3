// The tool tests need JUCE's message manager (components, mouse sources);
// only the pinch tests open a window on the display.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
