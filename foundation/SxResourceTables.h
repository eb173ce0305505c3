#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxResourceTable.h"

// The tables built into the executable from the folders under resources/:
// interface images, wizard pages, sticker images of the add-on tools, factory
// presets, and the named resources (the application icon, "icon_png"). They
// are filled by the start-up step "resource tables" (or on first use) and
// are read-only afterwards, so any thread may read them.
enum class SxBuiltInTable
{
    interfaceImages,
    wizardPages,
    funStuffImages,
    factoryPresets,
    namedResources
};

// The executable's own generated data for a table.
SxGeneratedResources getBuiltInResources(SxBuiltInTable table);
// Makes the tables read other generated data (tests, tools). Takes effect the
// next time the tables are built: call it before start-up, or between
// shutdown and the next initialise.
void setResourceTableSource(SxBuiltInTable table, const SxGeneratedResources& source);
// Back to the executable's own data for every table.
void resetResourceTableSources();

// The start-up step's actions.
void buildResourceTables();
void releaseResourceTables();

//==== The tables =============================================================
const SxResourceTable& interfaceImageTable();
const SxResourceTable& wizardPageTable();
const SxResourceTable& funStuffImageTable();
const SxResourceTable& factoryPresetTable();
const SxResourceTable& namedResourceTable();

//==== Lookups by name (ignoring case) ========================================
// Each data lookup gives the first matching row's bytes and size, or null and
// 0 (and false). The image lookups give new images owned by the caller, or
// null when the name is missing or the bytes are no image.
bool getNamedResourceData(const juce::String& name, const char*& data, int& size);
SxImageRgbaBytes* loadResourceImage(const juce::String& name);
SxImageAlphaByte* loadResourceAlphaImage(const juce::String& name);

bool getWizardPageData(const juce::String& name, const char*& data, int& size);
SxImageRgbaBytes* loadWizardPageImage(const juce::String& name);
SxImageAlphaByte* loadWizardPageAlphaImage(const juce::String& name);

// The sticker pictures of the add-on tools.
bool getFunStuffResourceData(const juce::String& name, const char*& data, int& size);
SxImageRgbaBytes* loadFunStuffImage(const juce::String& name);
SxImageAlphaByte* loadFunStuffAlphaImage(const juce::String& name);

bool getFactoryPresetData(const juce::String& name, const char*& data, int& size);
SxImageRgbaBytes* loadFactoryPresetImage(const juce::String& name);
SxImageAlphaByte* loadFactoryPresetAlphaImage(const juce::String& name);

// Copies the interface image that a file name leads to into out: the text
// before the first '.', spaces and dots made '_', then every character other
// than ASCII letters, digits and '_' dropped ("tab-grain.png" -> "tabgrain"),
// looked up ignoring case. out is left untouched (and false returned) when
// nothing matches or the row is empty.
bool copyResourceByFileName(const juce::String& fileName, juce::MemoryBlock& out);

// The named resource of that exact (mangled) name, e.g. "icon_png": its bytes
// and size, or null and 0 for a null or unknown name. The name is compared in
// full, not only its hash.
const char* getNamedResource(const char* name, int& size);
