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
    // The wizard pages first, then the add-on tools' sticker pictures: every
    // start-up registers them, whether or not any add-on is linked.
    SxStartup::addStep(
        SxStartupStage::imageRegistry, "image registry",
        [] {
            getImageRegistry();
            registerResourceImages();
        },
        releaseImageRegistry);
    SxStartup::addStep(SxStartupStage::addOnImages, "sticker images", registerFunStuffResources);
    SxStartup::addStep(SxStartupStage::processGlobals, "process globals", buildProcessGlobals,
                       releaseProcessGlobals);
    SxStartup::addStep(SxStartupStage::processGlobals, "image caches", buildProcessImageCaches,
                       releaseProcessImageCaches);
    SxStartup::addStep(
        SxStartupStage::processGlobals, "resource pack", [] { buildProcessResourcePack(); },
        releaseProcessResourcePack);
}
