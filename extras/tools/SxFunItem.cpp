/*
 * Keeps a placed image together with its pop-up editor and its saved state. buildEditor makes the
 * panel and lets addEditorControls fill it; showEditor refreshes the controls and puts the panel
 * in a call-out box, whose dismissal comes back through controlChanged. The box is removed before
 * the panel it shows, in teardown and rebuild alike. writeToState stores the placement with the
 * working image's size, which readFromState uses to fit the item to an image of another size.
 */
#include "extras/tools/SxFunItem.h"

#include <cmath>

#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// Stored values beyond this many pixels are taken as this (a hostile set
// cannot ask for an unbounded sticker).
constexpr float largestStoredPixels = 1.0e6f;

bool usableFrame(float w, float h)
{
    return std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f;
}

// Limits both signs, since a centre may lie left of or above the image. Callers must rule out
// values that are not numbers first.
float boundedPixels(float v)
{
    return juce::jlimit(-largestStoredPixels, largestStoredPixels, v);
}
} // namespace

SxFunItem::SxFunItem() : SxPlacement(SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f), 0.0) {}

// The box goes before the panel it displays. The image is deleted only when ownsImage is set;
// otherwise it belongs to someone else.
SxFunItem::~SxFunItem()
{
    deleteCallOut();
    deleteEditorPanel();
    if (ownsImage)
        delete image;
}

void SxFunItem::copyFrom(const SxFunItem& other)
{
    SxPlacement::operator=(other);
    view = other.view;
    imageFileName = other.imageFileName;
    // Tests this item's own flag, so it has to run before ownsImage is overwritten below.
    if (ownsImage && image != other.image)
        delete image;
    ownsImage = other.ownsImage;
    // An owned image is cloned so that each item can delete its own; one that is not owned is
    // shared by pointer.
    image = other.ownsImage && other.image != nullptr ? other.image->clone() : other.image;
    editButton = other.editButton;
    lockButton = other.lockButton;
    closeButton = other.closeButton;
    cloneButton = other.cloneButton;
    resetButton = other.resetButton;
    isCurrentlyLocked = other.isCurrentlyLocked;
    panelHasTitleBar = other.panelHasTitleBar;
    isFreeFormAspect = other.isFreeFormAspect;
    // The copy shares no editor: its own is built below.
    deleteCallOut();
    deleteEditorPanel();
    // buildEditor ends by calling update on each listed control, so entries from the deleted panel
    // must be gone by then.
    refreshedControls.clear();
    editorBuilt = false;
    buildEditor();
}

SxFunItem* SxFunItem::createInstance() const
{
    return new SxFunItem();
}

void SxFunItem::loadState(const SxPropertySet& set)
{
    readFromState(set, SxFunItemStateOptions{});
}

// Replaces any existing box and panel. It calls virtual methods for the size and the controls, so
// it must run on a fully constructed object: from a base constructor, a derived type's overrides
// would not be reached.
void SxFunItem::buildEditor()
{
    update();
    deleteCallOut();
    deleteEditorPanel();
    editorPanel = new SxPanelComponent(false);
    const auto size = getEditorSize();
    editorPanel->setSize(size.x, size.y);
    if (panelHasTitleBar)
    {
        editorPanel->setTitle({});
        editorPanel->buildPanel();
    }
    auto* content = new SxComponent(juce::String());
    editorPanel->addAndMakeVisible(content);
    content->setBounds(panelHasTitleBar ? "10, 30, left + parent.width - 20, top + parent.height - top - 14"
                                        : "0, 0, left + parent.width, top + parent.height");
    addEditorControls(content);
    editorBuilt = true;
    refreshControls();
}

juce::Point<int> SxFunItem::getEditorSize() const
{
    return {320, 320};
}

// Hook that buildEditor calls once the content component has its bounds, before the first refresh.
void SxFunItem::addEditorControls(SxComponent*) {}

