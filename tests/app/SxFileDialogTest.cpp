// The open and save dialog: its filter sets, selection and default extension,
// and the dialog itself over the main component.
#include "tests/app/AppComponentFixtures.h"

#include "app/SxFileDialog.h"

namespace
{
juce::StringArray filterPatterns(const SxFileDialogFilterChoice& choice)
{
    juce::StringArray patterns;
    for (const SxFileDialogFilter& filter : choice.filters)
        patterns.add(filter.description + " " + filter.patterns);
    return patterns;
}

// The files the dialog's list shows once it has read the folder.
juce::StringArray listedNames(SxFileDialog& dialog)
{
    juce::StringArray names;
    juce::DirectoryContentsList* list = nullptr;
    for (auto* child : dialog.getBrowser().getChildren())
        if (auto* display = dynamic_cast<juce::DirectoryContentsDisplayComponent*>(child))
            list = &display->directoryContentsList;
    if (list == nullptr)
        return {"(no list)"};
    const auto start = juce::Time::getMillisecondCounter();
    while (list->isStillLoading() && juce::Time::getMillisecondCounter() - start < 10000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    for (int i = 0; i < list->getNumFiles(); ++i)
        names.add(list->getFile(i).getFileName());
    names.sort(false);
    return names;
}
} // namespace

TEST(SxFileDialogFilters, SetSelectionAndDefaultExtensionByCaller)
{
    using Mode = SxFileDialog::Mode;
    const juce::String photoOpen = SxFileDialog::photoOpenFilter(), photoSave = SxFileDialog::photoSaveFilter();
    const juce::String openImages = "All *.jpg;*.JPG;*.JPEG;*.jpeg;*.png;*.PNG;*.tiff;*.tif;*.TIFF|JPG "
                                    "*.jpg;*.JPG;*.JPEG;*.jpeg|PNG *.png;*.PNG|TIFF *.tiff;*.tif;*.TIFF";
    const juce::String saveImages = "JPG *.jpg;*.JPG;*.JPEG;*.jpeg|PNG *.png;*.PNG|TIFF *.tiff;*.tif;*.TIFF";
    struct Case
    {
        Mode mode;
        juce::String filter, proposed, sets;
        int selected;
        const char* extension;
    };
    const Case cases[] = {
        {Mode::open, photoOpen, "", openImages, 1, "png"},
        {Mode::save, photoSave, "/p/photo.TIF", saveImages, 3, "png"},
        {Mode::save, photoSave, "/p/photo.tiff", saveImages, 3, "png"},
        {Mode::save, photoSave, "/p/photo.gif", saveImages, 2, "png"},
        {Mode::save, photoSave, "/p/photo.JPEG", saveImages, 1, "png"},
        {Mode::save, photoSave, "/p/photo", saveImages, 2, "png"},
        // Projects: only *.dovp, whatever else the caller's text holds.
        {Mode::open, SxFileDialog::projectOpenFilter("dovp"), "", "Project *.dovp", 1, "png"},
        {Mode::open, "*.jpg;*.dovp", "", "Project *.dovp", 1, "png"},
        {Mode::save, SxFileDialog::projectSaveFilter("dovp"), "/p/work.jpg", "Project *.dovp", 1, "dovp"},
        // The words are looked for in order: dvz before dovp.
        {Mode::save, "*.dovp;*.dvz", "", "Project *.dvz", 1, "png"},
        {Mode::open, "*.dvc", "", "Color Palette *.dvc", 1, "png"},
        {Mode::save, "*.binproj", "", "Bin Project *.binproj", 1, "binproj"},
        {Mode::save, "*.*", "", "Anything *.*", 1, "png"},
        // One pattern after splitting (quoted text is not split) gives the extension.
        {Mode::save, " *.webp , ", "", saveImages, 2, "webp"},
        {Mode::save, "\"*.a;b\"", "", saveImages, 2, "a;b\""},
        {Mode::save, "*.jpg,*.png", "", saveImages, 2, "png"},
    };
    for (const Case& c : cases)
    {
        const auto choice = SxFileDialog::chooseFilters(
            c.mode, c.filter, c.proposed.isEmpty() ? juce::File() : juce::File(c.proposed));
        EXPECT_EQ(filterPatterns(choice).joinIntoString("|"), c.sets) << c.filter << " " << c.proposed;
        EXPECT_EQ(choice.selectedFilter, c.selected) << c.filter << " " << c.proposed;
        EXPECT_EQ(choice.defaultExtension, c.extension) << c.filter;
    }

    EXPECT_EQ(SxFileDialog::withDefaultExtension(juce::File("/p/painting"), "png").getFullPathName(),
              "/p/painting.png");
    EXPECT_EQ(SxFileDialog::withDefaultExtension(juce::File("/p/painting"), "dovp").getFullPathName(),
              "/p/painting.dovp");
    EXPECT_EQ(SxFileDialog::withDefaultExtension(juce::File("/p/painting.JPG"), "png").getFullPathName(),
              "/p/painting.JPG");
}

// The list follows the chosen filter and matches names in any case; a typed
// name without extension is saved with the default one; the dialog is modal
// over the main component until it answers.
TEST_F(AppComponentTest, FileDialogListsByFilterAndAnswersOnce)
{
    const ScratchFolder scratch;
    for (const char* name : {"photo.TIF", "b.png", "c.Jpg", "notes.txt", "work.dovp"})
        scratch.file(name).replaceWithText("x");
    auto component = makeComponent();

    int answers = 0;
    juce::File answer;
    auto* dialog = SxFileDialog::show(*component, "Save Image Location", SxFileDialog::Mode::save,
                                      scratch.file("photo.TIF"), SxFileDialog::photoSaveFilter(),
                                      [&](const juce::File& file) {
                                          ++answers;
                                          answer = file;
                                      });
    juce::Component::SafePointer<SxFileDialog> watch(dialog);
    EXPECT_TRUE(dialog->isCurrentlyModal(false));
    EXPECT_EQ(dialog->getFilterBox().getSelectedId(), 3);
    EXPECT_EQ(listedNames(*dialog), juce::StringArray({"photo.TIF"}));
    dialog->getFilterBox().setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(listedNames(*dialog), juce::StringArray({"c.Jpg"}));

    dialog->getBrowser().setFileName("painting");
    dialog->getAcceptButton().triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return watch == nullptr; }, 5000));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, scratch.file("painting.png"));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Open Project lists only its own files; Escape cancels with File().
    dialog = SxFileDialog::show(*component, "Open Project", SxFileDialog::Mode::open, scratch.folder,
                                SxFileDialog::projectOpenFilter("dovp"), [&](const juce::File& file) {
                                    ++answers;
                                    answer = file;
                                });
    watch = dialog;
    EXPECT_EQ(listedNames(*dialog), juce::StringArray({"work.dovp"}));
    EXPECT_TRUE(dialog->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    ASSERT_TRUE(pumpUntil([&] { return watch == nullptr; }, 5000));
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(answer, juce::File());
}

