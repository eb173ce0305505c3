// The main component as the window's command target and menu-bar model: the
// commands with their names, keys and enabled states, what they do, and the
// four menus built from them.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/KeyboardHome.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "platform/SxOpener.h"

namespace
{
// Held as plain ints so they can be joined with | into the modifier argument of
// addDefaultKeypress. JUCE's commandModifier is the Command key on macOS and Ctrl elsewhere, so
// one table of shortcuts serves each platform.
constexpr int commandKey = juce::ModifierKeys::commandModifier;
constexpr int shiftKey = juce::ModifierKeys::shiftModifier;
constexpr int altKey = juce::ModifierKeys::altModifier;

// How the host a plug-in editor runs for is named in "Apply to Photo..."'s
// description; empty for stand-alone (and kinds that never get here).
juce::String applyToPhotoDescription(int hostKind)
{
    // Several kinds can share one text: 2, 9 and 10 all give the "Host" wording, while 3 gives
    // Aperture. A kind without a case falls to the empty string, so a new host needs its own case
    // to get a description.
    switch (hostKind)
    {
    case 2:
    case 9:
    case 10:
        return "Save your changes and go back to Host.";
    case 3:
        return "Save your changes and go back to Aperture.";
    case 4:
        return "Save your changes and go back to Lightroom.";
    case 8:
        return "Save your changes and go back to Photos.";
    default:
        return {};
    }
}
} // namespace

// These are the ids the command manager asks for when this target is registered. Every id in the
// list has a case in both getCommandInfo and perform, and a new command needs all three: without
// an entry here it is not registered and JUCE leaves its menu item out.
void GenericAppComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.addArray({getPhotoCommand,       openProjectCommand,        savePresetCommand,
                       savePhotoCommand,      saveProjectCommand,        newProjectCommand,
                       preferencesCommand,    printCommand,              undoCommand,
                       redoCommand,           cutCommand,                copyCommand,
                       pasteCommand,          pasteAndMatchStyleCommand, deleteCommand,
                       selectAllCommand,      zoomInCommand,             zoomOutCommand,
                       fitInWindowCommand,    actualSizeCommand,         hidePanelsCommand,
                       aboutCommand,          makerInfoCommand,          productTipsCommand,
                       secondProductTipsCommand, productsPageCommand,    checkForUpdatesCommand,
                       revealPresetFolderCommand, defineDefaultsCommand, resetDefaultsCommand,
                       penGestureCommand});
}

