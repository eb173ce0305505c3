// The main component's commands: their keys on the component, enabled
// states, host-kind names, the four menus, and what the commands do.
#include "app/AboutFeature.h"
#include "app/PresetsFeature.h"
#include "tests/app/AppComponentFixtures.h"

#include "app/SxFileDialog.h"
#include "app/VelumbraAppComponent.h"
#include "foundation/SxAppServices.h"
#include "tests/platform/PlatformTestSupport.h"

namespace
{
// JUCE's commandModifier is Ctrl on Windows and Linux and Command on the Mac, so one table of keys
// serves each platform. Both constants are plain flag bits and can be joined with | in a KeyPress.
constexpr int menuCtrl = juce::ModifierKeys::commandModifier;
constexpr int menuShift = juce::ModifierKeys::shiftModifier;

// Counts the photo dialogs instead of showing them.
class CountingAppComponent : public TestAppComponent
{
  public:
    // Overriding the two virtual calls keeps file dialogs from opening, so a test can run the
    // photo commands unattended and read from the counters how often each was reached.
    void getPhoto() override { ++photoDialogs; }
    void savePhoto() override { ++saveDialogs; }
    int photoDialogs = 0, saveDialogs = 0;
};

// Holds copies rather than references into the menu, because callers pass the temporary returned
// by getMenuForIndex, which is gone by the time the lines are read.
struct MenuLine
{
    juce::String text;
    bool enabled;
};

// The items of a menu, separators as "-".
std::vector<MenuLine> menuLines(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    // next() has to succeed before getItem() may be called, so it stands as the loop condition.
    // The iterator is not asked to search recursively: a submenu would count as one line and its
    // own items would not appear.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        // A separator's enabled flag carries no meaning; callers that check enabled states skip
        // the "-" lines first.
        lines.push_back({item.isSeparator ? juce::String("-") : item.text, item.isEnabled});
    }
    return lines;
}

// Keeps order and separators, so comparing the result with a StringArray also fails on a moved
// item or on a missing or doubled separator.
juce::StringArray menuTexts(const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (const MenuLine& line : menuLines(menu))
        texts.add(line.text);
    return texts;
}

// Sends the key through the command manager's mappings with the component as its origin, as a real
// key press would go. The result is true only if a mapped command was enabled and invoked; a key
// without a command and a key whose command is disabled both give false.
bool pressOn(GenericAppComponent& component, const juce::KeyPress& key)
{
    return component.getCommandManager().getKeyMappings()->keyPressed(key, &component);
}
} // namespace

TEST_F(AppComponentTest, EveryCommandHasItsKeyInTheGeneralCategory)
{
    auto component = makeComponent();
    // A reference, not a copy: the lookups below run on the mappings the component itself
    // registered.
    juce::KeyPressMappingSet& keys = *component->getCommandManager().getKeyMappings();
    struct Case
    {
        juce::KeyPress key;
        int command;
    };
    // The last value of each KeyPress is its text character; JUCE treats 0 there as matching any
    // character, so key code and modifiers decide. That keeps Ctrl+S (save photo) and Ctrl+Shift+S
    // (save preset) apart.
    const Case cases[] = {
        {{'o', menuCtrl, 0}, GenericAppComponent::getPhotoCommand},
        {{'s', menuCtrl | menuShift, 0}, GenericAppComponent::savePresetCommand},
        {{'s', menuCtrl, 0}, GenericAppComponent::savePhotoCommand},
        {{'n', menuCtrl, 0}, GenericAppComponent::newProjectCommand},
        {{'p', menuCtrl, 0}, GenericAppComponent::printCommand},
        {{'z', menuCtrl, 0}, GenericAppComponent::undoCommand},
        {{'z', menuCtrl | menuShift, 0}, GenericAppComponent::redoCommand},
        {{'x', menuCtrl, 0}, GenericAppComponent::cutCommand},
        {{'c', menuCtrl, 0}, GenericAppComponent::copyCommand},
        {{'v', menuCtrl, 0}, GenericAppComponent::pasteCommand},
        {{'v', menuCtrl | menuShift | juce::ModifierKeys::altModifier, 0}, GenericAppComponent::pasteAndMatchStyleCommand},
        {{'a', menuCtrl, 0}, GenericAppComponent::selectAllCommand},
        {{'=', menuCtrl, 0}, GenericAppComponent::zoomInCommand},
        {{'-', menuCtrl, 0}, GenericAppComponent::zoomOutCommand},
        {{'0', menuCtrl, 0}, GenericAppComponent::fitInWindowCommand},
        {{'1', menuCtrl, 0}, GenericAppComponent::actualSizeCommand},
        {{juce::KeyPress::tabKey, 0, 0}, GenericAppComponent::hidePanelsCommand},
    };
    // A key without a mapping makes findCommandForKeyPress return 0, and the key's description in
    // the message then tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(keys.findCommandForKeyPress(c.key), c.command) << c.key.getTextDescription();

    juce::Array<juce::CommandID> ids;
    component->getAllCommands(ids);
    // The table above covers 17 commands, so a count of 31 leaves 14 without a row there; the loop
    // below checks category and name for the full list. A command added to the component has to be
    // counted here too, and the first and last ids pin the ends of the list.
    ASSERT_EQ(ids.size(), 31);
    EXPECT_EQ(ids.getFirst(), GenericAppComponent::getPhotoCommand);
    EXPECT_EQ(ids.getLast(), GenericAppComponent::penGestureCommand);
    for (juce::CommandID id : ids)
    {
        juce::ApplicationCommandInfo info(id);
        component->getCommandInfo(id, info);
        EXPECT_EQ(info.categoryName, "General") << info.shortName;
        EXPECT_TRUE(info.shortName.isNotEmpty()) << id;
    }
}

