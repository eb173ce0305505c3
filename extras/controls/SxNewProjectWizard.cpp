/*
 * Runs the new-project page: it restores the last choices from the settings, builds the controls,
 * and turns the result into a request for the callback. Clicks and control changes meet in
 * dispatch, which acts on the component's name, so the names given in buildPage are part of the
 * logic. Most branches end in commonTail, which saves the choices and refreshes the tip display. A
 * chosen or dropped image takes the same route as the New Project button. sendRequest ends in
 * closeWizard, which deletes the wizard, so no member may be used after it.
 */
#include "extras/controls/SxNewProjectWizard.h"

#include "extras/controls/SxNewProjectSizeControls.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxResourcePack.h"
#include "platform/SxOpener.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxRoundedComponent.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const juce::String modeKey = "newProjectWizardBackgroundMode";
const juce::String sizeModeKey = "newProjectWizardCurrentSelectedSizeMode";
const juce::String widthKey = "newProjectWizardCustomWidth";
const juce::String heightKey = "newProjectWizardCustomHeight";
// This is a prefix: the colour is stored as three integers under the keys ending in ".red",
// ".green" and ".blue".
const juce::String colourKey = "newProjectWizardImageColor";
const juce::String textureKey = "newProjectWizardTextureImage";

const char* const sizeCaptions[4] = {"Square", "Tall", "Wide", "Custom"};
// Width comes first, then height. The row index is sizeMode 0 to 2; mode 3, the custom size, has
// no row here.
const int fixedSizes[3][2] = {{3000, 3000}, {2376, 3360}, {3360, 2376}};
const char* const tileBounds[4] = {"528, 250, left + 55, top + 55", "593, 245, left + 55, top + 75",
                                   "658, 250, left + 75, top + 55", "745, 250, left + 65, top + 60"};
const char* const swatchBounds = "757, 145, left + 53, top + 53";
// These two heights must agree with the y values in the bounds that buildPage gives startRow: 403
// leaves room for the width and height boxes, 343 closes the gap.
constexpr int startRowLow = 403;
constexpr int startRowHigh = 343;

juce::Label* addLabel(juce::Component& parent, const juce::String& name, const juce::String& text, float fontHeight,
                      juce::Justification justification, const juce::String& bounds)
{
    auto* label = new juce::Label(name, text);
    label->setFont(juce::Font(fontHeight, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(justification);
    // Captions let the mouse through to whatever lies beneath them.
    label->setInterceptsMouseClicks(false, false);
    parent.addAndMakeVisible(label);
    sxSetBounds(*label, bounds);
    return label;
}

SxImageComponent* addPicture(juce::Component& parent, const juce::String& picture, juce::Rectangle<int> bounds)
{
    auto* image = new SxImageComponent();
    image->setImage(sxInterfaceImage(picture), juce::RectanglePlacement::stretchToFit);
    image->setInterceptsMouseClicks(false, false);
    parent.addAndMakeVisible(image);
    image->setBounds(bounds);
    return image;
}

SxImageButton* addArrow(SxNewProjectWizard& wizard, const juce::String& name, const juce::String& picture,
                        const juce::String& bounds)
{
    auto* arrow = new SxImageButton(name);
    const auto normal = sxInterfaceImage(picture);
    const auto down = sxInterfaceImage(picture + "_down");
    // The "_down" picture serves both states: at 0.8 opacity while the pointer is over the arrow
    // and at full opacity while it is pressed.
    arrow->setImages(true, true, true, normal, 1.0f, juce::Colours::transparentBlack, down, 0.8f,
                     juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack, 0.0f);
    wizard.addAndMakeVisible(arrow);
    sxSetBounds(*arrow, bounds);
    arrow->addListener(&wizard);
    return arrow;
}

// A part of the page that passes clicks to its children only.
SxComponent* addHolder(juce::Component& parent, const juce::String& bounds)
{
    auto* holder = new SxComponent();
    holder->setInterceptsMouseClicks(false, true);
    parent.addAndMakeVisible(holder);
    holder->setBounds(bounds);
    return holder;
}
} // namespace

// The index is the sizeMode. The same strings name the tiles in buildPage and are compared in
// dispatch, so both use this table.
const char* const SxNewProjectWizard::sizeTileNames[4] = {"squareImageSizeButton", "tallImageSizeButton",
                                                          "wideImageSizeButton", "customImageSizeButton"};

SxNewProjectWizard::SxNewProjectWizard(SxNewProjectWizardCallback* cb, juce::Array<juce::Image> images,
                                       juce::String url, juce::StringArray texts)
    : SxComponent(juce::String()), callback(cb), tipImages(std::move(images)), tipTexts(std::move(texts)),
      moreInfoUrl(std::move(url))
{
    resetChoices();
}

SxNewProjectWizard::~SxNewProjectWizard()
{
    stopListeningToView();
    // Animations are cancelled before the children go, because the animator works on
    // customSizePanel and startRow. After closeWizard these steps run a second time and find
    // nothing left to do.
    animator.cancelAllAnimations(false);
    sxDeleteChildrenLastFirst(*this);
    resetChoices();
}

juce::PropertiesFile* SxNewProjectWizard::settings() const
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getSettings() : nullptr;
}

