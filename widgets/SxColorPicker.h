#pragma once

#include <memory>

#include <juce_gui_extra/juce_gui_extra.h>

#include "image/SxRgbaPixel.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"
#include "widgets/SxComponent.h"

class SxCallOutBox;
class SxDialogPanelComponent;
class SxImageButton;

// Told by a colour control that it now shows a colour.
class SxColorPickerCallback
{
  public:
    virtual void colorChanged(juce::Component* source, SxRgbaPixel colour) {}

  protected:
    ~SxColorPickerCallback() = default;
};

// A colour-filled button without a selector. Pressed or hovered it shows a
// darkened veil; a transparent outline colour leaves it invisible then.
class SxColorButton : public juce::Button, public SxUpdateComponent
{
  public:
    SxColorButton(const juce::String& name, juce::Colour colour, juce::Colour outlineColour,
                  bool drawOutline);

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    juce::Colour colour;
    juce::Colour outlineColour;
    bool drawOutline = false;
};

// A button showing "transparent": four squares, white and black, each half
// its width and height, in the chip's frame and with the chip's veils.
class SxTransparencyColorButton : public juce::Button
{
  public:
    explicit SxTransparencyColorButton(const juce::String& name) : juce::Button(name) {}
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

// The framework's colour selector with the toolkit's slider look: its
// component sliders, named "Red", "Green", "Blue" and "Alpha" (the captions
// it draws), have an editable 40 x 20 box left of the track that shows and
// takes their value in decimal; its background is the panels' dark grey so
// the white captions read.
class SxColorSelector : public juce::ColourSelector
{
  public:
    static constexpr int chipFlags = showColourAtTop | showSliders | showColourspace;

    SxColorSelector(int flags, int edgeGap, int gapAroundColourSpace);

    // The component sliders, in the order red, green, blue, alpha.
    juce::Array<juce::Slider*> getComponentSliders() const;
};

// The inner side of the chip's canvas intercept: the chip is also a button,
// whose own mouseUp must stay the button's, so the view's release reaches it
// under another name.
class SxColorPickerCanvasIntercept : public GenericAppDocumentMouseInterceptCallback
{
  public:
    void mouseUp(const juce::MouseEvent& event) override { canvasMouseUp(event); }
    virtual void canvasMouseUp(const juce::MouseEvent& event) = 0;

  protected:
    ~SxColorPickerCanvasIntercept() = default;
};

// The colour chip: a small button filled with its colour. A click opens the
// colour selector in a call-out pointing at the chip and waits in the
// call-out's modal loop; while it is open a release on the canvas over a
// painted pixel picks that pixel's colour, and one outside the image closes
// it. Every change is reported at once to callback. In dialog mode the
// selector opens in a "Select Color" dialog instead: in a call-out on a main
// component wider than 320 pixels, else covering it, closed with Done or
// Escape, which report the colour.
class SxColorPicker : public SxColorPickerCanvasIntercept,
                      public juce::Button,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback,
                      public juce::KeyListener
{
  public:
    SxColorPicker(const juce::String& name, juce::Colour colour, juce::Colour outlineColour, bool dialogMode);
    // Closes an open call-out first.
    ~SxColorPicker() override;

    virtual void setShowAlpha(bool show);

    // Shows the colour without reporting it; ignored while disabled.
    void setColor(SxRgbaPixel colour);
    SxRgbaPixel getColor() const;
    void setPickerEnabled(bool enabled);
    void setReportLive(bool live) { reportLive = live; }
    void setReportOnClose(bool report) { reportOnClose = report; }

    bool isOpen() const { return callOutBox != nullptr || dialogPanel != nullptr; }
    SxDialogPanelComponent* getDialogPanel() const { return dialogPanel; }
    SxImageButton* getDoneButton() const { return doneButton; }
    SxColorSelector* getSelector() const { return selector; }
    SxCallOutBox* getCallOutBox() const { return callOutBox; }

    void canvasMouseUp(const juce::MouseEvent& event) override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* component) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Button::keyPressed;

    SxColorPickerCallback* callback = nullptr;

  protected:
    // Places the dialog's parts once the default layout is done.
    virtual void layoutDialog(SxDialogPanelComponent&, SxImageButton&, juce::Label&) {}
    // True when the dialog always covers the main component.
    virtual bool dialogCoversMain() const { return false; }
    void report(juce::Colour reported);

    juce::Colour colour;
    juce::Colour outlineColour;
    bool pickerEnabled = true;
    bool showAlpha = false;

  private:
    void openInCallOut();
    void openDialog();
    // Closes the dialog: the selector goes back to the chip; Done reports.
    void closeDialog(bool reportColour);
    // Runs the call-out's loop until it is dismissed; false when the chip
    // was deleted in it (then nothing of it may be touched).
    bool runCallOutLoop();
    void makeSelector(juce::Colour current);

    bool reportLive = true;
    bool reportOnClose = false;
    bool dialogMode = false;
    // The call-out takes toolkit components: the selector sits in this holder.
    std::unique_ptr<SxComponent> selectorHolder;
    SxColorSelector* selector = nullptr;
    SxCallOutBox* callOutBox = nullptr;
    // The "Select Color" dialog while it is open (dialog mode).
    SxDialogPanelComponent* dialogPanel = nullptr;
    SxImageButton* doneButton = nullptr;
    bool dialogInCallOut = false;
};

// A chip that shows and reports its colour's alpha: its selector has the
// alpha slider, a colour with alpha 0 shows as a checkerboard, and every
// change is reported at once. In dialog mode the "Select Color" dialog
// always covers the main component and is closed with its "OK" button.
class SxTransparentColorPicker : public SxColorPicker
{
  public:
    SxTransparentColorPicker(const juce::String& name, juce::Colour colour, juce::Colour outlineColour,
                             bool dialogMode);

    // The alpha slider always stays.
    void setShowAlpha(bool) override { SxColorPicker::setShowAlpha(true); }
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

  protected:
    void layoutDialog(SxDialogPanelComponent& panel, SxImageButton& done, juce::Label& doneLabel) override;
    bool dialogCoversMain() const override { return true; }
};
