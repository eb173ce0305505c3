/*
 * Adapts GenericImageList in two ways. The strip flattens each item to one picture, builds its
 * scroller and container on the first build, and keeps the container out of the main component
 * until a click on the opener puts it there as a modal panel; closeList() takes it out again. The
 * picker list lets the base class build the panel, then moves the scroller down to fit a colour
 * picker above it. Both tell their buttons apart by name and rely on the base class's scroller and
 * slideContainer, so a build must come before opening.
 */
#include "widgets/SxImageListVariants.h"

#include "widgets/ColorComponent.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxPaintedComponents.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxScroller.h"
#include "widgets/SxToolkitHost.h"

//==============================================================================
SxHorizontalMobileImageList::SxHorizontalMobileImageList(const juce::String&)
    : GenericImageList(false, false, "0, 0, left + parent.width, top + parent.height", false)
{
}

// Assembles the tile from components off screen and flattens them, so the strip paints one picture
// per item. The container ends with the method; only the snapshot leaves it.
juce::Image SxHorizontalMobileImageList::renderTile(int index)
{
    SxDeleteChildrenComponent container("ThumbContainer");
    container.setSize(tileSize + 8, tileSize + 8);
    container.setBufferedToImage(true);
    auto* shadow = makePicture("tileShadow", "shadow-preset", juce::RectanglePlacement::fillDestination);
    shadow->setBounds(container.getLocalBounds());
    container.addAndMakeVisible(shadow);
    const auto image = getItemImage(index, false);
    auto* button = new SxImageButton(juce::String(index));
    button->setImages(true, true, true, image, 1.0f, {}, image, 0.7f, {}, image, 0.7f, {});
    // The container is 8 pixels larger than the button: insetTiles leaves 4 on each side,
    // otherwise all 8 lie to the right and below.
    button->setBounds(insetTiles ? 4 : 0, insetTiles ? 4 : 0, tileSize, tileSize);
    container.addAndMakeVisible(button);
    if (showNumbers)
        addNumberBadge(*button, index, tileSize);
    // A scale of 2 doubles the pixels: with a tileSize of 68 the container is 76 x 76 and the
    // image 152 x 152, which the strip's button scales back to 76.
    return container.createComponentSnapshot(container.getLocalBounds(), true, 2.0f);
}

