// The panels' tests need JUCE's message manager (components, timers, posted
// messages) but no window peer: one GUI initialiser for the process.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class PanelsGuiEnvironment : public testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] testing::Environment* const panelsEnvironment =
    testing::AddGlobalTestEnvironment(new PanelsGuiEnvironment);
} // namespace