// The menus the product shows: the switches for projects and new projects
// off, the preset folder, the default-settings commands and one Product Tips
// entry on. Without the application object there is no Quit item.
TEST_F(AppComponentTest, TheProductsFourMenus)
{
    // Built directly and neither initialised nor given an image, so the menus must be available
    // from construction alone, and the enabled states below are those of an empty window.
    VelumbraAppComponent component;
    EXPECT_EQ(component.getMenuBarNames(), juce::StringArray({"File", "Edit", "Window", "Help"}));
    // The closing "-" is expected: it is the separator that would stand before Quit.
    EXPECT_EQ(menuTexts(component.getMenuForIndex(0, "File")),
              juce::StringArray({"Get Photo...", "Save Photo...", "-", "Save Preset", "-", "Preferences", "-"}));
    EXPECT_EQ(menuTexts(component.getMenuForIndex(1, "Edit")),
              juce::StringArray({"Undo", "Redo", "-", "Select All"}));
    EXPECT_EQ(menuTexts(component.getMenuForIndex(2, "Window")),
              juce::StringArray({"Zoom In", "Zoom Out", "Fit In Window", "Actual Size", "-", "Hide Panels"}));
    EXPECT_EQ(menuTexts(component.getMenuForIndex(3, "Help")),
              juce::StringArray({"About Velumbra Pro", "-", "Reveal Preset Folder", "-",
                                 "Define Current Settings as Defaults", "Reset Default Settings", "-",
                                 "Dovomar Info", "Product Tips", "Check for Updates", "Dovomar Products"}));
    // An index past the last menu must give an empty menu.
    EXPECT_EQ(component.getMenuForIndex(4, "More").getNumItems(), 0);

    // Without an image only the commands that need none are on.
    for (const MenuLine& line : menuLines(component.getMenuForIndex(0, "File")))
    {
        if (line.text != "-")
        {
            // Compares two booleans, so it fails both when a command that needs an image is on and
            // when one of the two named items is off.
            EXPECT_EQ(line.enabled, line.text == "Get Photo..." || line.text == "Preferences") << line.text;
        }
    }
    for (const MenuLine& line : menuLines(component.getMenuForIndex(3, "Help")))
    {
        if (line.text != "-")
        {
            // The expected state comes from the text: "Check for Updates" matches none of the
            // three exclusions and must be on, while "Reset Default Settings" starts with "Reset"
            // and must be off.
            EXPECT_EQ(line.enabled, !line.text.startsWith("Define") && !line.text.startsWith("Reset") &&
                                        line.text != "Product Tips")
                << line.text;
        }
    }
}

