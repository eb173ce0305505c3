// The main component's preset operations, carried out by its presets feature
// (PresetsFeature.cpp), and the alert it shows for a refused layer preset.
#include "app/GenericAppComponentFeatures.h"

#include "foundation/SxAppServices.h"
#include "widgets/SxAlertComponent.h"

//==== Folders and factory presets ======================================================================

juce::File GenericAppComponent::getUserPresetFolder() const
{
    // Only builds the path; getChildFile does not create the folder.
    return SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
}

void GenericAppComponent::installFactoryPresets(bool) {}

void GenericAppComponent::rebuildDefaultPresets()
{
    // Like most operations below, this goes straight through features, which therefore has to
    // exist before a preset operation is called.
    features->presets.rebuildDefaultPresets();
}

bool GenericAppComponent::resetAppDataFolder()
{
    return features->presets.resetAppDataFolder();
}

//==== Saving presets ===================================================================================

void GenericAppComponent::showLayerPresetDialogAgain()
{
    // The layers panel's delegate opens its save dialog with a call of the same name on the
    // presets feature, so a change there affects both ways in.
    features->presets.showSaveLayerPresetDialog();
}

void GenericAppComponent::showSavePresetDialog()
{
    features->presets.showSavePresetDialog();
}

void GenericAppComponent::presetNameEntered(const juce::String& name, SxNamingDialog* dialog)
{
    // The dialog is passed on untouched; closing it or keeping it open after a bad name is not
    // decided here.
    features->presets.presetNameEntered(name, dialog);
}

bool GenericAppComponent::writePreset(const juce::String& name, int kind, juce::String& problem)
{
    // The result and the problem text both come from the feature, and the kind is passed on
    // without a check.
    return features->presets.writePreset(name, kind, problem);
}

//==== Applying presets =================================================================================

void GenericAppComponent::showTooManyLayersAlert()
{
    // Only informs the user. It stops nothing itself, so the caller must already have refused the
    // preset.
    new SxAlertComponent("ExceededLayers", "Too Many Layers",
                         "Cannot add this as it will exceed the maximum number of layers.", nullptr);
}

//==== The random look ==================================================================================

void GenericAppComponent::randomize()
{
    // Passes no generator of its own and leaves the source of random numbers to applyRandomPreset.
    applyRandomPreset();
}

std::vector<std::pair<juce::String, juce::MemoryBlock>> GenericAppComponent::listRandomPresetEntries()
{
    // A static call, so unlike its neighbours it works without the features object.
    return PresetsFeature::readRandomPresetEntries();
}

void GenericAppComponent::applyRandomPreset(juce::Random* random)
{
    // The generator stays the caller's. The pointer is handed on as it is, null included.
    features->presets.applyRandomPreset(random);
}

//==== The preset browser's requests ====================================================================

void GenericAppComponent::presetChosen(const juce::File& file)
{
    features->presets.presetChosen(file);
}

void GenericAppComponent::presetsChanged()
{
    features->presets.presetsChanged();
}

void GenericAppComponent::randomizeCurrentEffect()
{
    features->presets.randomizeCurrentEffect();
}

void GenericAppComponent::effectChosen(int index)
{
    // The index is not range-checked here; the feature receives it just as the browser sent it.
    features->presets.effectChosen(index);
}

juce::Array<juce::Image> GenericAppComponent::getCategoryIcons()
{
    return features->presets.getCategoryIcons();
}

juce::StringArray GenericAppComponent::getCategoryNames()
{
    return features->presets.getCategoryNames();
}

void GenericAppComponent::categoryChosen(int index, int effectIndex, bool requestRenderAfter)
{
    // Both indices and the render flag go through unchanged, so whether a render follows is
    // settled in the feature. The variant by name differs only in how the category is identified.
    features->presets.categoryChosen(index, effectIndex, requestRenderAfter);
}

void GenericAppComponent::categoryChosenByName(const juce::String& name, int effectIndex, bool requestRenderAfter)
{
    features->presets.categoryChosenByName(name, effectIndex, requestRenderAfter);
}

void GenericAppComponent::presetPreviewsInvalidated(int, int, bool)
{
    // The three arguments are ignored: whatever their values, the feature gets the same general
    // notice.
    features->presets.presetPreviewsInvalidated();
}
