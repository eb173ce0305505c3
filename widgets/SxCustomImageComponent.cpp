/*
 * Lets the user pick, drop or remove a picture and passes it on to the registered callbacks. The
 * chooser's answer, a dropped file and setFile all meet in loadFile, which decodes the file, shows
 * a thumbnail through setImage and then reports the picture. Removal runs through clearImage.
 * closeVisible is the shared state: it is set before showButtonImage, which applies it to the
 * close button. A callback may delete the row, so code that runs after one first checks a
 * SafePointer.
 */
#include "widgets/SxCustomImageComponent.h"

#include "foundation/SxAppServices.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPaintedComponents.h"
#include "widgets/SxSlider.h"

std::function<void(SxCustomImageComponent::ChooserCompletion)> SxCustomImageComponent::chooserLauncherForTests;

namespace
{
const char* const placeholderImageName = "box_big_drag_here";
// The thumbnail on the button, and the box a loaded picture is first shrunk into.
constexpr int thumbnailSize = 200;
constexpr int workingSize = 300;

void setButtonImages(SxImageButton& button, const juce::Image& image, float normalOpacity)
{
    // One picture serves the normal, hovered and pressed states; only the normal one takes
    // normalOpacity, so 0.9 brightens to full under the mouse.
    button.setImages(false, true, true, image, normalOpacity, {}, image, 1.0f, {}, image, 1.0f, {}, 0.0f);
}

// Where a picture of that size lands when it covers the 200 x 200 thumbnail,
// centred, the excess cut off.
SxFloatRect thumbnailPlacement(int width, int height)
{
    SxFloatRect rect = SxFloatRect::ofImage(width, height);
    // A 3000 x 2000 picture covers the square at about 300 x 200, reaching some 50 pixels past it
    // on the left and right.
    fillRectKeepingAspect(rect, SxFloatRect::ofImage(thumbnailSize, thumbnailSize));
    return rect;
}
} // namespace

SxImageRgbaBytes* SxCustomImageComponent::makeWorkingCopy(const SxImageRgbaBytes& picture)
{
    SxFloatRect fit(0.0f, 0.0f, (float)picture.getWidth(), (float)picture.getHeight());
    fit.fitCentredInto(SxFloatRect(0.0f, 0.0f, (float)workingSize, (float)workingSize));
    // The + 1 counts both edges, so a fit of exactly 300 yields 301 pixels.
    const int width = (int)(fit.right - fit.left + 1.0f);
    const int height = (int)(fit.bottom - fit.top + 1.0f);
    auto* copy = new SxImageRgbaBytes(width, height);
    copy->drawScaled(&picture, SxFloatRect::ofImage(picture.getWidth(), picture.getHeight()),
                     SxFloatRect::ofImage(width, height), 1);
    return copy;
}

SxCustomImageComponent::SxCustomImageComponent(const juce::String& name, const juce::String& labelText)
    : SxComponent(name)
{
    // The row has no parent yet, so this only stores the expression and installs the positioner;
    // the row is placed once it is added to a parent.
    setBounds("0, 0, left + parent.width, top + 60");

    label = sxMakeRowCaption("SxLabelColorPickerLabel", labelText);
    label->setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(label);
    // In a row 300 wide the caption spans x 80 to 230 and the image button 245 to 295, which
    // leaves a gap of 15.
    sxSetBounds(*label, "parent.width - 50 - 20 - 150, (parent.height / 2) - 5, left + 150, top + 23");

    imageButton = new SxImageButton("SxCustomImageComponentButton");
    setButtonImages(*imageButton, sxInterfaceImage(placeholderImageName), 0.9f);
    addAndMakeVisible(imageButton);
    sxSetBounds(*imageButton, "parent.width - 50 - 5, 10, left + 50, top + 50");
    imageButton->addListener(this);

    // The close button sits on the image button's top-left corner; the image
    // button deletes it with its other children.
    closeButton = new SxImageButton("SxCustomImageComponentCloseButton");
    setButtonImages(*closeButton, sxInterfaceImage("butn_close"), 1.0f);
    // Added hidden, since there is no picture to remove yet. As a child of the image button it
    // lies above it and takes the clicks on that corner itself.
    imageButton->addChildComponent(closeButton);
    sxSetBounds(*closeButton, "0, 0, left + 23, top + 23");
    closeButton->addListener(this);
    closeButton->setVisible(closeVisible);

    auto* border = new SxBorderComponent(juce::Colour(150, 150, 150));
    // The border is added last and covers the whole row, so it has to let clicks through to the
    // buttons beneath.
    border->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(border);
    border->setBounds("0, 0, left + parent.width, top + parent.height");
}

