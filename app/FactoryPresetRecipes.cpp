/*
 * Turns recipe text into a FactoryPresetRecipe, builds the layers it describes on a document, and
 * compares a saved stack with it. Parsing only checks the form of the lines; class names are
 * looked up when the stack is built, and setting keys are checked only by the comparison. The
 * build depends on its order: seed the random sources, then add each layer and lay the recipe's
 * settings over what that layer drew.
 */
#include "app/FactoryPresetRecipes.h"

#include <cmath>

#include "app/PaintingDocument.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxRandomNumbers.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/LayerStateOptions.h"

namespace
{
bool isWholeNumber(const juce::String& text)
{
    // At most 18 digits, because every such number fits in 64 bits, while 19 digits can overflow.
    // A lone "-" and "+5" are refused.
    const juce::String digits = text.startsWithChar('-') ? text.substring(1) : text;
    return digits.isNotEmpty() && digits.length() <= 18 && digits.containsOnly("0123456789");
}

// A number as the property set writes them: digits, one point, a sign, an exponent.
bool looksNumeric(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789.-+eE") && text.containsAnyOf("0123456789");
}

bool sameSetting(const juce::String& stored, const juce::String& wanted)
{
    // A wanted "0.35" matches a stored "0.3500004", 0.0000004 away, but not "0.3501". Unless both
    // sides look numeric, they must match character for character.
    if (looksNumeric(stored) && looksNumeric(wanted))
        return std::abs(stored.getDoubleValue() - wanted.getDoubleValue()) <= 1.0e-6;
    return stored == wanted;
}

Layer* findPrototypeNamed(const juce::String& className)
{
    for (Layer* prototype : getLayerPrototypes())
        if (prototype->getClassName() == className)
            return prototype;
    return nullptr;
}
} // namespace

bool parseFactoryPresetRecipe(const juce::String& text, FactoryPresetRecipe& recipe, juce::String& problem)
{
    // Clears the name as well, which no line of the recipe sets, so a caller has to set it after
    // parsing. On false the recipe may hold the lines read so far.
    recipe = {};
    bool seeded = false;
    juce::StringArray lines;
    lines.addLines(text);
    for (int i = 0; i < lines.size(); ++i)
    {
        const juce::String line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar('#'))
            continue;
        const juce::String word = line.upToFirstOccurrenceOf(" ", false, false).trim();
        // The split is at the first space: "canvasDepth 0.35" gives "canvasDepth" and "0.35".
        // Without a space rest is empty and the line is refused, even if a tab stands between the
        // two.
        const juce::String rest = line.fromFirstOccurrenceOf(" ", false, false).trim();
        const juce::String where = "line " + juce::String(i + 1) + ": ";
        if (rest.isEmpty())
        {
            problem = where + "\"" + line + "\" needs a value.";
            return false;
        }
        if (word == "seed" && recipe.layers.empty())
        {
            if (!isWholeNumber(rest))
            {
                problem = where + "the seed must be a whole number.";
                return false;
            }
            recipe.seed = rest.getLargeIntValue();
            seeded = true;
        }
        else if (word == "layer")
            recipe.layers.push_back({rest, {}, {}});
        else if (recipe.layers.empty())
        {
            problem = where + "the setting \"" + word + "\" comes before the first layer.";
            return false;
        }
        else
        {
            recipe.layers.back().keys.add(word);
            recipe.layers.back().values.add(rest);
        }
    }
    // A flag rather than a test for 0, since "seed 0" is a valid line.
    if (!seeded)
    {
        problem = "The recipe has no seed.";
        return false;
    }
    if (recipe.layers.empty())
    {
        problem = "The recipe has no layer.";
        return false;
    }
    return true;
}

bool buildFactoryPresetStack(PaintingDocument& document, const FactoryPresetRecipe& recipe, juce::String& problem)
{
    LayerManager& manager = document.getLayerManager();
    if (document.getWorkingImage() == nullptr || manager.getNumLayers() != 1)
    {
        problem = "The stack is built on a document holding a photo and no other layer.";
        return false;
    }
    // Must run before the first addLayer, as new layers draw random settings. The mask keeps the
    // low 31 bits, so the int is never negative: 2401 stays 2401, 2147483649 becomes 1.
    SxSystemRandom::setSeed(recipe.seed);
    seedSharedRandom((int) (recipe.seed & 0x7fffffff));

    LayerStateOptions options;
    for (const FactoryPresetRecipeLayer& wanted : recipe.layers)
    {
        Layer* prototype = findPrototypeNamed(wanted.className);
        // A false from inside the loop leaves the layers added before it in the document.
        if (prototype == nullptr)
        {
            problem = "There is no layer class named \"" + wanted.className + "\".";
            return false;
        }
        Layer* layer = document.addLayer(prototype, false);
        if (layer == nullptr)
        {
            problem = "The document has no photo to add \"" + wanted.className + "\" to.";
            return false;
        }
        SxPropertySet state;
        // The new layer's state is saved, the recipe's values are written over it and the result
        // is loaded back, so settings the recipe leaves out keep the drawn values.
        layer->saveState(state, &options);
        for (int i = 0; i < wanted.keys.size(); ++i)
            state.setStringValue(wanted.keys[i], wanted.values[i]);
        layer->loadState(state, &options);
    }
    manager.selectLayer(manager.getLayer(manager.getNumLayers() - 1), true);
    manager.markAllDirty();
    return true;
}

juce::StringArray describeRecipeDifferences(const SxPropertySet& stack, const FactoryPresetRecipe& recipe)
{
    juce::StringArray differences;
    const int count = stack.getIntValue("LayerCount", 0);
    if (count != (int) recipe.layers.size())
        differences.add("the stack has " + juce::String(count) + " layers above the photo, the recipe " +
                        juce::String((int) recipe.layers.size()));
    // Only positions present in both are compared; surplus layers show in the count line alone.
    for (int i = 0; i < (int) recipe.layers.size() && i < count; ++i)
    {
        const FactoryPresetRecipeLayer& wanted = recipe.layers[(size_t) i];
        // Saved keys count from 1 above the photo: "ClassName1" belongs to recipe.layers[0].
        const juce::String n(i + 1);
        const juce::String className = stack.getValue("ClassName" + n);
        if (className != wanted.className)
        {
            differences.add("layer " + n + " is " + className + ", not " + wanted.className);
            continue;
        }
        const SxPropertySet state = stack.getPropertySetValue("EffectDictionary" + n);
        for (int k = 0; k < wanted.keys.size(); ++k)
        {
            const juce::String& key = wanted.keys[k];
            if (!state.containsKey(key))
                differences.add("layer " + n + " (" + className + ") has no \"" + key + "\"");
            else if (!sameSetting(state.getValue(key), wanted.values[k]))
                differences.add("layer " + n + " (" + className + ") \"" + key + "\" is " + state.getValue(key) +
                                ", not " + wanted.values[k]);
        }
    }
    return differences;
}
