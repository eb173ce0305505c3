#pragma once

// The stack the layer harnesses load into: a small photo under the layers, as
// a document has one.
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"

namespace fuzz
{
template <typename Use>
void withStackOverPhoto(Use&& use)
{
    SxImageRgbaBytes* photo = new SxImageRgbaBytes(16, 12);
    {
        LayerManager manager;
        auto* photoLayer = new StaticImageLayer();
        photoLayer->setPhoto(photo);
        manager.addLayer(photoLayer);
        use(manager);
    }
    photo->release();
}
} // namespace fuzz
