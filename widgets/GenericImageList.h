#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "widgets/ColorComponent.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"
#include "widgets/SxHoverPreview.h"

class SxCallOutBox;
class SxCheckbox;
class SxImageComponent;
class SxPanelComponent;
class SxScroller;

// The toolkit's picker of images. As a popup (every owner in the application)
// it is a 50 x 50 opener showing the chosen picture; a click slides a dark
// panel in from the right edge of the main component with a scrolling grid of
// numbered tiles, a "Close" button and a "Check to Auto-Close" box. A tile
// click selects the item, puts its picture on the opener, tells the owner and
// (auto-close on) slides the panel out. The panel can also cover the whole
// main component or sit in a call-out box beside the opener; without an
// opener the list lays its grid out inside itself (plain or framed).
//
// Items are the entries of a resource-pack group, the keys of a table of the
// preview-image store, or encoded pictures compiled into the program.
// Owners learn the chosen index through GenericImageListCallback; once the
// list has been clicked it also re-reports its index after every finished
// panel movement. It never reports an index that names no item.
//
// Calling order: name it, add it to its parent, set callback, setImageSource,
// write columns, tileSize, isPopup, showNumbers, showSelectionFrame and title,
// setSize(50, 50), build(), place it, selectItemByName.
class GenericImageList : public SxComponent,
                         public juce::Button::Listener,
                         public juce::MultiTimer,
                         public juce::ChangeListener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public juce::KeyListener
{
public:
    // Timers: 100 re-anchors the opened panel, 101 parks the closed one, 102
    // reports after an auto-closing tile click, 103 ends the modal state.
    static constexpr int anchorTimer = 100;
    static constexpr int parkTimer = 101;
    static constexpr int reportTimer = 102;
    static constexpr int endModalTimer = 103;

    GenericImageList(bool fullScreenPanel, bool useCallOut, const juce::String& panelBounds, bool framed);
    ~GenericImageList() override;

    virtual bool isOpen();
    // Acts as a click on the opener (nothing without one).
    virtual void openList();
    virtual void build();
    // Drops the group's cached pictures, re-reads the items and rebuilds.
    virtual void reloadItems();
    virtual void clear();
    // Stores the source and reads the item names; does not build.
    virtual void setImageSource(const juce::String& group, const juce::String& store);
    virtual void setColumns(int columns);
    // Selects the last item whose name matches the file name of name (any
    // case, folder and extension dropped; the store's keys compare whole).
    virtual void selectItemByName(const juce::String& name);
    virtual void setSelectedIndex(int index);
    // The panel was dismissed from outside.
    virtual void listDismissed();
    virtual void closeList();
    virtual void buildComponents(bool skipTiles);
    virtual void clearComponents();

    // The picture of item index: the tile's (cached under group + name) or
    // the opener's (cached under the bare name); the null image when it
    // cannot be had. A picture that does not decode is logged once.
    juce::Image getItemImage(int index, bool forOpener);

    // A build that would decode more resource-pack pictures than this for
    // its tiles decodes them on a worker instead and fills the tiles as the
    // pictures arrive (a hundred pictures take longer than a build may).
    static constexpr int workerDecodeThreshold = 16;
    // True while tile pictures of the current build are still being decoded.
    bool isDecodingPictures() const { return decodesPending > 0; }
    // Where the worker hands a picture over (message thread only).
    void pictureArrivedFromWorker(int generation, int index, const juce::Image& image);

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}
    void paint(juce::Graphics&) override {}

    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}
    void timerCallback(int timerId) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void controlChanged(juce::Component* component) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    bool showSelectionFrame = true;
    bool showNumbers = true;
    bool insetTiles = false;
    bool isPopup = false;
    bool fullScreenPanel;
    bool useCallOut;
    bool framed;
    bool showTileShadow = true;
    bool useHoverTiles = false;
    bool buildOnOpen = false;
    juce::String panelBounds;
    juce::String title = "null";
    SxScroller* scroller = nullptr;
    std::vector<juce::Button*> tiles;
    juce::Component* slideContainer = nullptr;
    std::vector<juce::String> itemNames;
    // The explicit source (used when groupName is empty); not owned.
    const void* const* itemData = nullptr;
    const std::int32_t* itemSizes = nullptr;
    int itemCount = 0;
    juce::String groupName;
    juce::String storeName;
    int selectedIndex = 0;
    int tileSize = 100;
    bool open = false;
    int columns = 0;
    int rows = 0;
    bool horizontal = false;
    GenericImageListCallback* callback = nullptr;
    SxControlChangedCallback* cancelListener = nullptr;
    juce::ImageButton* closeButton = nullptr;
    juce::ImageComponent* selectionFrame = nullptr;
    juce::ImageButton* openerButton = nullptr;
    SxCheckbox* autoCloseCheckbox = nullptr;
    juce::Component::SafePointer<SxCallOutBox> callOutBox;
    SxPanelComponent* panel = nullptr;
    juce::Point<int> savedViewPosition;
    EaseComponentAnimator animator;
    // The enlarged picture of the hovered tile (hover tiles only).
    SxHoverPreview hoverPreview;

