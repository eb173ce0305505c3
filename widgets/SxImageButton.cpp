/*
 * Draws and drives the toolkit's buttons and picture components from loaded images. The image
 * buttons hand their pictures to the framework and keep opacities, overlays and scaling in their
 * own fields; painting combines the two and stores the drawn rectangle, which hit testing then
 * reads. The slice buttons paint end pieces around a stretched middle. Mouse handlers let the
 * framework act first and then, in the classes that report presses, notify the toolkit host.
 * Captions, icons and badges are raw child pointers, which the destructors delete.
 */
#include "widgets/SxImageButton.h"

#include <memory>

#include "foundation/SxImageRegistry.h"
#include "image/SxImageRgbaBytes.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// A w x h rectangle's centred part with the image's proportions: inside it
// (fit) or covering it (cover, cut at two edges).
juce::Rectangle<int> centredAtImageRatio(int imageW, int imageH, int w, int h, bool cover)
{
    // Both ratios are height over width, so the image and the button must have non-zero widths. A
    // 200 x 100 image in a 100 x 100 button gives 0.5 against 1: fitting keeps the width and
    // yields {0, 25, 100, 50}, covering keeps the height and yields {-50, 0, 200, 100}.
    const float imageRatio = (float)imageH / (float)imageW;
    const float buttonRatio = (float)h / (float)w;
    int newW = w, newH = h;
    if (cover ? buttonRatio > imageRatio : imageRatio > buttonRatio)
        newW = juce::roundToInt((float)h / imageRatio);
    else
        newH = juce::roundToInt((float)w * imageRatio);
    return {(w - newW) / 2, (h - newH) / 2, newW, newH};
}


void reportToMainComponent(juce::Component* control)
{
    // Without a toolkit host the report is dropped silently.
    if (auto* host = SxToolkitHost::getInstance())
        host->controlChanged(control);
}

// A caption label filling its button: font height 12, text 250, centred,
// letting clicks through to the button.
juce::Label* makeCaption(juce::Component& button, const juce::String& name, const juce::String& text)
{
    // The button's child list is what keeps this label: the destructors of the classes that call
    // this delete it along with the other children.
    auto* label = new juce::Label(name + "label", text);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    button.addAndMakeVisible(label);
    sxSetBounds(*label, "0, 0, left + parent.width, top + parent.height");
    return label;
}

// Fully transparent, so the look and feel draws the image alone, without a tint over it.
const juce::Colour noOverlay{0x00000000};

} // namespace

//==============================================================================
juce::File sxImageFileFolder()
{
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory().getChildFile("Images");
}

// A rejected name, a missing file and a failed decode all give the null image, so callers need
// only test isValid().
juce::Image sxLoadImageFile(const juce::String& fileName)
{
    // A plain file name of the folder only: nothing that reaches outside it.
    if (fileName.isEmpty() || fileName.containsAnyOf("/\\") || fileName == "." || fileName == "..")
        return {};
    const auto file = sxImageFileFolder().getChildFile(fileName);
    if (!file.existsAsFile())
        return {};
    // The decoded picture is owned here and deleted on return, after the juce::Image has been made
    // from it.
    std::unique_ptr<SxImageRgbaBytes> image(loadColorImageByName(file.getFullPathName()));
    return image != nullptr ? image->toImage() : juce::Image();
}

//==============================================================================
SxImageComponent::SxImageComponent(const juce::String& name) : juce::ImageComponent(name) {}

void SxImageComponent::setImageFile(const juce::String& fileName)
{
    // Recorded before loading, so after a failed load imageFile names the requested file while the
    // earlier picture is still shown.
    imageFile = fileName;
    const auto image = sxLoadImageFile(fileName);
    if (image.isValid())
        setImage(image);
}

//==============================================================================
SxImageButton::SxImageButton(const juce::String& name) : juce::ImageButton(juce::String())
{
    // The framework's constructor would use a name as the button text too; setting it afterwards
    // names the component and leaves the text empty.
    setName(name);
}

SxImageButton::~SxImageButton()
{
    // The framework only detaches children when a component is destroyed. SxMainMenuButton relies
    // on this call to free its icon, as it has no destructor of its own.
    sxDeleteChildrenLastFirst(*this);
}

