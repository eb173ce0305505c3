#include "app/VelumbraAppComponent.h"

#include "app/VelumbraPaintingDocument.h"

std::unique_ptr<PaintingDocument> VelumbraAppComponent::createDocument()
{
    return std::make_unique<VelumbraPaintingDocument>();
}
