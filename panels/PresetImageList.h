#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/PresetImageListButton.h"
#include "widgets/SxComponent.h"
#include "widgets/SxHoverPreview.h"

class PresetBrowserHost;
class SxImageRgbaBytes;
class SxScroller;

// How the preset list reports to its owner.
class PresetImageListCallback
{
public:
    virtual void presetChosen(const juce::File& preset) {}
    virtual void presetsChanged(const juce::File& deletedPreset) {}

protected:
    ~PresetImageListCallback() = default;
};

// The presets of one category as a scrolling strip of square thumbnails with
// their names, favourites first. A click chooses a preset; a long press (or
// the owner's remove button) switches to the edit mode in which each
// thumbnail carries a delete icon and a heart that makes it a favourite.
//
// Pictures are decoded off the message thread: reload() builds the strip at
// once with the pictures already cached, and a loader decodes the others in
// display order and hands each to the message thread. A rendered preview
// always wins over a decoded picture; pictures for thumbnails that a reload
// replaced are dropped.
class PresetImageList : public juce::Component,
                        public juce::Button::Listener,
                        public juce::MultiTimer,
                        public SxDismissable,
                        private juce::AsyncUpdater
{
public:
    static constexpr int longPressTimer = 100;
    static constexpr int longPressMilliseconds = 1000;
    static constexpr int reorderTimer = 200;
    static constexpr int reorderMilliseconds = 350;
    static constexpr int fadeMilliseconds = 300;
    static constexpr int leaveTimer = 300;

    // host serves the working image, the settings and the folders; it
    // outlives the list.
    PresetImageList(PresetBrowserHost& host, const juce::String& categoryName, bool gridLayout);
    ~PresetImageList() override;

    virtual juce::Array<juce::File> findPresetFiles(const juce::String& subFolder);
    virtual juce::Array<juce::File> findThumbnailFiles(const juce::String& subFolder);
    virtual juce::Array<juce::File> findLayerPresetFiles(const juce::String& subFolder);
    virtual juce::Array<juce::File> findLayerThumbnailFiles(const juce::String& subFolder);
    // The presets the preview renderer works through, in file order.
    virtual juce::Array<juce::File> getAllPresetFiles();
    // Shows a rendered preview for the preset (kept across reloads); the
    // caller keeps the image.
    virtual void setRenderedPreview(const juce::File& preset, const SxImageRgbaBytes* preview);
    virtual void toggleEditMode();
    virtual void reload();
    virtual void addThumbnail(int index, int x, int y);
    // The folder of the presets, ending in the separator.
    virtual juce::String getCategoryFolder(const juce::String& subFolder);
    virtual juce::String getLayerPresetFolder(const juce::String& subFolder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    void dismiss() override { toggleEditMode(); }
    // While the edit mode holds the window, a click outside the strip (the
    // remove button again, the painting) or Escape leaves it; nothing is
    // applied and the strip keeps its place.
    void inputAttemptWhenModal() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    bool isEditModeShown() const;
    // False without a frame (an empty category).
    bool isSelectionFrameShown() const;
    void hideSelectionFrame();
    void resetPreviews(bool flag);
    bool isLayeredPreset(const juce::File& file) const;
    void saveFavourites();

    // Waits until the loader has decoded every picture of the current strip
    // and hands them over (tests, benchmarks); false on time-out.
    bool waitForPictures(int timeoutMs);
    // Ends the running fades at their end state (tests, snapshots).
    void finishFades() { fadeAnimator.cancelAllAnimations(true); }
    // The number of pictures the loader still has to decode.
    int getPendingPictureCount() const;

    juce::String categoryName;
    bool gridLayout;
    int columnCount = 1;
    float thumbnailSize = 100.0f;
    int labelHeight = 10;
    PresetImageListCallback* presetCallback = nullptr;
    juce::StringArray favourites;
    juce::Array<juce::File> presetFiles, thumbnailFiles, layerPresetFiles, layerThumbnailFiles;
    juce::Array<PresetImageListButton*> thumbnailButtons;
    juce::Array<juce::Component*> deleteIcons, favouriteIcons, layeredBadges;
    juce::OwnedArray<PresetRenderedCacheImage> renderedPreviews;
    SxScroller* scroller = nullptr;
    juce::Component* content = nullptr;
    WhiteTurquoiseThickBorderComponent* selectionFrame = nullptr;
    juce::ComponentAnimator fadeAnimator;
    bool editModeOnRebuild = false;
    bool deleteOnlyMode = false;
    bool favouritesChanged = false;
    bool ignoreNextMouseUp = false;
    bool gestureConsumed = false;
    bool longPressArmed = false;
    bool hoverEnabled = true;
    bool showSelectionFrame = true;
    // The enlarged picture of the hovered thumbnail (one at a time).
    SxHoverPreview hoverPreview;

protected:
    PresetBrowserHost& host;
    juce::File getUserDataFolder() const;
    juce::File findPictureFileFor(const juce::File& preset) const;
    PresetRenderedCacheImage* findRenderedPreview(const juce::File& preset) const;
    void fadeTo(juce::Component* component, float alpha);
    // Leaves the edit mode, when it is still shown, once no mouse button is down.
    void leaveEditModeSoon();
    void placeScroller();

private:
    struct PictureJob;
    struct LoaderState;
    void handleAsyncUpdate() override;
    void startPictureLoader();
    void deliverPicture(int generation, int index, const juce::File& preset, const juce::Image& picture);

    // Edit mode and the frame as last asked for (their fades take a while).
    bool editShown = false;
    bool loaderPending = false;
    float frameTarget = 0.0f;
    juce::Image stripShadow, deleteImage, heartImage, filledHeartImage, badgeImage;
    juce::Point<int> pressPoint;
    std::shared_ptr<LoaderState> loader;
    std::unique_ptr<juce::ThreadPool> pool;
    int generation = 0;
};

// The list of a category browser: its folder always includes the category,
// and its "Projects" category lists project files as well.
class PresetImageListCategory : public PresetImageList
{
public:
    using PresetImageList::PresetImageList;
    juce::Array<juce::File> findPresetFiles(const juce::String& subFolder) override;
    juce::String getCategoryFolder(const juce::String& subFolder) override;
};
