/*
 * Shows the presets of a folder as a scrolling strip or grid of clickable thumbnails, with an edit
 * mode for deleting presets and marking favourites. reload scans the folders, builds the
 * components and asks for an asynchronous update, which starts the picture jobs; the jobs leave
 * decoded pictures in a shared loader state, and handleAsyncUpdate puts them on the buttons.
 * Thumbnail buttons and icons are named after their preset's index in presetFiles, so that array
 * must change only together with the components. A generation number separates results of the
 * current strip from those of earlier ones.
 */
#include "panels/PresetImageList.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"
#include "panels/PresetBrowserHost.h"
#include "panels/PresetFileOrder.h"
#include "panels/PresetThumbnailReader.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxScroller.h"

namespace
{
constexpr const char* favouritesKey = "presetFavString";

// The search does not descend into sub-folders, and a folder that does not exist gives an empty
// array instead of an error.
juce::Array<juce::File> presetListFilesIn(const juce::File& folder, const juce::String& pattern)
{
    juce::Array<juce::File> found;
    if (folder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator(folder, false, pattern, juce::File::findFiles))
            found.add(entry.getFile());
    return found;
}

void presetListIconImages(SxImageButton& button, const juce::Image& image)
{
    button.setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {}, 0.0f);
}
} // namespace

//==============================================================================
// The loader's side shared with its jobs: finished pictures wait here until
// the message thread takes them.
struct PresetImageList::LoaderState
{
    struct Result
    {
        int generation;
        int index;
        juce::File preset;
        juce::Image picture, prepared;
    };
    juce::CriticalSection lock;
    std::vector<Result> results;
    // Read and cleared under the lock, so a job sees either the living list or null; the
    // destructor clears it before the list goes away.
    PresetImageList* owner = nullptr;
    // Atomic, like the side below, because jobs read them without taking the lock while the
    // message thread changes them in reload.
    std::atomic<int> generation{0};
    std::atomic<int> side{0};
};

// Finds or decodes the picture of one preset on a pool thread. It touches no component: it keeps
// the shared state alive through its own pointer, works on copies of the file paths and hands its
// result over through the queue.
struct PresetImageList::PictureJob : public juce::ThreadPoolJob
{
    PictureJob(std::shared_ptr<LoaderState> state, int generation, int index, juce::File preset, juce::File picture)
        : juce::ThreadPoolJob("preset picture"), state(std::move(state)), generation(generation), index(index),
          preset(std::move(preset)), pictureFile(std::move(picture))
    {
    }

    JobStatus runJob() override
    {
        LoaderState::Result result{generation, index, preset, {}, {}};
        // A job of an earlier strip skips the decoding but still queues its empty result, which
        // handleAsyncUpdate filters out.
        if (state->generation.load() == generation)
        {
            // (a) a same-named ".jpg" beside the preset, then (b) the stored picture.
            juce::File source;
            if (pictureFile != juce::File())
            {
                result.picture = PresetPictureCache::getInstance().find(pictureFile);
                if (!result.picture.isValid())
                {
                    result.picture = PresetThumbnailReader::loadPictureFile(pictureFile);
                    PresetPictureCache::getInstance().store(pictureFile, result.picture);
                }
                // Overwritten below when this file gave no picture, so the scaled copy is filed
                // under the source it was really made from; addThumbnail looks it up by that file
                // and side.
                source = pictureFile;
            }
            if (!result.picture.isValid())
            {
                result.picture = PresetPictureCache::getInstance().find(preset);
                if (!result.picture.isValid())
                {
                    result.picture = PresetThumbnailReader::loadStoredPicture(preset);
                    PresetPictureCache::getInstance().store(preset, result.picture);
                }
                source = preset;
            }
            const int side = state->side.load();
            if (result.picture.isValid() && side > 0)
            {
                result.prepared = PresetThumbnailReader::coverTo(result.picture, side, side);
                PresetPictureCache::getInstance().store(source, result.prepared, side);
            }
        }
        // Queueing and waking the list share one lock with the destructor's clearing of owner, so
        // triggerAsyncUpdate cannot run on a list that is already destroyed.
        const juce::ScopedLock sl(state->lock);
        state->results.push_back(std::move(result));
        if (state->owner != nullptr)
            state->owner->triggerAsyncUpdate();
        return jobHasFinished;
    }

