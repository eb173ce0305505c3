// The share panel's, send-to's and the wizard's tests need JUCE's message
// manager (components, timers, modal loops) but no window peer.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class ShareGuiEnvironment : public testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] testing::Environment* const shareGuiEnvironment =
    testing::AddGlobalTestEnvironment(new ShareGuiEnvironment);
} // namespace