void SxImageButton::setImages(bool resizeNow, bool rescale, bool keepProportions, const juce::Image& normalImage,
                              float normalAlpha, juce::Colour normalColour, const juce::Image& overImage,
                              float overAlpha, juce::Colour overColour, const juce::Image& downImage, float downAlpha,
                              juce::Colour downColour, float hitTestAlphaThreshold)
{
    // paintButton() and hitTest() read these copies, while the images themselves are fetched back
    // from the framework. Both halves must therefore be set together; calling the framework's
    // setImages() directly would leave these fields with the old settings.
    scaleImageToFit = rescale;
    preserveProportions = keepProportions;
    alphaThreshold = hitTestAlphaThreshold;
    normalOpacity = normalAlpha;
    overOpacity = overAlpha;
    downOpacity = downAlpha;
    normalOverlay = normalColour;
    overOverlay = overColour;
    downOverlay = downColour;
    juce::ImageButton::setImages(resizeNow, rescale, keepProportions, normalImage, normalAlpha, normalColour, overImage,
                                 overAlpha, overColour, downImage, downAlpha, downColour, hitTestAlphaThreshold);
}

void SxImageButton::setImageFiles(const juce::String& normalFile, const juce::String& downFile)
{
    normalImageFile = normalFile;
    downImageFile = downFile;
    const auto normal = sxLoadImageFile(normalFile);
    const auto down = sxLoadImageFile(downFile);
    // One failed file rejects the pair, so a new normal image is never combined with an old down
    // image. The two file names are kept even then.
    if (!normal.isValid() || !down.isValid())
        return;
    setImages(false, true, false, normal, 1.0f, noOverlay, down, 1.0f, noOverlay, down, 1.0f, noOverlay);
}

juce::Image SxImageButton::getCurrentImage() const
{
    // A toggled-on button counts as pressed, and pressed wins over hovered. The framework's
    // getters fall back when an image is missing: down to over, and over to normal.
    if (isDown() || getToggleState())
        return getDownImage();
    if (isOver())
        return getOverImage();
    return getNormalImage();
}

juce::Rectangle<int> SxImageButton::proportionalPlacement(int imageW, int imageH, int w, int h) const
{
    return centredAtImageRatio(imageW, imageH, w, h, false);
}

void SxImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // Clearing the flags gives a disabled button the normal opacity and overlay, unless it is
    // toggled on, because useDown below reads the toggle state as well.
    if (!isEnabled())
        isMouseOver = isButtonDown = false;
    auto image = getCurrentImage();
    // Returning here also keeps zero sizes out of the ratio divisions in centredAtImageRatio().
    // imageBounds then keeps the rectangle of the last real drawing.
    if (!image.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    const int iw = image.getWidth(), ih = image.getHeight(), w = getWidth(), h = getHeight();
    // An unscaled image is centred at its pixel size and may stick out: 30 pixels in a 20-pixel
    // button start at x = -5. Only the proportional case goes through the virtual
    // proportionalPlacement(), which is how SxScaleToFillImageButton changes the placement.
    if (!scaleImageToFit)
        imageBounds = {(w - iw) / 2, (h - ih) / 2, iw, ih};
    else if (preserveProportions)
        imageBounds = proportionalPlacement(iw, ih, w, h);
    else
        imageBounds = {0, 0, w, h};

    const bool useDown = isButtonDown || getToggleState();
    getLookAndFeel().drawImageButton(g, &image, imageBounds.getX(), imageBounds.getY(), imageBounds.getWidth(),
                                     imageBounds.getHeight(),
                                     useDown ? downOverlay : (isMouseOver ? overOverlay : normalOverlay),
                                     useDown ? downOpacity : (isMouseOver ? overOpacity : normalOpacity), *this);
}

