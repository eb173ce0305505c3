#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/SxDeferredDelete.h"

namespace
{
// Records its name in a shared list when it is deleted.
struct CountedComponent : juce::Component
{
    CountedComponent(std::vector<juce::String>& gone, const juce::String& name) : gone(gone) { setName(name); }
    ~CountedComponent() override { gone.push_back(getName()); }
    std::vector<juce::String>& gone;
};

class SxDeferredDeleteTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    static void runLoop() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
} // namespace

TEST_F(SxDeferredDeleteTest, DeletesAfterTheRunningCallbackInTheOrderGiven)
{
    std::vector<juce::String> gone;
    juce::Component parent;
    auto box = std::make_unique<CountedComponent>(gone, "box");
    parent.addAndMakeVisible(*box);
    // A dialog that owns itself and goes from inside its own handler.
    auto* dialog = new CountedComponent(gone, "dialog");
    auto panel = std::make_unique<CountedComponent>(gone, "panel");

    sxDeleteWhenIdle(std::move(box));
    sxDeleteWhenIdle(dialog);
    sxDeleteWhenIdle(std::move(panel));
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(1, parent.getNumChildComponents());

    runLoop();
    EXPECT_EQ((std::vector<juce::String>{"box", "dialog", "panel"}), gone);
    EXPECT_EQ(0, parent.getNumChildComponents());
    sxDeleteWhenIdle(std::unique_ptr<juce::Component>());
}

TEST_F(SxDeferredDeleteTest, AnOwnerThatDeletesItFirstWins)
{
    // The parent deletes its children before the message runs: the component
    // is deleted once (ASan reports a second deletion).
    std::vector<juce::String> gone;
    auto parent = std::make_unique<juce::Component>();
    auto* child = new CountedComponent(gone, "child");
    parent->addAndMakeVisible(child);
    sxDeleteWhenIdle(child);
    parent->deleteAllChildren();
    parent.reset();
    runLoop();
    EXPECT_EQ(std::vector<juce::String>{"child"}, gone);
}