void SxNewProjectWizard::resetChoices()
{
    const int n = tipImages.size();
    // Picks a random tip to start with: with 5 tips, 0.5 gives 2. The min keeps the index in range
    // should the product reach n, and without tips the index is 0.
    tipIndex = n > 0 ? std::min((int)(SxSystemRandom::nextFloat() * (float)n), n - 1) : 0;
    clearControlPointers();
}

// The pointers do not own anything; the child list does. Whoever deletes the children must clear
// them, since the other methods take a null pointer to mean that the control is not there.
void SxNewProjectWizard::clearControlPointers()
{
    container = nullptr;
    segmentControl = nullptr;
    customImage = nullptr;
    colorPicker = nullptr;
    paperList = nullptr;
    for (auto*& tile : sizeTiles)
        tile = nullptr;
    widthBox = heightBox = nullptr;
    tipCaption = nullptr;
    tipPicture = nullptr;
    customSizePanel = nullptr;
    startRow = nullptr;
    leftArrow = rightArrow = nullptr;
    doneButton = nullptr;
    pageDots.clear();
}

bool SxNewProjectWizard::isBuilt()
{
    return findChildWithID("projectWizardContainer") != nullptr
           || (container != nullptr && container->getName() == "projectWizardContainer");
}

void SxNewProjectWizard::readChoices()
{
    auto* store = settings();
    // A mode outside its range falls back to the default instead of the nearest end, because the
    // numbers stand for separate choices: a stored sizeMode of 7 gives 2, not 3.
    auto readInt = [store](const juce::String& key, int fallback, int low, int high) {
        if (store == nullptr || !store->containsKey(key))
            return fallback;
        const int value = store->getIntValue(key, fallback);
        return value < low || value > high ? fallback : value;
    };
    backgroundMode = readInt(modeKey, 1, 0, 2);
    sizeMode = readInt(sizeModeKey, 2, 0, 3);
    // Colours and sizes outside their ranges are brought to the nearest end.
    auto readBounded = [store](const juce::String& key, int fallback, int low, int high) {
        // Here the nearest end is a sensible value: a stored red of 300 becomes 255, and a stored
        // width of 0 becomes 1.
        return store == nullptr ? fallback : juce::jlimit(low, high, store->getIntValue(key, fallback));
    };
    backgroundColor = SxRgbaPixel::fromArgb(255, (std::uint8_t)readBounded(colourKey + ".red", 255, 0, 255),
                                            (std::uint8_t)readBounded(colourKey + ".green", 255, 0, 255),
                                            (std::uint8_t)readBounded(colourKey + ".blue", 255, 0, 255));
    textureName = store != nullptr ? store->getValue(textureKey, "sketch01") : juce::String("sketch01");
    if (sizeMode < 3)
    {
        // A fixed mode takes its size from the table and ignores the stored width and height: mode
        // 1 gives 2376 by 3360.
        width = fixedSizes[sizeMode][0];
        height = fixedSizes[sizeMode][1];
    }
    else
    {
        width = readBounded(widthKey, 2000, 1, maxSize);
        height = readBounded(heightKey, 2000, 1, maxSize);
    }
}

