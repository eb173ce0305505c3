// The real-window tests act on the product's window with the X server's test
// extension: the pointer and the keyboard are the display's, so this program
// has a virtual screen of its own (1920x1080, as the README's run uses), made
// before the framework opens its display, and no other test program shares it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "layers/LayerRegistry.h"
#include "tests/program/ProgramTestSupport.h"
#include "widgets/SxSlider.h"

namespace
{
class UserDisplayEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        display = std::make_unique<VirtualDisplay>(1920, 1080);
        ASSERT_TRUE(display->isUp()) << "Xvfb did not start";
        setenv("DISPLAY", display->getName().toRawUTF8(), 1);
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        // The program deletes the layer prototypes in its shutdown step; the
        // windows of these tests register them as the program does.
        destroyLayerRegistry();
        SxSliderLookAndFeel::releaseSharedInstance();
        gui.reset();
        display.reset();
    }

private:
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new UserDisplayEnvironment);
} // namespace