bool SxImageButton::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    // The 0..1 setting becomes an alpha value, for example 0.2 gives 51. At 0 the whole button
    // area is clickable, even where the image is transparent or drawn with no opacity.
    const auto threshold = (juce::uint8)juce::jlimit(0, 255, juce::roundToInt(alphaThreshold * 255.0f));
    if (threshold == 0)
        return true;
    const auto image = getCurrentImage();
    if (image.isNull())
        return true;
    // imageBounds is filled in by paintButton(), so with a threshold above 0 the button takes no
    // clicks until its image has been painted once.
    if (imageBounds.isEmpty() || !imageBounds.contains(x, y))
        return false;
    // Maps the point back to an image pixel, multiplying before dividing to keep the integer
    // precision: 10 pixels into a 50-wide drawing of a 100-wide image reads column 20. The pixel's
    // alpha must exceed the threshold; an equal value misses.
    return threshold < image
                           .getPixelAt(((x - imageBounds.getX()) * image.getWidth()) / imageBounds.getWidth(),
                                       ((y - imageBounds.getY()) * image.getHeight()) / imageBounds.getHeight())
                           .getAlpha();
}

//==============================================================================
SxThreeImageButton::SxThreeImageButton(const juce::String& name, const juce::String& text, bool alternateLook)
    : juce::Button(name), alternateLook(alternateLook), text(text)
{
    loadImages();
    if (text.isNotEmpty())
        label = makeCaption(*this, name, text);
    repaint();
}

SxThreeImageButton::~SxThreeImageButton()
{
    sxDeleteChildrenLastFirst(*this);
}

void SxThreeImageButton::loadImages()
{
    // The down set is loaded first because the filled look reuses it as the normal set. Such a
    // button shows the same slices pressed or not.
    leftDownImage = sxInterfaceImage("Button_Cyan_Left_Active");
    middleDownImage = sxInterfaceImage("Button_Cyan_Center_Active");
    rightDownImage = sxInterfaceImage("Button_Cyan_Right_Active");
    // A disabled filled button shows the outlined slices.
    const bool filled = alternateLook && isEnabled();
    leftImage = filled ? leftDownImage : sxInterfaceImage("Button_Cyan_Left");
    middleImage = filled ? middleDownImage : sxInterfaceImage("Button_Cyan_Center");
    rightImage = filled ? rightDownImage : sxInterfaceImage("Button_Cyan_Right");
}

void SxThreeImageButton::enablementChanged()
{
    // The framework also calls this when a parent is enabled or disabled. The choice between
    // filled and outlined slices depends on isEnabled(), so they are picked again before
    // repainting.
    juce::Button::enablementChanged();
    loadImages();
    repaint();
}

void SxThreeImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    paintSlices(g, isMouseOver, isButtonDown);
}

void SxThreeImageButton::paintSlices(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // Idle draws the normal slices at 0.9 and hovering raises that to 1. Pressing switches to the
    // down slices but leaves the opacity at 0.9, since hover is only looked at when not pressed.
    // highlighted gives the down slices at 1 in every case.
    bool downSet = highlighted;
    float opacity = highlighted ? 1.0f : 0.9f;
    if (isButtonDown)
        downSet = true;
    else if (isMouseOver)
        opacity = 1.0f;

    const auto& left = downSet ? leftDownImage : leftImage;
    const auto& middle = downSet ? middleDownImage : middleImage;
    const auto& right = downSet ? rightDownImage : rightImage;
    // Sizes come from the normal slices; the down ones are the same size.
    const int lw = (int)((float)leftImage.getWidth() * 0.5f);
    // Half the pixel width, rounded down: a 13-pixel slice is drawn 6 wide. The height is
    // stretched to the button's.
    const int rw = (int)((float)rightImage.getWidth() * 0.5f);
    const int w = getWidth(), h = getHeight();

    g.setOpacity(opacity);
    if (left.isValid())
        g.drawImage(left, 0, 0, lw, h, 0, 0, left.getWidth(), left.getHeight());
    if (middle.isValid() && w - 12 > 0)
        g.drawImage(middle, lw, 0, w - 12, h, 0, 0, middle.getWidth(), middle.getHeight());
    if (right.isValid())
        g.drawImage(right, w - rw, 0, rw, h, 0, 0, right.getWidth(), right.getHeight());
}