SxCustomImageComponent::~SxCustomImageComponent()
{
    // The chooser goes first: its dialog must not answer a row being deleted.
    chooser.reset();
}

// Callers set closeVisible first, because the close button is brought in line with it here. An
// invalid image stands for the placeholder.
void SxCustomImageComponent::showButtonImage(const juce::Image& image)
{
    if (image.isValid())
        setButtonImages(*imageButton, image, 0.9f);
    else
        setButtonImages(*imageButton, sxInterfaceImage(placeholderImageName), 0.9f);
    closeButton->setVisible(closeVisible);
    imageButton->repaint();
}

// Only changes what the button shows: the callbacks are not told, and the image is read but not
// kept, so the caller may release it afterwards.
void SxCustomImageComponent::setImage(SxImageRgbaBytes* image)
{
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
    {
        closeVisible = false;
        showButtonImage({});
        return;
    }
    closeVisible = true;
    SxHeld<SxImageRgbaBytes> thumbnail(new SxImageRgbaBytes(thumbnailSize, thumbnailSize));
    thumbnail->drawScaled(image, SxFloatRect::ofImage(image->getWidth(), image->getHeight()),
                          thumbnailPlacement(image->getWidth(), image->getHeight()), 3);
    showButtonImage(thumbnail->toImage());
}

void SxCustomImageComponent::setImage(SxImageAlphaByte* mask)
{
    if (mask == nullptr || mask->getWidth() <= 0 || mask->getHeight() <= 0)
    {
        closeVisible = false;
        showButtonImage({});
        return;
    }
    closeVisible = true;
    SxImageAlphaByte grey(thumbnailSize, thumbnailSize);
    SxFloatRect source = SxFloatRect::ofImage(mask->getWidth(), mask->getHeight());
    SxFloatRect target = thumbnailPlacement(mask->getWidth(), mask->getHeight());
    // The mask is scaled first and only the 200 x 200 result is turned into colour, so that
    // conversion costs the same for a mask of any size.
    grey.drawScaled(mask, source, target, 3);
    SxHeld<SxImageRgbaBytes> thumbnail(new SxImageRgbaBytes(thumbnailSize, thumbnailSize));
    thumbnail->copyFromAlpha(&grey);
    showButtonImage(thumbnail->toImage());
}

void SxCustomImageComponent::clearImage()
{
    closeVisible = false;
    closeButton->setVisible(false);
    // The cast picks one of the two setImage overloads; a bare nullptr would be ambiguous. The row
    // is finished before the callbacks run, since one of them may delete it.
    setImage((SxImageAlphaByte*)nullptr);
    forEachCallback([](SxCustomImageComponentCallback& callback) { callback.imageChosen(nullptr, juce::File()); });
}

void SxCustomImageComponent::setFile(const juce::String& path, bool notify)
{
    // The absolute path test comes first because juce::File expects a full path; an empty path
    // fails it and clears the row. notify matters only to loadFile: clearImage tells the callbacks
    // either way.
    if (juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile())
        loadFile(juce::File(path), notify);
    else
        clearImage();
}