// The first call builds everything; later calls find the scroller or the tiles present and run
// only the last block. The argument is ignored.
void SxHorizontalMobileImageList::buildComponents(bool)
{
    if (scroller == nullptr && tiles.empty())
    {
        setInterceptsMouseClicks(false, true);
        scroller = new SxScroller("ImageListScroller");
        scroller->setComponentID("scrollerComponent");
        scroller->addMouseListener(this, true);
        auto* main = mainComponent();

        if (isPopup)
        {
            if (openerButton == nullptr)
            {
                const juce::Rectangle<int> inner(2, 2, getWidth() - 4, getHeight() - 4);
                // buttonClicked() recognises the opener by this name.
                openerButton = new juce::ImageButton("ImageButtonClosed");
                showOnOpener(getItemImage(0, true));
                openerButton->setBounds(inner);
                openerButton->addListener(this);
                addAndMakeVisible(openerButton);
                auto* shadow = makePicture("shadowImageComp", "shadow-image-list");
                shadow->setBounds(inner);
                addAndMakeVisible(shadow);
                auto* border = makePicture("TempImageComp", "ImageListBorder");
                border->setBounds(getLocalBounds());
                addAndMakeVisible(border);
            }
            if (useCallOut)
            {
                makeCallOutPanel({}, "0, 27, left + parent.width, top + parent.height");
            }
            else
            {
                if (slideContainer == nullptr)
                {
                    slideContainer = new ImageListModalContainer(this);
                    // The container needs a parent before its bounds are set, because their
                    // expression refers to parent.width.
                    if (auto* parent = fullScreenPanel ? main : effectPanel())
                        parent->addAndMakeVisible(slideContainer);
                }
                slideContainer->toFront(false);
                // The four terms are the left, top, right and bottom edges. The container waits
                // one pixel beyond its parent's right edge, as wide as the parent and 120 high;
                // opening replaces its position and width but keeps that height.
                sxSetBounds(*slideContainer, "parent.width + 1, 0, left + parent.width, top+120");
                const char* const sets[3][4] = {
                    {"ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right", "0, 0, left+parent.width, top+27"},
                    {"ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right",
                     "0, 27, left + parent.width, top + parent.height - 27 - 27"},
                    {"ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right",
                     "0, parent.height - 27, left + parent.width, top+27"}};
                for (const auto& set : sets)
                {
                    auto* strip = new HorizontalTileComponent(sxInterfaceImage(set[0]), sxInterfaceImage(set[1]),
                                                              sxInterfaceImage(set[2]));
                    slideContainer->addAndMakeVisible(strip);
                    sxSetBounds(*strip, set[3]);
                }
                auto* topInset = makePicture("topInsetImgComp", "ui_inset-rpanel-top");
                topInset->setOpaque(true);
                slideContainer->addAndMakeVisible(topInset);
                sxSetBounds(*topInset, "3, 30, left+parent.width - 6, top+27");
                auto* well = new ColorComponent();
                well->colour = juce::Colour(32, 32, 32);
                well->setOpaque(true);
                slideContainer->addAndMakeVisible(well);
                sxSetBounds(*well, "3, 27, left+parent.width - 6, top + parent.height - 5");
                auto* label = makeTitleLabel();
                slideContainer->addAndMakeVisible(label);
                sxSetBounds(*label, "0, 3, left + parent.width-5, top + 23");
                // Added after the opaque well so that it lies above it. In the 120-pixel container
                // its height is 120 - 27 - 5 = 88.
                slideContainer->addAndMakeVisible(scroller);
                sxSetBounds(*scroller, "3, 27, left+parent.width - 6, top + parent.height - 27 - 5");
            }
        }
        else
        {
            addAndMakeVisible(scroller);
            sxSetBounds(*scroller, "0,0, parent.width, parent.height");
            rows = 1;
        }

        if (columns == 0)
            columns = 1;
        // The strip's default of no rows is one row (it divides by the rows).
        const int stripRows = rows > 0 ? rows : 1;
        // Reads the height the scroller was just given, so it must be placed before this: 88 gives
        // tiles of 68.
        tileSize = scroller->getHeight() - 20;
        constexpr int gap = 15;
        // Ten items of 68 pixels in one row need 10 * (68 + 15) + 15 = 845 pixels.
        const int stripWidth = (itemCount / stripRows) * (tileSize + gap) + gap;
        auto* inside = new SxDeleteChildrenComponent("insideComponent");
        // The width must be right already, as the wrap test in the loop reads it; the height is
        // replaced after the loop.
        inside->setBounds(0, 0, stripWidth, juce::jmax(0, itemCount * tileSize * 2));
        inside->setVisible(true);

        int x = gap, y = 5;
        for (int i = 0; i < itemCount; ++i)
        {
            auto picture = renderTile(i);
            // The tile is named by its index, which matches neither name tested in
            // buttonClicked(), so its click goes on to the base class.
            auto* tile = new juce::ImageButton(juce::String(i));
            tile->setImages(false, true, true, picture, 1.0f, {}, picture, 0.7f, {}, picture, 0.7f, {});
            tile->setBounds(x, y, tileSize + 8, tileSize + 8);
            tile->addListener(this);
            tiles.push_back(tile);
            inside->addAndMakeVisible(tile);
            if (i == 0 && showSelectionFrame)
            {
                selectionFrame = makePicture("selectionFrame", "ImageListBorder");
                selectionFrame->setBounds(x - 3, y - 3, tileSize + 6, tileSize + 6);
                inside->addAndMakeVisible(selectionFrame);
            }
            x += tileSize + gap;
            // With one row this holds only after the last tile: for ten items of 68, x is then 845
            // and y moves from 5 to 88, which becomes the height of the strip.
            if (x + tileSize > inside->getWidth())
            {
                x = gap;
                y += tileSize + gap;
            }
        }
        inside->setBounds(0, 0, scroller->getWidth(), y);
        if (!tiles.empty() && tiles.back()->getY() >= y)
            inside->setSize(inside->getWidth(), y + tileSize + gap);
        inside->setSize(stripWidth, y);

        scroller->setScrollBarsShown(false, true);
        // Without its positioner the scroller keeps the size set next; otherwise the relative
        // expression could be applied again when the parent changes size.
        scroller->setPositioner(nullptr);
        scroller->setSize(scroller->getWidth(), (tileSize + gap) * stripRows + 30);
        scroller->horizontalDrag = true;
        scroller->setScrollBarThickness(10);
        scroller->setViewedComponent(inside, true);
        savedViewPosition = scroller->getViewPosition();
        // Lets mouse drags that begin on a tile reach the scroller as well.
        inside->addMouseListener(scroller, true);
    }

    // Runs on every call. Dropping the positioner lets buttonClicked() give the container fixed
    // bounds, and removing it from the main component keeps the strip off screen until the opener
    // is clicked.
    if (slideContainer != nullptr)
    {
        slideContainer->setPositioner(nullptr);
        slideContainer->toFront(false);
        auto* main = mainComponent();
        if (main != nullptr && slideContainer->getParentComponent() == main)
            main->removeChildComponent(slideContainer);
    }
}

