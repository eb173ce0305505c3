/*
 * Shows a modal file dialog inside a parent component and hands the chosen file, or an empty one
 * on cancel, to a callback. The caller's filter text and the proposed file decide the filter
 * entries, the preselected one and the ending added to a bare name. Buttons, keys and double
 * clicks lead to accept or cancel, and both end in finish, which answers at most once, ends the
 * modal state and lets the dialog be deleted. Saving over an existing file first asks in a second
 * window, and the dialog takes no other accept while that question is open.
 */
#include "app/SxFileDialog.h"

#include "platform/SxDeferredDelete.h"
#include "platform/SxModalAnswer.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const std::vector<SxFileDialogFilter>& openImageFilters()
{
    // Both letter cases appear in the text shown in the type box; the matching in PatternFilter
    // ignores case anyway.
    static const std::vector<SxFileDialogFilter> filters = {
        {"All", "*.jpg;*.JPG;*.JPEG;*.jpeg;*.png;*.PNG;*.tiff;*.tif;*.TIFF"},
        {"JPG", "*.jpg;*.JPG;*.JPEG;*.jpeg"},
        {"PNG", "*.png;*.PNG"},
        {"TIFF", "*.tiff;*.tif;*.TIFF"}};
    return filters;
}

const std::vector<SxFileDialogFilter>& saveImageFilters()
{
    // saveFilterForExtension returns positions in this list counted from 1, so the two must change
    // together.
    static const std::vector<SxFileDialogFilter> filters = {
        {"JPG", "*.jpg;*.JPG;*.JPEG;*.jpeg"}, {"PNG", "*.png;*.PNG"}, {"TIFF", "*.tiff;*.tif;*.TIFF"}};
    return filters;
}

// The words that replace the image sets, in the order they are looked for.
struct CallerWordSet
{
    // Looked for anywhere in the caller's filter text, with its case respected.
    const char* word;
    SxFileDialogFilter filter;
};
// The first word found wins: a filter holding both "dvz" and "dvw" gives only the "*.dvz" entry.
const std::vector<CallerWordSet>& callerWordSets()
{
    static const std::vector<CallerWordSet> sets = {{"dvz", {"Project", "*.dvz"}},
                                                    {"dvw", {"Project", "*.dvw"}},
                                                    {"dvc", {"Color Palette", "*.dvc"}},
                                                    {"dovp", {"Project", "*.dovp"}},
                                                    {"binproj", {"Bin Project", "*.binproj"}},
                                                    {"*.*", {"Anything", "*.*"}}};
    return sets;
}

// An unknown or absent ending selects PNG, in step with the "png" that chooseFilters starts from
// as default extension.
int saveFilterForExtension(const juce::String& extension)
{
    const juce::String lower = extension.toLowerCase();
    if (lower == ".jpg" || lower == ".jpeg")
        return 1;
    if (lower == ".tiff" || lower == ".tif")
        return 3;
    return 2;
}

// The dialogs' dark greys, matching the application's panels.
juce::LookAndFeel_V4::ColourScheme dialogColours()
{
    // The order is that of JUCE's colour scheme: window, widget and menu background, outline,
    // text, fill, highlighted text, highlighted fill, menu text.
    return {0xff414141, 0xff2d2d2d, 0xff404040, 0xff5e5e5e, 0xfff5f5f5,
            0xff5e5e5e, 0xffffffff, 0xff6a6a6a, 0xfff5f5f5};
}
} // namespace

//==== Choosing the filters ==============================================================================

