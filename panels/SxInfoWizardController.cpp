/*
 * Shows a series of pictures as pages of a modal panel, with arrows, a dot for each page and an
 * optional link button. open decides whether the wizard appears, creates it and hands it to the
 * host. Arrow clicks and clicks on the picture reach buttonClicked, which moves currentPage, and
 * pageChanged then brings arrows, dots and picture into line. Closing goes through close, which
 * acts once and leaves the deletion to the host.
 */
#include "panels/SxInfoWizardController.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// An arrow without a "-hover" picture uses its normal one for all three states. The name matters,
// as buttonClicked tells the buttons apart by it.
SxImageButton* makeWizardArrow(const juce::String& name, const juce::String& picture)
{
    auto* button = new SxImageButton(name);
    const juce::Image image = sxInterfaceImage(picture);
    const juce::Image over = sxInterfaceImage(picture + "-hover");
    button->setImages(false, true, true, image, 1.0f, juce::Colours::transparentBlack,
                      over.isValid() ? over : image, 0.8f, juce::Colours::transparentBlack,
                      over.isValid() ? over : image, 1.0f, juce::Colours::transparentBlack);
    return button;
}
} // namespace

SxInfoWizardController* SxInfoWizardController::open(ShareHost& host, const juce::Array<juce::Image>& pages,
                                                     const juce::String& name, bool force,
                                                     const juce::String& infoLink, juce::Point<float> size)
{
    juce::PropertiesFile* settings = host.getShareSettings();
    // Without a settings store the wizard opens each time, and a key not yet stored counts as
    // true.
    const bool shouldOpen = settings == nullptr || settings->getBoolValue(shouldOpenKey(name), true);
    // force overrides only the stored setting. At least one page is required, since paint takes a
    // reference to the current one, and the constructor uses the parent without testing it.
    if ((!shouldOpen && !force) || pages.isEmpty() || host.getWizardParent() == nullptr)
        return nullptr;

    auto* wizard = new SxInfoWizardController(host, pages, infoLink, size);
    if (settings != nullptr)
    {
        // Written when the wizard opens rather than when it closes, and saved at once.
        settings->setValue(shouldOpenKey(name), juce::String());
        settings->saveIfNeeded();
    }
    host.showShareModal(wizard, false);
    return wizard;
}

SxInfoWizardController::SxInfoWizardController(ShareHost& owner, const juce::Array<juce::Image>& pictures,
                                               const juce::String& link, juce::Point<float> size)
    : SxComponent("SxInfoWizardController"), host(owner), pages(pictures), infoLink(link)
{
    setWantsKeyboardFocus(true);
    juce::Component* parent = host.getWizardParent();
    // Joined to the parent first, because the anchors may name edges of sibling components there.
    parent->addAndMakeVisible(this);
    const auto [anchorX, anchorY] = host.getWizardAnchor();
    // The offsets 340 and 230 are half of 680 x 460. With the numbers 1000 and 700 as anchors, the
    // panel's left is 500 - 340 = 160 and its top 350 - 230 = 120. The height is that of the
    // picture plus the bar below it.
    sxSetBounds(*this, "((" + anchorX + ") / 2) - 340, ((" + anchorY + ") / 2) - 230, left + " +
                           juce::String((int)size.x) + ", top + " + juce::String((int)size.y + barHeight));

    dotHolder = new SxComponent("wizardPageHolderComp");
    addAndMakeVisible(dotHolder);
    for (int i = 0; i < pages.size(); ++i)
    {
        auto* dot = new SxImageComponent("PageButton" + juce::String(i));
        dot->setInterceptsMouseClicks(false, false);
        dotHolder->addAndMakeVisible(dot);
        pageDots.add(dot);
    }

    rightButton = makeWizardArrow("rightButton", "wizard_arrow_right");
    leftButton = makeWizardArrow("leftButton", "wizard_arrow_left");
    addAndMakeVisible(rightButton);
    addAndMakeVisible(leftButton);
    leftButton->setEnabled(false);
    rightButton->setEnabled(pages.size() > 1);
    rightButton->addListener(this);
    leftButton->addListener(this);

    urlButton = new SxThreeImageButton("urlButton", "More Info...", false);
    addChildComponent(urlButton);
    urlButton->setVisible(infoLink.isNotEmpty());
    urlButton->addListener(this);

    // Setting the bounds above can call resized before the children exist, so the layout is run
    // again now that they do.
    resized();
    updatePageDots();
}

SxInfoWizardController::~SxInfoWizardController()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

