/*
 * Shows pictures as a grid or strip of clickable tiles and reports the chosen index to the owner.
 * The tiles sit either directly in the list, with or without a frame, or in a popup that an opener
 * button brings up as a sliding panel or a call-out box. buildComponents makes the surroundings
 * and layOutTiles fills the scroller; when many pictures are uncached, a worker decodes them and
 * posts them back to the message thread. All buttons end in buttonClicked, which tells them apart
 * by name. Sliding is finished by one-shot timers, and a choice goes out through reportChoice
 * after the click has been handled.
 */
#include "widgets/GenericImageList.h"

#include "image/SxNamedImageCache.h"
#include "image/SxResourcePack.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPaintedComponents.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxPreviewImageStore.h"
#include "widgets/SxScroller.h"
#include "widgets/SxSlidingPanel.h"
#include "widgets/SxToolkitHost.h"

namespace
{

// A tile or the close button: an image button that deletes its badge and
// labels with itself.
class ImageListTile : public juce::ImageButton
{
public:
    explicit ImageListTile(const juce::String& name) : juce::ImageButton(name) {}
    ~ImageListTile() override { deleteAllChildren(); }
};

SxColorComponent* colourStrip(int grey)
{
    auto* strip = new SxColorComponent();
    strip->setComponentID("titleBar");
    strip->setColor(SxRgbaPixel::fromArgb(255, (std::uint8_t)grey, (std::uint8_t)grey, (std::uint8_t)grey));
    return strip;
}

// Replaces each "%d" by the value and leaves the rest alone, so an expression without one comes
// back unchanged.
juce::String fmt(const char* format, int value)
{
    return juce::String(format).replace("%d", juce::String(value));
}

// The file name of a path without folder and extension: the text after the
// last backslash or slash, up to its last dot when one follows.
juce::String baseFileName(const juce::String& path)
{
    // Without a separator both searches give -1, so the name starts at 0. For example
    // "sets/old\leaf.v2.png" gives "leaf.v2".
    const int separator = juce::jmax(path.lastIndexOfChar('\\'), path.lastIndexOfChar('/'));
    juce::String name = path.substring(separator + 1);
    const int dot = name.lastIndexOfChar('.');
    return dot >= 0 ? name.substring(0, dot) : name;
}
} // namespace

//==============================================================================
GenericImageList::GenericImageList(bool fullScreen, bool callOut, const juce::String& bounds, bool isFramed)
    : SxComponent("ImageListMainComponent"), fullScreenPanel(fullScreen), useCallOut(callOut), framed(isFramed),
      panelBounds(bounds)
{
    // Without an expression the call-out panel takes the whole area that makeCallOutPanel measures
    // it against.
    if (useCallOut && panelBounds.isEmpty())
        panelBounds = "0, 0, left + parent.width, top + parent.height";
}

GenericImageList::~GenericImageList()
{
    // Timers, the pending report and the decoding job all lead back into this object, so they end
    // before its parts are taken down.
    for (int id : {anchorTimer, parkTimer, reportTimer, endModalTimer})
        stopTimer(id);
    cancelPendingUpdate();
    cancelDecoding();
    // The listener goes before the cancel: cancelling announces a change, which would otherwise
    // lead to reportChoice.
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
    // The box of the last call-out opening goes with the list, before the
    // panel it shows.
    if (auto* box = callOutBox.getComponent())
    {
        if (auto* host = SxToolkitHost::getInstance())
            host->endModal(box);
        delete box;
    }
    // The preview belongs to a tile, so it closes before the panels and the tiles in them are
    // deleted.
    hoverPreview.close();
    deletePanels();
    sxDeleteChildrenLastFirst(*this);
}

// Null while there is no toolkit host; callers have to check for that.
juce::Component* GenericImageList::mainComponent()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getMainComponent() : nullptr;
}

juce::Component* GenericImageList::effectPanel()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getPanelArea() : nullptr;
}

void GenericImageList::makeCallOutPanel(const juce::String& panelTitle, const juce::String& scrollerBounds)
{
    framed = false;
    panel = new SxPanelComponent(false);
    // The panel is placed by its expression against an area of the effect
    // control panel's size, then lives in the box.
    juce::Component area;
    auto* effect = effectPanel();
    // 256 is the width of the sliding panel too. The height falls back to 256 when the effect
    // panel is absent or has no height yet.
    area.setSize(256, effect != nullptr && effect->getHeight() > 0 ? effect->getHeight() : 256);
    area.addAndMakeVisible(panel);
    sxSetBounds(*panel, panelBounds);
    // Dropping the positioner keeps the bounds just computed but ends their tie to area, which is
    // a local variable and is gone when this method returns.
    panel->setPositioner(nullptr);
    area.removeChildComponent(panel);
    panel->setTitle(panelTitle);
    panel->buildPanel();
    panel->addAndMakeVisible(scroller);
    sxSetBounds(*scroller, scrollerBounds);
}

bool GenericImageList::shouldAutoClose()
{
    return sxShouldAutoClosePanel();
}

bool GenericImageList::isOpen()
{
    return open;
}

void GenericImageList::openList()
{
    // Acts as a click on the opener, so it closes a panel that has already slid open. Before the
    // opener is built it does nothing.
    if (openerButton != nullptr)
        buttonClicked(openerButton);
}

void GenericImageList::build()
{
    // With buildOnOpen a popup is built without tiles and its panel is deleted again at once. What
    // remains is the opener with its shadow and border; the click on it builds the panel anew,
    // this time with tiles.
    buildComponents(buildOnOpen);
    if (buildOnOpen)
        clearComponents();
}

void GenericImageList::clear()
{
    clearComponents();
}

