#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxRgbaPixel.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"
#include "widgets/SxCustomImageComponentCallback.h"
#include "widgets/SxPaintedComponents.h"
#include "widgets/SxToolkitCallbacks.h"

class GenericImageList;
class SxColorPickerStandAlone;
class SxCustomImageComponent;
class SxImageButton;
class SxImageComponent;
class SxLabelSegmentController;
class SxNewProjectImageSizeButton;
class SxNewProjectTextBoxItem;
class SxNewProjectWizard;
class SxThreeImageButton;

// What the new-project page asks for; the receiver owns it.
struct SxNewProjectRequest
{
    int width = 0;
    int height = 0;
    int backgroundMode = 1; // 0 image, 1 colour, 2 paper
    SxRgbaPixel backgroundColor;
    juce::String textureName; // a "ScrapbookPapers" entry without extension
    juce::File imageFile;     // the chosen or dropped photo; may be empty
};

// The owner of the new-project page.
class SxNewProjectWizardCallback
{
public:
    virtual ~SxNewProjectWizardCallback() = default;
    virtual void newProjectRequested(SxNewProjectRequest* request) {}
    // The wizard is closing (after a request, or a click on the document view).
    virtual void wizardClosed(SxNewProjectWizard* wizard) {}
    virtual void openProjectRequested(SxNewProjectWizard* wizard) {}
};

// A full page for starting a new project: picture tips on the left, the
// background (a photo, a plain colour or a paper) and the size (Square, Tall,
// Wide or Custom) on the right; an image file dropped on the page starts a
// project from it. "New Project" hands the choices to the callback and the
// wizard deletes itself. Every choice is kept in the settings store
// ("newProjectWizard..." keys) for the next opening; values read back are
// bounded (modes to their ranges, colours 0 to 255, sizes 1 to 9999).
class SxNewProjectWizard : public SxComponent,
                           public juce::Button::Listener,
                           public SxControlChangedCallback,
                           public GenericImageListCallback,
                           public SxCustomImageComponentCallback,
                           public juce::FileDragAndDropTarget,
                           public juce::MultiTimer,
                           public SxPaintComponentCallback
{
public:
    // tipImages and tipTexts hold the same number of entries, at least one.
    SxNewProjectWizard(SxNewProjectWizardCallback* callback, juce::Array<juce::Image> tipImages,
                       juce::String moreInfoUrl, juce::StringArray tipTexts);
    ~SxNewProjectWizard() override;

    static constexpr int startTimerId = 1146048069; // 'DONE'
    static constexpr int maxSize = 9999;

    virtual void resetChoices();
    virtual bool isBuilt();
    // Builds the page at the wizard's current size.
    virtual void buildPage();
    // Tells the callback, then deletes the wizard.
    virtual void closeWizard();
    // Moves editing between the two size boxes; true when it moved.
    bool switchSizeBoxFocus();

    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* component) override;
    void imageListItemChosen(GenericImageList* list, int index) override;
    bool wantsImage() override { return true; }
    void imageChosen(SxImageRgbaBytes* image, juce::File file) override;
    void imageChooserCancelled() override;
    void imageRemoved() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void timerCallback(int timerId) override;
    void paintComponent(SxPaintComponent* component, juce::Graphics& g) override;

    void mouseUp(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent&) override {}
    void mouseEnter(const juce::MouseEvent&) override {}
    void mouseExit(const juce::MouseEvent&) override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void resized() override {}

    // The size tiles' component names, by size mode.
    static const char* const sizeTileNames[4];

    SxNewProjectWizardCallback* callback;
    juce::Array<juce::Image> tipImages;
    juce::StringArray tipTexts;
    juce::String moreInfoUrl;

    int tipIndex = 0;
    int backgroundMode = 1;
    int sizeMode = 2;
    SxRgbaPixel backgroundColor = SxRgbaPixel::fromArgb(255, 255, 255, 255);
    juce::String textureName = "sketch01";
    juce::File imageFile;
    int width = 3360;
    int height = 2376;
    bool suppressSizeBoxCommit = false;
    EaseComponentAnimator animator;

    SxComponent* container = nullptr;
    SxLabelSegmentController* segmentControl = nullptr;
    SxCustomImageComponent* customImage = nullptr;
    SxColorPickerStandAlone* colorPicker = nullptr;
    GenericImageList* paperList = nullptr;
    SxNewProjectImageSizeButton* sizeTiles[4] = {};
    SxNewProjectTextBoxItem* widthBox = nullptr;
    SxNewProjectTextBoxItem* heightBox = nullptr;
    juce::Label* tipCaption = nullptr;
    SxPaintComponent* tipPicture = nullptr;
    SxComponent* customSizePanel = nullptr;
    SxComponent* startRow = nullptr;
    SxImageButton* leftArrow = nullptr;
    SxImageButton* rightArrow = nullptr;
    SxThreeImageButton* doneButton = nullptr;
    juce::Array<SxImageComponent*> pageDots;

private:
    void clearControlPointers();
    void readChoices();
    void writeChoiceTail();
    void commonTail();
    void chooseFixedSize(int mode);
    void chooseCustomSize();
    void showSwatchOf(int mode);
    void switchToColour();
    void sendRequest();
    void stopListeningToView();
    void dispatch(const juce::String& name);
    juce::PropertiesFile* settings() const;

    juce::Component::SafePointer<juce::Component> documentView;
};
