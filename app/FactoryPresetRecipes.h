#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "app/VelumbraPaintingDocument.h"

class SxPropertySet;

// The factory looks are made from text recipes (resources/presets/recipes/),
// one per look:
//
//   # a comment
//   seed 2401
//   layer CanvasEffectV2
//     canvasDepth 0.35
//   layer VelumbraEffect
//     mBrushSize 0.42
//     layerOpacity 0.9
//
// "seed" before the first layer starts the process-wide random source before
// the stack is built, so each new layer draws the same random settings every
// time (below a layer it is that layer's stroke seed); "layer" appends a
// layer of that class (bottom to top, the canvas layer first); the lines
// below a layer set its settings under the keys the layer saves them by,
// over the values the new layer drew.
struct FactoryPresetRecipeLayer
{
    juce::String className;
    // Keys and values in the recipe's order.
    juce::StringArray keys;
    juce::StringArray values;
};

struct FactoryPresetRecipe
{
    juce::String name; // the preset's file name without ".pre"
    juce::int64 seed = 0;
    std::vector<FactoryPresetRecipeLayer> layers;
};

// Reads a recipe; false with a message naming the line when the text is not
// one (no seed, a setting before the first layer, a line that is neither).
bool parseFactoryPresetRecipe(const juce::String& text, FactoryPresetRecipe& recipe, juce::String& problem);

// The product's document whose new photo gets no layer above the photo
// layer: the recipes build them all.
class FactoryPresetDocument : public VelumbraPaintingDocument
{
public:
    void addDefaultLayer() override {}
};

// Builds the recipe's stack above the photo layer of a document that holds
// a photo and no other layer: seeds the random sources, appends a new layer
// of each class, gives it the recipe's settings, selects the top layer and
// marks the stack dirty. False, saying why, for a document without a photo
// or with layers above it, and for a class the layer registry does not know.
// Call registerEffects on the document first.
bool buildFactoryPresetStack(PaintingDocument& document, const FactoryPresetRecipe& recipe, juce::String& problem);

// How a saved stack (LayerManager::saveToPropertySet) differs from the
// recipe: a line for a layer of another class, a missing or extra layer, and
// each recipe setting the layer holds another value for (numbers compared to
// a millionth). Empty when the stack is the recipe's.
juce::StringArray describeRecipeDifferences(const SxPropertySet& stack, const FactoryPresetRecipe& recipe);