SxFileDialogFilterChoice SxFileDialog::chooseFilters(Mode mode, const juce::String& callerFilter,
                                                     const juce::File& proposedFile)
{
    // selectedFilter counts from 1 because it doubles as a combo box id, where 0 means that
    // nothing is selected.
    SxFileDialogFilterChoice choice;
    if (mode == Mode::open)
    {
        choice.filters = openImageFilters();
        choice.selectedFilter = 1;
    }
    else
    {
        choice.filters = saveImageFilters();
        choice.selectedFilter = saveFilterForExtension(proposedFile.getFileExtension());
    }

    for (const CallerWordSet& set : callerWordSets())
        if (callerFilter.contains(set.word))
        {
            // The single entry replaces the whole image list, so the selection must go back to 1:
            // a proposed ".tif" had set it to 3, which no longer exists.
            choice.filters = {set.filter};
            choice.selectedFilter = 1;
            break;
        }

    choice.defaultExtension = "png";
    if (mode == Mode::save)
    {
        juce::StringArray patterns;
        patterns.addTokens(callerFilter, ";,", "\"'");
        patterns.trim();
        patterns.removeEmptyStrings();
        // Only a filter with exactly one definite pattern changes the ending: "*.dovp" gives
        // "dovp", while "*.jpg;*.png" has two patterns and "*.*" has nothing left without its
        // stars and dots, so both keep "png".
        if (patterns.size() == 1 && patterns[0].removeCharacters("*.").isNotEmpty())
            choice.defaultExtension = patterns[0].fromFirstOccurrenceOf(".", false, false);
    }
    return choice;
}

juce::File SxFileDialog::withDefaultExtension(const juce::File& file, const juce::String& extension)
{
    // "painting" with "png" becomes "painting.png". A name that already has an ending, such as
    // "painting.v2", is left alone.
    if (extension.isEmpty() || file.getFileName().isEmpty() || file.getFileExtension().isNotEmpty())
        return file;
    return file.getSiblingFile(file.getFileName() + "." + extension);
}

//==== The dialog ========================================================================================

// Matches a name against one filter entry's patterns, ignoring case. Folders
// are always listed. Immutable, so the browser's scanning thread may read it.
class SxFileDialog::PatternFilter : public juce::FileFilter
{
  public:
    explicit PatternFilter(const SxFileDialogFilter& entry) : juce::FileFilter(entry.description)
    {
        // Splits at semicolons and commas and drops blanks, so "*.png; *.PNG" gives two patterns.
        patterns.addTokens(entry.patterns, ";,", "\"'");
        patterns.trim();
        patterns.removeEmptyStrings();
    }
    bool isFileSuitable(const juce::File& file) const override
    {
        const juce::String name = file.getFileName();
        for (const juce::String& pattern : patterns)
            if (name.matchesWildcard(pattern, true))
                return true;
        return false;
    }
    bool isDirectorySuitable(const juce::File&) const override { return true; }

  private:
    juce::StringArray patterns;
};

// The dialog deletes itself after its answer, so the caller must not delete the returned pointer,
// nor rely on it once the callback has run.
SxFileDialog* SxFileDialog::show(juce::Component& parent, const juce::String& title, Mode mode,
                                 const juce::File& start, const juce::String& callerFilter, Callback callback)
{
    juce::File first = start;
    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // An empty start means the home folder. When the start's folder is gone, the proposed name is
    // kept and moved home: "/gone/a.png" becomes "a.png" in the home folder.
    if (first == juce::File())
        first = home;
    else if (!first.isDirectory() && !first.getParentDirectory().isDirectory())
        first = home.getChildFile(first.getFileName());

    auto* dialog = new SxFileDialog(title, mode, first, callerFilter, std::move(callback));
    parent.addAndMakeVisible(dialog);
    // Leaves 20 pixels on each side within the limits: a parent of 600 x 400 gives 560 x 360.
    // Below the minimum the dialog may be larger than its parent.
    const int width = juce::jlimit(420, 720, parent.getWidth() - 40);
    const int height = juce::jlimit(320, 500, parent.getHeight() - 40);
    dialog->setBounds(parent.getLocalBounds().withSizeKeepingCentre(width, height));
    // finish ends the modal state by the same two ways, so a change to one needs the other.
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(dialog, true);
    else
        dialog->enterModalState(false);
    dialog->toFront(true);
    // Must come after the dialog is visible in its parent, because focusNameBox does nothing for a
    // box that is not showing.
    dialog->focusNameBox();
    return dialog;
}

// An answered dialog can stay a child of the parent until it is deleted, so it is passed over
// here.
SxFileDialog* SxFileDialog::findShownOver(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* dialog = dynamic_cast<SxFileDialog*>(child); dialog != nullptr && !dialog->answered)
            return dialog;
    return nullptr;
}