// Works out a command's label, description, default keys and enabled state from the component's
// state at the moment of the call. JUCE asks again before invoking a command and does not perform
// one that is marked inactive, so the conditions below gate shortcuts as well as menu items.
void GenericAppComponent::getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& result)
{
    // The document is tested first because there may be none. With no document, or one without a
    // working image, imageShown is false, and Get Photo and Pen Gesture are then not held back by
    // controlsEnabled.
    const bool imageShown = document != nullptr && document->getWorkingImage() != nullptr;
    const bool plugin = isPluginMode();
    // Get Photo and Pen Gesture: off only while an image is shown behind
    // something modal.
    const bool unlessBlockedImage = !(imageShown && !controlsEnabled);
    const char* const general = "General";

    // The order matters: setInfo overwrites all the flags with 0, and setActive then sets or
    // clears the disabled bit. The other way round, a disabled command would come out enabled.
    auto set = [&](const juce::String& name, const juce::String& description, bool enabled) {
        result.setInfo(name, description, general, 0);
        result.setActive(enabled);
    };

    switch (commandId)
    {
    case getPhotoCommand:
        set("Get Photo...", "Opens a photo", unlessBlockedImage && !plugin);
        result.addDefaultKeypress('o', commandKey);
        break;
    // Open Project and New Project ignore controlsEnabled and depend on stand-alone mode alone,
    // whereas Save Project below needs both.
    case openProjectCommand:
        set("Open Project", "Opens a Project File", !plugin);
        break;
    // Shares the S key with Save Photo and is told apart by Shift, so the two modifier sets have
    // to stay different. Undo and Redo split Z in the same way.
    case savePresetCommand:
        set("Save Preset", "Saves your current effect into a preset", controlsEnabled);
        result.addDefaultKeypress('s', commandKey | shiftKey);
        break;
    case savePhotoCommand:
        // One id and one shortcut serve both modes; just the wording changes. In a plug-in with
        // hostKind 4 the entry reads "Apply to Photo..." and its description names Lightroom,
        // while stand-alone it reads "Save Photo...". perform calls savePhoto in either case.
        if (plugin)
            set("Apply to Photo...", applyToPhotoDescription(hostKind), controlsEnabled);
        else
            set("Save Photo...", "Saves your current photo", controlsEnabled);
        result.addDefaultKeypress('s', commandKey);
        break;
    case saveProjectCommand:
        set("Save Project", "Saves your current effect into a project", controlsEnabled && !plugin);
        break;
    case newProjectCommand:
        set("New Project", "Start a new workspace", !plugin);
        result.addDefaultKeypress('n', commandKey);
        break;
    case preferencesCommand:
        set("Preferences", "Preferences", true);
        break;
    case printCommand:
        set("Print", "Print", controlsEnabled);
        result.addDefaultKeypress('p', commandKey);
        break;
    case undoCommand:
        set("Undo", "This will revert your last change", controlsEnabled);
        result.addDefaultKeypress('z', commandKey);
        break;
    case redoCommand:
        set("Redo", "This will Apply your last change back", controlsEnabled);
        result.addDefaultKeypress('z', commandKey | shiftKey);
        break;
    case cutCommand:
        set("Cut", "Cut", controlsEnabled);
        result.addDefaultKeypress('x', commandKey);
        break;
    case copyCommand:
        set("Copy", "Copy", controlsEnabled);
        result.addDefaultKeypress('c', commandKey);
        break;
    case pasteCommand:
        set("Paste", "Paste", controlsEnabled);
        result.addDefaultKeypress('v', commandKey);
        break;
    case pasteAndMatchStyleCommand:
        set("Past and Match Style", "Paste and match style", controlsEnabled);
        result.addDefaultKeypress('v', commandKey | shiftKey | altKey);
        break;
    case deleteCommand:
        set("Delete", "Delete", controlsEnabled);
        break;
    case selectAllCommand:
        set("Select All", "Selects All", controlsEnabled);
        result.addDefaultKeypress('a', commandKey);
        break;
    case zoomInCommand:
        set("Zoom In", "Zooms in one step", controlsEnabled);
        result.addDefaultKeypress('=', commandKey);
        break;
    case zoomOutCommand:
        set("Zoom Out", "Zooms out one step", controlsEnabled);
        result.addDefaultKeypress('-', commandKey);
        break;
    case fitInWindowCommand:
        set("Fit In Window", "Shows the whole image in the window", controlsEnabled);
        result.addDefaultKeypress('0', commandKey);
        break;
    case actualSizeCommand:
        set("Actual Size", "Shows the image at its actual size", controlsEnabled);
        result.addDefaultKeypress('1', commandKey);
        break;
    case hidePanelsCommand:
        set("Hide Panels", "Hides or shows the side panels", true);
        // Tab is bound with no modifiers, unlike the other shortcuts here, which all include the
        // command key.
        result.addDefaultKeypress(juce::KeyPress::tabKey, 0);
        break;
    case aboutCommand:
        set("About " + getAppName(), {}, true);
        break;
    case makerInfoCommand:
        set("Dovomar Info", {}, true);
        break;
    // Both ids get the same label and state, so the user sees no difference between them; they
    // part ways in perform.
    case productTipsCommand:
    case secondProductTipsCommand:
        set("Product Tips", {}, controlsEnabled);
        break;
    case productsPageCommand:
        set("Dovomar Products", {}, true);
        break;
    case checkForUpdatesCommand:
        set("Check for Updates", {}, true);
        break;
    case revealPresetFolderCommand:
        set("Reveal Preset Folder", {}, true);
        break;
    case defineDefaultsCommand:
        set("Define Current Settings as Defaults", {}, controlsEnabled);
        break;
    case resetDefaultsCommand:
        set("Reset Default Settings", {}, controlsEnabled);
        break;
    case penGestureCommand:
        set("Pen Gesture", {}, unlessBlockedImage);
        break;
    // An unknown id leaves result as the caller passed it in.
    default:
        break;
    }
}

// Runs a command and returns true for every id this target knows, even when there was nothing to
// act on, such as a zoom without a document view. False is kept for unknown ids, which lets JUCE
// go on to the next target in the chain.
bool GenericAppComponent::perform(const InvocationInfo& info)
{
    switch (info.commandID)
    {
    case getPhotoCommand:
        getPhoto();
        return true;
    case savePhotoCommand:
        savePhoto();
        return true;
    case preferencesCommand:
        showPreferences();
        return true;
    case undoCommand:
        undo();
        return true;
    case redoCommand:
        redo();
        return true;
    case selectAllCommand:
        selectAll();
        return true;
    case zoomInCommand:
        // The zoom commands are enabled by controlsEnabled, which says nothing about the view, so
        // each of the four checks the pointer for itself.
        if (documentView != nullptr)
            documentView->zoomIn();
        return true;
    case zoomOutCommand:
        if (documentView != nullptr)
            documentView->zoomOut();
        return true;
    case fitInWindowCommand:
        if (documentView != nullptr)
            documentView->fitToWindow(false);
        return true;
    case actualSizeCommand:
        if (documentView != nullptr)
            documentView->showActualSize();
        return true;
    case hidePanelsCommand:
        toggleSidePanels();
        return true;
    case aboutCommand:
        showAboutBox();
        return true;
    case makerInfoCommand:
        showInfo();
        return true;
    case productTipsCommand:
        // The same question decides whether the Help menu shows the item, but the command stays
        // registered without it and can still arrive here.
        if (hasProductTips())
            showProductTips();
        return true;
    case productsPageCommand:
        openProductsPage();
        return true;
    case revealPresetFolderCommand:
        SxOpener::openFile(getPresetFolder());
        return true;
    case defineDefaultsCommand:
        defineCurrentSettingsAsDefaults();
        return true;
    case resetDefaultsCommand:
        if (settingsStore != nullptr)
        {
            // The stored entry is removed rather than overwritten with default values, so a later
            // read finds no entry at all. Saving straight afterwards puts the removal on disk;
            // nothing here alters the layers already open.
            settingsStore->removeValue("startupLayerSettings");
            settingsStore->saveIfNeeded();
        }
        return true;
    case penGestureCommand:
        // Pen Gesture is enabled even with no document, and a document may have no selected layer,
        // so both are checked. The layer pointer is used for this one call and not kept.
        if (document != nullptr)
            if (Layer* layer = document->getLayerManager().getSelectedLayer())
                layer->penGesture();
        return true;
    case openProjectCommand:
        showOpenProjectDialog();
        return true;
    case saveProjectCommand:
        saveProject(false);
        return true;
    case savePresetCommand:
        // Repeats the condition from getCommandInfo, so the dialog also stays closed if perform is
        // called directly, without the manager's check.
        if (controlsEnabled)
            showSavePresetDialog();
        return true;
    // A new project, printing, the clipboard and the second tips entry do
    // nothing.
    case newProjectCommand:
    case printCommand:
    case cutCommand:
    case copyCommand:
    case pasteCommand:
    case pasteAndMatchStyleCommand:
    case deleteCommand:
    case secondProductTipsCommand:
        return true;
    case checkForUpdatesCommand:
        checkForUpdates();
        return true;
    default:
        return false;
    }
}