// Can run while the constructor is still building, hence the null tests.
void SxInfoWizardController::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each dot is 9 wide with a gap of 10, and the last has no gap after it. Three pages give 19 *
    // 3 - 10 = 47, with dots at 0, 19 and 38.
    const int dotsWidth = 19 * pages.size() - 10;
    if (dotHolder != nullptr)
    {
        dotHolder->setBounds(w / 2 - dotsWidth / 2, h - barHeight, dotsWidth, barHeight);
        for (int i = 0; i < pageDots.size(); ++i)
            pageDots[i]->setBounds(19 * i, barHeight / 2 - 9 / 2 - 2, 9, 9);
    }
    if (rightButton != nullptr)
        rightButton->setBounds(w - 51, h - 35, 41, 30);
    if (leftButton != nullptr)
        leftButton->setBounds(10, h - 35, 41, 30);
    // The right edge falls at w - 61, which is 10 pixels short of the right arrow.
    if (urlButton != nullptr)
        urlButton->setBounds(w - 51 - 100 - 10, h - 31, 100, 23);
    updateFramePath();
}

void SxInfoWizardController::updateFramePath()
{
    repaint();
    framePath.clear();
    // Set in by 2 pixels because paint strokes it 3 wide, which puts 1.5 outside the path; the
    // outline then stays within the component. Sizes below 4 are held at zero.
    framePath.addRoundedRectangle(juce::Rectangle<float>(2.0f, 2.0f, (float)juce::jmax(0, getWidth() - 4),
                                                         (float)juce::jmax(0, getHeight() - 4)),
                                  10.0f);
}

void SxInfoWizardController::updatePageDots()
{
    const juce::Image selected = sxInterfaceImage("wizard_dot_selected");
    const juce::Image unselected = sxInterfaceImage("wizard_dot");
    for (int i = 0; i < pageDots.size(); ++i)
        pageDots[i]->setImage(i == currentPage ? selected : unselected, juce::RectanglePlacement::stretchToFit);
}

void SxInfoWizardController::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.saveState();
    // The clip cuts the square corners of the picture to the rounded frame.
    g.reduceClipRegion(framePath);
    g.setColour(juce::Colour(58, 58, 58));
    g.fillPath(framePath);
    const juce::Image& page = pages.getReference(juce::jlimit(0, pages.size() - 1, currentPage));
    g.drawImage(page, juce::Rectangle<float>(0.0f, 0.0f, (float)getWidth(), (float)(getHeight() - barHeight)),
                juce::RectanglePlacement::stretchToFit);
    // The clip is lifted before the outline is drawn, or its outer half would be cut away.
    g.restoreState();
    g.setColour(juce::Colours::white);
    g.strokePath(framePath, juce::PathStrokeType(3.0f));
}

// A click on the picture moves one page on, and on the last page it closes the wizard: with three
// pages, the third click from the start closes it. Clicks in the bar at the bottom do nothing
// here.
void SxInfoWizardController::mouseDown(const juce::MouseEvent& e)
{
    if (closed || e.getEventRelativeTo(this).y >= getHeight() - barHeight)
        return;
    if (currentPage < pages.size() - 1)
        buttonClicked(rightButton);
    else
        close();
}

bool SxInfoWizardController::keyPressed(const juce::KeyPress& key)
{
    if (!key.isKeyCode(juce::KeyPress::escapeKey))
        return false;
    close();
    return true;
}

void SxInfoWizardController::buttonClicked(juce::Button* button)
{
    if (button == nullptr || closed)
        return;
    currentPage = juce::jlimit(0, pages.size() - 1, currentPage);
    const juce::String name = button->getName();
    // Kept so that a click that changes nothing, such as one at either end, causes no update.
    const int before = currentPage;
    if (name == "rightButton")
    {
        if (currentPage < pages.size() - 1)
            ++currentPage;
    }
    else if (name == "leftButton")
    {
        if (currentPage > 0)
            --currentPage;
    }
    else if (name == "urlButton")
    {
        // The word "infoPage", in any case, stands for the host's own page; other text is opened
        // as an address. The wizard stays open either way.
        if (infoLink.equalsIgnoreCase("infoPage"))
            host.showProductInfo();
        else
            host.openAddress(infoLink);
        return;
    }
    else if (name == "submitButton")
    {
        submitSignUp();
        return;
    }
    if (currentPage != before)
        pageChanged();
}

void SxInfoWizardController::pageChanged()
{
    leftButton->setEnabled(currentPage > 0);
    rightButton->setEnabled(currentPage < pages.size() - 1);
    updatePageDots();
    repaint();
}

bool SxInfoWizardController::isInterestedInFileDrag(const juce::StringArray& files)
{
    return host.isInterestedInDroppedFiles(files);
}

void SxInfoWizardController::filesDropped(const juce::StringArray& files, int x, int y)
{
    // The modal state ends before the host handles the files. Using host afterwards relies on the
    // host deleting the wizard only after this event has returned.
    close();
    host.dropFiles(files, x, y);
}

void SxInfoWizardController::close()
{
    if (closed)
        return;
    // Set before the host is called, so that a call coming back into close returns at once and
    // wizardClosed is sent a single time.
    closed = true;
    host.endShareModal(this);
    setVisible(false);
    // Comes last, since from here on the host may dispose of the wizard.
    host.wizardClosed(this);
}