void GenericImageList::setImageSource(const juce::String& group, const juce::String& store)
{
    groupName = group;
    storeName = store;
    if (groupName.isEmpty())
        return; // the explicit items stay as the owner gave them
    itemNames.clear();
    if (storeName.isEmpty())
    {
        for (const auto& name : getResourcePackEntryNames(groupName, false))
            itemNames.push_back(name);
        // The count and the names come from two separate calls, so code that indexes itemNames has
        // to check its size as well as itemCount.
        itemCount = getResourcePackEntryCount(groupName);
    }
    else
    {
        itemNames = getPreviewStoreKeys(groupName, storeName);
        itemCount = (int)itemNames.size();
    }
}

void GenericImageList::reloadItems()
{
    // The tiles' cache keys are made from the old names, so the cached pictures have to go before
    // setImageSource replaces itemNames.
    if (groupName.isNotEmpty())
        for (const auto& name : itemNames)
            SxImageCache::removeImageByName(groupName + name);
    clearComponents();
    // Gives items whose picture could not be read another try; until then getItemImage returns
    // nothing for them.
    failedItems.clear();
    setImageSource(groupName, storeName);
    build();
}

void GenericImageList::setColumns(int newColumns)
{
    columns = newColumns;
    // buildComponents creates nothing while a scroller or tiles exist, so clearing has to come
    // before the new build.
    clearComponents();
    build();
}

juce::Image GenericImageList::getItemImage(int index, bool forOpener)
{
    if (index < 0 || index >= itemCount)
        return {};
    // An item without a name goes by its index, which then serves for the failure set and the log
    // too.
    const juce::String itemName = index < (int)itemNames.size() ? itemNames[(size_t)index] : juce::String(index);
    // A picture that failed once is not loaded again at each rebuild.
    if (failedItems.count(itemName) != 0)
        return {};

    juce::Image image;
    if (groupName.isEmpty())
    {
        if (itemData != nullptr && itemSizes != nullptr && itemData[index] != nullptr && itemSizes[index] > 0)
            image = juce::ImageCache::getFromMemory(itemData[index], itemSizes[index]);
    }
    else
    {
        // The opener looks a picture up under the bare item name and the tiles under group plus
        // name, so one picture can be loaded and cached once for each use.
        const juce::String key = forOpener ? itemName : groupName + itemName;
        image = SxImageCache::getFromName(key);
        if (!image.isValid())
        {
            image = storeName.isEmpty() ? loadResourcePackImage(groupName, itemName)
                                        : loadPreviewImage(itemName, groupName, storeName);
            SxImageCache::addImageToCache(image, key);
        }
    }
    if (!image.isValid())
        logUnreadable(itemName);
    return image;
}

void GenericImageList::logUnreadable(const juce::String& itemName)
{
    // The insert fails for a name that is already in the set, which limits the log to one line per
    // item until reloadItems empties the set.
    if (!failedItems.insert(itemName).second)
        return;
    juce::Logger::writeToLog("Image list \"" + getName() + "\": the picture of item \"" + itemName +
                             "\" cannot be read; its tile stays empty.");
}

namespace
{
// The threads that decode tile pictures; idle while no list is built.
juce::ThreadPool& pictureDecodePool()
{
    // Created at first use and shared by all lists. Each decode request is a single job, so the
    // two threads serve different jobs while the pictures of one job are decoded one after
    // another.
    static juce::ThreadPool pool(2);
    return pool;
}

// Decodes the pictures of some items of a resource-pack group in item order
// and hands each to its list on the message thread. It holds copies of what
// it reads and a weak pointer to the list, so a list that is rebuilt or
// deleted meanwhile simply gets nothing.
class PictureDecodeJob : public juce::ThreadPoolJob
{
public:
    PictureDecodeJob(GenericImageList* list, int generation, juce::String group,
                     std::vector<std::pair<int, juce::String>> items)
        : juce::ThreadPoolJob("imageListPictures"), owner(list), list(list), generation(generation),
          group(std::move(group)), items(std::move(items))
    {
    }

    // The list that started the job (compared, never followed).
    const void* const owner;

    JobStatus runJob() override
    {
        for (const auto& item : items)
        {
            // Checked between pictures, which lets cancelDecoding stop a long job without waiting
            // for its remaining items.
            if (shouldExit())
                break;
            auto image = loadResourcePackImage(group, item.second);
            // The lambda gets copies of all it needs, because the pool may have deleted this job
            // by the time the message thread runs it.
            auto target = list;
            const int gen = generation, index = item.first;
            juce::MessageManager::callAsync([target, gen, index, image] {
                // The weak pointer is followed here, on the message thread, where the list is also
                // deleted; it therefore cannot vanish between this test and the call.
                if (auto* l = target.getComponent())
                    l->pictureArrivedFromWorker(gen, index, image);
            });
        }
        return jobHasFinished;
    }

private:
    juce::Component::SafePointer<GenericImageList> list;
    const int generation;
    const juce::String group;
    const std::vector<std::pair<int, juce::String>> items;
};
} // namespace

void GenericImageList::cancelDecoding()
{
    struct OwnJobs : juce::ThreadPool::JobSelector
    {
        explicit OwnJobs(const void* list) : list(list) {}
        bool isJobSuitable(juce::ThreadPoolJob* job) override
        {
            // The pool is shared, so jobs of other lists have to be left running.
            auto* decode = dynamic_cast<PictureDecodeJob*>(job);
            return decode != nullptr && decode->owner == list;
        }
        const void* list;
    } ownJobs(this);
    // A running job stops after the picture it is decoding.
    pictureDecodePool().removeAllJobs(true, 2000, &ownJobs);
    // Pictures that were already posted still arrive after the job is gone. A job started with
    // generation 4 finds 5 here, and pictureArrived drops what it sent.
    ++decodeGeneration;
    decodesPending = 0;
}