void GenericAppComponent::menuBarActivated(bool isActive)
{
    // An open menu takes the window system's keyboard focus with it, and
    // does not give it back when it closes.
    if (!isActive && keyboardHome != nullptr)
        keyboardHome->reclaimIfLost();
}

// The position of each name is the index passed to getMenuForIndex: "File" is 0 and "Help" is 3.
// Reordering or inserting a name means renumbering the cases there.
juce::StringArray GenericAppComponent::getMenuBarNames()
{
    return {"File", "Edit", "Window", "Help"};
}

// Builds the menu afresh on each call, choosing by index and ignoring the name. Labels, shortcuts
// and enabled states come from the command manager, which must exist by now; an id that is not
// registered with it adds no item.
juce::PopupMenu GenericAppComponent::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    juce::ApplicationCommandManager* commands = commandManager.get();
    juce::PopupMenu menu;
    auto add = [&](juce::CommandID id) { menu.addCommandItem(commands, id); };
    switch (topLevelMenuIndex)
    {
    case 0:
        add(getPhotoCommand);
        add(savePhotoCommand);
        menu.addSeparator();
        if (hasProjectCommands())
        {
            add(openProjectCommand);
            add(saveProjectCommand);
        }
        if (offersNewProject())
            add(newProjectCommand);
        // JUCE drops a separator that would directly follow another. If there are no project
        // commands and no New Project, this one and the one after Save Photo therefore show as a
        // single line.
        menu.addSeparator();
        add(savePresetCommand);
        menu.addSeparator();
        add(preferencesCommand);
        menu.addSeparator();
        // Quit is not among the ids this target lists, so the item appears if some other target
        // has registered it.
        add(juce::StandardApplicationCommandIDs::quit);
        break;
    case 1:
        // The standard clipboard commands have no target here, so they add
        // no items.
        add(undoCommand);
        add(redoCommand);
        menu.addSeparator();
        add(juce::StandardApplicationCommandIDs::cut);
        add(juce::StandardApplicationCommandIDs::copy);
        add(juce::StandardApplicationCommandIDs::paste);
        // Leaves out just the menu item. The command and its shortcut stay registered, so
        // selectAll can still be reached from the keyboard without a layer stack.
        if (usesLayerStack())
            add(selectAllCommand);
        add(juce::StandardApplicationCommandIDs::deselectAll);
        break;
    case 2:
        add(zoomInCommand);
        add(zoomOutCommand);
        add(fitInWindowCommand);
        add(actualSizeCommand);
        menu.addSeparator();
        add(hidePanelsCommand);
        break;
    case 3:
        add(aboutCommand);
        menu.addSeparator();
        // Either condition is enough to show the folder item, and its separator is added with it
        // so that no stray line is left when it is absent.
        if (usesLayerStack() || offersPresetFolder())
        {
            add(revealPresetFolderCommand);
            menu.addSeparator();
        }
        // The two defaults commands are offered together, and just where startup settings are
        // applied. perform does not repeat this test, so the menu is what keeps them out of sight
        // elsewhere.
        if (appliesStartupSettings())
        {
            add(defineDefaultsCommand);
            add(resetDefaultsCommand);
            menu.addSeparator();
        }
        add(makerInfoCommand);
        if (hasProductTips())
            add(productTipsCommand);
        if (offersSecondProductTips())
            add(secondProductTipsCommand);
        add(checkForUpdatesCommand);
        add(productsPageCommand);
        break;
    // An index outside 0 to 3 yields an empty menu.
    default:
        break;
    }
    return menu;
}