SxFileDialog::SxFileDialog(const juce::String& title, Mode dialogMode, const juce::File& start,
                           const juce::String& callerFilter, Callback answer)
    : mode(dialogMode),
      choice(chooseFilters(dialogMode, callerFilter, start)),
      callback(std::move(answer)),
      look(std::make_unique<juce::LookAndFeel_V4>(dialogColours()))
{
    setName("fileDialog");
    setWantsKeyboardFocus(true);
    setLookAndFeel(look.get());

    // Built before the browser, which keeps a plain pointer to the filter in use. Each filter has
    // its own allocation, so its address stays fixed while the vector grows.
    for (const SxFileDialogFilter& entry : choice.filters)
        filters.push_back(std::make_unique<PatternFilter>(entry));

    int flags = juce::FileBrowserComponent::canSelectFiles;
    flags |= mode == Mode::open ? juce::FileBrowserComponent::openMode
                                : juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
    const int selected = juce::jlimit(1, (int)choice.filters.size(), choice.selectedFilter);
    browser = std::make_unique<juce::FileBrowserComponent>(flags, start, filters[(size_t)selected - 1].get(),
                                                           nullptr);
    browser->setFilenameBoxLabel("Name:");
    browser->addListener(this);
    addAndMakeVisible(*browser);
    // Return in the name box answers at once (a typed full path too, where the
    // browser alone would only show its folder); Escape there cancels.
    for (auto* child : browser->getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*>(child))
            nameBox = box;
    // The box is found by searching the browser's children, so it may be null; focusNameBox allows
    // for that too.
    if (nameBox != nullptr)
    {
        nameBox->onReturnKey = [this] { accept(); };
        nameBox->onEscapeKey = [this] { cancel(); };
    }

    titleLabel.setText(title, juce::dontSendNotification);
    titleLabel.setFont(juce::Font(15.0f, juce::Font::bold));
    titleLabel.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(titleLabel);

    filterLabel.setText("Type:", juce::dontSendNotification);
    filterLabel.setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(filterLabel);
    // Ids run from 1 in the order of the filters, which is what selectFilter expects as its index.
    int id = 1;
    for (const SxFileDialogFilter& entry : choice.filters)
        filterBox.addItem(entry.description + " (" + entry.patterns.replace(";", ", ") + ")", id++);
    // No notification is needed, since the browser was created with this same filter.
    filterBox.setSelectedId(selected, juce::dontSendNotification);
    filterBox.addListener(this);
    addAndMakeVisible(filterBox);

    acceptButton.setButtonText(mode == Mode::open ? "Open" : "Save");
    acceptButton.addListener(this);
    addAndMakeVisible(acceptButton);
    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(this);
    addAndMakeVisible(cancelButton);
}

// Destroying a dialog that was never answered does not call the callback.
SxFileDialog::~SxFileDialog()
{
    browser->removeListener(this);
    // The browser goes before the filters it reads and the look it draws with.
    removeChildComponent(browser.get());
    browser.reset();
    // A component must let go of its look before the look is destroyed with the other members.
    setLookAndFeel(nullptr);
}

void SxFileDialog::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(45, 45, 45));
    g.setColour(juce::Colour(65, 65, 65));
    g.fillRect(getLocalBounds().reduced(3));
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.drawRect(getLocalBounds(), 1);
}

void SxFileDialog::resized()
{
    // Strips are cut from the edges and the browser gets what remains. A 560 x 360 dialog has 536
    // x 336 inside its margin, and after title, gaps and button row the browser is 536 x 268.
    auto area = getLocalBounds().reduced(12);
    titleLabel.setBounds(area.removeFromTop(26));
    area.removeFromTop(4);
    auto bottom = area.removeFromBottom(28);
    area.removeFromBottom(10);
    browser->setBounds(area);

    cancelButton.setBounds(bottom.removeFromRight(90));
    bottom.removeFromRight(8);
    acceptButton.setBounds(bottom.removeFromRight(90));
    bottom.removeFromRight(16);
    filterLabel.setBounds(bottom.removeFromLeft(48));
    bottom.removeFromLeft(6);
    // Takes what the buttons and the label left of the row, up to 320: at a dialog width of 560
    // that is 278.
    filterBox.setBounds(bottom.removeFromLeft(juce::jmin(bottom.getWidth(), 320)));
}

bool SxFileDialog::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        cancel();
        return true;
    }
    // Other keys are passed on as not handled.
    return false;
}