TEST_F(AppComponentTest, PluginHostsRenameSavePhotoAndTurnOffGetPhoto)
{
    // One component goes through all the host kinds, so the names must be worked out afresh at
    // each request and not fixed when the component is built.
    auto component = makeComponent();
    struct Case
    {
        int host;
        const char* description;
    };
    // Kinds 2, 9 and 10 share the general wording, while 3, 4 and 8 each name their own host.
    const Case cases[] = {{2, "Save your changes and go back to Host."},
                          {9, "Save your changes and go back to Host."},
                          {10, "Save your changes and go back to Host."},
                          {4, "Save your changes and go back to Lightroom."},
                          {3, "Save your changes and go back to Aperture."},
                          {8, "Save your changes and go back to Photos."}};
    for (const Case& c : cases)
    {
        component->setHostKind(c.host);
        const std::vector<MenuLine> file = menuLines(component->getMenuForIndex(0, "File"));
        // Stops the test before file[0] and file[1] are read from a list that is too short.
        ASSERT_GE(file.size(), 2u);
        EXPECT_EQ(file[0].text, "Get Photo...");
        EXPECT_FALSE(file[0].enabled) << c.host;
        EXPECT_EQ(file[1].text, "Apply to Photo...");
        juce::ApplicationCommandInfo info(GenericAppComponent::savePhotoCommand);
        // The description is not part of a MenuLine, so it is asked for from the command itself.
        component->getCommandInfo(GenericAppComponent::savePhotoCommand, info);
        EXPECT_EQ(info.description, c.description);
    }
    // Going back to kind 0 must bring the stand-alone name back; nothing of the last host may
    // stick.
    component->setHostKind(0);
    EXPECT_EQ(menuLines(component->getMenuForIndex(0, "File"))[1].text, "Save Photo...");
}

// The keys work on the component itself: Ctrl+O before any image, Ctrl+S
// only with one; the clipboard keys are taken while the controls are on and
// change nothing.
TEST_F(AppComponentTest, CommandKeysWorkOnTheComponent)
{
    const ScratchFolder scratch;
    auto component = std::make_unique<CountingAppComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();

    EXPECT_TRUE(pressOn(*component, {'o', menuCtrl, 0}));
    EXPECT_EQ(component->photoDialogs, 1);
    // With no image the command is disabled, so the key is refused and savePhoto is never reached,
    // as the zero count below confirms.
    EXPECT_FALSE(pressOn(*component, {'s', menuCtrl, 0}));
    EXPECT_FALSE(pressOn(*component, {'x', menuCtrl, 0}));
    EXPECT_EQ(component->saveDialogs, 0);

    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 80)));
    ASSERT_TRUE(component->areControlsEnabled());
    EXPECT_TRUE(pressOn(*component, {'s', menuCtrl, 0}));
    EXPECT_EQ(component->saveDialogs, 1);

    // Layer count and top of the undo store are noted after the render, so that opening the photo
    // does not count as a change made by the clipboard keys.
    const int layers = component->getDocument()->getLayerManager().getNumLayers();
    const int snapshots = component->getUndoStore().getTop();
    for (const juce::KeyPress& key : {juce::KeyPress('x', menuCtrl, 0), juce::KeyPress('c', menuCtrl, 0),
                                      juce::KeyPress('v', menuCtrl, 0)})
        EXPECT_TRUE(pressOn(*component, key)) << key.getTextDescription();
    EXPECT_EQ(component->getDocument()->getLayerManager().getNumLayers(), layers);
    EXPECT_EQ(component->getUndoStore().getTop(), snapshots);
    // Still 1 from the first Ctrl+O: opening the photo through openAndRender does not pass through
    // getPhoto.
    EXPECT_EQ(component->photoDialogs, 1);
}

TEST_F(AppComponentTest, FitInWindowFromTheCommandIsNotAnimated)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 400, 300)));
    GenericAppDocument& view = *component->getDocumentViewComponent();
    // The unanimated fit gives its final zoom at once, which serves as the reference for the
    // command's result.
    view.fitToWindow(false);
    const float fitted = view.getZoom();

    // The false argument makes invokeDirectly run the command before it returns, so the zoom can
    // be checked on the next line. Going to 1.0 first makes the following fit start from the
    // actual size.
    ASSERT_TRUE(component->getCommandManager().invokeDirectly(GenericAppComponent::actualSizeCommand, false));
    EXPECT_FLOAT_EQ(view.getZoom(), 1.0f);
    ASSERT_TRUE(component->getCommandManager().invokeDirectly(GenericAppComponent::fitInWindowCommand, false));
    // Checked before any messages are pumped, so an animation started by the command would still
    // be running here.
    EXPECT_FALSE(view.isAnimating());
    EXPECT_FLOAT_EQ(view.getZoom(), fitted);
}