// Creates the controls with plain new and hands them to the component tree;
// sxDeleteChildrenLastFirst removes them later. The wizard needs its size beforehand, as the frame
// takes getWidth and getHeight.
void SxNewProjectWizard::buildPage()
{
    resetChoices();
    if (auto* host = SxToolkitHost::getInstance())
        if (auto* view = host->getDocumentView())
        {
            // The old registration goes first, so a second build leaves no listener behind on an
            // earlier view.
            stopListeningToView();
            documentView = view;
            // Lets mouseUp see clicks on the document, which close the wizard.
            view->addMouseListener(this, false);
        }

    auto* frame = new SxRoundedComponent("projectWizardContainer", 4.5f, false, false, true, true);
    frame->footerHeight = 40;
    frame->setComponentID("projectWizardContainer");
    frame->setInterceptsMouseClicks(false, true);
    addAndMakeVisible(frame);
    frame->setBounds(0, 0, getWidth(), getHeight());
    container = frame;

    // The choices must be read before the controls below are made, since their first state comes
    // from these fields.
    readChoices();

    addLabel(*this, "projectWizardMainLabel", "Welcome to Velumbra Pro", 30.0f, juce::Justification::centred,
             "(parent.width / 2) - (300 / 2), 35, left + 300, top + 40");
    auto* separator = new SxPaintComponent("underScoreSeperatorComponent", this);
    container->addAndMakeVisible(separator);
    separator->setBounds("60, 80, parent.width - 60, top + 10");

    auto* tips = new SxRoundedComponent("tipsContainer", 4.5f, false, true, false, false);
    tips->squareCorners = true;
    tips->outlineThickness = 1.5f;
    container->addAndMakeVisible(tips);
    tips->setBounds("55, 100, left + 400, top + 300");
    tipPicture = new SxPaintComponent("tipsPaintContainer", this);
    tips->addAndMakeVisible(tipPicture);
    tipPicture->setBounds("3, 3, parent.width - 3, parent.height - 3");
    tipCaption = addLabel(*this, "tipsCaptionLabel", tipTexts[tipIndex], 14.0f, juce::Justification::topLeft,
                          "72, 405, left + 350, top + 80");
    tipCaption->setMinimumHorizontalScale(1.0f);

    addLabel(*this, "createProjectLabel", "Create a New Project", 20.0f, juce::Justification::centred,
             "468, 100, left + 190, top + 23");
    addPicture(*this, "open_circle_1", {468, 150, 41, 41});

    // The control gets the address of backgroundMode. Its change message carries no index, so
    // dispatch reads the new mode from that field.
    segmentControl = new SxLabelSegmentController("backgroundImageSegmentControl", "Choose a Background Style",
                                                  &backgroundMode, false, false);
    segmentControl->callback = this;
    addAndMakeVisible(segmentControl);
    segmentControl->setBounds(521, 140, 225, 53);
    segmentControl->setTooltip({});
    for (auto* text : {"Image", "Color", "Paper"})
        segmentControl->addSegments(text, 1);
    segmentControl->buildSegments();
    segmentControl->setSelectedIndex(backgroundMode);
    if (segmentControl->label != nullptr)
    {
        segmentControl->label->setFont(juce::Font(14.0f));
        segmentControl->label->setTopLeftPosition(0, -4);
    }

    customImage = new SxCustomImageComponent("customImageComponent", {});
    customImage->setName("customImageComponent");
    customImage->callbacks.push_back(this);
    if (customImage->label != nullptr)
        customImage->label->setVisible(false);
    // The three swatches share the same bounds and are added hidden; showSwatchOf then lets one of
    // them appear.
    addChildComponent(customImage);
    customImage->setBounds(swatchBounds);
    if (customImage->imageButton != nullptr)
        sxSetBounds(*customImage->imageButton, "0, 0, left + parent.width, top + parent.height");

    colorPicker = new SxColorPickerStandAlone("backgroundColorPicker", {}, &backgroundColor, false);
    colorPicker->setName("backgroundColorPicker");
    colorPicker->ownerCallback = this;
    addChildComponent(colorPicker);
    colorPicker->setBounds(swatchBounds);
    // The chip's outline is opaque white already.

    paperList = new GenericImageList(false, true, "473, 115, left + 360, top + 350", false);
    paperList->setName("imageList");
    addChildComponent(paperList);
    paperList->callback = this;
    paperList->setImageSource("Thumbnail_ScrapbookPapers", {});
    paperList->columns = 4;
    paperList->tileSize = 65;
    paperList->isPopup = true;
    paperList->title = "Background";
    paperList->setSize(50, 50);
    paperList->build();
    paperList->setBounds(swatchBounds);
    paperList->selectItemByName(textureName);
    showSwatchOf(backgroundMode);

    addPicture(*this, "open_circle_2", {468, 250, 41, 41});
    addLabel(*this, "projectSizeLabel", "Choose Project Size (or Drag Image Here)", 14.0f,
             juce::Justification::centredLeft, "518, 220, left + 290, top + 23");
    for (int i = 0; i < 4; ++i)
    {
        auto* tile = new SxNewProjectImageSizeButton(sizeCaptions[i], this);
        tile->setName(sizeTileNames[i]);
        addAndMakeVisible(tile);
        tile->setBounds(tileBounds[i]);
        tile->setSelected(i == sizeMode, true);
        sizeTiles[i] = tile;
    }

    // The row starts at the height that fits the stored size mode, so no animation is needed when
    // the page opens.
    startRow = addHolder(*this, sizeMode == 3 ? "462, 403, parent.width, top + 45" : "462, 343, parent.width, top + 45");
    addPicture(*startRow, "open_circle_3", {5, 3, 41, 41});
    addLabel(*startRow, "startNewProjectLabel", "Click the New Project button to start ... ", 14.0f,
             juce::Justification::centredLeft, "55, 10, left + 290, top + 23");

    customSizePanel = addHolder(*this, "0, 0, left + parent.width, top + parent.height");
    customSizePanel->setVisible(sizeMode == 3);
    addLabel(*customSizePanel, "customSizeLabel", "Image Size", 12.0f, juce::Justification::centredLeft,
             "518, 340, left + 190, top + 23");
    addLabel(*customSizePanel, "widthLabel", "Width : ", 12.0f, juce::Justification::centredLeft,
             "528, 370, left + 190, top + 23");
    addLabel(*customSizePanel, "heightLabel", "Height : ", 12.0f, juce::Justification::centredLeft,
             "668, 370, left + 190, top + 23");
    for (auto* name : {"widthTextEditor", "heightTextEditor"})
    {
        const bool isWidth = juce::String(name) == "widthTextEditor";
        auto* box = new SxNewProjectTextBoxItem(juce::String(isWidth ? width : height), this);
        box->setName(name);
        // The owner pointer gives the box access to suppressSizeBoxCommit; without it every focus
        // loss would count as a commit.
        box->owner = this;
        customSizePanel->addAndMakeVisible(box);
        box->setBounds(isWidth ? "573, 371, left + 90, top + 20" : "718, 371, left + 90, top + 20");
        box->buildItem();
        (isWidth ? widthBox : heightBox) = box;
    }

    const int n = tipImages.size();
    // Dots are 9 pixels wide and 19 apart, so n of them span 19 * (n - 1) + 9, which is 19 * n -
    // 10: five dots take 85 pixels.
    const juce::String span(19 * n - 10);
    auto* dots = addHolder(*this, "(parent.width / 2) - (" + span + " / 2) - 180, parent.height - 65, left + " + span
                                      + ", top + 35");
    dots->setName("wizardPageHolderComp");
    for (int i = 0; i < n; ++i)
    {
        auto* dot = new SxImageComponent("PageButton" + juce::String(i));
        dot->setImage(sxInterfaceImage(i == tipIndex ? "BlueButton" : "BlueButtonDisabled"),
                      juce::RectanglePlacement::stretchToFit);
        dot->setInterceptsMouseClicks(false, false);
        dots->addAndMakeVisible(dot);
        sxSetBounds(*dot, juce::String(19 * i) + ", (parent.height / 2) - (9/2) - 2, left + 9, top + 9");
        pageDots.add(dot);
    }

    rightArrow = addArrow(*this, "rightButton", "ui_arrow-right", "390, parent.height - 65, left + 41, top + 30");
    leftArrow = addArrow(*this, "leftButton", "ui_arrow-left", "60, parent.height - 65, left + 41, top + 30");
    if (tipIndex == 0)
        leftArrow->setEnabled(false);
    else if (tipIndex == n - 1)
        rightArrow->setEnabled(false);

    doneButton = new SxThreeImageButton("projectWizardDoneButton", "New Project", true);
    addAndMakeVisible(doneButton);
    sxSetBounds(*doneButton, "parent.width - 150, parent.height - 63, left + 90, top + 25");
    doneButton->addListener(this);
    // These buttons need no member pointer, because dispatch recognises their clicks by name.
    for (auto [name, text, bounds] : {std::tuple{"urlButton", "More Info...", "parent.width - 400, parent.height - 63, left + 90, top + 25"},
                                      std::tuple{"openProjectButton", "Open Project", "parent.width - 253, parent.height - 63, left + 90, top + 25"}})
    {
        auto* button = new SxThreeImageButton(name, text, false);
        addAndMakeVisible(button);
        sxSetBounds(*button, bounds);
        button->addListener(this);
    }
}

