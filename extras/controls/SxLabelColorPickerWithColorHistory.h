#pragma once

#include <vector>

#include "extras/controls/SxColorPaletteList.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxNamingDialog.h"
#include "widgets/SxToolkitCallbacks.h"

class SxImageButton;
class SxImageComponent;
class SxLabel;

// A 200-pixel block that edits one colour of its owner: a caption, a colour
// chip, the 27 buttons of the shared colour history, buttons to add the
// chosen colour to the history and to remove it, "Load" and "Save" for named
// palettes and a reset that clears the history. The owner hears of every
// change through controlCallback. The row listens to the history while it
// lives.
class SxLabelColorPickerWithColorHistory : public SxComponent,
                                           public juce::Button::Listener,
                                           public SxColorPickerCallback,
                                           public ColorHistoryChangedCallback,
                                           public SxNamingDialogCallback,
                                           public SxColorPaletteListCallback
{
  public:
    static constexpr int historyButtonCount = 27;

    // flag has no effect; dialogMode goes to the chip. history and boundColor
    // belong to the owner and must outlive the row.
    SxLabelColorPickerWithColorHistory(const juce::String& name, const juce::String& caption,
                                       ColorHistoryAddon* history, SxRgbaPixel* boundColor, bool flag,
                                       bool dialogMode);
    // Stops listening to the history when it still tells this row.
    ~SxLabelColorPickerWithColorHistory() override;

    // Opens the palette list; a chosen palette becomes the history.
    virtual void showPaletteList();
    // Saves the history as the palette of that name, asking before it
    // replaces one; false when nothing was written (refused name, Cancel, a
    // failed write).
    virtual bool savePalette(const juce::String& name);

    void update() override;
    void buttonClicked(juce::Button* button) override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void colorHistoryChanged(std::vector<SxRgbaPixel> colours, bool edited) override;
    void nameEntered(juce::String name, SxNamingDialog* dialog) override;
    void paletteChosen(juce::String name, std::vector<SxRgbaPixel> colours) override;

    bool isSelectionShown() const;

    SxColorPicker* picker = nullptr;
    SxControlChangedCallback* controlCallback = nullptr;
    EaseComponentAnimator animator;
    ColorHistoryAddon* history = nullptr;
    std::vector<SxColorButton*> colorButtons;
    SxImageButton* removeButton = nullptr;
    SxImageComponent* selectionBorder = nullptr;
    SxComponent* buttonContainer = nullptr;
    SxLabel* paletteLabel = nullptr;
    SxRgbaPixel* boundColor = nullptr;

    static const juce::String paletteLabelPrefix;

  private:
    void refreshButtons();
    void showSelectionAt(const juce::Component& button);
    void tellOwner();
};