    std::shared_ptr<LoaderState> state;
    int generation, index;
    juce::File preset, pictureFile;
};

//==============================================================================
PresetImageList::PresetImageList(PresetBrowserHost& browserHost, const juce::String& category, bool grid)
    : categoryName(category), gridLayout(grid), host(browserHost), loader(std::make_shared<LoaderState>())
{
    loader->owner = this;
    juce::String text;
    if (auto* settings = host.getSettings())
        text = settings->getValue(favouritesKey, {});
    if (text.isNotEmpty())
    {
        text = text.trim();
        favourites.clear();
        // A name must be followed by a semicolon, as saveFavourites writes it: "b;a;" gives b and
        // a, while in "b;a" the a is not taken. Runs of semicolons after a name count as one
        // separator, so "b;;a;" gives the same two names.
        while (text.contains(";"))
        {
            favourites.add(text.upToFirstOccurrenceOf(";", false, false));
            text = text.fromFirstOccurrenceOf(";", false, false);
            while (text.startsWith(";"))
                text = text.substring(1);
        }
    }
}

PresetImageList::~PresetImageList()
{
    {
        // Jobs may still be running, so the way back to this list is cut before anything is torn
        // down. Results that arrive afterwards stay in the shared state, which lives until its
        // last holder lets go of it.
        const juce::ScopedLock sl(loader->lock);
        loader->owner = nullptr;
    }
    // Queued jobs compare this number with their own and skip decoding when it differs, which
    // shortens the wait for the pool; removeAllJobs waits up to ten seconds.
    loader->generation = -1;
    if (pool != nullptr)
        pool->removeAllJobs(true, 10000);
    pool.reset();
    cancelPendingUpdate();
    stopTimer(longPressTimer);
    stopTimer(reorderTimer);
    fadeAnimator.cancelAllAnimations(false);
    hoverPreview.close();
    delete scroller;
    scroller = nullptr;
}

juce::File PresetImageList::getUserDataFolder() const
{
    return host.getUserDataFolder();
}

juce::String PresetImageList::getCategoryFolder(const juce::String& subFolder)
{
    juce::File folder = getUserDataFolder().getChildFile("EffectPresets");
    if (!host.usesLayerStack())
        folder = folder.getChildFile(categoryName);
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(subFolder);
    return presetFolderPath(folder);
}

juce::String PresetImageList::getLayerPresetFolder(const juce::String& subFolder)
{
    juce::File folder = getUserDataFolder().getChildFile("Layer_Presets");
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(subFolder);
    return presetFolderPath(folder);
}

juce::Array<juce::File> PresetImageList::findPresetFiles(const juce::String& subFolder)
{
    return presetListFilesIn(juce::File(getCategoryFolder(subFolder)), "*.pre*");
}

juce::Array<juce::File> PresetImageList::findThumbnailFiles(const juce::String& subFolder)
{
    return presetListFilesIn(juce::File(getCategoryFolder(subFolder)), "*.jpg");
}

juce::Array<juce::File> PresetImageList::findLayerPresetFiles(const juce::String& subFolder)
{
    return presetListFilesIn(juce::File(getLayerPresetFolder(subFolder)), "*.pre");
}

juce::Array<juce::File> PresetImageList::findLayerThumbnailFiles(const juce::String& subFolder)
{
    return presetListFilesIn(juce::File(getLayerPresetFolder(subFolder)), "*.jpg");
}

juce::Array<juce::File> PresetImageList::getAllPresetFiles()
{
    auto files = findPresetFiles({});
    if (host.usesLayerStack())
        files.addArray(findLayerPresetFiles({}));
    sortPresetFiles(files);
    return files;
}

bool PresetImageList::isLayeredPreset(const juce::File& file) const
{
    // A ".pre" file from the layer preset folder is layered, while one from "EffectPresets" is
    // not. The second test depends on layerPresetFiles, which reload fills.
    return file.hasFileExtension(".prel") || layerPresetFiles.contains(file);
}

