#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"

void GenericAppComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.addArray({getPhotoCommand, savePhotoCommand, undoCommand, redoCommand});
}

void GenericAppComponent::getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& result)
{
    const bool imageShown = document != nullptr && document->getWorkingImage() != nullptr;
    switch (commandId)
    {
    case getPhotoCommand:
        result.setInfo("Get Photo...", {}, "General", 0);
        result.addDefaultKeypress('o', juce::ModifierKeys::commandModifier);
        result.setActive(!(imageShown && !controlsEnabled));
        break;
    case savePhotoCommand:
        result.setInfo("Save Photo...", "Saves your current photo", "General", 0);
        result.addDefaultKeypress('s', juce::ModifierKeys::commandModifier);
        result.setActive(controlsEnabled);
        break;
    case undoCommand:
        result.setInfo("Undo", "This will revert your last change", "General", 0);
        result.addDefaultKeypress('z', juce::ModifierKeys::commandModifier);
        result.setActive(controlsEnabled);
        break;
    case redoCommand:
        result.setInfo("Redo", "This will Apply your last change back", "General", 0);
        result.addDefaultKeypress('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
        result.setActive(controlsEnabled);
        break;
    default:
        break;
    }
}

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
    case undoCommand:
        undo();
        return true;
    case redoCommand:
        redo();
        return true;
    default:
        return false;
    }
}

juce::StringArray GenericAppComponent::getMenuBarNames()
{
    return {"File", "Edit"};
}

juce::PopupMenu GenericAppComponent::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    if (topLevelMenuIndex == 0)
    {
        menu.addCommandItem(commandManager.get(), getPhotoCommand);
        menu.addCommandItem(commandManager.get(), savePhotoCommand);
        menu.addSeparator();
        menu.addCommandItem(commandManager.get(), juce::StandardApplicationCommandIDs::quit);
    }
    else if (topLevelMenuIndex == 1)
    {
        menu.addCommandItem(commandManager.get(), undoCommand);
        menu.addCommandItem(commandManager.get(), redoCommand);
    }
    return menu;
}