void SxHorizontalMobileImageList::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "ImageButtonClosed" && !useCallOut)
    {
        animator.addChangeListener(this);
        auto* main = mainComponent();
        if (slideContainer == nullptr || main == nullptr || animator.isAnimating(slideContainer))
            return;
        const int h = slideContainer->getHeight();
        if (scroller != nullptr)
            scroller->setViewPosition(savedViewPosition);
        main->addAndMakeVisible(slideContainer);
        // In a main component 800 high a container of 120 gets y = 670, which leaves 10 pixels
        // free below it.
        slideContainer->setBounds(0, main->getHeight() - h - 10, main->getWidth(), h);
        SxToolkitHost::getInstance()->showModal(slideContainer, false);
        open = true;
        return;
    }
    if (name == "ImageListCancel")
    {
        animator.addChangeListener(this);
        closeList();
        return;
    }
    GenericImageList::buttonClicked(button);
}

// Ends the modal state while the container still has its parent, then takes it out of the main
// component without deleting it, so it can be opened again. In call-out mode nothing happens here,
// and open keeps its value.
void SxHorizontalMobileImageList::closeList()
{
    if (useCallOut)
        return;
    auto* host = SxToolkitHost::getInstance();
    if (host != nullptr && slideContainer != nullptr)
    {
        host->endModal(slideContainer);
        if (auto* main = host->getMainComponent(); main != nullptr && slideContainer->getParentComponent() == main)
            main->removeChildComponent(slideContainer);
    }
    open = false;
}

//==============================================================================
SxColorPickerImageList::SxColorPickerImageList(const juce::String&, const juce::String& label, SxRgbaPixel* colour,
                                               bool fullScreen, bool callOut, const juce::String& bounds)
    : GenericImageList(fullScreen, callOut, bounds, false), boundColor(colour), pickerLabel(label)
{
}

// The base class must build first, because the rest repositions its scroller. Once the picker
// exists, a further call stops after the base class's part.
void SxColorPickerImageList::buildComponents(bool)
{
    buildOnOpen = false;
    GenericImageList::buildComponents(false);
    if (colorPicker != nullptr || scroller == nullptr)
        return;
    scroller->setPositioner(nullptr);
    colorPicker = new SxLabelColorPicker("colorPicker", pickerLabel, boundColor, false, false);
    if (useCallOut)
    {
        if (panel == nullptr)
            return;
        // The picker starts at 35 and its chip and caption are 23 high, so they end at 58, above
        // the scroller. In a panel 300 high the scroller runs from 62 to 286.
        sxSetBounds(*scroller, "0, 62, left + parent.width, top + parent.height - 76");
        panel->addAndMakeVisible(colorPicker);
        sxSetBounds(*colorPicker, "10, 35, left + parent.width-25, top + 35");
        if (auto* box = callOutBox.getComponent())
            box->owner = this;
    }
    else
    {
        if (slideContainer == nullptr)
            return;
        // The last term has no "top +" here, so it is the bottom edge itself: in a container 400
        // high the scroller runs from 70 to 329.
        sxSetBounds(*scroller, fullScreenPanel ? "2, 70, left + parent.width - 0, parent.height - 71"
                                               : "2, 70, left + parent.width - 52, parent.height - 71");
        slideContainer->addAndMakeVisible(colorPicker);
        sxSetBounds(*colorPicker, fullScreenPanel ? "10, 35, left + parent.width-25, top + 35"
                                                  : "10, 35, left + parent.width-25 - 50, top + 35");
    }
    colorPicker->update();
}

void SxColorPickerImageList::clearComponents()
{
    // The panel owns the picker, so only the pointer is dropped. It must be null for the next
    // buildComponents() to make a new picker.
    colorPicker = nullptr;
    GenericImageList::clearComponents();
}

// The pixel may have changed since the picker last read it, so the picker is reloaded before the
// base class handles the opener. The name is a copy, so the test after the base call does not
// touch the button again.
void SxColorPickerImageList::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "ImageButtonClosed" && colorPicker != nullptr)
        colorPicker->update();
    GenericImageList::buttonClicked(button);
    if (name == "ImageListCancel")
        triggerAsyncUpdate();
}

// The null test matters because an empty callOutBox also yields null and would match a null
// component. The asynchronous update runs after the present callback has returned, and several
// triggers before then give a single run.
void SxColorPickerImageList::controlChanged(juce::Component* component)
{
    if (component != nullptr && component == callOutBox.getComponent())
        triggerAsyncUpdate();
    else
        GenericImageList::controlChanged(component);
}

void SxColorPickerImageList::listDismissed()
{
    closeList();
    // The timer fires 350 ms after the list has closed; a second dismissal within that time starts
    // the wait again.
    startTimer(reportTimer, 350);
}
