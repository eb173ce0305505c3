#pragma once

#include <juce_core/juce_core.h>

// The names of the layer kinds: the class name stored in stacks, the type
// name shown to the user (getTypeName) and the preset category
// (getCategoryName). Each layer class answers with its own entry.
struct LayerKindNames
{
    const char* className;
    const char* typeName;
    const char* categoryName;
};

inline constexpr LayerKindNames layerKindNames[] = {
    {"StaticImageLayer", "Layer", "Layer"},
    {"VelumbraEffect", "Alla Prima", "Portrait"},
    {"GardenVelumbraEffect", "En Plein Air", "Landscape"},
    {"VelumbrionEffect", "Tache", "Tache"},
    {"SmudgeEffect", "Background Paint", "Background Paint"},
    {"AbstractVelumbraEffect", "Abstract", "Abstract"},
    {"ArtistBrushesEffect", "Artist Brushes", "Portrait"},
    {"SwirlanArtistBrushesEffect", "Swirlan Artist Brushes", "Portrait"},
    {"CanvasEffect", "Canvas", "Canvas"},
    {"CanvasEffectV2", "Canvas", "Canvas"},
    {"OriginalLayer", "Soft Paint", "SoftPaint"},
    {"AgedPaint", "Aged Paint", "Aged Paint"},
    {"VelumbraSignatureLayer", "Signature", "Signature"},
};

// The entry of a class name, or null for a class that is not listed.
inline const LayerKindNames* findLayerKindNames(const juce::String& className)
{
    for (const auto& entry : layerKindNames)
        if (className == entry.className)
            return &entry;
    return nullptr;
}
