/*
 * Holds the program's five resource tables in one process-wide object and offers lookup and image
 * loading for them. Each table takes its rows from an override, if one was set, or else from the
 * built-in resources. Sources are read only while the tables are being constructed, so overrides
 * have to be set before buildResourceTables. The free functions then forward to the table they
 * belong to, whose naming decides what names callers must pass.
 */
#include "foundation/SxResourceTables.h"

#include <array>

#include "foundation/SxProcessObject.h"

namespace
{
// Table enumerators are cast straight to array indices, so their values must stay below this
// number; a new table needs it raised.
constexpr std::size_t numTables = 5;

// Sources chosen before start-up; plain data, constant-initialised.
struct SourceOverride
{
    // Kept apart from source so that an override with null pointers still replaces the built-in
    // data and yields an empty table.
    bool set = false;
    SxGeneratedResources source;
};
std::array<SourceOverride, numTables> sourceOverrides{};
std::mutex sourceLock;

SxGeneratedResources sourceFor(SxBuiltInTable table)
{
    // The lock is held during getBuiltInResources too. The mutex is not recursive, so that
    // function must not set or reset sources.
    const std::lock_guard<std::mutex> guard(sourceLock);
    const auto& entry = sourceOverrides[static_cast<std::size_t>(table)];
    return entry.set ? entry.source : getBuiltInResources(table);
}

struct ResourceTables
{
    SxResourceTable interfaceImages{sourceFor(SxBuiltInTable::interfaceImages),
                                    SxResourceTable::Naming::withoutExtension};
    SxResourceTable wizardPages{sourceFor(SxBuiltInTable::wizardPages), SxResourceTable::Naming::withoutExtension};
    SxResourceTable funStuffImages{sourceFor(SxBuiltInTable::funStuffImages),
                                   SxResourceTable::Naming::withoutExtension};
    SxResourceTable factoryPresets{sourceFor(SxBuiltInTable::factoryPresets), SxResourceTable::Naming::fileName};
    SxResourceTable namedResources{sourceFor(SxBuiltInTable::namedResources), SxResourceTable::Naming::mangledName};
};

SxProcessObject<ResourceTables> resourceTables;
} // namespace

// The source is copied as plain pointers. Its name lists must last until the tables are built, and
// its bytes as long as anything uses the rows, which point straight at them.
void setResourceTableSource(SxBuiltInTable table, const SxGeneratedResources& source)
{
    const std::lock_guard<std::mutex> guard(sourceLock);
    sourceOverrides[static_cast<std::size_t>(table)] = SourceOverride{true, source};
}

// Tables already built keep their rows; only a later build sees the built-in sources again.
void resetResourceTableSources()
{
    const std::lock_guard<std::mutex> guard(sourceLock);
    sourceOverrides = {};
}

void buildResourceTables()
{
    resourceTables.build();
}

void releaseResourceTables()
{
    resourceTables.destroy();
}

const SxResourceTable& interfaceImageTable()
{
    return resourceTables.get().interfaceImages;
}

const SxResourceTable& wizardPageTable()
{
    return resourceTables.get().wizardPages;
}

const SxResourceTable& funStuffImageTable()
{
    return resourceTables.get().funStuffImages;
}

const SxResourceTable& factoryPresetTable()
{
    return resourceTables.get().factoryPresets;
}

const SxResourceTable& namedResourceTable()
{
    return resourceTables.get().namedResources;
}

// Searches the interface images, not the namedResources table that getNamedResource uses. Names
// carry no extension and case is ignored.
bool getNamedResourceData(const juce::String& name, const char*& data, int& size)
{
    return interfaceImageTable().findData(name, data, size);
}

// The caller owns the image returned, as with the other image loaders below.
SxImageRgbaBytes* loadResourceImage(const juce::String& name)
{
    return interfaceImageTable().loadColourImage(name);
}

SxImageAlphaByte* loadResourceAlphaImage(const juce::String& name)
{
    return interfaceImageTable().loadAlphaImage(name);
}

bool getWizardPageData(const juce::String& name, const char*& data, int& size)
{
    return wizardPageTable().findData(name, data, size);
}

SxImageRgbaBytes* loadWizardPageImage(const juce::String& name)
{
    return wizardPageTable().loadColourImage(name);
}

SxImageAlphaByte* loadWizardPageAlphaImage(const juce::String& name)
{
    return wizardPageTable().loadAlphaImage(name);
}

bool getFunStuffResourceData(const juce::String& name, const char*& data, int& size)
{
    return funStuffImageTable().findData(name, data, size);
}

SxImageRgbaBytes* loadFunStuffImage(const juce::String& name)
{
    return funStuffImageTable().loadColourImage(name);
}

SxImageAlphaByte* loadFunStuffAlphaImage(const juce::String& name)
{
    return funStuffImageTable().loadAlphaImage(name);
}

// Unlike the image tables, this one keeps extensions, so "12 Meringue.pre" is found but "12
// Meringue" is not.
bool getFactoryPresetData(const juce::String& name, const char*& data, int& size)
{
    return factoryPresetTable().findData(name, data, size);
}

SxImageRgbaBytes* loadFactoryPresetImage(const juce::String& name)
{
    return factoryPresetTable().loadColourImage(name);
}

SxImageAlphaByte* loadFactoryPresetAlphaImage(const juce::String& name)
{
    return factoryPresetTable().loadAlphaImage(name);
}

bool copyResourceByFileName(const juce::String& fileName, juce::MemoryBlock& out)
{
    // Cuts at the first dot, then makes spaces underscores and drops other characters outside the
    // set: "my icon (2).v1.png" becomes "my_icon_2".
    juce::String key = fileName.upToFirstOccurrenceOf(".", false, false);
    key = key.replaceCharacter(' ', '_').replaceCharacter('.', '_');
    key = key.retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789");

    const char* data = nullptr;
    int size = 0;
    if (!getNamedResourceData(key, data, size) || data == nullptr || size <= 0)
        return false;
    // Copies the bytes, so out does not depend on the table. On failure out is left as it was.
    out.replaceAll(data, static_cast<std::size_t>(size));
    return true;
}

// The name must match the generator's form exactly, including case, such as "icon_png". A null or
// unknown name gives null and size 0.
const char* getNamedResource(const char* name, int& size)
{
    const SxResourceTable::Row* row = namedResourceTable().findExact(name);
    size = row != nullptr ? row->size : 0;
    return row != nullptr ? row->data : nullptr;
}
