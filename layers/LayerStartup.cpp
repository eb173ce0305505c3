#include "layers/LayerStartup.h"

#include "foundation/SxStartup.h"
#include "layers/LayerRegistry.h"

void addLayerStartupSteps()
{
    SxStartup::addStep(SxStartupStage::layers, "layer prototypes", createLayerRegistry, destroyLayerRegistry);
}