void SxNewProjectWizard::stopListeningToView()
{
    if (documentView != nullptr)
        documentView->removeMouseListener(this);
    documentView = nullptr;
}

// Ends the wizard's life with delete this, so a caller must return at once and touch no member.
// The callback is told while the children still exist; after that the animations stop before the
// components they move are deleted.
void SxNewProjectWizard::closeWizard()
{
    stopListeningToView();
    // Stops a start that imageChosen has scheduled, so that it cannot fire for a closing wizard.
    stopTimer(startTimerId);
    if (callback != nullptr)
        callback->wizardClosed(this);
    animator.cancelAllAnimations(false);
    sxDeleteChildrenLastFirst(*this);
    setVisible(false);
    clearControlPointers();
    delete this;
}

// Moves editing from one size box to the other and returns true if it did. It returns false when
// neither box has the focus, so the caller can tell that nothing happened.
bool SxNewProjectWizard::switchSizeBoxFocus()
{
    auto hasFocus = [](SxNewProjectTextBoxItem* box) {
        // The true counts the box's children too, as the focus sits in its text editor during
        // editing.
        return box != nullptr && (box->hasKeyboardFocus(true));
    };
    if (hasFocus(widthBox) && heightBox != nullptr)
    {
        heightBox->beginEdit();
        return true;
    }
    if (hasFocus(heightBox) && widthBox != nullptr)
    {
        widthBox->beginEdit();
        return true;
    }
    return false;
}

