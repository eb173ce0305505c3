/*
 * Registers two pairs of start and stop functions with SxStartup; the order of the calls matters.
 */
#include "gpu/GpuStartup.h"

#include "foundation/SxBase64.h"
#include "foundation/SxStartup.h"
#include "gpu/GPURenderGlobals.h"

void addGpuStartupSteps()
{
    SxStartup::addStep(SxStartupStage::gpu, "base64 alphabet", startBase64Alphabet, stopBase64Alphabet);
    SxStartup::addStep(SxStartupStage::gpu, "GPU rendering", startGpuRendering, stopGpuRendering);
}
