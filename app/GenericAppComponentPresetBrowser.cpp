// The main component's side of the preset browser: building it as
// "presetControlComponent", enabling it with the main controls, and the
// browser's view of the main component (working image, data folder, the
// current group's effects, the host configuration).
#include "app/GenericAppComponent.h"

#include "foundation/SxAppServices.h"
#include "layers/Layer.h"
#include "panels/PresetManager.h"
#include "panels/PresetManagerCategory.h"

void GenericAppComponent::buildPresetBrowser()
{
    // The base pointer serves both kinds of browser. The projects setting exists only on the
    // category browser, so it is made there through its own type, before build fills the browser.
    PresetManager* browser = nullptr;
    if (usesPresetCategories())
    {
        auto* categories = new PresetManagerCategory(*this);
        categories->setShowsProjectsCategory(showsProjectsCategory());
        browser = categories;
    }
    else
        browser = new PresetManager(*this);
    presetPanel = browser;
    // The callback is in place before build, so that the browser can already ask the component for
    // what it shows.
    browser->callback = this;
    browser->setName("presetControlComponent");
    browser->setComponentID("presetControlComponent");
    addAndMakeVisible(browser);
    // It starts below the bottom edge; the start-up step slides it in.
    const bool tallPresetPanel = getEffectGroups().size() >= 2 && !(isHost(2) || isHost(9) || isHost(10));
    // Two or more effect groups give a height of 170, except on hosts 2, 9 and 10. Those hosts, or
    // a single group, give 140.
    sxSetBounds(*browser, juce::String("0, parent.height, left + parent.width, top + ") +
                              (tallPresetPanel ? "170" : "140"));
    browser->build();
    // With one group there is nothing to choose between, so title and selection are left alone.
    // Both are set after build, on a browser that is already filled.
    if (getEffectGroups().size() > 1)
    {
        browser->setEffectTitle(getCurrentGroupName());
        browser->selectApp(getCurrentGroupIndex());
    }
}

void GenericAppComponent::setPresetBrowserEnabled(bool enabled)
{
    if (presetPanel != nullptr)
        presetPanel->setEnabled(enabled);
}

bool GenericAppComponent::hasWorkingImage()
{
    return document != nullptr && document->getWorkingImage() != nullptr;
}

juce::File GenericAppComponent::getUserDataFolder()
{
    return SxAppServices::getUserDataFolder();
}

// Lists the current group's effects in prototype order, leaving out null entries, so a position
// here can differ from the prototype's: with the second of three prototypes null, the third is at
// index 1. A group index out of range, such as -1, gives an empty list.
juce::Array<PresetBrowserHost::Effect> GenericAppComponent::getCurrentEffects()
{
    juce::Array<PresetBrowserHost::Effect> effects;
    const auto& groups = getEffectGroups();
    const int group = getCurrentGroupIndex();
    if (group >= 0 && group < (int)groups.size())
        for (Layer* prototype : groups[(size_t)group].prototypes)
            if (prototype != nullptr)
                effects.add({prototype->getTypeName(), prototype->getCategoryName()});
    return effects;
}

// An empty group gives an empty name, which avoids reading element 0 of an empty array.
juce::String GenericAppComponent::getFirstEffectCategoryName()
{
    const auto effects = getCurrentEffects();
    return effects.isEmpty() ? juce::String() : effects.getReference(0).categoryName;
}

void GenericAppComponent::saveProjectFile(const juce::File& file)
{
    // writeProject supplies the text for the message when it fails. A successful save shows
    // nothing.
    juce::String problem;
    if (!writeProject(file, problem))
        showMessageBox("Save Project", problem);
}

//==== The preset list and its previews =========================================================

void GenericAppComponent::reloadPresetList()
{
    // Runs build again on the same browser, so build has to cope with being repeated.
    if (presetPanel != nullptr)
        presetPanel->build();
}

void GenericAppComponent::forgetPresetPreview(const juce::File& preset)
{
    if (presetPanel == nullptr || presetPanel->presetList == nullptr)
        return;
    auto& previews = presetPanel->presetList->renderedPreviews;
    // Goes backwards because removing an entry moves the later ones down. With three entries,
    // removing index 1 brings the last one to index 1, and that one has already been looked at.
    for (int i = previews.size(); --i >= 0;)
        if (previews[i]->file == preset)
            previews.remove(i);
}

// Without a browser or its list this returns false and leaves the arguments untouched. Otherwise
// presets is replaced, previewedPaths is added to and sink is set, even when the result is false
// because there are no presets.
bool GenericAppComponent::collectPresetPreviewJob(
    juce::Array<juce::File>& presets, juce::StringArray& previewedPaths,
    std::function<void(const juce::File&, const SxImageRgbaBytes&)>& sink)
{
    if (presetPanel == nullptr || presetPanel->presetList == nullptr)
        return false;
    PresetImageList& list = *presetPanel->presetList;
    presets = list.getAllPresetFiles();
    for (auto* preview : list.renderedPreviews)
        previewedPaths.add(preview->file.getFullPathName());
    // The sink may be called long after this method returns, so it holds the browser by safe
    // pointer and drops previews that arrive once the browser is gone.
    juce::Component::SafePointer<PresetManager> browser(presetPanel);
    sink = [browser](const juce::File& preset, const SxImageRgbaBytes& preview) {
        if (browser != nullptr)
            browser->setRenderedPreview(preset, &preview);
    };
    return !presets.isEmpty();
}