void SxNewProjectWizard::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

void SxNewProjectWizard::controlChanged(juce::Component* component)
{
    if (component != nullptr)
        dispatch(component->getName());
}

// Carries out the command that a component name stands for. It is also called directly with a
// name, by the timer, by a file drop and by switchToColour, to act as if that control had been
// used.
void SxNewProjectWizard::dispatch(const juce::String& name)
{
    const int n = tipImages.size();
    tipIndex = juce::jlimit(0, juce::jmax(0, n - 1), tipIndex);

    if (name == "rightButton" || name == "leftButton")
    {
        const int step = name == "rightButton" ? 1 : -1;
        // At either end a step does nothing: with 5 tips, a step right from index 4 is dropped.
        if (tipIndex + step < 0 || tipIndex + step >= n)
            return;
        tipIndex += step;
        if (tipCaption != nullptr)
            tipCaption->setText(tipTexts[tipIndex], juce::dontSendNotification);
        commonTail();
        return;
    }
    if (name == "openProjectButton")
    {
        if (callback != nullptr)
            callback->openProjectRequested(this);
        return;
    }
    if (name == "urlButton")
    {
        SxOpener::openUrl(moreInfoUrl);
        return;
    }
    for (int mode = 0; mode < 3; ++mode)
        if (name == sizeTileNames[mode])
        {
            chooseFixedSize(mode);
            commonTail();
            return;
        }
    if (name == sizeTileNames[3])
    {
        chooseCustomSize();
        commonTail();
        return;
    }
    if (name == "widthTextEditor" || name == "heightTextEditor")
    {
        if (widthBox != nullptr && heightBox != nullptr)
        {
            // Both boxes are read whichever one was committed. Text without a number counts as 0
            // and is raised to 1, as is a negative entry; the upper end is maxSize.
            width = juce::jlimit(1, maxSize, widthBox->label->getText().getIntValue());
            height = juce::jlimit(1, maxSize, heightBox->label->getText().getIntValue());
        }
        if (auto* store = settings())
        {
            store->setValue(widthKey, width);
            store->setValue(heightKey, height);
        }
        chooseCustomSize();
        commonTail();
        commonTail();
        return;
    }
    if (name == "backgroundImageSegmentControl")
    {
        // No swatch has the index -1, so this hides all three before the new one is shown.
        showSwatchOf(-1);
        if (backgroundMode == 0)
        {
            // Image mode returns before the mode is stored, so the settings keep the last Color or
            // Paper choice. The chooser opens only while no image file is set; cancelling it then
            // leads back to Color.
            showSwatchOf(0);
            if (imageFile == juce::File() && customImage != nullptr)
                customImage->openImageChooser();
            return;
        }
        if (auto* store = settings())
            store->setValue(modeKey, backgroundMode);
        showSwatchOf(backgroundMode);
        commonTail();
        return;
    }
    if (name == "projectWizardDoneButton")
    {
        // The wizard is deleted inside this call, so the return must follow directly.
        sendRequest();
        return;
    }
    // A change that needs no handling of its own still gets saved and refreshed here.
    commonTail();
}

