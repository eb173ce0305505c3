/*
 * Gives the canvas settings their starting values, stores them, shares them and finds the texture
 * they select. Saving and loading go through the same keys of a property set, while publishing
 * copies style, scale and edge strength into the manager's shared set, where the style has a
 * different key. Loading changes only this layer's fields, so the shared set keeps its old values
 * until publishCanvasSettings runs.
 */
#include "layers/CanvasLayerBase.h"

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/LayerManager.h"

CanvasLayerBase::CanvasLayerBase()
{
    // Canvas layers never travel in layer presets.
    includeInLayerPresets = false;
}

void CanvasLayerBase::setCanvasDefaults()
{
    canvasColor = SxRgbaPixel{255, 255, 255, 255};
    canvasColorStrength = 1.0f;
    canvasDepth = 0.5f;
    canvasScale = 0.5f;
    canvasStyle = 0;
    artisticEdge = 0.75f;
}

void CanvasLayerBase::randomizeCanvasSettings()
{
    canvasDepth = 0.2f + 0.3f * systemRandomFloat();
    canvasScale = 0.4f + 0.2f * systemRandomFloat();
    // The cast truncates: a draw of 0.3 gives 0.6 and so style 0, a draw of 0.7 gives 1.4 and so
    // style 1.
    canvasStyle = (int) (2.0f * systemRandomFloat());
    artisticEdge = 0.15f + 0.25f * systemRandomFloat();
}

void CanvasLayerBase::saveCanvasSettings(SxPropertySet& set) const
{
    set.setFloatValue("canvasDepth", canvasDepth);
    set.setFloatValue("velumbraCanvasScale", canvasScale);
    set.setIntValue("canvasStyle", canvasStyle);
    set.setIntValue("canvasColor.red", canvasColor.red);
    set.setIntValue("canvasColor.green", canvasColor.green);
    set.setIntValue("canvasColor.blue", canvasColor.blue);
    set.setIntValue("canvasColor.alpha", canvasColor.alpha);
    set.setFloatValue("canvasColorStrength", canvasColorStrength);
    set.setFloatValue("artisticEdge", artisticEdge);
}

void CanvasLayerBase::loadCanvasSettings(const SxPropertySet& set)
{
    const auto byte = [&set](const char* key) { return (std::uint8_t) set.getIntValue(key, 0); };
    canvasDepth = (float) set.getDoubleValue("canvasDepth", 0.0);
    canvasScale = (float) set.getDoubleValue("velumbraCanvasScale", 0.5);
    canvasStyle = set.getIntValue("canvasStyle", 0);
    canvasColor.red = byte("canvasColor.red");
    canvasColor.green = byte("canvasColor.green");
    canvasColor.blue = byte("canvasColor.blue");
    canvasColor.alpha = byte("canvasColor.alpha");
    canvasColorStrength = (float) set.getDoubleValue("canvasColorStrength", 1.0);
    artisticEdge = (float) set.getDoubleValue("artisticEdge", 0.0);
}

void CanvasLayerBase::publishCanvasSettings()
{
    if (manager == nullptr)
        return;
    SxPropertySet& shared = manager->getSharedSettings();
    shared.setIntValue("velumbraCanvasStyle", canvasStyle);
    shared.setFloatValue("velumbraCanvasScale", canvasScale);
    shared.setFloatValue("artisticEdge", artisticEdge);
}

juce::String CanvasLayerBase::getCanvasTextureName(int style)
{
    return style != 0 ? "Canvas_Medium_t" : "Canvas_Large_t";
}

SxImageAlphaByte* CanvasLayerBase::loadCanvasTexture(int style)
{
    const juce::String name = getCanvasTextureName(style);
    SxImageAlphaByte* map = loadResourcePackAlpha("Canvas", name);
    if (map == nullptr)
        juce::Logger::writeToLog("Canvas texture \"" + name + "\" is missing from the resource pack");
    return map;
}