// Get Photo and Save Photo through the dialog: the chosen photo opens, a
// cancelled dialog keeps the stored location, and the save dialog proposes
// the photo's own type and writes a typed name as PNG.
TEST_F(AppComponentTest, GetPhotoAndSavePhotoGoThroughTheDialog)
{
    const ScratchFolder scratch;
    const juce::File photo = writePhoto(scratch, "photo.jpg", 120, 80);
    auto component = makeComponent();
    component->getSettings()->setValue("ImagePath", "/kept/location.jpg");
    auto dialogChild = [&] { return SxFileDialog::findShownOver(*component); };
    auto countDialogs = [&] {
        int count = 0;
        for (auto* child : component->getChildren())
            count += dynamic_cast<SxFileDialog*>(child) != nullptr ? 1 : 0;
        return count;
    };

    component->getPhoto();
    SxFileDialog* dialog = dialogChild();
    ASSERT_NE(dialog, nullptr);
    // Ctrl+O again while it is shown (Get Photo stays on without a photo).
    EXPECT_TRUE(component->getCommandManager().getKeyMappings()->keyPressed(
        juce::KeyPress('o', juce::ModifierKeys::commandModifier, 0), component.get()));
    EXPECT_EQ(countDialogs(), 1);
    EXPECT_EQ(dialog->getFilterChoice().filters.size(), 4u);
    dialog->cancel();
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), "/kept/location.jpg");
    EXPECT_EQ(component->getDocument()->getWorkingImage(), nullptr);

    component->getPhoto();
    dialog = dialogChild();
    ASSERT_NE(dialog, nullptr);
    dialog->getBrowser().setRoot(scratch.folder);
    dialog->getBrowser().setFileName("photo.jpg");
    dialog->accept();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    ASSERT_NE(component->getDocument()->getWorkingImage(), nullptr);

    component->savePhoto();
    dialog = dialogChild();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFilterBox().getSelectedId(), 1); // JPG, as the photo
    EXPECT_EQ(dialog->getBrowser().getRoot(), scratch.folder);
    dialog->getBrowser().setFileName("painting");
    dialog->accept();
    ASSERT_TRUE(pumpUntil([&] { return scratch.file("painting.png").existsAsFile(); }));
    EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");
    EXPECT_TRUE(pumpUntil([&] { return countDialogs() == 0; }, 2000));
}