//==============================================================================
SxMainMenuButton::SxMainMenuButton(const juce::String& name, const juce::Image& icon, const juce::String& tooltip)
    : SxImageButton(name)
{
    const auto plate = sxInterfaceImage("butn_tool");
    // The size must be set before the icon is placed, because the icon's centre is computed from
    // it.
    setSize(plate.getWidth() / 2, plate.getHeight() / 2);
    setBackgroundImages();
    setTooltip(tooltip);

    iconComponent = new SxImageComponent();
    iconComponent->setImage(icon);
    // Sized before it is centred: setCentrePosition() works out the top left corner from the
    // component's current size.
    iconComponent->setSize(icon.getWidth() / 2, icon.getHeight() / 2);
    iconComponent->setCentrePosition(getWidth() / 2, getHeight() / 2);
    // The icon covers part of the button, so it has to let the mouse through for hovering and
    // clicking to reach the button there.
    iconComponent->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(iconComponent);
}

void SxMainMenuButton::setBackgroundShown(bool shown)
{
    backgroundShown = shown;
    setBackgroundImages();
}

void SxMainMenuButton::setBackgroundImages()
{
    const auto plate = sxInterfaceImage("butn_tool");
    // A hidden background is the same plate at opacity 0, so hovering still brings it up at
    // opacity 1. The last argument, threshold 0, keeps the button clickable while its plate is
    // invisible.
    setImages(false, true, true, plate, backgroundShown ? 1.0f : 0.0f, noOverlay, plate, 1.0f, noOverlay,
              sxInterfaceImage("butn_tool-down"), 1.0f, noOverlay, 0.0f);
}

void SxMainMenuButton::mouseMove(const juce::MouseEvent& e)
{
    SxImageButton::mouseMove(e);
}

void SxMainMenuButton::mouseEnter(const juce::MouseEvent& e)
{
    SxImageButton::mouseEnter(e);
}

void SxMainMenuButton::mouseDrag(const juce::MouseEvent& e)
{
    SxImageButton::mouseDrag(e);
}

void SxMainMenuButton::mouseDown(const juce::MouseEvent& e)
{
    SxImageButton::mouseDown(e);
    if (reportsPress && isEnabled())
    {
        // Set before the report, so the main component already reads isPressed() as true. It stays
        // set through mouseUp() and is cleared in mouseExit().
        pressed = true;
        reportToMainComponent(this);
    }
}

void SxMainMenuButton::mouseUp(const juce::MouseEvent& e)
{
    // The framework sends a release click from here, so the button's listeners hear of it before
    // the main component gets its report.
    SxImageButton::mouseUp(e);
    if (reportsPress && isEnabled())
        reportToMainComponent(this);
}

void SxMainMenuButton::mouseExit(const juce::MouseEvent& e)
{
    SxImageButton::mouseExit(e);
    if (reportsPress && isEnabled() && pressed)
    {
        // Cleared before reporting: the main component sees isPressed() as false, and leaving
        // again without a new press reports nothing.
        pressed = false;
        reportToMainComponent(this);
    }
}

//==============================================================================
SxNotifyButton::SxNotifyButton(const juce::String& name, const juce::Image& icon, const juce::String& tooltip)
    : SxMainMenuButton(name, icon, tooltip)
{
    badge = new juce::ImageComponent();
    badge->setImage(sxInterfaceImage("Notify_Number_Circle"), juce::RectanglePlacement::stretchToFit);
    badge->setInterceptsMouseClicks(false, false);
    // Added without being shown; the badge stays hidden until setCount() gets a count above 0.
    addChildComponent(badge);
    sxSetBounds(*badge, "parent.width - 16, parent.height - 16, left + 16, top + 16");

    numberLabel = new juce::Label("numberLabel", "0");
    numberLabel->setFont(juce::Font(13.0f));
    numberLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    numberLabel->setMinimumHorizontalScale(0.65f);
    numberLabel->setInterceptsMouseClicks(false, false);
    numberLabel->setJustificationType(juce::Justification::centred);
    // The digit needs the whole 16-pixel circle: no border around it.
    numberLabel->setBorderSize(juce::BorderSize<int>(0));
    // The number is a child of the badge, so it moves with it, and its bounds are relative to the
    // badge rather than the button.
    badge->addChildComponent(numberLabel);
    sxSetBounds(*numberLabel, "0,0,left+parent.width, top+parent.height");
}

