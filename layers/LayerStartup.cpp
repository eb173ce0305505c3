#include "layers/LayerStartup.h"

#include "foundation/SxStartup.h"
#include "layers/LayerRegistry.h"
#include "layers/SplitRenderWorker.h"
#include "layers/VelumbraSignatureLayer.h"

void addLayerStartupSteps()
{
    SxStartup::addStep(SxStartupStage::layers, "layer prototypes", createLayerRegistry, destroyLayerRegistry);
    // The brushed layers' split workers are made on first use; they end here.
    SxStartup::addStep(SxStartupStage::layers, "split render workers", {}, deleteSplitRenderWorkers);
    // The signature layers' shared font box, made with the first controls.
    SxStartup::addStep(SxStartupStage::layers, "signature font box", [] {},
                       VelumbraSignatureLayer::deleteSharedFontCombo);
}
