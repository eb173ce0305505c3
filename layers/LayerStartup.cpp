#include "layers/LayerStartup.h"

#include "foundation/SxStartup.h"
#include "layers/AgedPaint.h"
#include "layers/LayerRegistry.h"

void addLayerStartupSteps()
{
    SxStartup::addStep(SxStartupStage::layers, "layer prototypes", createLayerRegistry, destroyLayerRegistry);
    // The split worker of the Aged Paint layers is made on first use.
    SxStartup::addStep(SxStartupStage::layers, "aged paint worker", [] {}, AgedPaint::deleteSplitWorker);
}