SxNotifyButton::~SxNotifyButton()
{
    // The badge is a plain framework component that does not delete its children, so the number is
    // deleted here. Its destruction takes it off the badge, which must still exist then and is
    // deleted by the next call.
    delete numberLabel;
    sxDeleteChildrenLastFirst(*this);
}

void SxNotifyButton::setCount(int n)
{
    // 12 is kept and shown as 9, and -3 becomes 0, which hides the badge; getCount() returns the
    // clamped value.
    count = juce::jlimit(0, 9, n);
    numberLabel->setText(juce::String(count), juce::dontSendNotification);
    badge->setVisible(count != 0);
    // The label was added hidden as well, so showing the badge alone would leave the circle empty.
    numberLabel->setVisible(count != 0);
    repaint();
}

//==============================================================================
SxRoundRectangleButton::SxRoundRectangleButton(const juce::String& name, const juce::String& text,
                                               const juce::String& tooltip, int cornerRadius,
                                               SxRgbaPixel outlineColour, SxRgbaPixel outlineColourDown,
                                               SxRgbaPixel fillColour, SxRgbaPixel fillColourDown)
    : juce::Button(name), text(text), cornerRadius(cornerRadius), outlineColour(outlineColour),
      outlineColourDown(outlineColourDown), fillColour(fillColour), fillColourDown(fillColourDown)
{
    setComponentID(name);
    setTooltip(tooltip);
    if (text.isNotEmpty())
        label = makeCaption(*this, name, text);
}

SxRoundRectangleButton::~SxRoundRectangleButton()
{
    sxDeleteChildrenLastFirst(*this);
}

// Hovering changes nothing here, hence the unnamed parameter. The outline is drawn after the fill
// so that it lies on top, and it thickens from 1 to 1.5 while pressed.
void SxRoundRectangleButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    const auto area = getLocalBounds().toFloat();
    g.setOpacity(1.0f);
    g.setColour(sxColour(isButtonDown ? fillColourDown : fillColour));
    g.fillRoundedRectangle(area, (float)cornerRadius);
    g.setColour(sxColour(isButtonDown ? outlineColourDown : outlineColour));
    g.drawRoundedRectangle(area, (float)cornerRadius, isButtonDown ? 1.5f : 1.0f);
}

//==============================================================================
SxScaleToFillImageButton::SxScaleToFillImageButton(const juce::String& name, SxFileDropListener* dropListener,
                                                   bool acceptsFileDrops)
    : SxImageButton(name), acceptsFileDrops(acceptsFileDrops), dropListener(dropListener)
{
}

// Compares only the end of the text and does not open the file: "holiday.jpeg" passes through the
// JPEG entry.
bool sxHasPhotoEnding(const juce::String& file)
{
    for (auto* ending : {"JPG", "PNG", "JPEG", "TIF", "TIFF"})
        if (file.endsWithIgnoreCase(ending))
            return true;
    return false;
}

bool SxScaleToFillImageButton::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One photo among the dragged files is enough: "notes.txt" with "a.png" is accepted, and
    // filesDropped() then picks out the photo.
    if (!acceptsFileDrops)
        return false;
    for (const auto& file : files)
        if (sxHasPhotoEnding(file))
            return true;
    return false;
}

void SxScaleToFillImageButton::filesDropped(const juce::StringArray& files, int, int)
{
    // isInterestedInFileDrag() does not look at the listener, so a drop can arrive without one and
    // is ignored here. The listener is not owned and must stay alive while it is set.
    if (!acceptsFileDrops || dropListener == nullptr)
        return;
    // The drop was taken for the files with a photo ending: hand over the
    // first of those, not whatever came first.
    for (const auto& file : files)
        if (sxHasPhotoEnding(file))
        {
            // One file per drop: of "notes.txt", "a.png" and "b.jpg" only "a.png" is handed over.
            dropListener->fileDropped(file);
            return;
        }
}

// The rectangle may start at a negative x or y and reach past the button. Painting clips the
// excess, and hitTest() still finds the matching pixel because it subtracts that origin.
juce::Rectangle<int> SxScaleToFillImageButton::proportionalPlacement(int imageW, int imageH, int w, int h) const
{
    // Covers the button: the image is cut at two edges rather than fitted inside.
    return centredAtImageRatio(imageW, imageH, w, h, true);
}

