// The menus and the small windows of the main component: the four menus
// drawn by the main window's look with a highlighted item, before a photo
// (disabled items) and with one (menus-*), the menu bar enabled and disabled
// (menubar-*), the about box (about), the preferences sliding in, mid-way and
// settled (preferences-*), and the save dialog with its filter list and a
// long file name (file-dialog-*).
#include <iostream>

#include "app/AboutFeature.h"
#include "app/GenericAppDocument.h"
#include "app/SxFileDialog.h"
#include "app/SxMainWindowLookAndFeel.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// A pop-up menu as the menu bar shows it: the window look's background and
// items, the shortcut texts of the command manager's keys, one item highlighted.
class MenuPicture : public juce::Component
{
  public:
    // All lines are measured and copied here, so the menu is needed only during construction and
    // paint just walks the stored lines.
    MenuPicture(const juce::PopupMenu& menu, juce::ApplicationCommandManager& commands, int highlightIndex)
    {
        int index = 0, width = 120, height = 0;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next(); ++index)
        {
            const auto& item = it.getItem();
            Line line;
            line.separator = item.isSeparator;
            line.text = item.text;
            line.enabled = item.isEnabled;
            // The index counts separators too, as firstEnabledItem does, so both mean the same
            // item. An index of -1 matches nothing and leaves the menu without a highlight.
            line.highlighted = index == highlightIndex && item.isEnabled;
            // Only items tied to a command manager have shortcuts, and their item ID is the
            // command ID. Several keys for one command are joined with a comma.
            if (item.commandManager != nullptr)
                for (const auto& key : commands.getKeyMappings()->getKeyPressesAssignedToCommand(item.itemID))
                    line.shortcut << (line.shortcut.isEmpty() ? "" : ", ") << key.getTextDescriptionWithIcons();
            int w = 0;
            // The look fills in w and line.height through references, so the order of the
            // arguments matters.
            look.getIdealPopupMenuItemSize(line.text, line.separator, 0, w, line.height);
            // The 20 keeps the shortcut apart from the text: a text width of 100 and a shortcut of
            // 45 need 165. The widest line sets the menu's width, which starts from 120.
            const int shortcutWidth =
                line.shortcut.isEmpty() ? 0 : juce::Font(15.0f).getStringWidth(line.shortcut) + 20;
            width = juce::jmax(width, w + shortcutWidth);
            height += line.height;
            lines.push_back(line);
        }
        setSize(width + 2 * border, height + 2 * border);
    }

    void paint(juce::Graphics& g) override
    {
        look.drawPopupMenuBackground(g, getWidth(), getHeight());
        int y = border;
        for (const Line& line : lines)
        {
            // Each line is drawn with the height measured for it, so the lines end exactly at the
            // lower border.
            look.drawPopupMenuItem(g, {border, y, getWidth() - 2 * border, line.height}, line.separator, line.enabled,
                                   line.highlighted, false, false, line.text, line.shortcut, nullptr, nullptr);
            y += line.height;
        }
    }

  private:
    struct Line
    {
        juce::String text, shortcut;
        bool separator = false, enabled = true, highlighted = false;
        int height = 0;
    };
    static constexpr int border = 2;
    SxMainWindowLookAndFeel look;
    std::vector<Line> lines;
};

// The first enabled, not separating item, else -1.
int firstEnabledItem(const juce::PopupMenu& menu)
{
    // Disabled items and separators are counted although they are skipped: for a disabled item, a
    // separator and an enabled item the result is 2.
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next(); ++index)
        if (!it.getItem().isSeparator && it.getItem().isEnabled)
            return index;
    return -1;
}

int writeMenus(VelumbraAppComponent& component, const juce::File& folder, const juce::String& state)
{
    int failed = 0;
    const juce::StringArray names = component.getMenuBarNames();
    for (int i = 0; i < names.size(); ++i)
    {
        // The position in the name list doubles as the menu's index, so the names must be used in
        // the order the component gives them. The state and the lower-case name keep the files of
        // the two passes apart.
        const juce::PopupMenu menu = component.getMenuForIndex(i, names[i]);
        MenuPicture picture(menu, component.getCommandManager(), firstEnabledItem(menu));
        failed += writeAppSnapshot(picture, folder, "menus-" + state + "-" + names[i].toLowerCase());
    }
    return failed;
}

// A small photo, written once.
juce::File menuScenePhoto(const juce::File& folder)
{
    // An existing file is reused as it is, so a change to the gradient shows only after the old
    // file is deleted.
    const juce::File file = folder.getChildFile("menu-photo.png");
    if (file.existsAsFile())
        return file;
    juce::Image image(juce::Image::RGB, 480, 320, true);
    {
        // The inner block ends the graphics context, and with it the drawing, before the image is
        // encoded.
        juce::Graphics g(image);
        g.setGradientFill(juce::ColourGradient(juce::Colour(200, 120, 60), 0.0f, 0.0f, juce::Colour(40, 90, 160),
                                               480.0f, 320.0f, false));
        g.fillAll();
    }
    // A JUCE file stream appends to an existing file, so it matters that the check above has
    // already returned in that case. The stream is flushed and closed when the function returns.
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
    return file;
}