void SxNewProjectWizard::chooseFixedSize(int mode)
{
    // Holds back the commit of a size box that loses the focus; that commit would call
    // chooseCustomSize and undo the choice made here.
    suppressSizeBoxCommit = true;
    // All tiles are cleared first, as a chosen tile ignores the mouse until its owner resets it.
    for (auto* tile : sizeTiles)
        if (tile != nullptr)
            tile->setSelected(false, true);
    if (sizeTiles[mode] != nullptr)
        sizeTiles[mode]->setSelected(true, true);
    sizeMode = mode;
    width = fixedSizes[mode][0];
    height = fixedSizes[mode][1];
    if (auto* store = settings())
    {
        // These values only reach the settings in memory; the writeChoiceTail call inside
        // commonTail saves them, so the caller has to run it afterwards.
        store->setValue(sizeModeKey, sizeMode);
        store->setValue(widthKey, width);
        store->setValue(heightKey, height);
    }
    if (customSizePanel != nullptr)
        animator.fadeOut(customSizePanel, 400);
    // The row moves up into the space that the fading custom panel leaves. The x is kept as it is;
    // only the height on the page changes.
    if (startRow != nullptr)
        animator.animateComponent(startRow, {startRow->getX(), startRowHigh, getWidth(), 45}, 1.0f, 300, false, 0.5,
                                  0.5, 0);
}

// Keeps the current width and height, so the boxes start from the size chosen last: after Tall
// they show 2376 and 3360.
void SxNewProjectWizard::chooseCustomSize()
{
    for (auto* tile : sizeTiles)
        if (tile != nullptr)
            tile->setSelected(false, true);
    if (sizeTiles[3] != nullptr)
        sizeTiles[3]->setSelected(true, true);
    sizeMode = 3;
    if (auto* store = settings())
        store->setValue(sizeModeKey, sizeMode);
    if (customSizePanel != nullptr)
        animator.fadeIn(customSizePanel, 400);
    if (widthBox != nullptr && heightBox != nullptr)
    {
        // Writes the accepted numbers back into the boxes, so an entry of 0 that dispatch raised
        // to 1 is seen as 1.
        widthBox->label->setText(juce::String(width), juce::dontSendNotification);
        heightBox->label->setText(juce::String(height), juce::dontSendNotification);
    }
    if (startRow != nullptr)
        animator.animateComponent(startRow, {startRow->getX(), startRowLow, getWidth(), 45}, 1.0f, 300, false, 0.5,
                                  0.5, 0);
}

// Shows the swatch with the index of the given background mode and hides the others; an index
// outside 0 to 2 hides all.
void SxNewProjectWizard::showSwatchOf(int mode)
{
    juce::Component* swatches[3] = {customImage, colorPicker, paperList};
    for (int i = 0; i < 3; ++i)
        if (swatches[i] != nullptr)
            swatches[i]->setVisible(i == mode);
}

void SxNewProjectWizard::writeChoiceTail()
{
    auto* store = settings();
    if (store == nullptr)
        return;
    store->setValue(colourKey + ".red", (int)backgroundColor.red);
    store->setValue(colourKey + ".green", (int)backgroundColor.green);
    store->setValue(colourKey + ".blue", (int)backgroundColor.blue);
    store->setValue(textureKey, textureName);
    // Also writes out the mode and size values that callers put into the store earlier, so those
    // must be set before this runs.
    store->saveIfNeeded();
}

// Brings the page in line with tipIndex and saves the choices, so it has to run after the fields
// have changed. Without tips both arrows end up disabled, as 0 is neither above 0 nor below -1.
void SxNewProjectWizard::commonTail()
{
    const int n = tipImages.size();
    if (leftArrow != nullptr)
        leftArrow->setEnabled(tipIndex > 0);
    if (rightArrow != nullptr)
        rightArrow->setEnabled(tipIndex < n - 1);
    if (tipPicture != nullptr)
        tipPicture->repaint();
    writeChoiceTail();
    for (int i = 0; i < pageDots.size(); ++i)
        pageDots[i]->setImage(sxInterfaceImage(i == tipIndex ? "BlueButton" : "BlueButtonDisabled"),
                              juce::RectanglePlacement::stretchToFit);
}