// Scales a height of 150 by the longer side of the view's image over 1024, and takes the width
// from the item's own aspect ratio. A 4096 by 3072 view image gives height 600, and a 200 by 100
// item image then gives width 1200. Without an image the item is square; without a view the scale
// is 1.
SxFunItemSize SxFunItem::getDefaultSize()
{
    float imageScale = 1.0f;
    if (view != nullptr && view->getImageWidth() > 0 && view->getImageHeight() > 0)
        imageScale = (float)std::max(view->getImageWidth(), view->getImageHeight()) / 1024.0f;
    SxFunItemSize size;
    size.height = 150.0f * imageScale;
    size.width = image != nullptr && image->getHeight() > 0
                     ? size.height * (float)image->getWidth() / (float)image->getHeight()
                     : size.height;
    return size;
}

void SxFunItem::buttonClicked(juce::Button*) {}

void SxFunItem::showInlineEditor(const juce::MouseEvent&) {}

// The bounds count both end pixels, hence the + 1: view points 10 and 109 give a width of 100.
// Without a view the rectangle is empty.
juce::Rectangle<int> SxFunItem::viewRectangle() const
{
    const auto bounds = getBounds();
    if (view == nullptr)
        return {};
    const auto topLeft = view->imageToViewPoint({bounds.left, bounds.top});
    const auto bottomRight = view->imageToViewPoint({bounds.right, bounds.bottom});
    return {(int)topLeft.x, (int)topLeft.y, (int)(bottomRight.x - topLeft.x + 1.0f),
            (int)(bottomRight.y - topLeft.y + 1.0f)};
}

// Needs a built panel and a parent, either the view itself or the host's document view. An earlier
// box is removed first, so the item has at most one.
void SxFunItem::showCallOut()
{
    auto* host = SxToolkitHost::getInstance();
    auto* parent = dynamic_cast<juce::Component*>(view);
    if (parent == nullptr && host != nullptr)
        parent = host->getDocumentView();
    if (editorPanel == nullptr || parent == nullptr)
        return;
    deleteCallOut();
    callOut = new SxCallOutBox(editorPanel, viewRectangle(), parent, false);
    // Set before the box is shown, so that its dismissal reaches controlChanged.
    callOut->owner = this;
    if (host != nullptr)
        host->showModal(callOut, false);
}

void SxFunItem::deleteCallOut()
{
    if (callOut == nullptr)
        return;
    // Cleared before dismissing, and the owner is detached too, so this removal cannot come back
    // through controlChanged and delete the box twice.
    auto* box = std::exchange(callOut, nullptr);
    if (!box->isDismissed())
    {
        box->owner = nullptr;
        box->dismiss();
    }
    delete box;
}

void SxFunItem::deleteEditorPanel()
{
    if (editorPanel == nullptr)
        return;
    // Kept controls outlive the panel: each is taken out of its parent before the panel is
    // deleted.
    for (auto* control : keptControls)
        if (control != nullptr)
            if (auto* parent = control->getParentComponent())
                parent->removeChildComponent(control);
    delete std::exchange(editorPanel, nullptr);
    editorBuilt = false;
}

// Reports from anything but the current box are ignored. editorClosed runs after the deletion, so
// an override finds callOut already null.
void SxFunItem::controlChanged(juce::Component* control)
{
    // The box tells its owner last in its dismissal: it may go now.
    if (control == nullptr || control != callOut)
        return;
    deleteCallOut();
    editorClosed();
}

void SxFunItem::showEditor()
{
    if (!editorBuilt)
        return;
    // Comes before showCallOut because it also looks up a missing view, which supplies the box's
    // parent and target rectangle.
    refreshControls();
    showCallOut();
}

bool SxFunItem::toggleLocked()
{
    isCurrentlyLocked = !isCurrentlyLocked;
    return isCurrentlyLocked;
}

// Asks for the editor's height plus 150 pixels, so the default size of 320 needs a main component
// at least 470 high.
bool SxFunItem::hasRoomForEditor()
{
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    return main != nullptr && main->getHeight() >= getEditorSize().y + 150;
}

void SxFunItem::refreshControls()
{
    for (auto* control : refreshedControls)
        if (control != nullptr)
            control->update();
    if (view == nullptr)
        if (auto* host = SxToolkitHost::getInstance())
            view = dynamic_cast<SxCanvasView*>(host->getDocumentView());
}

