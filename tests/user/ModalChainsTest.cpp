// The chains of modal windows the application opens, walked as a user walks
// them: each opened and answered with real pointer and key events, and the
// window answering its shortcuts afterwards with nothing modal left.
#include <gtest/gtest.h>

#include <functional>

#include "layers/Layer.h"
#include "panels/LayerController.h"
#include "panels/LayerItem.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/user/ModalFlowTest.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxNamingDialog.h"

namespace
{
// Drives the application window through chains of dialogs with simulated clicks and keys, one
// after the other in a single window. The helpers each perform one user step and wait, by polling
// with a timeout, until its effect shows, so the walks in the test read as lists of steps.
// Components are found by name, either under the main component or in the modal box on top. The
// walks share the preset folder, so the files one walk saves are what later ones meet, and their
// order matters. After a walk the window is checked for usability before the next begins.
class ModalChainsTest : public ModalFlowTest
{
protected:
    // Clicks the menu bar's menu at index, then picks an item with the arrow
    // keys (down: from the top, up: from the bottom) and Return.
    void chooseFromMenu(int menuIndex, int downs, int ups)
    {
        auto* bar = product->getWindow().getMenuBarComponent();
        ASSERT_NE(bar, nullptr);
        auto* menuBar = dynamic_cast<juce::MenuBarComponent*>(bar);
        ASSERT_NE(menuBar, nullptr);
        const juce::StringArray names = product->component().getMenuBarNames();
        // x becomes the left edge of the wanted title, as the sum of the widths of the titles
        // before it. For menuIndex 3 it adds the widths of titles 0, 1 and 2, and the click lands
        // half of title 3's width further right. For menuIndex 0 the loop does not run and x stays
        // 0.
        int x = 0;
        for (int i = 0; i < menuIndex; ++i)
            x += bar->getLookAndFeel().getMenuBarItemWidth(*menuBar, i, names[i]);
        const int width = bar->getLookAndFeel().getMenuBarItemWidth(*menuBar, menuIndex, names[menuIndex]);
        user.click(*bar, {x + width / 2, bar->getHeight() / 2});
        // The open menu counts as a modal component, so this tells that the click opened it. It
        // relies on nothing being modal beforehand, or the wait would end at once and the keys
        // could go elsewhere.
        ASSERT_TRUE(UserInput::waitFor([] { return juce::Component::getNumCurrentlyModalComponents() > 0; }, 5000));
        UserInput::settle(200);
        for (int i = 0; i < downs; ++i)
            user.key(juce::KeyPress(juce::KeyPress::downKey));
        for (int i = 0; i < ups; ++i)
            user.key(juce::KeyPress(juce::KeyPress::upKey));
        // Return triggers the highlighted item and the method ends there, so callers wait for
        // whatever the item opens.
        user.key(juce::KeyPress(juce::KeyPress::returnKey));
    }

    // The named component under the main component once it shows.
    juce::Component* waitForShown(const juce::String& name, int timeoutMs = 5000)
    {
        juce::Component* found = nullptr;
        // The lookup is repeated on every poll, as the component may be created only later. The
        // main component is searched first, then the modal box on top, which may itself carry the
        // name.
        UserInput::waitFor([&] {
            found = findNamed(product->component(), name);
            if (found == nullptr)
                if (auto* modal = UserInput::topModal())
                    found = modal->getName() == name ? modal : findNamed(*modal, name);
            return found != nullptr && found->isShowing();
        }, timeoutMs);
        // After a timeout found may still point to a component that exists but is hidden, so
        // visibility is tested again and such a component is reported as null.
        return found != nullptr && found->isShowing() ? found : nullptr;
    }

    // The named component in the modal box on top once it shows (the share
    // panel's entries are named by number, as other rows are).
    juce::Component* waitForInTopModal(const juce::String& name, int timeoutMs = 5000)
    {
        juce::Component* found = nullptr;
        UserInput::waitFor([&] {
            // Only the top modal box is searched, because a short name such as "0" could also
            // match a row elsewhere in the window.
            auto* modal = UserInput::topModal();
            found = modal != nullptr ? findNamed(*modal, name) : nullptr;
            return found != nullptr && found->isShowing();
        }, timeoutMs);
        return found != nullptr && found->isShowing() ? found : nullptr;
    }

