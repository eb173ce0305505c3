#pragma once

#include "image/SxRgbaPixel.h"
#include "widgets/SxComponent.h"

// The toolkit's picture components and image buttons. None is bound to a
// model value: update() does nothing. Clicks are reported through the
// framework's button listener unless a class says otherwise.

// Where the picture components look for the images named by file
// (SxImageComponent::setImageFile, SxImageButton::setImageFiles): the folder
// "Images" beside the executable. Only plain file names are looked up there.
juce::File sxImageFileFolder();
// The colour image of that file name in the folder, or the null image.
juce::Image sxLoadImageFile(const juce::String& fileName);

class SxImageComponent : public juce::ImageComponent, public SxUpdateComponent
{
public:
    explicit SxImageComponent(const juce::String& name = {});

    // Shows the image of that file of sxImageFileFolder(); the image is kept
    // when the file does not load.
    void setImageFile(const juce::String& fileName);

    juce::String imageFile;
};

// A framework image button that keeps its image settings where its
// subclasses can paint with them (the framework's are private).
class SxImageButton : public juce::ImageButton, public SxUpdateComponent
{
public:
    explicit SxImageButton(const juce::String& name = {});
    // Deletes its children (icons, badges), last first.
    ~SxImageButton() override;

    // The framework's setImages, remembered for painting and hit testing.
    void setImages(bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                   bool preserveImageProportions, const juce::Image& normalImage, float imageOpacityWhenNormal,
                   juce::Colour overlayColourWhenNormal, const juce::Image& overImage, float imageOpacityWhenOver,
                   juce::Colour overlayColourWhenOver, const juce::Image& downImage, float imageOpacityWhenDown,
                   juce::Colour overlayColourWhenDown, float hitTestAlphaThreshold = 0.0f);

    // Loads both files of sxImageFileFolder(); when both load, shows the
    // normal one, and the down one while hovered or pressed, stretched to
    // the button. Otherwise the images stay as they were.
    void setImageFiles(const juce::String& normalFile, const juce::String& downFile);

    // Where the current image was last drawn.
    juce::Rectangle<int> getImageBounds() const { return imageBounds; }

    juce::String normalImageFile;
    juce::String downImageFile;

protected:
    // Where the image goes in a button of size w x h when rescaling with
    // proportions kept; the framework fits it inside and centres it.
    virtual juce::Rectangle<int> proportionalPlacement(int imageW, int imageH, int w, int h) const;

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    bool hitTest(int x, int y) override;

    juce::Image getCurrentImage() const;

    bool scaleImageToFit = false;
    bool preserveProportions = false;
    float alphaThreshold = 0.0f;
    float normalOpacity = 1.0f, overOpacity = 1.0f, downOpacity = 1.0f;
    juce::Colour normalOverlay, overOverlay, downOverlay;
    juce::Rectangle<int> imageBounds;
};

// The caption button drawn from three image slices: the outlined
// "Button_Cyan_*" set, and the filled "*_Active" set while pressed or when
// alternateLook asks for the filled look.
class SxThreeImageButton : public juce::Button, public SxUpdateComponent
{
public:
    SxThreeImageButton(const juce::String& name, const juce::String& text, bool alternateLook);
    ~SxThreeImageButton() override;

    virtual juce::Label* getLabel() { return label; }

    juce::Image leftImage, middleImage, rightImage;
    juce::Image leftDownImage, middleDownImage, rightDownImage;
    // Draws the down set at full opacity whatever the mouse does.
    bool highlighted = false;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    // The framework's enabling cannot be overridden: the images follow it here.
    void enablementChanged() override;
    void loadImages();
    void paintSlices(juce::Graphics& g, bool isMouseOver, bool isButtonDown);

    bool alternateLook;
    juce::String text;
    juce::Label* label = nullptr;
};

// A top-bar button of the main window: an icon over a background that shows
// while hovered ("butn_tool") and pressed ("butn_tool-down").
class SxMainMenuButton : public SxImageButton
{
public:
    SxMainMenuButton(const juce::String& name, const juce::Image& icon, const juce::String& tooltip);

    // Shows the hover background also without hover.
    void setBackgroundShown(bool shown);
    bool isPressed() const { return pressed; }

    // When set, pressing, releasing and leaving the pressed button are each
    // reported to the main component.
    bool reportsPress = false;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

protected:
    void setBackgroundImages();

    bool backgroundShown = false;
    bool pressed = false;
    SxImageComponent* iconComponent = nullptr;
};

// A top-bar button with a count badge in its lower right corner (the news button).
class SxNotifyButton : public SxMainMenuButton
{
public:
    SxNotifyButton(const juce::String& name, const juce::Image& icon, const juce::String& tooltip);
    ~SxNotifyButton() override;

    // Shows n clamped to 0..9; the badge shows only for a count other than 0.
    virtual void setCount(int n);
    int getCount() const { return count; }

    juce::ImageComponent* badge = nullptr;
    juce::Label* numberLabel = nullptr;

private:
    int count = 0;
};

// A text button painted as a rounded rectangle in two colour pairs (normal and pressed).
class SxRoundRectangleButton : public juce::Button, public SxUpdateComponent
{
public:
    SxRoundRectangleButton(const juce::String& name, const juce::String& text, const juce::String& tooltip,
                           int cornerRadius, SxRgbaPixel outlineColour, SxRgbaPixel outlineColourDown,
                           SxRgbaPixel fillColour, SxRgbaPixel fillColourDown);
    ~SxRoundRectangleButton() override;

    juce::Label* label = nullptr;
    juce::String text;
    int cornerRadius;
    SxRgbaPixel outlineColour, outlineColourDown, fillColour, fillColourDown;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

// Told the full path of a file dropped on a scale-to-fill button.
class SxFileDropListener
{
public:
    virtual ~SxFileDropListener() = default;
    virtual void fileDropped(const juce::String& fullPath) {}
};

// True when a file name ends in JPG, PNG, JPEG, TIF or TIFF (ignoring case):
// the photo files the toolkit's drop targets take.
bool sxHasPhotoEnding(const juce::String& fileName);

// An image button whose image covers the whole button, cut at two edges,
// and that may take dropped photo files.
class SxScaleToFillImageButton : public SxImageButton, public juce::FileDragAndDropTarget
{
public:
    SxScaleToFillImageButton(const juce::String& name, SxFileDropListener* dropListener, bool acceptsFileDrops);

    // True when drops are accepted and a file name ends in JPG, PNG, JPEG,
    // TIF or TIFF (ignoring case).
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // Hands the first file that has such an ending to the listener.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    bool acceptsFileDrops;
    SxFileDropListener* dropListener;

protected:
    juce::Rectangle<int> proportionalPlacement(int imageW, int imageH, int w, int h) const override;
};

// A stretchable background of three image slices: the two ends at half
// their pixel width, the middle stretched between them.
class HorizontalTileComponent : public juce::Component
{
public:
    HorizontalTileComponent(const juce::Image& left, const juce::Image& middle, const juce::Image& right);
    void paint(juce::Graphics& g) override;

    juce::Image leftImage, middleImage, rightImage;
};

// Built by no screen: an image button that reports press, release and
// leaving while pressed to the main component.
class SxOriginalButton : public juce::ImageButton, public SxUpdateComponent
{
public:
    explicit SxOriginalButton(const juce::String& name);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    bool pressed = false;
};

// Built by no screen: a caption button with a right arrow at its right end.
class SxRightArrowThreeImageButton : public SxThreeImageButton
{
public:
    SxRightArrowThreeImageButton(const juce::String& name, const juce::String& text);

    juce::Image arrowImage, arrowDownImage;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