// The main component at the product's smallest window size, with the places
// the main interface fills when it has not built them.
std::unique_ptr<VelumbraAppComponent> makeMenuSceneComponent()
{
    auto component = makeSnapshotMainComponent();
    if (component->findChildWithID("effectControlComponent") == nullptr)
    {
        auto* controls = new juce::Component();
        controls->setComponentID("effectControlComponent");
        controls->setBounds(768, 30, 256, 431);
        component->addAndMakeVisible(controls);
    }
    if (component->findChildWithID("presetControlComponent") == nullptr)
    {
        auto* presets = new juce::Component();
        presets->setComponentID("presetControlComponent");
        presets->setBounds(0, 461, 1024, 140);
        component->addAndMakeVisible(presets);
    }
    return component;
}

int writeMenuScene(const juce::File& folder, int)
{
    int failed = 0;
    auto component = makeMenuSceneComponent();
    // These menus must be written before openImage, as the same component is used afterwards for
    // the menus with a photo.
    failed += writeMenus(*component, folder, "no-photo");

    SxMainWindowLookAndFeel look;
    juce::MenuBarComponent bar(component.get());
    bar.setLookAndFeel(&look);
    bar.setSize(400, 24);
    failed += writeAppSnapshot(bar, folder, "menubar-enabled");
    bar.setEnabled(false);
    failed += writeAppSnapshot(bar, folder, "menubar-disabled");
    bar.setLookAndFeel(nullptr);

    // If opening fails, the wait is skipped. Either failure adds one to the count so far and
    // leaves out the photo menus.
    if (!component->openImage(menuScenePhoto(folder), false) ||
        !pumpUntil([&] { return !component->isRenderInProgress(); }, 300000))
    {
        std::cout << "could not open the menu scene's photo\n";
        return failed + 1;
    }
    failed += writeMenus(*component, folder, "photo");
    return failed;
}

int writeAboutScene(const juce::File& folder, int)
{
    auto component = makeMenuSceneComponent();
    component->showAboutBox();
    const int failed = writeAppSnapshot(*component, folder, "about");
    // The box is dismissed after its picture and before the component that showed it is destroyed.
    if (auto* box = component->getAboutFeature().getAboutBox())
        sxDismiss(box);
    return failed;
}

int writePreferencesScene(const juce::File& folder, int)
{
    int failed = 0;
    auto component = makeMenuSceneComponent();
    // The animation reads the toolkit clock: held still, the panel stays put.
    const std::int64_t start = 1000000;
    // The clock is fixed before the panel is shown, so the slide begins at a known time.
    SxToolkitClock::set(start);
    component->showPreferences();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    // The clock stands 40 after the start however long the message loop really takes, so the panel
    // is caught at the same point on each run. The loop only lets the animation's callbacks read
    // the new time.
    SxToolkitClock::set(start + 40);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    failed += writeAppSnapshot(*component, folder, "preferences-sliding");
    SxToolkitClock::set(start + 600);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    failed += writeAppSnapshot(*component, folder, "preferences-settled");
    // The clock is shared by the whole program, so it is released here for the closing of the
    // panel and for scenes that run later.
    SxToolkitClock::reset();
    component->getAboutFeature().closePreferencesPanel();
    return failed;
}

int writeFileDialogScene(const juce::File& folder, int)
{
    int failed = 0;
    auto component = makeMenuSceneComponent();
    const juce::File photos = folder.getChildFile("file-dialog-folder");
    photos.createDirectory();
    // The files hold only the letter x, since the scene is about their names: an extension in
    // capitals, a text file among the photos and a name too long for its row. The last two
    // literals join into one name.
    for (const char* name : {"Harbour at dawn.jpg", "portrait.TIF", "notes.txt", "garden.png",
                             "A very long file name of a photograph taken on the coast in late autumn, "
                             "with the fishing boats coming home.jpg"})
        photos.getChildFile(name).replaceWithText("x");
    photos.getChildFile("Older photos").createDirectory();

    // The suggested file is not among those created above, and the callback does nothing, so no
    // image is saved.
    auto* dialog = SxFileDialog::show(
        *component, "Save Image Location", SxFileDialog::Mode::save,
        photos.getChildFile("A very long file name of a photograph taken on the coast in late autumn, with the "
                            "fishing boats coming home, painted.jpg"),
        SxFileDialog::photoSaveFilter(), [](const juce::File&) {});
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    failed += writeAppSnapshot(*component, folder, "file-dialog-save");
    dialog->cancel();
    // Lets the cancelled dialog finish its messages before the next one opens over the same
    // component.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);

    dialog = SxFileDialog::show(*component, "Image Selection", SxFileDialog::Mode::open, photos,
                                SxFileDialog::photoOpenFilter(), [](const juce::File&) {});
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    failed += writeAppSnapshot(*component, folder, "file-dialog-open");
    dialog->cancel();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    return failed;
}

// These objects register their scenes while the program starts, before main, so nothing here has
// to be called by name.
const AppSnapshotRegistration menuScene("menus", writeMenuScene);
const AppSnapshotRegistration aboutScene("about", writeAboutScene);
const AppSnapshotRegistration preferencesScene("preferences", writePreferencesScene);
const AppSnapshotRegistration fileDialogScene("file-dialog", writeFileDialogScene);
} // namespace
