// The executable's own tables: the generated data of the folders under
// resources/ (see velumbra_add_resource_data in cmake/Velumbra.cmake).
#include "foundation/SxResourceTables.h"

#include "VelumbraFactoryPresets.h"
#include "VelumbraFunStuffImages.h"
#include "VelumbraInterfaceImages.h"
#include "VelumbraNamedResources.h"
#include "VelumbraWizardPages.h"

// Each generated header offers the same four names in its own namespace, so the namespace is all
// that varies. The values fill the record by position and must stay in the order of its fields;
// the last is a pointer to the lookup function.
#define SX_GENERATED_RESOURCES(ns)                                                                                     \
    SxGeneratedResources { ns::namedResourceListSize, ns::namedResourceList, ns::originalFilenames, &ns::getNamedResource }

SxGeneratedResources getBuiltInResources(SxBuiltInTable table)
{
    switch (table)
    {
        case SxBuiltInTable::interfaceImages: return SX_GENERATED_RESOURCES(VelumbraInterfaceImages);
        case SxBuiltInTable::wizardPages: return SX_GENERATED_RESOURCES(VelumbraWizardPages);
        case SxBuiltInTable::funStuffImages: return SX_GENERATED_RESOURCES(VelumbraFunStuffImages);
        case SxBuiltInTable::factoryPresets: return SX_GENERATED_RESOURCES(VelumbraFactoryPresets);
        case SxBuiltInTable::namedResources: return SX_GENERATED_RESOURCES(VelumbraNamedResources);
    }
    // Reached only by a value that matches no case, and gives an empty, value-initialised record.
    return {};
}
