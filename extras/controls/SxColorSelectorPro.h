#pragma once

#include <memory>
#include <vector>

#include "extras/controls/SxColorPaletteList.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxNamingDialog.h"
#include "widgets/SxSlider.h"
#include "widgets/SxToolkitCallbacks.h"

class SxColourSelectorBase;
class SxImageButton;
class SxLabelSliderPro;

// What the two history grids below share: 14 buttons of the shared colour
// history (7 to a row, 26 pixels apart), a remove button enabled after a
// history colour was chosen or one added, and a palette button whose
// pop-over loads a palette into the history ("Load Palette") or saves the
// history under a name ("Save Palette").
class SxColorHistoryGrid : public SxComponent,
                           public juce::Button::Listener,
                           public SxPopoverComboBoxCallback,
                           public SxNamingDialogCallback,
                           public ColorHistoryChangedCallback,
                           public SxColorPaletteListCallback
{
  public:
    static constexpr int buttonCount = 14;

    // Stops listening to the history when it still tells this grid.
    ~SxColorHistoryGrid() override;

    // The history becomes the list; the buttons follow.
    virtual void setColors(const std::vector<SxRgbaPixel>& colours);
    virtual void showPaletteList();
    // As the picker row's: asks before it replaces a palette.
    virtual bool savePalette(const juce::String& name);
    // Opens the pop-over of the palette button.
    void showPaletteMenu();

    void itemChosen(SxPopoverComboBox* popover, int index) override;
    void popoverDismissed(SxPopoverComboBox* popover) override;
    void nameEntered(juce::String name, SxNamingDialog* dialog) override;
    // A chosen palette becomes the history.
    void paletteChosen(juce::String name, std::vector<SxRgbaPixel> colours) override;

    ColorHistoryAddon* history = nullptr;
    std::vector<SxColorButton*> colorButtons;
    SxImageButton* loadButton = nullptr;
    SxImageButton* removeButton = nullptr;
    SxImageButton* addButton = nullptr;
    std::unique_ptr<SxPopoverComboBox> popover;

  protected:
    SxColorHistoryGrid(const juce::String& name, ColorHistoryAddon* history);
    // The buttons with button 0 at (x, y); the three image buttons at their
    // bounds expressions.
    void buildButtons(int x, int y, const juce::String& addBounds, const juce::String& removeBounds,
                      const juce::String& loadBounds);
    void refreshButtons();
    // The history entry of a "colorButton<i>" name (transparent past the end).
    SxRgbaPixel entryOf(const juce::Button& button) const;
    // Told after a palette was loaded into the history.
    virtual void paletteLoaded() {}
};

// A 298-pixel panel that edits one colour of its owner: a colour selector,
// 14 history buttons, red, green and blue rows with number boxes, and
// buttons to add the colour to the history, remove it, and load or save a
// palette. The owner hears of each colour change through controlCallback.
class SxColorSelectorPro : public SxColorHistoryGrid, public juce::ChangeListener, public juce::Slider::Listener
{
  public:
    SxColorSelectorPro(const juce::String& name, ColorHistoryAddon* history, SxControlChangedCallback* callback,
                       SxRgbaPixel* boundColor, int sections, int edgeGap, int colourSpaceGap);
    ~SxColorSelectorPro() override;

    void update() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // A row's drag ended or its number was committed.
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    SxColourSelectorBase* selector = nullptr;
    SxControlChangedCallback* controlCallback = nullptr;
    SxRgbaPixel* boundColor = nullptr;
    SxLabelSliderPro* redSlider = nullptr;
    SxLabelSliderPro* greenSlider = nullptr;
    SxLabelSliderPro* blueSlider = nullptr;
    float redValue = 0.0f, greenValue = 0.0f, blueValue = 0.0f;
    bool chosenFromHistory = false;

  protected:
    void paletteLoaded() override;

  private:
    void tellOwner();
    // The selector's own look; it outlives the selector (released in the destructor).
    std::unique_ptr<SxSliderLookAndFeel> selectorLook;
};

// The owner of a history grid: it decides what the grid's clicks do.
class ColorHistoryComponentOwner
{
  public:
    virtual ~ColorHistoryComponentOwner() = default;
    virtual void addColorRequested() {}
    virtual void removeColorRequested() {}
    virtual void historyColorChosen(SxRgbaPixel colour) {}
};

// A 198-pixel grid of 14 history buttons with add, remove and palette
// buttons that edits nothing itself: it reports clicks to its owner.
class ColorHistoryComponent : public SxColorHistoryGrid
{
  public:
    // Listens to the history while it lives.
    ColorHistoryComponent(const juce::String& name, ColorHistoryAddon* history, ColorHistoryComponentOwner* owner);

    void update() override { refreshButtons(); }
    void buttonClicked(juce::Button* button) override;

    ColorHistoryComponentOwner* owner = nullptr;
};