void SxFunItem::readFromState(const SxPropertySet& set, const SxFunItemStateOptions&)
{
    imageFileName = set.getValue("placementImageFileName");

    const float w0 = (float)set.getDoubleValue("imageSize.x"), h0 = (float)set.getDoubleValue("imageSize.y");
    float w1 = 0.0f, h1 = 0.0f;
    if (auto* host = SxToolHost::getInstance())
        if (auto* working = host->getWorkingImage())
            w1 = (float)working->getWidth(), h1 = (float)working->getHeight();
    // Without both frames (a missing or zero saved size, no working image)
    // the stored pixels are kept as they are.
    const bool rescales = usableFrame(w0, h0) && usableFrame(w1, h1);
    const SxStrokePoint oldFrame(w0, h0), newFrame(w1, h1);

    SxStrokePoint size((float)set.getDoubleValue("scaleX"), (float)set.getDoubleValue("scaleY"));
    // One bad component, whether zero, negative, infinite or not a number, replaces the whole
    // size. The default is not rescaled, as it already follows the current view.
    if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f))
    {
        const auto fallback = getDefaultSize();
        size = SxStrokePoint(fallback.width, fallback.height);
    }
    else
    {
        // Only an upper limit is needed here, since both values are known to be positive.
        size = SxStrokePoint(std::min(size.x, largestStoredPixels), std::min(size.y, largestStoredPixels));
        if (rescales)
            size.rescale(newFrame, oldFrame, rescaleFit);
    }

    SxStrokePoint centre((float)set.getDoubleValue("centerX"), (float)set.getDoubleValue("centerY"));
    // Unlike a size, a zero or negative centre is kept. One that is not finite becomes the middle
    // of the working image, or else of the view's image: 1600 by 1200 gives (800, 600).
    if (!(std::isfinite(centre.x) && std::isfinite(centre.y)))
    {
        const float fw = w1 > 0.0f ? w1 : (view != nullptr ? (float)view->getImageWidth() : 0.0f);
        const float fh = h1 > 0.0f ? h1 : (view != nullptr ? (float)view->getImageHeight() : 0.0f);
        centre = SxStrokePoint(fw * 0.5f, fh * 0.5f);
    }
    else
    {
        centre = SxStrokePoint(boundedPixels(centre.x), boundedPixels(centre.y));
        if (rescales)
            centre.rescale(newFrame, oldFrame, rescaleFitCentred);
    }

    const double turn = set.getDoubleValue("orientation");
    center = centre;
    scale = size;
    // Brings the angle, in radians, into the range from minus pi to pi: 7.0 becomes about 0.717,
    // and 4.712 about -1.571.
    orientation = std::isfinite(turn) ? std::remainder(turn, juce::MathConstants<double>::twoPi) : 0.0;
    isCurrentlyLocked = set.getBoolValue("isCurrentlyLocked", false);
    // A set without this key counts as free-form, whereas a missing lock entry counts as unlocked.
    isFreeFormAspect = set.getIntValue("isFreeFormAspect", 1) != 0;
    update();
}

// An empty file name is not written, so a name already in the set stays. Without a working image
// the saved size is 0 by 0, which makes readFromState keep the stored pixels unscaled.
void SxFunItem::writeToState(SxPropertySet& set) const
{
    if (imageFileName.isNotEmpty())
        set.setStringValue("placementImageFileName", imageFileName);
    float w = 0.0f, h = 0.0f;
    if (auto* host = SxToolHost::getInstance())
        if (auto* working = host->getWorkingImage())
            w = (float)working->getWidth(), h = (float)working->getHeight();
    set.setFloatValue("imageSize.x", w);
    set.setFloatValue("imageSize.y", h);
    set.setFloatValue("scaleX", scale.x);
    set.setFloatValue("scaleY", scale.y);
    set.setFloatValue("centerX", center.x);
    set.setFloatValue("centerY", center.y);
    set.setFloatValue("orientation", (float)orientation);
    set.setBoolValue("isCurrentlyLocked", isCurrentlyLocked);
    set.setIntValue("isFreeFormAspect", isFreeFormAspect ? 1 : 0);
}

juce::String SxFunItem::getTypeName() const
{
    return getStaticTypeName();
}

// Hands out the item's own pointer, which may be null. When ownsImage is set, the destructor and
// copyFrom delete that image, so the pointer must not be kept past either.
SxImageRgbaBytes* SxFunItem::getDisplayImage() const
{
    return image;
}

juce::String SxFunItem::getStaticTypeName()
{
    return "FunItem";
}