// The work is done once per callback, so a row without callbacks neither loads nor shows anything.
// The list is copied because a callback may change it or delete the row along with it.
void SxCustomImageComponent::loadFile(const juce::File& file, bool notify)
{
    const juce::Component::SafePointer<SxCustomImageComponent> row(this);
    const std::vector<SxCustomImageComponentCallback*> listeners = callbacks;
    bool failureLogged = false;
    for (auto* callback : listeners)
    {
        // This callback needs only the file, so nothing is decoded for it and the thumbnail stays
        // as it was; just the close button appears. Without notify the picture is loaded all the
        // same, to show its thumbnail.
        if (!callback->wantsImage() && notify)
        {
            closeVisible = true;
            closeButton->setVisible(true);
            callback->imageChosen(nullptr, file);
            if (row == nullptr)
                return;
            continue;
        }
        SxPhotoProblem problem;
        SxHeld<SxImageRgbaBytes> picture(loadImageFile(file, &problem));
        // This callback is not told of the failure. The next one tries the file again, but the log
        // gets a single entry per call.
        if (picture == nullptr)
        {
            // The row stays as it was, close button included.
            if (!failureLogged)
                juce::Logger::writeToLog("Custom picture not loaded. " + problem.describe(file));
            failureLogged = true;
            continue;
        }
        {
            // The inner scope releases the working copy before the callback runs. The callback
            // receives the picture at its loaded size, not the shrunken one.
            SxHeld<SxImageRgbaBytes> working(makeWorkingCopy(*picture));
            setImage(working.get());
        }
        if (notify)
        {
            // The file is looked up again after loading; if it has gone by now, the callback gets
            // the picture with an empty file.
            callback->imageChosen(picture.get(), file.existsAsFile() ? file : juce::File());
            if (row == nullptr)
                return;
        }
    }
}

void SxCustomImageComponent::openImageChooser()
{
    const juce::Component::SafePointer<SxCustomImageComponent> row(this);
    // The answer can arrive long after this method has returned, so the completion holds a
    // SafePointer instead of a bare this.
    ChooserCompletion done = [row](const juce::File& chosen) {
        if (row == nullptr)
            return;
        if (chosen == juce::File())
            row->forEachCallback([](SxCustomImageComponentCallback& callback) { callback.imageChooserCancelled(); });
        else
            row->loadFile(chosen, true);
    };
    if (chooserLauncherForTests)
    {
        chooserLauncherForTests(std::move(done));
        return;
    }
    // The framework's own browser; the row owns it, so it closes unanswered
    // when the row goes.
    chooser = std::make_unique<juce::FileChooser>("Image Selection", juce::File(), "*.jpg;*.jpeg;*.png;*.tiff;*.tif",
                                                  false);
    // launchAsync returns at once, so the chooser must live on in the member; a local one would
    // close its dialog at the end of this method. Without a selection getResult gives File(),
    // which done treats as cancelled.
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [done](const juce::FileChooser& browser) { done(browser.getResult()); });
}

void SxCustomImageComponent::buttonClicked(juce::Button* button)
{
    if (button == closeButton)
    {
        const juce::Component::SafePointer<SxCustomImageComponent> row(this);
        // The callbacks hear of a removal twice: imageRemoved here, then imageChosen with a null
        // picture from clearImage. The row is checked in between, as the first call may delete it.
        forEachCallback([](SxCustomImageComponentCallback& callback) { callback.imageRemoved(); });
        if (row != nullptr)
            clearImage();
        return;
    }
    openImageChooser();
}

bool SxCustomImageComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One fitting file among several is enough. Only the ending is looked at; whether the content
    // can be read shows in loadFile.
    for (const auto& file : files)
        if (sxHasPhotoEnding(file))
            return true;
    return false;
}

void SxCustomImageComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // The drop was taken for the files with a photo ending: the first of
    // those, not whatever came first.
    for (const auto& path : files)
        if (sxHasPhotoEnding(path) && juce::File::isAbsolutePath(path))
        {
            loadFile(juce::File(path), true);
            // One drop loads one file: if this one fails to load, the remaining files are not
            // tried.
            return;
        }
}

void SxCustomImageComponent::forEachCallback(const std::function<void(SxCustomImageComponentCallback&)>& use)
{
    const juce::Component::SafePointer<SxCustomImageComponent> row(this);
    // A callback that is taken off the list during the round is still called from this copy, so it
    // must stay alive until the round ends.
    const std::vector<SxCustomImageComponentCallback*> listeners = callbacks;
    for (auto* callback : listeners)
    {
        use(*callback);
        if (row == nullptr)
            return;
    }
}
