/*
 * Lists the folders under the preset root as tabs and shows the chosen folder's presets. A click
 * on a tab arrives in presetSegmentChosen, which stores the index and calls selectCategory, and
 * that reloads the list for the new category name. Opening or saving a project takes two steps:
 * the file goes into pendingProjectFile and an overlay appears, then timerCallback does the work
 * once the message loop has run. build() makes the panel on its first call and only reloads the
 * list on later ones.
 */
#include "panels/PresetManagerCategory.h"

#include "panels/PresetBrowserHost.h"
#include "panels/PresetFileOrder.h"
#include "widgets/SxImageButton.h"

// Static, so one slot serves every instance and both the open and the save timer. Whatever was
// written last is what the next of those timers acts on.
juce::File PresetManagerCategory::pendingProjectFile;

namespace
{
// The stored value is the tab's position, not its folder name, so it depends on the order
// getCategoryFolders gives.
constexpr const char* lastCategoryKey = "LastPresetCategory";
}

PresetManagerCategory::PresetManagerCategory(PresetBrowserHost& browserHost) : PresetManager(browserHost)
{
    // build() tests this pointer to tell a first build from a reload.
    presetList = nullptr;
    showsProjects = false;
}

// Only stores the flag. Set it before build(): tabs are made once, while getCategoryFolders reads
// the flag at every call, so a later change shifts the names against the tabs.
void PresetManagerCategory::setShowsProjectsCategory(bool shows)
{
    showsProjects = shows;
}

// Reads the disk at every call, so the result can differ from the tabs made earlier. Callers that
// use an index check it against both.
juce::Array<juce::File> PresetManagerCategory::getCategoryFolders()
{
    const juce::File root(getPresetRootFolder());
    juce::Array<juce::File> folders;
    if (root.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator(root, false, "*", juce::File::findDirectories))
            folders.add(entry.getFile());
    std::vector<juce::File> sorted(folders.begin(), folders.end());
    // A stable sort leaves names that compare as equal in the order the directory gave them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const juce::File& a, const juce::File& b) {
        return presetNaturalCompare(a.getFileName(), b.getFileName()) < 0;
    });
    folders.clearQuick();
    for (const auto& f : sorted)
        folders.add(f);
    if (showsProjects)
    {
        // "Projects" is taken out of its sorted place and put at index 0, so it appears once and
        // first. With folders Art, Projects, Zoo the result is Projects, Art, Zoo. The folder is
        // created when missing.
        const auto projects = root.getChildFile("Projects");
        folders.removeAllInstancesOf(projects);
        if (!projects.isDirectory())
            projects.createDirectory();
        folders.insert(0, projects);
    }
    return folders;
}

// Name i belongs to folder i of getCategoryFolders; tab indexes rely on the same order.
juce::StringArray PresetManagerCategory::getCategoryNames()
{
    juce::StringArray names;
    for (const auto& folder : getCategoryFolders())
        names.add(folder.getFileName());
    return names;
}

juce::String PresetManagerCategory::getPresetFolder()
{
    const juce::File root(getPresetRootFolder());
    return presetFolderPath(root.getChildFile(presetList != nullptr ? presetList->categoryName : juce::String()));
}

