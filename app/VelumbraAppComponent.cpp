/*
 * Makes the product's painting document on request and installs the factory presets into the
 * user's preset folder.
 */
#include "app/VelumbraAppComponent.h"

#include "app/FactoryPresets.h"
#include "app/VelumbraPaintingDocument.h"

std::unique_ptr<PaintingDocument> VelumbraAppComponent::createDocument()
{
    return std::make_unique<VelumbraPaintingDocument>();
}

void VelumbraAppComponent::installFactoryPresets(bool force)
{
    installFactoryPresetFiles(getUserPresetFolder(), force);
}