PresetRenderedCacheImage* PresetImageList::findRenderedPreview(const juce::File& preset) const
{
    for (auto* entry : renderedPreviews)
        if (entry->file == preset)
            return entry;
    return nullptr;
}

juce::File PresetImageList::findPictureFileFor(const juce::File& preset) const
{
    const auto name = preset.getFileNameWithoutExtension();
    // Names are compared without extension but with case: "Glow.jpg" belongs to "Glow.pre",
    // "glow.jpg" does not. The first match wins, and no match gives an empty File, which the
    // callers test for.
    for (const auto& f : thumbnailFiles)
        if (f.getFileNameWithoutExtension() == name)
            return f;
    return {};
}

//==============================================================================
void PresetImageList::reload()
{
    const bool layered = host.usesLayerStack();

    if (scroller != nullptr)
    {
        // Running fades and the icon arrays refer to components inside the scroller, so they are
        // let go before it is deleted. The plain pointers into it are set to null for the
        // functions that test them.
        fadeAnimator.cancelAllAnimations(false);
        deleteIcons.clear();
        favouriteIcons.clear();
        layeredBadges.clear();
        hoverPreview.close();
        delete scroller;
        scroller = nullptr;
        content = nullptr;
        selectionFrame = nullptr;
    }
    thumbnailButtons.clear();
    loaderPending = false;
    editShown = false;
    frameTarget = 0.0f;
    // From here on results of the old strip are stale: those already queued are cleared, jobs
    // still running finish without being waited for, and what they deliver carries the old number.
    ++generation;
    loader->generation = generation;
    {
        const juce::ScopedLock sl(loader->lock);
        loader->results.clear();
    }
    if (pool != nullptr)
        pool->removeAllJobs(false, 0);

    presetFiles = findPresetFiles({});
    layerPresetFiles.clear();
    layerThumbnailFiles.clear();
    if (layered)
    {
        layerPresetFiles = findLayerPresetFiles({});
        presetFiles.addArray(layerPresetFiles);
    }
    sortPresetFiles(presetFiles);
    thumbnailFiles = findThumbnailFiles({});
    if (layered)
    {
        layerThumbnailFiles = findLayerThumbnailFiles({});
        thumbnailFiles.addArray(layerThumbnailFiles);
    }
    sortPresetFiles(thumbnailFiles);

    scroller = new SxScroller("ImageListScroller");
    scroller->horizontalDrag = !gridLayout;
    // Listening to nested children too lets a long press or drag that starts on a thumbnail or
    // icon reach this list's own mouse handlers.
    scroller->addMouseListener(this, true);
    scroller->setComponentID("scrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);
    addAndMakeVisible(scroller);
    sxSetBounds(*scroller, "0, 0, parent.width, parent.height");

    const int n = presetFiles.size();
    if (n == 0)
    {
        editModeOnRebuild = false;
        return;
    }
    labelHeight = 24;
    float s = (float)(getHeight() - 13 - labelHeight);
    // Integer division leaves the rounding rest at the right edge. A list 332 wide with 3 columns
    // gives 320 / 3 = 106, less the gap of 5, so a side of 101; thumbnails start at x = 5, 111 and
    // 217, and a fourth would end at 424 and wraps.
    if (gridLayout)
        s = (float)((getWidth() - 12) / std::max(1, columnCount) - 5);
    thumbnailSize = std::max(1.0f, s);
    s = thumbnailSize;
    loader->side = (int)s;

    content = new juce::Component("insideComponent");
    // The grid's height is provisional, two sides per preset; the real one is set once the rows
    // are placed. The strip's width holds the presets in one row: 3 presets of side 100 need 320
    // pixels.
    if (gridLayout)
        content->setBounds(0, 0, getWidth(), (int)(2.0f * n * s));
    else
        content->setBounds(0, 0, (int)(n * s + 5.0f * n + 5.0f), getHeight());
    content->setVisible(true);

    int x = 5, y = 5;
    auto place = [&](int index) {
        addThumbnail(index, x, y);
        x += (int)s + 5;
        // Looks ahead whether another thumbnail would still fit. In the strip this first fails
        // after the last preset, so the presets placed there share one y.
        if (x + s > content->getWidth())
        {
            x = 5;
            y += (int)s + 5;
        }
    };
    // Two passes put the favourites first, both groups in sorted order. Only the position changes:
    // the index, and with it the component's name, still points into presetFiles.
    for (int i = 0; i < n; ++i)
        if (favourites.contains(presetFiles[i].getFileNameWithoutExtension()))
            place(i);
    for (int i = 0; i < n; ++i)
        if (!favourites.contains(presetFiles[i].getFileNameWithoutExtension()))
            place(i);

    if (gridLayout)
    {
        scroller->setScrollBarsShown(true, false);
        content->setBounds(0, 0, scroller->getWidth(), y + (int)s + 5);
    }
    else
        scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(10);
    scroller->setViewedComponent(content, true);
    content->addMouseListener(scroller, true);
    placeScroller();
    // addThumbnail has read editModeOnRebuild by now, so it can be cleared; it holds for a single
    // rebuild.
    editShown = editModeOnRebuild && !deleteIcons.isEmpty();
    editModeOnRebuild = false;
    // The loader starts on the next pass of the message loop, so that the
    // strip shows before any decoding competes with it.
    loaderPending = true;
    triggerAsyncUpdate();
}

void PresetImageList::placeScroller()
{
    if (scroller == nullptr || content == nullptr || gridLayout)
        return;
    // A strip more than 60 pixels narrower than the list is centred: content 320 wide in a list of
    // 500 starts at 250 - 160 = 90. Otherwise the scroller fills the list and scrolls.
    if (content->getWidth() < getWidth() - 60)
        sxSetBounds(*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(content->getWidth()) +
                                   ", top + " + juce::String(scroller->getHeight()));
    else
        sxSetBounds(*scroller, "0, 0, parent.width, parent.height");
}

void PresetImageList::resized()
{
    // An empty list has a scroller without content, which placeScroller passes over. The
    // thumbnails keep their size here; it is worked out anew in reload.
    if (scroller != nullptr && content == nullptr)
        sxSetBounds(*scroller, "0, 0, parent.width, parent.height");
    placeScroller();
}

void PresetImageList::addThumbnail(int index, int x, int y)
{
    const int s = (int)thumbnailSize;
    const juce::File preset = presetFiles[index];
    const juce::String indexName(index);

    // The shadow and the icons are shared by every thumbnail of the strip;
    // the shadow is scaled once to the size it is drawn at.
    if (!stripShadow.isValid() || stripShadow.getWidth() != s + 6)
        stripShadow = PresetThumbnailReader::resampleTo(sxInterfaceImage("shadow-preset"), s + 6, s + 6);
    if (!deleteImage.isValid())
    {
        deleteImage = sxInterfaceImage("preset_delete_icon");
        heartImage = sxInterfaceImage("preset_heart");
        filledHeartImage = sxInterfaceImage("preset_heart_filled");
        badgeImage = sxInterfaceImage("preset_layered_badge");
    }
    auto* shadow = new juce::ImageComponent();
    shadow->setImage(stripShadow, juce::RectanglePlacement::stretchToFit);
    shadow->setBounds(x, y, s + 6, s + 6);
    shadow->setInterceptsMouseClicks(false, false);
    content->addAndMakeVisible(shadow);

    auto* button = new PresetImageListButton(indexName);
    button->presetFile = preset;
    button->owner = this;
    button->setBounds(x, y, s, s);
    if (auto* rendered = findRenderedPreview(preset))
        button->showPicture(rendered->image, true);
    else
    {
        // Pictures decoded before show at once; the loader brings the others.
        const juce::File pictureFile = findPictureFileFor(preset);
        juce::Image picture, prepared;
        // The picture file is tried before the preset itself, the same order as in the job. A
        // scaled copy is asked for at side s, which is the side reload gave the loader.
        for (const auto& source : {pictureFile, preset})
            if (!picture.isValid() && source != juce::File())
            {
                picture = PresetPictureCache::getInstance().find(source);
                if (picture.isValid())
                    prepared = PresetPictureCache::getInstance().find(source, s);
            }
        if (picture.isValid())
            button->showPicture(picture, false, prepared);
    }
    button->addListener(this);
    content->addAndMakeVisible(button);

    if (!gridLayout)
    {
        auto* label = new juce::Label("presetLabel", preset.getFileNameWithoutExtension());
        label->setFont(juce::Font(9.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setSize(75, labelHeight);
        label->setMinimumHorizontalScale(1.0f);
        label->setCentrePosition(x + s / 2, (int)(y + s + labelHeight * 0.5f));
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        content->addAndMakeVisible(label);
        button->nameLabel = label;
    }
    button->toFront(false);
    thumbnailButtons.add(button);

    // One frame serves the whole strip, so it is made once, with index 0. Its first position does
    // not matter: buttonClicked moves it to the chosen thumbnail before fading it in.
    if (index == 0)
    {
        selectionFrame = new WhiteTurquoiseThickBorderComponent("borderImageComp");
        selectionFrame->setBounds(x, y, s, s);
        selectionFrame->setInterceptsMouseClicks(false, false);
        selectionFrame->setAlpha(0.0f);
        if (showSelectionFrame)
            content->addChildComponent(selectionFrame);
    }

    const bool favourite = favourites.contains(preset.getFileNameWithoutExtension());

    auto* deleteIcon = new SxImageButton(indexName);
    presetListIconImages(*deleteIcon, deleteImage);
    deleteIcon->setBounds((int)(x + 0.05f * s), y + 2, 29, 29);
    deleteIcon->addListener(this);
    deleteIcon->setTooltip("Permanently deletes this preset");
    content->addAndMakeVisible(deleteIcon);
    deleteIcons.add(deleteIcon);

    auto* heart = new SxImageButton(indexName);
    presetListIconImages(*heart, favourite ? filledHeartImage : heartImage);
    heart->setBounds((int)(x + 0.65f * s), y + 5, 23, 23);
    heart->addListener(this);
    heart->setTooltip("Moves this preset to the beginning");
    content->addAndMakeVisible(heart);
    favouriteIcons.add(heart);

    juce::Component* badge = nullptr;
    if (isLayeredPreset(preset))
    {
        auto* image = new SxImageComponent(indexName);
        image->setImage(badgeImage, juce::RectanglePlacement::stretchToFit);
        image->setBounds((int)(x + 0.05f * s + 2), y + 5, 23, 23);
        image->setInterceptsMouseClicks(false, false);
        content->addAndMakeVisible(image);
        layeredBadges.add(image);
        badge = image;
    }

    // Outside edit mode a favourite keeps its filled heart as a mark. The badge and the delete
    // icon share the upper left corner, so one is shown while the other is transparent.
    const bool heartShown = !deleteOnlyMode && (editModeOnRebuild || favourite);
    deleteIcon->setAlpha(editModeOnRebuild ? 1.0f : 0.0f);
    heart->setAlpha(heartShown ? 1.0f : 0.0f);
    if (badge != nullptr)
        badge->setAlpha(editModeOnRebuild ? 0.0f : 1.0f);
    // A transparent component would still catch clicks, so hidden icons let them through to the
    // thumbnail below.
    deleteIcon->setInterceptsMouseClicks(editModeOnRebuild, editModeOnRebuild);
    const bool heartClicks = editModeOnRebuild && !deleteOnlyMode;
    heart->setInterceptsMouseClicks(heartClicks, heartClicks);
}

//==============================================================================
void PresetImageList::startPictureLoader()
{
    loaderPending = false;
    if (pool == nullptr)
    {
        // Half the processors, at least one thread and at most four: 1 processor gives 1, 6 give
        // 3, 16 give 4. The pool is kept for later reloads.
        const int threads = juce::jlimit(1, 4, juce::SystemStats::getNumCpus() / 2);
        pool = std::make_unique<juce::ThreadPool>(threads);
    }
    // Buttons that already show a cached or rendered picture need no job. The true argument makes
    // the pool delete each job when it is done.
    for (auto* button : thumbnailButtons)
        if (!button->hasPicture())
            pool->addJob(new PictureJob(loader, generation, button->getName().getIntValue(), button->presetFile,
                                        findPictureFileFor(button->presetFile)),
                         true);
}

int PresetImageList::getPendingPictureCount() const
{
    // A job leaves this count after runJob has returned, so once it is zero the results have been
    // queued. waitForPictures relies on that.
    return pool != nullptr ? pool->getNumJobs() : 0;
}

void PresetImageList::handleAsyncUpdate()
{
    if (loaderPending)
        startPictureLoader();
    std::vector<LoaderState::Result> done;
    {
        const juce::ScopedLock sl(loader->lock);
        // Swapping empties the queue in one step and keeps the lock short, so the jobs are not
        // held up while pictures are put on buttons.
        done.swap(loader->results);
    }
    for (auto& r : done)
        if (r.generation == generation && r.picture.isValid())
            for (auto* button : thumbnailButtons)
                if (button->getName().getIntValue() == r.index && button->presetFile == r.preset &&
                    findRenderedPreview(r.preset) == nullptr)
                    button->showPicture(r.picture, false, r.prepared);
}

bool PresetImageList::waitForPictures(int timeoutMs)
{
    // Works without the message loop: it blocks the calling thread, starts the loader and takes
    // the results itself. On a timeout it returns false and leaves finished pictures to the
    // pending update.
    if (loaderPending)
        startPictureLoader();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (getPendingPictureCount() > 0)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep(1);
    }
    handleAsyncUpdate();
    cancelPendingUpdate();
    return true;
}

//==============================================================================
void PresetImageList::fadeTo(juce::Component* component, float alpha)
{
    fadeAnimator.animateComponent(component, component->getBounds(), alpha, fadeMilliseconds, false, 1.0, 1.0);
}

bool PresetImageList::isEditModeShown() const
{
    return editShown && !deleteIcons.isEmpty();
}

bool PresetImageList::isSelectionFrameShown() const
{
    // Judged by the target of the fade, not by the current opacity: a frame that is fading out
    // already counts as hidden.
    return selectionFrame != nullptr && frameTarget > 0.0f;
}

void PresetImageList::hideSelectionFrame()
{
    if (selectionFrame != nullptr)
    {
        frameTarget = 0.0f;
        fadeTo(selectionFrame, 0.0f);
    }
}

void PresetImageList::toggleEditMode()
{
    if (deleteIcons.isEmpty())
        return;
    // The release that follows a long press must not count as a click; buttonClicked and mouseUp
    // both test this flag.
    gestureConsumed = true;
    if (isEditModeShown())
    {
        editShown = false;
        setWantsKeyboardFocus(false);
        host.endModal(this);
        for (auto* icon : deleteIcons)
        {
            fadeTo(icon, 0.0f);
            icon->setInterceptsMouseClicks(false, false);
        }
        for (auto* badge : layeredBadges)
            fadeTo(badge, 1.0f);
        for (int i = 0; i < favouriteIcons.size(); ++i)
        {
            auto* heart = favouriteIcons[i];
            heart->setInterceptsMouseClicks(false, false);
            // favouriteIcons is in display order, favourites first, so i is not the preset's
            // index; the heart's name is. Hearts of favourites stay visible but take no clicks.
            const auto name = presetFiles[heart->getName().getIntValue()].getFileNameWithoutExtension();
            if (!favourites.contains(name))
                fadeTo(heart, 0.0f);
        }
        deleteOnlyMode = false;
        // A reload at once would remove the icons whose fades were just started, so the reordering
        // is left to a timer.
        startTimer(reorderTimer, reorderMilliseconds);
    }
    else
    {
        editShown = true;
        host.showModal(this, false);
        // Escape reaches the strip while it holds the window.
        setWantsKeyboardFocus(true);
        if (isShowing())
            grabKeyboardFocus();
        for (auto* icon : deleteIcons)
        {
            icon->setAlpha(0.0f);
            fadeTo(icon, 1.0f);
            icon->setInterceptsMouseClicks(true, true);
        }
        for (auto* badge : layeredBadges)
            fadeTo(badge, 0.0f);
        if (!deleteOnlyMode)
            for (auto* heart : favouriteIcons)
            {
                fadeTo(heart, 1.0f);
                heart->setInterceptsMouseClicks(true, true);
            }
    }
}

void PresetImageList::leaveEditModeSoon()
{
    // Once the press that asked for it is over: the controls the edit mode
    // disabled come back then, and a button under a pointer still held would
    // take the release as its own click (the remove button would enter the
    // mode again).
    startTimer(leaveTimer, 1);
}

void PresetImageList::inputAttemptWhenModal()
{
    if (isEditModeShown())
        leaveEditModeSoon();
}

bool PresetImageList::keyPressed(const juce::KeyPress& key)
{
    if (!key.isKeyCode(juce::KeyPress::escapeKey) || !isEditModeShown())
        return false;
    leaveEditModeSoon();
    return true;
}

//==============================================================================
void PresetImageList::mouseDown(const juce::MouseEvent& e)
{
    gestureConsumed = false;
    longPressArmed = true;
    pressPoint = e.getEventRelativeTo(this).getMouseDownPosition();
    startTimer(longPressTimer, longPressMilliseconds);
    juce::Component::mouseDown(e);
}

void PresetImageList::mouseDrag(const juce::MouseEvent& e)
{
    // More than 8 pixels of movement makes the press a drag: the long press is disarmed, and the
    // release chooses no preset.
    if (e.getDistanceFromDragStart() > 8)
    {
        gestureConsumed = true;
        longPressArmed = false;
    }
    juce::Component::mouseDrag(e);
}

void PresetImageList::mouseUp(const juce::MouseEvent&)
{
    // Set by a click on a heart, whose release must not end the edit mode as another release in
    // the strip does.
    if (ignoreNextMouseUp)
    {
        stopTimer(longPressTimer);
        ignoreNextMouseUp = false;
        return;
    }
    // A button's click arrives before this listener call, so buttonClicked has already seen the
    // flag when it is cleared here.
    if (gestureConsumed)
    {
        gestureConsumed = false;
        longPressArmed = false;
        return;
    }
    longPressArmed = false;
    const bool showsImage = host.documentShowsImage();
    const bool dragScrolling = scroller != nullptr && (scroller->isGliding() || scroller->isAnimatingScroll());
    if (showsImage && isEditModeShown() && !dragScrolling)
        toggleEditMode();
}

void PresetImageList::timerCallback(int timerId)
{
    // Makes each timer fire once; a branch that needs another round starts it again. A release or
    // drag disarms the long press without necessarily stopping its timer, so the flag is tested
    // here.
    stopTimer(timerId);
    if (timerId == longPressTimer)
    {
        if (host.hasWorkingImage() && longPressArmed)
        {
            gestureConsumed = true;
            longPressArmed = false;
            toggleEditMode();
        }
    }
    else if (timerId == reorderTimer)
    {
        if (favouritesChanged)
            reload();
    }
    else if (timerId == leaveTimer)
    {
        if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            startTimer(leaveTimer, 20);
        else if (isEditModeShown())
            toggleEditMode();
    }
}

void PresetImageList::buttonClicked(juce::Button* button)
{
    if (gestureConsumed)
        return;
    const int index = button->getName().getIntValue();
    if (index < 0 || index >= presetFiles.size())
        return;
    const juce::File preset = presetFiles[index];

    if (deleteIcons.contains(button))
    {
        if (!host.hasWorkingImage())
            return;
        // If the file cannot be deleted nothing else is changed, so its thumbnail and favourite
        // mark stay.
        if (!preset.deleteFile())
            return;
        favourites.removeString(preset.getFileNameWithoutExtension());
        for (int i = renderedPreviews.size(); --i >= 0;)
            if (renderedPreviews[i]->file == preset)
                renderedPreviews.remove(i);
        if (presetCallback != nullptr)
            presetCallback->presetsChanged(preset);
        // Only the picture beside this preset, not a same-named one of the
        // other preset folder.
        for (const auto& picture : thumbnailFiles)
            if (picture.getFileNameWithoutExtension() == preset.getFileNameWithoutExtension() &&
                picture.getParentDirectory() == preset.getParentDirectory())
                picture.deleteFile();
        // Tells addThumbnail to build the new icons visible and clickable, so that several presets
        // can be deleted in a row.
        editModeOnRebuild = true;
        longPressArmed = false;
        // The strip stays where the user scrolled it.
        const auto place = scroller != nullptr ? scroller->getViewPosition() : juce::Point<int>();
        reload();
        if (scroller != nullptr)
            scroller->setViewPosition(place);
        // With the last preset gone toggleEditMode would return at once for want of icons, so the
        // modal state is ended here.
        if (deleteIcons.isEmpty())
        {
            editModeOnRebuild = false;
            host.endModal(this);
        }
        return;
    }

    if (favouriteIcons.contains(button))
    {
        if (!host.hasWorkingImage() || !isEditModeShown())
            return;
        auto* heart = dynamic_cast<SxImageButton*>(button);
        const auto name = preset.getFileNameWithoutExtension();
        if (!favourites.contains(name))
        {
            favourites.add(name);
            presetListIconImages(*heart, sxInterfaceImage("preset_heart_filled"));
        }
        else
        {
            favourites.removeString(name);
            presetListIconImages(*heart, sxInterfaceImage("preset_heart"));
        }
        favouritesChanged = true;
        ignoreNextMouseUp = true;
        saveFavourites();
        return;
    }

    if (auto* thumbnail = dynamic_cast<PresetImageListButton*>(button))
    {
        if (isEditModeShown())
            toggleEditMode();
        gestureConsumed = false;
        if (selectionFrame != nullptr)
        {
            selectionFrame->setTopLeftPosition(thumbnail->getPosition());
            selectionFrame->toFront(false);
            selectionFrame->setAlpha(0.0f);
            selectionFrame->setVisible(true);
            frameTarget = 1.0f;
            fadeTo(selectionFrame, 1.0f);
        }
        if (presetCallback != nullptr)
            presetCallback->presetChosen(preset);
    }
}

void PresetImageList::saveFavourites()
{
    // Each name gets a semicolon, the last one included, as the constructor's parser needs it.
    // Without a settings store the favourites last only as long as the list.
    juce::String text;
    for (const auto& name : favourites)
        text << name << ";";
    if (auto* settings = host.getSettings())
    {
        settings->setValue(favouritesKey, text);
        settings->save();
    }
}

//==============================================================================
void PresetImageList::setRenderedPreview(const juce::File& preset, const SxImageRgbaBytes* preview)
{
    if (preview == nullptr)
        return;
    // The copy has pixels of its own, so the kept image does not depend on the caller's buffer. A
    // preset has at most one entry: a newer preview replaces the image of the older.
    const juce::Image image = preview->toImage().createCopy();
    if (auto* entry = findRenderedPreview(preset))
        entry->image = image;
    else
        renderedPreviews.add(new PresetRenderedCacheImage(image, preset));
    for (auto* button : thumbnailButtons)
        if (button->presetFile == preset)
        {
            button->setBufferedToImage(false);
            button->showPicture(image, true);
        }
}

void PresetImageList::resetPreviews(bool)
{
    if (isEditModeShown())
        toggleEditMode();
    renderedPreviews.clear();
    hideSelectionFrame();
}

//==============================================================================
juce::String PresetImageListCategory::getCategoryFolder(const juce::String& subFolder)
{
    // The category folder is part of the path whatever usesLayerStack says, unlike in the base
    // class.
    juce::File folder = getUserDataFolder().getChildFile("EffectPresets").getChildFile(categoryName);
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(subFolder);
    return presetFolderPath(folder);
}

juce::Array<juce::File> PresetImageListCategory::findPresetFiles(const juce::String& subFolder)
{
    const juce::File folder(getCategoryFolder(subFolder));
    auto found = presetListFilesIn(folder, "*.pre*");
    // In the "Projects" folder project files are listed first and presets after them, replacing
    // the first search's result. With the extension "dovp" the pattern becomes "*.dovp*". reload
    // puts the mixed list in order.
    if (host.showsProjectsCategory() && folder.getFileName() == "Projects")
    {
        found = presetListFilesIn(folder, "*." + host.getProjectExtension() + "*");
        found.addArray(presetListFilesIn(folder, "*.pre*"));
    }
    return found;
}
