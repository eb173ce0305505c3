/*
 * Adds the layer steps, runs startup in a scope, creates a layer by class name from a registered
 * prototype, and checks that leaving the scope removes the registry.
 */
#include <gtest/gtest.h>

#include "StubLayers.h"
#include "foundation/SxStartup.h"
#include "layers/LayerStartup.h"

TEST(LayerStartup, TheRegistryLivesFromItsStepToShutdown)
{
    addLayerStartupSteps();
    {
        SxStartup::Scoped startup;
        EXPECT_TRUE(SxStartup::getStepsRun().contains("layer prototypes"));
        EXPECT_TRUE(layerRegistryExists());
        registerLayerPrototype(new StubEffect());
        std::unique_ptr<Layer> made(createLayerByClassName("StubEffect"));
        EXPECT_NE(made, nullptr);
    }
    EXPECT_FALSE(layerRegistryExists());
}