// Once the list and tabs exist this only reloads the list, so a folder added since then gets no
// tab.
void PresetManagerCategory::build()
{
    if (presetList != nullptr && categoryTabs != nullptr)
    {
        presetList->reload();
        return;
    }
    // The fallback label makes labels[0] valid and gives the row one tab. getCategoryNames still
    // returns nothing in that case, so selectCategory leaves the list as it is set up here.
    auto labels = getCategoryNames();
    if (labels.isEmpty())
        labels.add("User Presets");
    buildBackgroundAndInner();
    // The strings give left, top, right and bottom. In a parent 800 wide the row runs from 30 to
    // 770 with the app bar, and from 60 to 650 without it.
    buildTabRow(appBarShown ? "30, 0, left + parent.width-60, top + " + juce::String(tabHeight)
                            : "60, 0, left + parent.width-60-150, top + " + juce::String(tabHeight),
                "preset_arrow_");
    leftArrow->setVisible(false);
    buildList(new PresetImageListCategory(host, "presetImageList", false));
    presetList->categoryName = labels[0];
    presetList->reload();
    fillCategoryTabs(labels);
    placeTabScroller(true);
    tabScroller->setViewedComponent(tabContent, true);
    tabScroller->setAlwaysOnTop(true);
    scrollerParent->setAlwaysOnTop(true);
    // The true includes nested children, so mouse events on the tiles reach the scroller as well.
    tabContent->addMouseListener(tabScroller, true);
    buildButtons();
    if (appBarShown)
    {
        auto* button = new SxRoundRectangleButton(
            "changeAppButton", "Change App", "Choose which application you would like to use.", 0,
            SxRgbaPixel::fromArgb(255, 79, 195, 212), SxRgbaPixel::fromArgb(255, 129, 129, 129),
            SxRgbaPixel::fromArgb(255, 49, 49, 49), SxRgbaPixel::fromArgb(255, 59, 59, 59));
        addAndMakeVisible(button);
        sxSetBounds(*button, "50, 3, left + 120, top + 22");
        button->addListener(this);
        button->setEnabled(false);
        changeAppButton = button;
    }
    if (host.usesLayerStack())
    {
        // A stored index can be too high for the present tabs. With 7 stored and 5 tabs, neither
        // the scroll nor the selection happens and the first category loaded above stays.
        const int index = getSettings() != nullptr ? getSettings()->getIntValue(lastCategoryKey, 0) : 0;
        if (index > 0 && index < categoryTabs->tiles.size())
            scrollToCentre(tabScroller, categoryTabs->tiles[index]);
        selectCategory(index);
    }
}

// Builds the panel first if needed. build() may call back into this method, but by then the list
// and tabs exist, so the recursion stops there.
void PresetManagerCategory::selectCategory(int index)
{
    if (presetList == nullptr || categoryTabs == nullptr)
        build();
    // Names come from the disk now and tiles from the time of building, so the index must fit both
    // counts.
    const auto names = getCategoryNames();
    if (index < 0 || index >= names.size() || index >= categoryTabs->tiles.size())
        return;
    categoryTabs->setSelectedIndex(index);
    presetList->categoryName = names[index];
    presetList->reload();
}

// Does what a click on the named tab does, including storing the index and telling the callback.
// The name must match in case. It also runs when that tab is already selected, which a real click
// would not.
void PresetManagerCategory::selectCategoryByNameAsClicked(const juce::String& name)
{
    if (categoryTabs == nullptr)
        return;
    const int index = getCategoryNames().indexOf(name, false);
    if (index < 0 || index >= categoryTabs->tiles.size())
        return;
    // Selecting a tile does not notify anyone, so the click handler is called directly afterwards.
    categoryTabs->setSelectedIndex(index);
    presetSegmentChosen(index, categoryTabs, categoryTabs->tiles[index]);
}

void PresetManagerCategory::setEnabled(bool shouldBeEnabled)
{
    PresetManager::setEnabled(shouldBeEnabled);
}

// Judges by the folder the list shows. Without showsProjects a folder named "Projects" is an
// ordinary category.
bool PresetManagerCategory::isProjectsCategory()
{
    return showsProjects && presetList != nullptr &&
           juce::File(presetList->getCategoryFolder({})).getFileName() == "Projects";
}

void PresetManagerCategory::presetChosen(const juce::File& preset)
{
    // Only a file lying directly in a folder named "Projects" counts as a project; others take the
    // base class's path.
    if (showsProjects && preset.getParentDirectory().getFileName() == "Projects")
    {
        pendingProjectFile = preset;
        // A second choice within the delay replaces the pending file without restarting the timer,
        // so the last one chosen is opened.
        if (!isTimerRunning(openProjectTimer))
        {
            host.showActivityOverlay("Laoding Project...", true, true);
            startTimer(openProjectTimer, projectDelayMilliseconds);
        }
        return;
    }
    PresetManager::presetChosen(preset);
}