void SxNewProjectWizard::switchToColour()
{
    backgroundMode = 1;
    if (segmentControl != nullptr)
        segmentControl->setSelectedIndex(1);
    // Dispatching by name shows the colour swatch and stores the mode, as a click on the segment
    // would.
    dispatch("backgroundImageSegmentControl");
}

// Copies the choices into a request that does not depend on the wizard, which is gone by the end
// of this method. With a callback, the request is the callback's to own; without one it is deleted
// here.
void SxNewProjectWizard::sendRequest()
{
    auto* request = new SxNewProjectRequest();
    request->width = width;
    request->height = height;
    request->backgroundMode = backgroundMode;
    request->backgroundColor = backgroundColor;
    request->textureName = textureName;
    request->imageFile = imageFile;
    if (callback != nullptr)
        callback->newProjectRequested(request);
    else
        delete request;
    closeWizard();
}

void SxNewProjectWizard::imageListItemChosen(GenericImageList*, int index)
{
    // The list shows "Thumbnail_ScrapbookPapers" while the name is looked up in "ScrapbookPapers",
    // so both packs must hold the papers in the same order.
    const auto names = getResourcePackEntryNames("ScrapbookPapers", false);
    // An index past the papers keeps the paper chosen before.
    if (index >= 0 && index < names.size())
        textureName = names[index];
    writeChoiceTail();
}

void SxNewProjectWizard::imageChosen(SxImageRgbaBytes* image, juce::File file)
{
    // The swatch reports its removal this way too: that is no choice.
    if (image == nullptr)
        return;
    backgroundMode = 0;
    imageFile = file;
    setVisible(false);
    // Sending deletes the wizard together with the swatch that is making this call. The timer puts
    // it off until this call has returned; until then the wizard is only hidden.
    startTimer(startTimerId, 0);
}

void SxNewProjectWizard::imageChooserCancelled()
{
    // If an image was chosen earlier, cancelling keeps it and the mode stays on Image.
    if (imageFile == juce::File())
        switchToColour();
}

void SxNewProjectWizard::imageRemoved()
{
    // The file is cleared first, so that a later switch to Image opens the chooser again.
    imageFile = juce::File();
    switchToColour();
}

bool SxNewProjectWizard::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One photo among the dragged files is enough to accept the drag; filesDropped skips the rest.
    for (const auto& file : files)
        if (sxHasPhotoEnding(file))
            return true;
    return false;
}

void SxNewProjectWizard::filesDropped(const juce::StringArray& files, int, int)
{
    // The drop was taken for its photo files: the first of those is sent.
    for (const auto& path : files)
        if (sxHasPhotoEnding(path))
        {
            imageFile = juce::File(path);
            backgroundMode = 0;
            // This deletes the wizard, so the loop must end here.
            dispatch("projectWizardDoneButton");
            return;
        }
}

void SxNewProjectWizard::timerCallback(int timerId)
{
    if (timerId != startTimerId)
        return;
    // The timer would otherwise repeat, and it must be stopped before the dispatch, after which
    // the wizard no longer exists.
    stopTimer(startTimerId);
    dispatch("projectWizardDoneButton");
}

// Draws for the page's two paint components, told apart by name: the line under the title and the
// current tip picture.
void SxNewProjectWizard::paintComponent(SxPaintComponent* component, juce::Graphics& g)
{
    if (component == nullptr)
        return;
    if (component->getName() == "underScoreSeperatorComponent")
    {
        g.setColour(juce::Colour::greyLevel(0.83f));
        g.drawLine(0.0f, 1.5f, (float)component->getWidth(), 1.5f, 3.0f);
        return;
    }
    if (component->getName() == "tipsPaintContainer" && tipIndex >= 0 && tipIndex < tipImages.size())
        g.drawImage(tipImages[tipIndex], component->getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void SxNewProjectWizard::mouseUp(const juce::MouseEvent& e)
{
    // The wizard's own mouse events arrive here as well, so only a release on the document view
    // closes it.
    if (documentView != nullptr && e.eventComponent == documentView.getComponent())
        closeWizard();
}