protected:
    // The component the sliding panel moves over: the main component.
    static juce::Component* mainComponent();
    // The effect control panel of the main component, or null.
    static juce::Component* effectPanel();
    // Makes the call-out form's panel (no longer framed): placed by
    // panelBounds against an area of the effect panel's size, titled, built,
    // with the scroller inside at scrollerBounds.
    void makeCallOutPanel(const juce::String& panelTitle, const juce::String& scrollerBounds);
    // A picture from the interface set that lets clicks through.
    static juce::ImageComponent* makePicture(const juce::String& name, const juce::String& image,
                                             juce::RectanglePlacement placement =
                                                 juce::RectanglePlacement::stretchToFit);
    // Puts the item's number (index + 1) on a disc in the middle of its tile.
    static void addNumberBadge(juce::Component& tile, int index, int tileSize);
    // The setting "shouldCloseImageList" (true when missing).
    static bool shouldAutoClose();
    // Puts the item's picture on the opener (0.8, 0.9, 1.0).
    void showOnOpener(const juce::Image& image);
    // Moves the frame to the tile (or parks it at (-200, -200)) and to the front.
    void placeSelectionFrame(int index, bool parkWhenMissing);
    // The scroll position that shows the tile with a row and a half above it.
    void rememberViewFor(int index);
    // Adds the close button and the check box to parent (step after the tiles).
    void addCloseControls(juce::Component* parent);
    // Deletes the sliding panel and the call-out panel with their children.
    void deletePanels();
    // The selected index when it names an item; the report goes out only then.
    void reportChoice();
    // The title label of the panels.
    juce::Label* makeTitleLabel();
    // The grid: tile size, gaps, the inside component and (unless
    // skipTiles) the tiles, then the scroller's settings.
    void layOutTiles(bool skipTiles);

    // Takes this list's decoding jobs off the worker (waiting for the picture
    // in hand) and drops what they already sent.
    void cancelDecoding();
    // Starts the worker that decodes the tile pictures of these items.
    void decodeOnWorker(const std::vector<int>& items);
    // A picture decoded on the worker for the build of that generation.
    void pictureArrived(int generation, int index, const juce::Image& image);
    void logUnreadable(const juce::String& itemName);

    // Counts builds, so pictures decoded for an earlier build are dropped.
    int decodeGeneration = 0;
    int decodesPending = 0;
    // Items whose picture could not be had: logged once, not read again
    // until the items are reloaded.
    std::set<juce::String> failedItems;
    // The framed mode's frame, title, close button and check box (children
    // of the list, deleted with the grid).
    std::vector<juce::Component*> framePieces;
};

// A tile that shows its picture large in a call-out box while the pointer
// rests on it (timer 1 closes the box after 10 s). The box is the list's
// hover preview, which outlives its tiles.
class ImageListButtonHoverOverComponent;

class ImageListButton : public juce::ImageButton, public juce::MultiTimer
{
public:
    ImageListButton(const juce::String& name, SxHoverPreview& preview);
    ~ImageListButton() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override { juce::ImageButton::mouseDown(e); }
    void mouseDrag(const juce::MouseEvent& e) override { juce::ImageButton::mouseDrag(e); }
    void timerCallback(int timerId) override;

    // This tile's preview while the list's hover preview shows it, else null.
    ImageListButtonHoverOverComponent* getHoverComponent() const;

private:
    SxHoverPreview& preview;
};

// The 300 x 300 preview of a hovered tile: its picture stretched over a
// (52, 52, 52) ground.
class ImageListButtonHoverOverComponent : public SxColorComponent
{
public:
    explicit ImageListButtonHoverOverComponent(juce::ImageButton* button);

    juce::ImageButton* button;
};

// The sliding panel of a list: dismissing it closes the list.
class ImageListModalContainer : public juce::Component, public SxDismissable
{
public:
    explicit ImageListModalContainer(GenericImageList* owner);
    ~ImageListModalContainer() override;

    void dismiss() override;

    GenericImageList* owner;
};