void SxFileDialog::focusNameBox()
{
    if (nameBox == nullptr || !nameBox->isShowing())
        return;
    nameBox->grabKeyboardFocus();
    // A save proposes a name: its stem is selected, so typing replaces it and
    // keeps the ending.
    const juce::String name = nameBox->getText();
    if (mode == Mode::save && name.isNotEmpty())
    {
        // "photo.final.png" has its last dot at 11, so "photo.final" is selected. A name without a
        // dot, or with its only dot in front, is selected whole.
        const int dot = name.lastIndexOfChar('.');
        nameBox->setHighlightedRegion({0, dot > 0 ? dot : name.length()});
    }
}

void SxFileDialog::selectFilter(int index)
{
    // Guards the index below; a combo box without a selection reports 0.
    if (index < 1 || index > (int)filters.size())
        return;
    browser->setFileFilter(filters[(size_t)index - 1].get());
}

void SxFileDialog::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &filterBox)
        selectFilter(filterBox.getSelectedId());
}

void SxFileDialog::buttonClicked(juce::Button* button)
{
    if (button == &acceptButton)
        accept();
    else if (button == &cancelButton)
        cancel();
}

void SxFileDialog::fileDoubleClicked(const juce::File&)
{
    // The file passed in is not used: accept reads the browser's current selection, the same way
    // as for the button.
    accept();
}

void SxFileDialog::accept()
{
    // While the overwrite question is open, another Return or double click must not start a second
    // one.
    if (answered || asking)
        return;
    // The name box's text: a name in the shown folder, or a path of its own.
    juce::File file = browser->getSelectedFile(0);
    // An empty name box resolves to the shown folder itself, so there is nothing to accept.
    if (file == browser->getRoot())
        return;
    // A typed folder is entered instead of chosen, and the name box is cleared for the next name.
    if (file.isDirectory())
    {
        browser->setRoot(file);
        browser->setFileName({});
        return;
    }
    // A name that does not exist is ignored when opening, and the dialog stays up.
    if (mode == Mode::open)
    {
        if (file.existsAsFile())
            finish(file);
        return;
    }

    // Added before the existence check, so that the question is about the file that would really
    // be written: typing "painting" asks about an existing "painting.png".
    file = withDefaultExtension(file, choice.defaultExtension);
    if (!file.exists())
    {
        finish(file);
        return;
    }
    // The answer comes on a later message (not inside the framework's walk
    // over its modal windows): it ends this dialog and the save runs a modal
    // activity window.
    asking = true;
    // The answer may come after the dialog has gone; the safe pointer is then null and the handler
    // does nothing.
    juce::Component::SafePointer<SxFileDialog> dialog(this);
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::WarningIcon)
                                     .withTitle("File already exists")
                                     .withMessage("There's already a file called: " + file.getFullPathName() +
                                                  "\n\nAre you sure you want to overwrite it?")
                                     .withButton("Overwrite")
                                     .withButton("Cancel")
                                     .withAssociatedComponent(this),
                                 sxModalAnswer([dialog, file](int result) {
                                     auto* d = dialog.getComponent();
                                     if (d == nullptr)
                                         return;
                                     // Cleared whatever the answer, so that after a refusal the
                                     // user can change the name and accept again. Result 1 is the
                                     // first button, Overwrite.
                                     d->asking = false;
                                     if (result == 1)
                                         d->finish(file);
                                     else
                                         d->focusNameBox();
                                 }));
}

void SxFileDialog::cancel()
{
    // The empty file is how the callback learns that nothing was chosen.
    finish({});
}

void SxFileDialog::finish(const juce::File& file)
{
    if (answered)
        return;
    // Set before anything else, so that a second call while the modal state ends or the callback
    // runs returns at once.
    answered = true;
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(this);
    else if (isCurrentlyModal(false))
        exitModalState(0);
    // Hidden at once because the deletion comes later and the callback may show windows of its
    // own.
    setVisible(false);
    // The answer first, then the dialog goes (not from inside its own handlers).
    Callback answer = std::move(callback);
    // The callback has been moved to a local by now, so the call below needs no member of the
    // dialog.
    sxDeleteWhenIdle(this);
    if (answer)
        answer(file);
}
