#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// One entry of a file dialog's filter list: a description and its patterns
// ("*.png;*.PNG").
struct SxFileDialogFilter
{
    juce::String description;
    juce::String patterns;
};

// What a dialog shows for a caller: its filter list, the entry selected at
// first (counting from 1) and the extension added to a typed name that has
// none (without its dot).
struct SxFileDialogFilterChoice
{
    std::vector<SxFileDialogFilter> filters;
    int selectedFilter = 1;
    juce::String defaultExtension;
};

// The application's open and save dialog: the framework's file browser with a
// filter list of our own in place of the caller's wildcard text. The list is
// one of a few fixed sets, chosen by the kind of dialog and by words in the
// caller's filter text; in a save dialog the entry matching the proposed
// file's extension is selected. Patterns match names ignoring case.
//
// The dialog is a child of the main component, modal over it (showModal /
// endModal), and asynchronous: show() returns at once and the answer reaches
// the callback later, the chosen file or File() when cancelled. The dialog
// deletes itself after answering.
//
// The keyboard: the name box has the focus at open (in a save, the proposed
// name's stem selected, so typing replaces it); Return there accepts what it
// names, a name in the shown folder or a full path of its own (a folder is
// shown instead); a save over an existing file first asks "File already
// exists"; Escape cancels.
class SxFileDialog : public juce::Component,
                     private juce::FileBrowserListener,
                     private juce::ComboBox::Listener,
                     private juce::Button::Listener
{
  public:
    enum class Mode
    {
        open,
        save
    };
    using Callback = std::function<void(const juce::File&)>;

    // The filter list, first selection and default extension for a dialog of
    // mode whose caller asked for callerFilter and proposed proposedFile.
    static SxFileDialogFilterChoice chooseFilters(Mode mode, const juce::String& callerFilter,
                                                  const juce::File& proposedFile);
    // file with ".extension" added when its name has no extension (and
    // extension is not empty).
    static juce::File withDefaultExtension(const juce::File& file, const juce::String& extension);

    // The callers' filter texts.
    static juce::String photoOpenFilter() { return "*.jpg;*.jpeg;*.png;*.tiff;*.tif"; }
    static juce::String photoSaveFilter() { return "*.jpg;*.jpeg;*.png;*.tif"; }
    static juce::String projectOpenFilter(const juce::String& extension) { return "*" + extension; }
    static juce::String projectSaveFilter(const juce::String& extension) { return "*." + extension + ";"; }

    // Opens a dialog over parent and returns it (owned by itself). start: the
    // folder to show or a proposed file (its folder is shown, its name fills
    // the name box); File() starts in the home folder.
    static SxFileDialog* show(juce::Component& parent, const juce::String& title, Mode mode,
                              const juce::File& start, const juce::String& callerFilter, Callback callback);

    // The dialog shown over parent and not yet answered, or null.
    static SxFileDialog* findShownOver(juce::Component& parent);

    ~SxFileDialog() override;

    // The parts, for the owner's tests and pictures.
    juce::FileBrowserComponent& getBrowser() noexcept { return *browser; }
    juce::ComboBox& getFilterBox() noexcept { return filterBox; }
    juce::TextButton& getAcceptButton() noexcept { return acceptButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextEditor* getNameBox() noexcept { return nameBox; }
    const SxFileDialogFilterChoice& getFilterChoice() const noexcept { return choice; }

    // Accepts the file named in the browser (as the accept button and Return
    // do) / cancels (as Escape and the cancel button do).
    void accept();
    void cancel();

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

  private:
    class PatternFilter;

    SxFileDialog(const juce::String& title, Mode mode, const juce::File& start, const juce::String& callerFilter,
                 Callback callback);

    void focusNameBox();
    void selectFilter(int index);
    void finish(const juce::File& file);

    void selectionChanged() override {}
    void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked(const juce::File& file) override;
    void browserRootChanged(const juce::File&) override {}
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;

    Mode mode;
    SxFileDialogFilterChoice choice;
    Callback callback;
    std::vector<std::unique_ptr<PatternFilter>> filters;
    std::unique_ptr<juce::LookAndFeel_V4> look;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    juce::Label titleLabel, filterLabel;
    juce::ComboBox filterBox;
    juce::TextButton acceptButton, cancelButton;
    // The browser's name box (null if the framework's browser has none).
    juce::TextEditor* nameBox = nullptr;
    bool answered = false;
    // The overwrite question is open or its answer is on its way.
    bool asking = false;
};
