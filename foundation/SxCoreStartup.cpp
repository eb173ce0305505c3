// The start-up steps of the foundation and the image library, in their order.
#include "foundation/SxDecodedImageCache.h"
#include "foundation/SxImageRegistry.h"
#include "foundation/SxProcessGlobals.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxStartup.h"
#include "image/SxResourcePack.h"

void addCoreStartupSteps()
{
    SxStartup::addStep(SxStartupStage::resourceTables, "resource tables", buildResourceTables,
                       releaseResourceTables);
    // The wizard pages first; the add-on tools append their sticker images at
    // the stage after this one.
    SxStartup::addStep(
        SxStartupStage::imageRegistry, "image registry",
        [] {
            getImageRegistry();
            registerResourceImages();
        },
        releaseImageRegistry);
    SxStartup::addStep(SxStartupStage::processGlobals, "process globals", buildProcessGlobals,
                       releaseProcessGlobals);
    SxStartup::addStep(SxStartupStage::processGlobals, "image caches", buildProcessImageCaches,
                       releaseProcessImageCaches);
    SxStartup::addStep(
        SxStartupStage::processGlobals, "resource pack", [] { buildProcessResourcePack(); },
        releaseProcessResourcePack);
}
