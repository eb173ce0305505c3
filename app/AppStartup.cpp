/*
 * Adds the GPU's and the layers' start-up steps before initialising; the destructor shuts down.
 */
#include "app/AppStartup.h"

#include "foundation/SxStartup.h"
#include "gpu/GpuStartup.h"
#include "layers/LayerStartup.h"

ScopedAppStartup::ScopedAppStartup()
{
    addGpuStartupSteps();
    addLayerStartupSteps();
    SxStartup::initialise();
}

ScopedAppStartup::~ScopedAppStartup()
{
    SxStartup::shutdown();
}