    // Opens the share panel with the save button and clicks its entry named
    // id; false when the entry does not show.
    bool chooseShareEntry(const juce::String& id)
    {
        auto* save = findNamed(product->component(), "savePhotoButton");
        if (save == nullptr)
            return false;
        user.click(*save);
        auto* entry = waitForInTopModal(id);
        if (entry == nullptr)
            return false;
        UserInput::settle(500);
        user.click(*entry);
        // True means only that the entry was clicked. What the entry starts comes later, and
        // callers wait for it themselves.
        return true;
    }

    // A naming dialog shows and has slid in (it takes no answer while it slides).
    bool waitForNamingDialog()
    {
        // The dialog is reached through its text box: the box is found by name and its
        // SxNamingDialog parent looked up. Without a box the pointer stays null and the method
        // returns false without the second wait.
        auto* box = waitForShown("presetNameBox");
        juce::Component::SafePointer<SxNamingDialog> dialog(box != nullptr ? box->findParentComponentOfClass<SxNamingDialog>()
                                                                            : nullptr);
        // The SafePointer turns null if the dialog is deleted during the polling, so the animator
        // is not touched through a dangling pointer. The two waits together can take up to 10
        // seconds.
        return dialog != nullptr && UserInput::waitFor([dialog] {
                   return dialog != nullptr && !dialog->animator.isAnimating(dialog.getComponent());
               }, 5000);
    }

    // The preset file of name in the user's preset folder.
    juce::File presetFile(const juce::String& name)
    {
        return product->component().getUserPresetFolder().getChildFile(name + ".pre");
    }

    // Save Preset with name typed into its naming dialog and Return.
    void savePresetNamed(const juce::String& name)
    {
        // commandModifier is Ctrl on Windows and Linux and Command on macOS, so the shortcut
        // follows the platform.
        user.key(juce::KeyPress('s', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0));
        ASSERT_TRUE(waitForNamingDialog());
        user.type(name);
        // The method does not wait for a file, since the name may be taken: then a question comes
        // up instead. Callers wait for whichever of the two they expect.
        user.key(juce::KeyPress(juce::KeyPress::returnKey));
    }

    // The layer preset file of name (layer presets are kept beside the
    // stack presets, in the user's preset folder).
    juce::File layerPresetFile(const juce::String& name)
    {
        // Only the extension separates the two kinds: "Brushy" gives Brushy.prel here and
        // Brushy.pre in presetFile(), so both can exist in one folder.
        return product->component().getUserPresetFolder().getChildFile(name + ".prel");
    }

    // The layers panel's top non-canvas row clicked (selected alone), then
    // "Save Layer Preset" from the panel's pop-over.
    void openLayerPresetDialog()
    {
        LayerController* panel = product->component().getLayerPanel();
        ASSERT_NE(panel, nullptr);
        LayerItem* row = nullptr;
        // There is no break, so the last non-canvas row in the list is the one kept. Stopping at
        // the first match would pick another layer once the stack holds several.
        for (auto* candidate : panel->getRows())
            if (!candidate->isCanvasRow())
                row = candidate;
        ASSERT_NE(row, nullptr) << "the stack has no layer above the photo";
        user.click(*row, {row->getWidth() / 2, row->getHeight() / 2});
        ASSERT_TRUE(UserInput::waitFor([&] { return row->getLayer()->isSelected(); }, 5000));
        user.click(*panel->getDuplicateButton());
        SxImageButton* item = nullptr;
        // An entry counts only while its button is showing, so a pop-over that holds its items
        // while closed does not match.
        ASSERT_TRUE(UserInput::waitFor([&] {
            item = nullptr;
            if (auto* menu = panel->getPopover())
                for (auto& entry : menu->items)
                    if (entry.text == "Save Layer Preset" && entry.button->isShowing())
                        item = entry.button;
            return item != nullptr;
        }, 5000));
        UserInput::settle(300);
        ASSERT_TRUE(item->isEnabled());
        user.click(*item);
        ASSERT_TRUE(waitForNamingDialog());
    }

    // Waits for the question with this title, clicks the button with this caption and returns once
    // the question is gone, so the caller can go straight on to what follows it. The question is
    // looked up again by title at each step instead of being kept in a pointer.
    void answerQuestion(const juce::String& title, const juce::String& button)
    {
        ASSERT_TRUE(UserInput::waitFor([&] { return question(title) != nullptr; }, 10000)) << title;
        juce::Button* b = buttonCalled(*question(title), button);
        ASSERT_NE(b, nullptr) << button;
        user.click(*b);
        ASSERT_TRUE(UserInput::waitFor([&] { return question(title) == nullptr; }, 5000));
    }
};
} // namespace