void GenericImageList::decodeOnWorker(const std::vector<int>& items)
{
    std::vector<std::pair<int, juce::String>> work;
    // The names are copied, so the worker does not read itemNames while the message thread may be
    // changing it.
    for (int index : items)
        work.emplace_back(index, itemNames[(size_t)index]);
    decodesPending = (int)work.size();
    // The pool owns the job and deletes it when it has finished. The generation passed on is the
    // one left by the cancelDecoding call in layOutTiles.
    pictureDecodePool().addJob(new PictureDecodeJob(this, decodeGeneration, groupName, std::move(work)), true);
}

void GenericImageList::pictureArrivedFromWorker(int generation, int index, const juce::Image& image)
{
    pictureArrived(generation, index, image);
}

void GenericImageList::pictureArrived(int generation, int index, const juce::Image& image)
{
    // A different generation means that the tiles this picture was meant for have been cleared or
    // rebuilt. The index is checked too, since setImageSource can shorten the names without a
    // rebuild.
    if (generation != decodeGeneration || index < 0 || index >= (int)itemNames.size())
        return;
    // Counts down for an unreadable picture as well, so the number reaches 0 once the whole job
    // has reported.
    decodesPending = juce::jmax(0, decodesPending - 1);
    const juce::String& itemName = itemNames[(size_t)index];
    if (!image.isValid())
    {
        logUnreadable(itemName);
        return;
    }
    // Stored under the tiles' key, so that the next layout finds it and neither the worker nor
    // getItemImage has to load it again.
    SxImageCache::addImageToCache(image, groupName + itemName);
    if (index < (int)tiles.size())
        if (auto* tile = dynamic_cast<juce::ImageButton*>(tiles[(size_t)index]))
        {
            // setImages with a true first argument resizes the button to the picture, so the
            // tile's place in the grid is saved and put back.
            const auto bounds = tile->getBounds();
            tile->setImages(true, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 0.7f, {});
            tile->setBounds(bounds);
        }
}

void GenericImageList::showOnOpener(const juce::Image& image)
{
    // Unlike the tiles, the opener keeps its size: the picture is stretched to it without regard
    // to proportions, and grows more opaque from normal (0.8) through hover (0.9) to pressed
    // (1.0).
    if (openerButton != nullptr)
        openerButton->setImages(false, true, false, image, 0.8f, {}, image, 0.9f, {}, image, 1.0f, {});
}