// Every command is carried out (true), also those whose action comes later;
// the web pages and the preset folder reach the desktop's opener.
TEST_F(AppComponentTest, EveryCommandIsPerformedAndPagesGoToTheOpener)
{
    const ScratchFolder scratch;
    const juce::File record = scratch.file("opened");
    const juce::File opener = writeRecordingProgram(scratch.file("opener"), record);
    const ScopedEnvironment openerVariable("VELUMBRA_OPENER", opener.getFullPathName().toRawUTF8());

    auto component = std::make_unique<CountingAppComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 120, 80)));
    component->getSettings()->setValue("makerWebHost", "127.0.0.1:8123");
    // Puts a value under the key beforehand, so that its absence after the loop shows that a
    // command removed it.
    component->getSettings()->setValue("startupLayerSettings", "<plist/>");

    juce::Array<juce::CommandID> ids;
    component->getAllCommands(ids);
    // The commands run in list order on one component, so whatever one of them leaves open would
    // stand in the way of the next. Each turn therefore closes the windows its command may have
    // shown.
    for (juce::CommandID id : ids)
    {
        // The modal about box and preferences are closed before the next command.
        juce::ApplicationCommandTarget::InvocationInfo info(id);
        EXPECT_TRUE(component->perform(info)) << juce::String::toHexString(id);
        if (auto* box = component->getAboutFeature().getAboutBox())
            sxDismiss(box);
        // The project choosers and the preset naming dialog are cancelled.
        if (auto* dialog = SxFileDialog::findShownOver(*component))
        {
            dialog->cancel();
            // Gives the message loop time to finish the cancelled dialog before the next command.
            pumpFor(20);
        }
        if (auto* naming = component->getPresetsFeature().getCurrentNamingDialog())
        {
            // The modal state is ended before the dialog is deleted, so that the host does not
            // keep a modal component that no longer exists. The deletion is this loop's job.
            if (auto* host = SxToolkitHost::getInstance())
                host->endModal(naming);
            delete naming;
        }
        if (component->getAboutFeature().getPreferencesPanel() != nullptr)
            component->getAboutFeature().closePreferencesPanel();
        // One start of the opener at a time, so that none of the records is lost.
        if (id == GenericAppComponent::productsPageCommand)
        {
            // The opener runs as a separate process, so its record appears some time after perform
            // returns. Until the file exists loadFileAsString gives an empty string, and the wait
            // simply goes on.
            EXPECT_TRUE(pumpUntil([&] { return record.loadFileAsString().contains("products.html"); }, 10000));
        }
        if (id == GenericAppComponent::revealPresetFolderCommand)
        {
            EXPECT_TRUE(pumpUntil([&] { return record.loadFileAsString().contains("EffectPresets"); }, 10000));
        }
    }
    // An id outside the component's list must be refused, which shows that the true results above
    // are not given for just any number.
    EXPECT_FALSE(component->perform(juce::ApplicationCommandTarget::InvocationInfo(0x7777)));
    // Proves that the clean-up in the loop caught each modal window the commands opened.
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_FALSE(component->getSettings()->containsKey("startupLayerSettings"));

    // Reveal Preset Folder, Dovomar Info (nothing in the base) and the products page.
    const juce::StringArray opened = juce::StringArray::fromLines(record.loadFileAsString().trim());
    // StringArray::contains compares whole lines, so the full path must match here, whereas the
    // wait in the loop was content with a part of it. The order of the records is not checked.
    EXPECT_TRUE(opened.contains(SxAppServices::getUserDataFolder().getChildFile("EffectPresets").getFullPathName()))
        << opened.joinIntoString("|");
    EXPECT_TRUE(opened.contains("https://127.0.0.1:8123/products.html")) << opened.joinIntoString("|");
}