void PresetManagerCategory::presetSegmentChosen(int index, PresetSegmentController* controller, juce::Button* tile)
{
    if (!enabled)
        return;
    if (controller != nullptr && controller == categoryTabs)
    {
        scrollToCentre(tabScroller, tile);
        if (auto* settings = getSettings())
        {
            settings->setValue(lastCategoryKey, index);
            settings->saveIfNeeded();
        }
        // The list is reloaded before the callback hears of the change, so it finds the new
        // category in place.
        selectCategory(index);
        if (callback != nullptr)
            callback->presetPreviewsInvalidated(index, 0, true);
    }
    else if (controller != nullptr && controller == appBar)
    {
        if (callback != nullptr)
            callback->categoryChosen(index, 0, true);
    }
}

void PresetManagerCategory::showProjectNamingDialog()
{
    // The dialog deletes itself; it joins the main component.
    new SxNamingDialog("PresetSaveDialog", this, "Save Project", nullptr);
}

void PresetManagerCategory::buttonClicked(juce::Button* button)
{
    if (button->getName() != "addPresetButton")
    {
        PresetManager::buttonClicked(button);
        return;
    }
    // A save is already waiting for its timer, so another is not started.
    if (isTimerRunning(saveProjectTimer))
        return;
    if (!isProjectsCategory())
    {
        host.showSavePresetDialog();
        return;
    }
    showProjectNamingDialog();
}

void PresetManagerCategory::nameEntered(juce::String text, SxNamingDialog*)
{
    projectNameEntered(text);
}

void PresetManagerCategory::projectNameEntered(const juce::String& entered)
{
    const juce::String name = entered.trim();
    // A blank name would give a file named only by its extension.
    if (presetList == nullptr || name.isEmpty() || isTimerRunning(saveProjectTimer))
        return;
    // The dot is added here, so the host must give the extension without one.
    const juce::File target =
        juce::File(presetList->getCategoryFolder({})).getChildFile(name + "." + host.getProjectExtension());
    if (!target.existsAsFile())
    {
        saveProjectAs(target);
        return;
    }
    if (auto* view = host.getDocumentView())
        view->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The answer may come after this panel is gone; the pointer then reads as null. The target is
    // captured by value for the same reason.
    juce::Component::SafePointer<PresetManagerCategory> self(this);
    host.askOkCancel("Replace Project?",
                     "You already have a project named \"" + name + "\". Would you like to replace it?",
                     [self, target](bool ok) {
                         if (self == nullptr)
                             return;
                         if (ok)
                             self->saveProjectAs(target);
                         else
                             self->startTimer(askAgainTimer, askAgainMilliseconds);
                     });
}

// Both ways of saving end here. The check keeps a waiting save's target from being overwritten.
void PresetManagerCategory::saveProjectAs(const juce::File& target)
{
    if (isTimerRunning(saveProjectTimer))
        return;
    pendingProjectFile = target;
    host.showActivityOverlay("Saving Project...", true, true);
    startTimer(saveProjectTimer, projectDelayMilliseconds);
}

// These timers repeat, so each branch stops its own first; otherwise the save would run again
// every 100 ms. Other ids go to the base class, whose own timers must therefore not use these
// three numbers.
void PresetManagerCategory::timerCallback(int timerId)
{
    if (timerId == saveProjectTimer)
    {
        stopTimer(timerId);
        host.saveProjectFile(pendingProjectFile);
        // Reloads the list after the file is written, so that a new project can appear in it.
        build();
        host.removeActivityOverlay();
    }
    else if (timerId == openProjectTimer)
    {
        stopTimer(timerId);
        host.openProject(pendingProjectFile);
    }
    else if (timerId == askAgainTimer)
    {
        stopTimer(timerId);
        showProjectNamingDialog();
    }
    else
        PresetManager::timerCallback(timerId);
}