juce::Label* GenericImageList::makeTitleLabel()
{
    auto* label = new juce::Label("presetEffectTitleLabel", title);
    label->setFont(juce::Font(14.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    return label;
}

void GenericImageList::buildComponents(bool skipTiles)
{
    // A list that is built already skips to the end, where the container is detached and the
    // selection applied again.
    if (scroller == nullptr && tiles.empty())
    {
        // The list itself lets clicks through between its children, which still receive theirs.
        setInterceptsMouseClicks(false, true);
        scroller = new SxScroller("ImageListScroller");
        scroller->setComponentID("scrollerComponent");
        scroller->setInterceptsMouseClicks(true, true);
        scroller->addMouseListener(this, true);

        // A sliding container is 50 wider than the 256 that stay in view, and the surplus lies
        // beyond the right edge. Contents that must be seen whole, such as the title and the
        // scroller, subtract it again.
        const int extra = fullScreenPanel ? 0 : 50;
        if (isPopup)
        {
            // clearComponents leaves a popup's opener alone, so later builds find it here and keep
            // its picture and its listener.
            if (openerButton == nullptr)
            {
                juce::Image first = sxInterfaceImage("drag-image-here_smaller");
                // Items given as memory blocks show their first picture on the opener. Other lists
                // start with the general picture until setSelectedIndex, called at the end of the
                // build, finds a valid index.
                if (itemSizes != nullptr && itemCount > 0)
                    first = getItemImage(0, true);
                auto* shadow = makePicture("shadowImageComp", "shadow-image-list",
                                                juce::RectanglePlacement::stretchToFit);
                addAndMakeVisible(shadow);
                sxSetBounds(*shadow, "2, 2, left + parent.width - 2, top + parent.height - 2");
                auto* border = new WhiteTurquoiseBorderComponent("TempImageComp");
                border->setInterceptsMouseClicks(false, false);
                addAndMakeVisible(border);
                sxSetBounds(*border, "0, 0, left + parent.width, top + parent.height");
                openerButton = new juce::ImageButton("ImageButtonClosed");
                showOnOpener(first);
                addAndMakeVisible(openerButton);
                sxSetBounds(*openerButton, "2, 2, left + parent.width - 4, top + parent.height - 4");
                openerButton->addListener(this);
            }

            if (slideContainer != nullptr)
                sxDeleteChildrenLastFirst(*slideContainer);

            if (useCallOut)
            {
                makeCallOutPanel(title, "0, 27, left + parent.width, top + parent.height - 41");
            }
            else
            {
                if (slideContainer == nullptr)
                {
                    // The parent is needed only while building: the expressions below take their
                    // sizes from it. At the end of the build the container is detached, and
                    // buttonClicked adds it to the main component.
                    auto* parent = fullScreenPanel ? mainComponent() : effectPanel();
                    // The side panel is shown modally, and its container type passes a dismissal
                    // back to the list. The full-screen panel is not modal and does without that.
                    if (fullScreenPanel)
                        slideContainer = new SxDeleteChildrenComponent("slideComponent");
                    else
                        slideContainer = new ImageListModalContainer(this);
                    if (parent != nullptr)
                        parent->addAndMakeVisible(slideContainer);
                }
                slideContainer->toFront(false);
                sxSetBounds(*slideContainer, fmt("parent.width + 1, 0, left + parent.width + %d, top+parent.height", extra));

                // Grey value and bounds, from back to front. The body starts at 29 and the title
                // strip, added last, covers it down to 30, so no gap shows between them.
                const std::pair<int, const char*> strips[] = {
                    {34, "0, 29, left+parent.width + %d, top+parent.height"},
                    {65, "0, parent.height - 70, left+parent.width + %d, top+parent.height"},
                    {65, "0, 0, left+parent.width + %d, top+30"}};
                for (const auto& strip : strips)
                {
                    auto* component = colourStrip(strip.first);
                    slideContainer->addAndMakeVisible(component);
                    sxSetBounds(*component, fmt(strip.second, extra));
                }
                auto* shade = makePicture("topShadowImgComp", "bar_top-shadow", juce::RectanglePlacement::stretchToFit);
                slideContainer->addAndMakeVisible(shade);
                sxSetBounds(*shade, "0, 0, left + parent.width, top+8");
                auto* label = makeTitleLabel();
                slideContainer->addAndMakeVisible(label);
                sxSetBounds(*label, fmt("0, 3, left + parent.width-%d-5, top + 23", extra));
                slideContainer->addAndMakeVisible(scroller);
                sxSetBounds(*scroller, fmt("2, 35, left + parent.width - %d - 2, parent.height - 71", extra));
            }
        }
        else if (framed)
        {
            // Each row holds the left, centre and right picture of a strip, then the bounds. The
            // top and bottom strips are 27 high, and the middle one takes the height between them.
            const char* const sets[3][4] = {
                {"ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right", "0, 0, left+parent.width + %d, top+27"},
                {"ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right",
                 "0, 27, left + parent.width + %d, top + parent.height - 27 - 27"},
                {"ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right",
                 "0, parent.height - 27, left + parent.width + %d, top+27"}};
            for (const auto& set : sets)
            {
                auto* strip = new HorizontalTileComponent(sxInterfaceImage(set[0]), sxInterfaceImage(set[1]),
                                                          sxInterfaceImage(set[2]));
                addAndMakeVisible(strip);
                sxSetBounds(*strip, fmt(set[3], extra));
                // Frame parts are children of the list itself, next to components that must
                // survive a rebuild, so clearComponents needs this record of what to delete. The
                // scroller is not in it because it is deleted separately.
                framePieces.push_back(strip);
            }
            auto* topInset = makePicture("topInsetImgComp", "ui_inset-rpanel-top", juce::RectanglePlacement::stretchToFit);
            topInset->setOpaque(true);
            addAndMakeVisible(topInset);
            sxSetBounds(*topInset, "3, 30, left+parent.width - 6, top+27");
            auto* centreInset = makePicture("centerInsetImgComp", "ui_inset-rpanel-center",
                                                 juce::RectanglePlacement::stretchToFit);
            centreInset->setOpaque(true);
            addAndMakeVisible(centreInset);
            sxSetBounds(*centreInset, "3, 27, left+parent.width - 6, parent.height - 27 - 71");
            auto* well = new ColorComponent();
            well->colour = juce::Colour(32, 32, 32);
            well->setOpaque(true);
            addAndMakeVisible(well);
            sxSetBounds(*well, "4, 27, left+parent.width - 7, parent.height - 27 - 71");
            auto* bottomInset = makePicture("bottomInsetImgComp", "ui_inset-rpanel-bottom",
                                                 juce::RectanglePlacement::stretchToFit);
            addAndMakeVisible(bottomInset);
            sxSetBounds(*bottomInset, "3, parent.height - 27 - 71, left+parent.width - 6, top+27");
            auto* label = makeTitleLabel();
            addAndMakeVisible(label);
            sxSetBounds(*label, "0, 3, left + parent.width, top + 23");
            framePieces.insert(framePieces.end(), {topInset, centreInset, well, bottomInset, label});
            addAndMakeVisible(scroller);
            sxSetBounds(*scroller, "0, 30, left + parent.width-2, parent.height - 73");
        }
        else
        {
            addAndMakeVisible(scroller);
            sxSetBounds(*scroller, "0, 0, left + parent.width, top +parent.height");
        }

        layOutTiles(skipTiles);
    }

    if (slideContainer != nullptr)
        if (auto* parent = slideContainer->getParentComponent())
        {
            // Keep its place, without the expression that would follow the
            // parent it leaves.
            const auto bounds = slideContainer->getBounds();
            slideContainer->setPositioner(nullptr);
            parent->removeChildComponent(slideContainer);
            slideContainer->setBounds(bounds);
        }
    // Has to follow the layout, since the selection frame and the remembered scroll position are
    // taken from the tiles' places.
    setSelectedIndex(selectedIndex);
}

void GenericImageList::layOutTiles(bool skipTiles)
{
    const int w = scroller->getWidth(), h = scroller->getHeight();
    // One column together with a row count means a strip that scrolls sideways.
    horizontal = columns == 1 && rows != 0;
    if (columns == 0)
        columns = 1;
    // For w = 254 and 3 columns: (254 - 16) / 3 - 12 = 67, and the gap is (254 - 201) / 4 = 13.
    // Tiles then start at 13, 93 and 173. In a strip the height rules instead, with a fixed gap of
    // 15.
    tileSize = horizontal ? h - 12 : (w - 16) / columns - 12;
    const int gap = horizontal ? 15 : (w - columns * tileSize) / (columns + 1);
    // Inset tiles are shifted by 4 in the loop, so starting 4 earlier puts them at the usual gap
    // again and leaves room for a shadow that is 4 larger on each side.
    const int x0 = insetTiles ? gap - 4 : gap;
    const int perRow = rows != 0 ? itemCount / rows : 0;

    auto* inside = new SxDeleteChildrenComponent("insideComponent");
    // The height is provisional and is replaced after the loop. The width has to be right already,
    // because the loop wraps its rows by it.
    inside->setBounds(0, 0, w, itemCount * tileSize * 2);
    if (horizontal)
        inside->setSize(gap + perRow * (gap + tileSize), inside->getHeight());
    inside->setVisible(true);

    int y = 5;
    // Pictures still on their way belong to earlier tiles; this also sets the generation that the
    // new job will carry.
    cancelDecoding();
    if (!skipTiles)
    {
        // Pictures that are not cached yet: many of them are decoded on a worker.
        std::vector<int> uncached;
        // Only resource-pack items go to the worker; store previews and memory items are loaded
        // directly by getItemImage. Items known to be unreadable are left out.
        if (groupName.isNotEmpty() && storeName.isEmpty())
            for (int i = 0; i < itemCount && i < (int)itemNames.size(); ++i)
                if (failedItems.count(itemNames[(size_t)i]) == 0 &&
                    !SxImageCache::getFromName(groupName + itemNames[(size_t)i]).isValid())
                    uncached.push_back(i);
        const bool onWorker = (int)uncached.size() > workerDecodeThreshold;

        int x = x0;
        for (int i = 0; i < itemCount; ++i)
        {
            if (showTileShadow)
            {
                auto* shadow = makePicture("tileShadow", "shadow-preset", juce::RectanglePlacement::fillDestination);
                shadow->setBounds(x, y, tileSize + 8, tileSize + 8);
                inside->addAndMakeVisible(shadow);
            }
            // The name is the item's index, and buttonClicked reads the selection back from it, so
            // it must stay a plain number.
            juce::ImageButton* tile =
                useHoverTiles ? static_cast<juce::ImageButton*>(new ImageListButton(juce::String(i), hoverPreview))
                              : new ImageListTile(juce::String(i));
            // With the worker in use an uncached tile starts with an empty picture, which
            // pictureArrived fills in later.
            const auto image = onWorker ? SxImageCache::getFromName(groupName + itemNames[(size_t)i]) : getItemImage(i, false);
            tile->setImages(true, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 0.7f, {});
            tile->setBufferedToImage(true);
            // Follows setImages, which has just resized the button to its picture.
            tile->setBounds(insetTiles ? x + 4 : x, insetTiles ? y + 4 : y, tileSize, tileSize);
            tile->addListener(this);
            inside->addAndMakeVisible(tile);

            if (showNumbers)
                addNumberBadge(*tile, i, tileSize);
            tiles.push_back(tile);

            // One frame serves the whole list. It starts around the first tile, 3 beyond it on
            // each side, and placeSelectionFrame moves it from there.
            if (i == 0 && showSelectionFrame)
            {
                selectionFrame = makePicture("selectionFrame", "ImageListBorder",
                                                  juce::RectanglePlacement::stretchToFit);
                selectionFrame->setBounds(x - 3, y - 3, tileSize + 6, tileSize + 6);
                inside->addAndMakeVisible(selectionFrame);
            }

            x += gap + tileSize;
            // Wraps when another tile would not fit. In the example above, x = 253 after the third
            // tile and 253 + 67 exceeds 254, so y goes from 5 to 85.
            if (x + tileSize > inside->getWidth())
            {
                y += gap + tileSize;
                x = x0;
            }
        }

        if (onWorker)
            decodeOnWorker(uncached);

        // The call-out has no close controls, and a bare list has nothing to close.
        if (isPopup && !useCallOut && slideContainer != nullptr)
            addCloseControls(slideContainer);
        else if (!isPopup && framed)
            addCloseControls(this);

        inside->setBounds(0, 0, w, y);
        // After a full last row y already lies below it. After a partial one the last tile sits at
        // y or lower, so one more row is added: 4 tiles of 67 with gap 13 in 3 columns give 85 +
        // 80 = 165, while 3 tiles give 85.
        if (!tiles.empty() && tiles.back()->getY() >= y)
            inside->setSize(w, y + gap + tileSize);
        // The strip needs its own width back, because the lines above have set it to the visible
        // width.
        if (horizontal)
            inside->setSize(gap + perRow * (tileSize + gap), y);
    }

    scroller->setScrollBarsShown(!horizontal, horizontal);
    scroller->horizontalDrag = horizontal;
    if (horizontal)
    {
        // The expression would set the height again at the next layout, so it is dropped first.
        // For one row and h = 100 the tile is 88 and the height becomes 3 * 15 + 88 = 133.
        scroller->setPositioner(nullptr);
        scroller->setSize(scroller->getWidth(), (rows + 2) * gap + rows * tileSize);
    }
    scroller->setScrollBarThickness(horizontal ? 5 : 10);
    // The scroller takes over inside and with it the tiles, which is why clearComponents merely
    // empties the tiles vector.
    scroller->setViewedComponent(inside, true);
    savedViewPosition = scroller->getViewPosition();
    // The tiles cover most of the content, so the scroller has to listen to them to notice a drag
    // that begins on one.
    inside->addMouseListener(scroller, true);
}

void GenericImageList::addCloseControls(juce::Component* parent)
{
    const auto normal = sxInterfaceImage("butn_iphone-dialog");
    const auto down = sxInterfaceImage("butn_iphone-dialog-down");
    // buttonClicked recognises the close button by this name.
    closeButton = new ImageListTile("ImageListCancel");
    closeButton->setImages(true, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    parent->addAndMakeVisible(closeButton);
    if (fullScreenPanel)
        sxSetBounds(*closeButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 17, left + " +
                                      juce::String(normal.getWidth() / 2) + ", top + " +
                                      juce::String(normal.getHeight() / 2));
    else
        sxSetBounds(*closeButton, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");
    closeButton->addListener(this);
    auto* caption = new juce::Label("cancelImageListLabel", "Close");
    caption->setFont(juce::Font(12.0f, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    caption->setJustificationType(juce::Justification::centred);
    caption->setInterceptsMouseClicks(false, false);
    // Needs the button's final size, so it comes after sxSetBounds. The caption may be wider than
    // the button: at a width of 92 it starts at -49, which keeps its text centred.
    caption->setBounds((closeButton->getWidth() - 190) / 2, (closeButton->getHeight() - 23) / 2, 190, 23);
    closeButton->addAndMakeVisible(caption);
    // In a sliding container the button is deleted with the container's children. In the list
    // itself it has to be recorded for clearComponents.
    if (parent == this)
        framePieces.push_back(closeButton);

    if (!fullScreenPanel)
    {
        // Its changes arrive in controlChanged, which stores the setting.
        autoCloseCheckbox = sxMakeAutoCloseCheckbox(*parent, this);
        if (parent == this)
            framePieces.push_back(autoCloseCheckbox);
    }
}

// An index without a tile either leaves the frame where it is or, with parkWhenMissing, moves it
// out of sight at -200, -200.
void GenericImageList::placeSelectionFrame(int index, bool parkWhenMissing)
{
    if (selectionFrame == nullptr)
        return;
    if (index >= 0 && index < (int)tiles.size())
        selectionFrame->setTopLeftPosition(tiles[(size_t)index]->getX() - 3, tiles[(size_t)index]->getY() - 3);
    else if (parkWhenMissing)
        selectionFrame->setTopLeftPosition(-200, -200);
    else
        return;
    // Tiles made after the frame lie above it, so it has to be raised to be visible.
    selectionFrame->toFront(false);
}

void GenericImageList::rememberViewFor(int index)
{
    if (index < 0 || index >= (int)tiles.size())
        return;
    int y = tiles[(size_t)index]->getY();
    // Leaves one and a half tiles in view above the chosen one. With tileSize 67 the offset is
    // 100: a tile at 165 gives 65, one at 85 stays at 85, and the first row's 5 becomes 0.
    if (y > tileSize + tileSize / 2)
        y -= tileSize + tileSize / 2;
    if (y < 10)
        y = 0;
    savedViewPosition = {0, y};
}

void GenericImageList::setSelectedIndex(int index)
{
    // Kept even when the tiles do not exist yet, since buildComponents applies it again once they
    // do. The owner is not told about a selection made this way.
    selectedIndex = index;
    placeSelectionFrame(index, false);
    if (openerButton != nullptr && index >= 0 && index < itemCount)
        showOnOpener(getItemImage(index, true));
    rememberViewFor(index);
}

void GenericImageList::selectItemByName(const juce::String& name)
{
    // When nothing matches, a resource-pack list falls back to its first item, while a store list
    // has no selection (-1).
    int result = storeName.isNotEmpty() ? -1 : 0;
    // Pack items match by file name without folder, extension or case; store keys have to match
    // exactly. The loop does not stop at a match, so the last of several equal names wins.
    const juce::String wanted = storeName.isEmpty() ? baseFileName(name) : name;
    for (int i = 0; i < (int)itemNames.size() && i < itemCount; ++i)
    {
        const bool match = storeName.isEmpty() ? itemNames[(size_t)i].equalsIgnoreCase(wanted)
                                               : itemNames[(size_t)i] == wanted;
        if (match)
            result = i;
    }
    selectedIndex = result;
    placeSelectionFrame(result, true);
    if (openerButton != nullptr && result >= 0 && result < itemCount)
        showOnOpener(getItemImage(result, true));
    rememberViewFor(result);
}

void GenericImageList::listDismissed()
{
    closeList();
}

void GenericImageList::buttonClicked(juce::Button* button)
{
    // Repeated on each click, but a listener that is registered already is not added twice. Before
    // the first click the end of a movement reports nothing.
    animator.addChangeListener(this);
    // The opener's name doubles as its state: ImageButtonClosed opens the sliding panel and
    // ImageButtonOpened closes it.
    const juce::String name = button->getName();
    auto* main = mainComponent();

    if (name == "ImageButtonClosed")
    {
        // build or the last closing has deleted the panel, so it is made now, with its tiles.
        if (buildOnOpen)
            buildComponents(false);
        if (useCallOut)
        {
            // Each opening makes a new box around the same panel, so the previous box leaves the
            // modal state and is deleted first.
            if (auto* old = callOutBox.getComponent())
            {
                if (auto* host = SxToolkitHost::getInstance())
                    host->endModal(old);
                delete old;
            }
            if (panel == nullptr || main == nullptr)
                return;
            const auto target = main->getLocalArea(this, button->getBounds());
            auto* box = new SxCallOutBox(panel, target, main, false);
            box->owner = this;
            callOutBox = box;
            SxToolkitHost::getInstance()->showModal(box, false);
            // The opener keeps the name ImageButtonClosed here, so the next click opens a new
            // call-out instead of going to closeList.
            return;
        }
        // A click during a slide is ignored, because a second movement would start from a place
        // halfway.
        if (slideContainer == nullptr || main == nullptr || animator.isAnimating(slideContainer))
            return;
        auto* effect = effectPanel();
        int width = 256, height = effect != nullptr ? effect->getHeight() : 256, top = 33, duration = 300, extra = 50;
        if (fullScreenPanel)
        {
            width = main->getWidth();
            height = main->getHeight();
            top = duration = extra = 0;
        }
        main->addAndMakeVisible(slideContainer);
        slideContainer->setBounds(main->getWidth() + 1, top, width + extra, height);
        // Removing before adding keeps the list registered once over repeated openings. The
        // container needs the focus for Escape to reach keyPressed.
        slideContainer->removeKeyListener(this);
        slideContainer->addKeyListener(this);
        slideContainer->setWantsKeyboardFocus(true);
        if (slideContainer->isShowing())
            slideContainer->grabKeyboardFocus();
        // For the side panel the distance is 306 - 50 + 1 = 257. From main width + 1 that leads to
        // main width - 256, the same place the anchor timer's expression gives.
        sxSlidePanelIn(animator, *slideContainer, slideContainer->getWidth() - extra + 1, duration);
        if (scroller != nullptr)
            scroller->setViewPosition(savedViewPosition);
        // Fires when the slide is due to end. The full-screen panel has a duration of 0 but needs
        // the callback as well, hence at least 1 ms.
        startTimer(anchorTimer, juce::jmax(1, duration));
        // A park still pending from the last closing would take the panel off the screen again.
        stopTimer(parkTimer);
        openerButton->setName("ImageButtonOpened");
        if (!fullScreenPanel)
            SxToolkitHost::getInstance()->showModal(slideContainer, false);
        // The setting is read at each opening, since it can have changed after the checkbox was
        // made.
        if (autoCloseCheckbox != nullptr)
            autoCloseCheckbox->setChecked(shouldAutoClose());
        open = true;
        return;
    }
    if (name == "ImageButtonOpened")
    {
        closeList();
        return;
    }
    if (name == "ImageListCancel")
    {
        // A framed list has no panel to slide away, so closing it is left to the owner's listener.
        if (framed && !isPopup)
        {
            if (cancelListener != nullptr)
                cancelListener->controlChanged(closeButton);
        }
        else
            closeList();
        return;
    }

    // A tile.
    if (scroller != nullptr)
        savedViewPosition = scroller->getViewPosition();
    selectedIndex = name.getIntValue();
    placeSelectionFrame(selectedIndex, false);
    // Without an opener there is no popup to close, and the choice is reported straight away,
    // though asynchronously.
    if (openerButton == nullptr)
    {
        triggerAsyncUpdate();
        return;
    }
    if (selectedIndex >= 0 && selectedIndex < itemCount)
        showOnOpener(getItemImage(selectedIndex, true));
    if (useCallOut)
    {
        triggerAsyncUpdate();
        open = false;
        if (auto* box = callOutBox.getComponent())
            box->dismiss();
    }
    else if (shouldAutoClose())
    {
        closeList();
        // 350 ms is longer than the 300 ms slide, so this report comes after the panel has left.
        startTimer(reportTimer, 350);
        open = false;
    }
    else
        triggerAsyncUpdate();
}

void GenericImageList::closeList()
{
    // A detached container counts as closed. The check for a running slide also makes a second
    // Escape or Close without effect.
    if (slideContainer == nullptr || slideContainer->getParentComponent() == nullptr ||
        animator.isAnimating(slideContainer))
        return;
    auto* main = mainComponent();
    int distance = 256, duration = 300;
    if (fullScreenPanel)
    {
        distance = main != nullptr ? main->getWidth() : 0;
        duration = 0;
    }
    sxSlidePanelOut(animator, *slideContainer, 1 + distance, duration);
    // Both timers wait for the slide: one takes the container out of its parent, the other ends
    // the modal state.
    startTimer(parkTimer, juce::jmax(1, duration));
    startTimer(endModalTimer, juce::jmax(1, duration));
    // If it fired now, the anchor would put the panel back to its open position.
    stopTimer(anchorTimer);
    if (openerButton != nullptr)
        openerButton->setName("ImageButtonClosed");
    open = false;
}

void GenericImageList::timerCallback(int timerId)
{
    // Makes each timer fire once per start.
    stopTimer(timerId);
    auto* host = SxToolkitHost::getInstance();
    auto* main = mainComponent();
    switch (timerId)
    {
    case anchorTimer:
        if (slideContainer == nullptr || slideContainer->getParentComponent() == nullptr)
            return;
        if (fullScreenPanel)
            sxSetBounds(*slideContainer, "0, 0, left + parent.width, top + parent.height");
        else
        {
            // Follows the effect control panel's height when it is the main
            // component's own child, as in the application.
            auto* effect = effectPanel();
            const juce::String height = effect != nullptr && effect->getParentComponent() == main
                                            ? juce::String("effectControlComponent.height")
                                            : juce::String(effect != nullptr ? effect->getHeight() : 256);
            // The right edge lies at main width - 256 + 306, which is 50 beyond the main
            // component.
            sxSetBounds(*slideContainer, "parent.width - 256, 33, left + 256 + 50, top + " + height);
        }
        break;
    case parkTimer:
        // endModalTimer has the same delay and, with buildOnOpen, deletes the container, so it may
        // be gone already.
        if (slideContainer == nullptr)
            return;
        // Without this the anchor expression would move the container back to its open place at
        // the next layout.
        slideContainer->setPositioner(nullptr);
        if (main != nullptr)
        {
            auto* effect = effectPanel();
            const bool full = fullScreenPanel;
            slideContainer->setBounds(main->getWidth() + 1, full ? 0 : 33,
                                      full ? main->getWidth() : 256 + 50,
                                      full ? main->getHeight() : (effect != nullptr ? effect->getHeight() : 256));
        }
        if (auto* parent = slideContainer->getParentComponent())
            parent->removeChildComponent(slideContainer);
        break;
    case reportTimer:
        triggerAsyncUpdate();
        break;
    case endModalTimer:
        if (host != nullptr && slideContainer != nullptr)
            host->endModal(slideContainer);
        // Deletes the container that has just left the modal state, so nothing below may use it.
        if (buildOnOpen)
            clearComponents();
        break;
    default:
        break;
    }
}

void GenericImageList::reportChoice()
{
    // The store's "no match" (-1) and any index past the items name nothing
    // the owner could map: they are not reported.
    if (callback != nullptr && selectedIndex >= 0 && selectedIndex < itemCount)
        callback->imageListItemChosen(this, selectedIndex);
}

void GenericImageList::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Told once a panel movement has finished (the animator also announces
    // new movements).
    if (!animator.isAnimating())
        reportChoice();
}

void GenericImageList::handleAsyncUpdate()
{
    // The click handler has returned by now, so an owner that rebuilds the list from its callback
    // does not delete the tile in the middle of its own click.
    reportChoice();
}

void GenericImageList::controlChanged(juce::Component* component)
{
    // Null is rejected first, since autoCloseCheckbox is itself null after clearComponents.
    if (component == nullptr || component != autoCloseCheckbox)
        return;
    sxStoreAutoClosePanel(autoCloseCheckbox->isChecked());
}

bool GenericImageList::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // Taking the close button's path lets a framed list inform its cancelListener as well.
    if (closeButton != nullptr)
        buttonClicked(closeButton);
    else
        closeList();
    return true;
}

void GenericImageList::deletePanels()
{
    auto* host = SxToolkitHost::getInstance();
    if (slideContainer != nullptr)
    {
        // The host and the animator both work with the container, so each has to let go of it
        // before it is deleted.
        if (host != nullptr)
            host->endModal(slideContainer);
        animator.cancelAnimation(slideContainer, false);
        if (slideContainer->isOnDesktop())
            slideContainer->removeFromDesktop();
        sxDeleteChildrenLastFirst(*slideContainer);
        delete slideContainer;
        slideContainer = nullptr;
    }
    if (panel != nullptr)
    {
        delete panel;
        panel = nullptr;
    }
}

void GenericImageList::clearComponents()
{
    // The preview refers to one of the tiles that are about to go.
    hoverPreview.close();
    if (isPopup)
    {
        // The scroller, the close controls and the tiles are inside the panels, so their pointers
        // are reset without deleting anything twice. The opener is a child of the list and stays.
        deletePanels();
        closeButton = nullptr;
        autoCloseCheckbox = nullptr;
    }
    else
    {
        delete scroller;
        // Last made, first deleted. The close button and the checkbox are among these pieces, so
        // below they are set to null and not deleted.
        for (auto it = framePieces.rbegin(); it != framePieces.rend(); ++it)
            delete *it;
        framePieces.clear();
        closeButton = nullptr;
        autoCloseCheckbox = nullptr;
    }
    scroller = nullptr;
    tiles.clear();
    selectionFrame = nullptr;
    // Nothing is left to receive pictures; those already posted are dropped for their old
    // generation.
    cancelDecoding();
}

//==============================================================================
ImageListButton::ImageListButton(const juce::String& name, SxHoverPreview& listPreview)
    : juce::ImageButton(name), preview(listPreview)
{
}

ImageListButton::~ImageListButton()
{
    stopTimer(SxHoverPreview::closeTimer);
    // The preview is shared by all tiles of the list and may be open for this one, so it has to
    // learn that the tile is going.
    preview.tileDeleted(*this);
    deleteAllChildren();
}

ImageListButtonHoverOverComponent* ImageListButton::getHoverComponent() const
{
    // Null also when the shared preview is open for another tile.
    return preview.isOpenFor(*this) ? dynamic_cast<ImageListButtonHoverOverComponent*>(preview.getPanel()) : nullptr;
}

void ImageListButton::mouseEnter(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseEnter(e);
    // The panel is made by the function passed here, when the preview asks for it. The function
    // holds this tile's pointer, so the preview must be told when the tile is deleted.
    preview.open(*this, *this, [this] { return std::make_unique<ImageListButtonHoverOverComponent>(this); });
}

void ImageListButton::mouseExit(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseExit(e);
    preview.close();
}

void ImageListButton::mouseUp(const juce::MouseEvent& e)
{
    // Closed before the base class runs the click, whose listeners may change the list around this
    // tile.
    preview.close();
    juce::ImageButton::mouseUp(e);
}

void ImageListButton::timerCallback(int timerId)
{
    if (timerId == SxHoverPreview::closeTimer)
        preview.close();
    stopTimer(timerId);
}

ImageListButtonHoverOverComponent::ImageListButtonHoverOverComponent(juce::ImageButton* forButton) : button(forButton)
{
    setName("hoverOverComponent");
    setSize(300, 300);
    auto* ground = new ColorComponent();
    ground->colour = juce::Colour(52, 52, 52);
    ground->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(ground);
    ground->setBounds(getLocalBounds());
    auto* picture = new SxImageComponent("hoverImage");
    // Takes the picture the tile has at this moment; one that the worker delivers later appears at
    // the next hover.
    picture->setImage(button->getNormalImage(), juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(picture);
    sxSetBounds(*picture, "0, 0, parent.width, parent.height");
}

//==============================================================================
ImageListModalContainer::ImageListModalContainer(GenericImageList* list) : juce::Component("slideComponent"), owner(list) {}

ImageListModalContainer::~ImageListModalContainer()
{
    // deletePanels has emptied the container by then, so this matters when it is deleted in some
    // other way.
    deleteAllChildren();
}

void ImageListModalContainer::dismiss()
{
    // Leads to closeList, so a dismissal from outside slides the panel away as the Close button
    // does.
    if (owner != nullptr)
        owner->listDismissed();
}

juce::ImageComponent* GenericImageList::makePicture(const juce::String& name, const juce::String& image,
                                                   juce::RectanglePlacement placement)
{
    auto* component = new SxImageComponent(name);
    component->setImage(sxInterfaceImage(image), placement);
    // The pictures lie over or around buttons and must not take their clicks.
    component->setInterceptsMouseClicks(false, false);
    return component;
}

void GenericImageList::addNumberBadge(juce::Component& tile, int index, int tileSize)
{
    // The badge is 30 percent of the tile, centred: a tile of 67 gives 20 at 23, 23. The label is
    // 4 wider (24, at 21) to leave room for more digits, and its numbers count from 1.
    const int b = (int)(tileSize * 0.3);
    auto* badge = makePicture("numberBadge", "Thumbnail_Number-Circle");
    badge->setBounds((tileSize - b) / 2, (tileSize - b) / 2, b, b);
    tile.addAndMakeVisible(badge);
    auto* number = new juce::Label("numberLabel", juce::String(index + 1));
    number->setFont(juce::Font(9.0f, juce::Font::plain));
    number->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    number->setMinimumHorizontalScale(0.65f);
    number->setJustificationType(juce::Justification::centred);
    number->setBorderSize({});
    const int labelWidth = (int)(tileSize * 0.3 + 4);
    number->setBounds((tileSize - labelWidth) / 2, (tileSize - b) / 2, labelWidth, b);
    number->setInterceptsMouseClicks(false, false);
    tile.addAndMakeVisible(number);
}