//==============================================================================
HorizontalTileComponent::HorizontalTileComponent(const juce::Image& left, const juce::Image& middle,
                                                 const juce::Image& right)
    : leftImage(left), middleImage(middle), rightImage(right)
{
}

void HorizontalTileComponent::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    const int lw = (int)((float)leftImage.getWidth() * 0.5f);
    const int rw = (int)((float)rightImage.getWidth() * 0.5f);
    const int w = getWidth(), h = getHeight();
    if (leftImage.isValid())
        g.drawImage(leftImage, 0, 0, lw, h, 0, 0, leftImage.getWidth(), leftImage.getHeight());
    // Ends 20 and 24 pixels wide are drawn 10 and 12 wide, so a width of 100 leaves 78 for the
    // middle. When the ends use up the width the middle is skipped, and in a narrower component
    // the right end overlaps the left.
    if (middleImage.isValid() && w - rw - lw > 0)
        g.drawImage(middleImage, lw, 0, w - rw - lw, h, 0, 0, middleImage.getWidth(), middleImage.getHeight());
    if (rightImage.isValid())
        g.drawImage(rightImage, w - rw, 0, rw, h, 0, 0, rightImage.getWidth(), rightImage.getHeight());
}

//==============================================================================
SxOriginalButton::SxOriginalButton(const juce::String& name) : juce::ImageButton(juce::String())
{
    // Set separately for the same reason as in SxImageButton: the framework's button text stays
    // empty.
    setName(name);
}

void SxOriginalButton::mouseMove(const juce::MouseEvent&) {}

void SxOriginalButton::mouseDown(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDown(e);
    if (isEnabled())
    {
        pressed = true;
        reportToMainComponent(this);
    }
}

void SxOriginalButton::mouseUp(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseUp(e);
    if (isEnabled())
    {
        // Cleared before the report, unlike in SxMainMenuButton, so leaving after an enabled
        // release reports nothing.
        pressed = false;
        reportToMainComponent(this);
    }
}

void SxOriginalButton::mouseExit(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseExit(e);
    // Reads pressed without clearing it; within this class only mouseUp() on an enabled button
    // does that.
    if (isEnabled() && pressed)
        reportToMainComponent(this);
}

//==============================================================================
SxRightArrowThreeImageButton::SxRightArrowThreeImageButton(const juce::String& name, const juce::String& text)
    : SxThreeImageButton(name, text, false), arrowImage(sxInterfaceImage("buttonArrowR")),
      arrowDownImage(sxInterfaceImage("buttonArrowR-down"))
{
    // The base class makes no label for an empty text. An existing one gets its own colour and new
    // bounds that leave room for the arrow: a 20-pixel-wide arrow image takes 10 off the width.
    // arrowImage is already loaded here by the initialiser list.
    if (label != nullptr)
    {
        label->setColour(juce::Label::textColourId, juce::Colour::fromFloatRGBA(0.95f, 0.81f, 0.3f, 1.0f));
        sxSetBounds(*label, "0, 0, left + parent.width - " + juce::String((int)(arrowImage.getWidth() * 0.5f)) +
                                ", top + parent.height - 2");
    }
}

void SxRightArrowThreeImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    paintSlices(g, isMouseOver, isButtonDown);
    const auto& arrow = (isButtonDown || highlighted) ? arrowDownImage : arrowImage;
    if (!arrow.isValid())
        return;
    const float aw = (float)arrow.getWidth() * 0.5f, ah = (float)arrow.getHeight() * 0.5f;
    // Replaces the opacity paintSlices() left in the graphics context, so the arrow dims only when
    // the button is disabled.
    g.setOpacity(isEnabled() ? 1.0f : 0.5f);
    // The arrow is drawn at half its pixel size, 5 from the right edge and centred vertically: a
    // 20 x 16 image in a 100 x 30 button lands at (85, 11), sized 10 x 8.
    g.drawImage(arrow, {(float)getWidth() - 5.0f - aw, ((float)getHeight() - ah) * 0.5f, aw, ah});
}