TEST_F(ModalChainsTest, EachChainEndsWithTheWindowUsable)
{
    // A program of the maker's beside the photo, found by the share panel's
    // "Send To..." list (the folder is looked through once, at start-up).
    const juce::File programs = scratch.file("programs");
    const juce::File received = scratch.file("received");
    ASSERT_TRUE(programs.createDirectory());
    // The receiving file is the program's sign of life: the last chain waits for it to appear and
    // compares its text. The program has to be in place before the window opens, as the folder is
    // not read again later.
    writeRecordingProgram(programs.getChildFile("Receiver"), received);
    ASSERT_NO_FATAL_FAILURE(openProduct([&](GenericAppComponent& c) { c.sendToProgramFolder = programs; }));

    // A fatal assertion inside walk leaves only that function. The loop at the end still checks
    // the window and goes on with the next chain, so a later chain can fail merely because an
    // earlier one did not save its preset.
    struct Chain
    {
        const char* name;
        std::function<void()> walk;
    };
    const std::vector<Chain> chains = {
        {"Save Preset under a new name",
         [&] {
             savePresetNamed("Soft");
             EXPECT_TRUE(UserInput::waitFor([&] { return presetFile("Soft").existsAsFile(); }, 60000));
         }},
        {"Replace Preset? Cancel: the naming dialog again, Escape",
         [&] {
             // The file saved by the first chain makes the name "Soft" taken, which brings up the
             // question. Its time is noted so that the end of the chain can show that Cancel wrote
             // nothing.
             const juce::Time before = presetFile("Soft").getLastModificationTime();
             savePresetNamed("Soft");
             answerQuestion("Replace Preset?", "Cancel");
             ASSERT_TRUE(waitForNamingDialog()) << "the naming dialog comes back";

             user.key(juce::KeyPress(juce::KeyPress::escapeKey));
             EXPECT_TRUE(UserInput::waitFor([&] { return findNamed(product->component(), "presetNameBox") == nullptr; }, 5000));
             EXPECT_EQ(presetFile("Soft").getLastModificationTime(), before);
         }},
        {"Replace Preset? OK",
         [&] {
             // Dating the file back to January 2001 (months count from 0) makes a rewrite plain to
             // see: a new save carries the current year, which is above 2001. Comparing with the
             // previous save could miss a rewrite within the file system's time resolution.
             presetFile("Soft").setLastModificationTime(juce::Time(2001, 0, 1, 0, 0));
             savePresetNamed("Soft");
             answerQuestion("Replace Preset?", "OK");
             EXPECT_TRUE(UserInput::waitFor(
                 [&] { return presetFile("Soft").getLastModificationTime().getYear() > 2001; }, 60000));
         }},
        {"Save Layer Preset under a new name",
         [&] {
             // A fatal failure in a helper returns only from that helper, so the macro is needed
             // to stop this chain too, before it types into a dialog that never opened.
             ASSERT_NO_FATAL_FAILURE(openLayerPresetDialog());
             user.type("Brushy");
             user.key(juce::KeyPress(juce::KeyPress::returnKey));
             EXPECT_TRUE(UserInput::waitFor([&] { return layerPresetFile("Brushy").existsAsFile(); }, 60000));
             // Guards against the layer preset being saved as a stack preset under the same name.
             EXPECT_FALSE(presetFile("Brushy").exists());
         }},
        {"Save Layer Preset, Escape",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLayerPresetDialog());
             user.type("Gone");
             user.key(juce::KeyPress(juce::KeyPress::escapeKey));
             EXPECT_TRUE(UserInput::waitFor([&] { return findNamed(product->component(), "presetNameBox") == nullptr; }, 5000));
             // The absence of a file proves something only after a pause, since a late write would
             // otherwise slip past the check.
             UserInput::settle(300);
             EXPECT_FALSE(layerPresetFile("Gone").exists());
         }},
        {"Save Layer Preset, Replace Preset? Cancel: the naming dialog again, another name",
         [&] {
             layerPresetFile("Brushy").setLastModificationTime(juce::Time(2001, 0, 1, 0, 0));
             ASSERT_NO_FATAL_FAILURE(openLayerPresetDialog());
             user.type("Brushy");
             user.key(juce::KeyPress(juce::KeyPress::returnKey));
             answerQuestion("Replace Preset?", "Cancel");
             ASSERT_TRUE(waitForNamingDialog()) << "the naming dialog comes back";
             // Other.prel appears only if the box holds exactly "Other", so the typed text must
             // replace any name the returning dialog already shows.
             user.type("Other");
             user.key(juce::KeyPress(juce::KeyPress::returnKey));
             EXPECT_TRUE(UserInput::waitFor([&] { return layerPresetFile("Other").existsAsFile(); }, 60000))
                 << "the dialog that came back saves the selected layers";
             EXPECT_EQ(layerPresetFile("Brushy").getLastModificationTime().getYear(), 2001);
         }},
        {"Save Layer Preset, Replace Preset? OK",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openLayerPresetDialog());
             user.type("Brushy");
             user.key(juce::KeyPress(juce::KeyPress::returnKey));
             answerQuestion("Replace Preset?", "OK");
             EXPECT_TRUE(UserInput::waitFor(
                 [&] { return layerPresetFile("Brushy").getLastModificationTime().getYear() > 2001; }, 60000));
             EXPECT_FALSE(presetFile("Brushy").exists());
         }},
        {"Preferences from the File menu, Done",
         [&] {
             // One step up from the bottom picks the File menu's last entry. An entry added below
             // Preferences would be chosen in its place.
             chooseFromMenu(0, 0, 1);
             auto* done = waitForShown("savePreferenceDoneButton");
             ASSERT_NE(done, nullptr);
             UserInput::settle(500);
             user.click(*done);
             EXPECT_TRUE(UserInput::waitFor([&] { return findNamed(product->component(), "preferenceDialog") == nullptr; }, 5000));
         }},
        {"About from the Help menu, a click",
         [&] {
             chooseFromMenu(3, 1, 0);
             auto* about = waitForShown("aboutBox");
             ASSERT_NE(about, nullptr);
             user.click(*about);
             EXPECT_TRUE(UserInput::waitFor([&] { return findNamed(product->component(), "aboutBox") == nullptr; }, 5000));
         }},
        {"Product tips from the info button, Escape",
         [&] {
             auto* info = findNamed(product->component(), "infoButton");
             ASSERT_NE(info, nullptr);
             user.click(*info);
             ASSERT_TRUE(UserInput::waitFor([&] { return product->component().getShareFeature().getTipsWizard() != nullptr; }, 5000));
             ASSERT_TRUE(product->closeStartupTips(user));
         }},
        {"The share panel, Escape",
         [&] {
             auto* save = findNamed(product->component(), "savePhotoButton");
             ASSERT_NE(save, nullptr);
             user.click(*save);
             // Entry "0" showing in the top modal box is the sign that the share panel is open and
             // can receive the Escape.
             ASSERT_NE(waitForInTopModal("0"), nullptr);
             user.key(juce::KeyPress(juce::KeyPress::escapeKey));
             EXPECT_TRUE(UserInput::waitFor([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 5000));
         }},
        {"The share panel's Save, then the save dialog's Escape",
         [&] {
             ASSERT_TRUE(chooseShareEntry("0"));
             // The save starts a moment after the panel closes.
             ASSERT_TRUE(UserInput::waitFor([&] { return dialog() != nullptr; }, 10000));
             user.key(juce::KeyPress(juce::KeyPress::escapeKey));
             EXPECT_TRUE(UserInput::waitFor([&] { return dialog() == nullptr; }, 5000));
         }},
        {"The share panel's Save Preset, then Replace Preset? OK",
         [&] {
             ASSERT_TRUE(chooseShareEntry("2"));
             ASSERT_TRUE(waitForNamingDialog());
             // "Soft" still exists from the earlier chains, which is why the question is sure to
             // come.
             user.type("Soft");
             user.key(juce::KeyPress(juce::KeyPress::returnKey));
             answerQuestion("Replace Preset?", "OK");
         }},
        {"The share panel's Send To: the picture written and the program started with it",
         [&] {
             ASSERT_TRUE(chooseShareEntry("100")) << "the program is not listed";
             const juce::File picture = juce::File::getSpecialLocation(juce::File::userPicturesDirectory)
                                            .getChildFile("Dovomar")
                                            .getChildFile("cat.png");
             ASSERT_TRUE(waitForFile(received, 60000)) << "the program was not started";
             // The whole text is compared: one line with the picture's full path, then the end
             // marker. A second path or a different file name would fail here.
             EXPECT_EQ(received.loadFileAsString(), picture.getFullPathName() + "\n--end--\n");
             EXPECT_EQ(imageSize(picture), juce::Point<int>(600, 400));
         }},
    };

    for (const Chain& chain : chains)
    {
        SCOPED_TRACE(chain.name);
        chain.walk();
        // Checking after each walk, inside its trace, pins a leftover modal window or a dead
        // shortcut on the chain that caused it.
        expectUsable(chain.name, true);
    }
}
