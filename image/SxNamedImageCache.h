// Name-keyed image caches beside the framework's own ImageCache (which cannot
// be extended). Items carry a name; lookups take the newest item of a name;
// adding never replaces. An image that nobody but the cache holds is dropped
// by the expiry step a timeout after it was last seen in use; one that is
// still held elsewhere never is.
//
//   SxImageCache     the process-wide cache of the image lists (timeout 5000 ms)
//   ImageCacheFile   a second cache whose items are also written as JRA files
//                    in the application's data folder, so that an image that
//                    expired from memory can be read back by name during the
//                    same run (timeout 2000 ms; the folder is emptied when the
//                    cache is made and when it is destroyed)
//
// Both are static facades over lazily made instances of SxNamedImageCache /
// SxFileImageCache, which tests construct directly with a fake clock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

class SxNamedImageCache
{
public:
    // Milliseconds, wrapping at 2^32 like the framework's approximate counter.
    using Clock = std::function<juce::uint32()>;

    static constexpr int timerPeriodMs = 2000;

    // clock defaults to juce::Time::getApproximateMillisecondCounter.
    explicit SxNamedImageCache(juce::uint32 timeoutMs, Clock clock = {});
    virtual ~SxNamedImageCache();

    SxNamedImageCache(const SxNamedImageCache&) = delete;
    SxNamedImageCache& operator=(const SxNamedImageCache&) = delete;

    // The newest image stored under name (case-sensitive), or the null image;
    // the empty name never matches.
    virtual juce::Image getFromName(const juce::String& name);
    // Appends an item; a null image is not stored. Starts the expiry timer.
    virtual void addImageToCache(const juce::Image& image, const juce::String& name);
    // Drops every item of that name; holders elsewhere keep their images.
    void removeImageByName(const juce::String& name);

    void setCacheTimeout(juce::uint32 milliseconds);
    juce::uint32 getCacheTimeout() const;

    // Drops every item whose image nobody else holds.
    void releaseUnusedImages();

    // The timer's step: items still held elsewhere get their last-use time
    // set to now; others are dropped once now > last use + timeout, or when
    // now < last use - 1000 (the counter wrapped). Stops the timer when the
    // cache is empty.
    void expireItems();

    int getNumItems() const;
    // Whether the expiry timer is meant to run (it only ticks while a message
    // loop exists).
    bool isExpiryTimerRunning() const;

protected:
    juce::uint32 now() const;
    // Looks the name up among the items in memory (caller holds the lock).
    juce::Image findInMemory(const juce::String& name) const;
    // Appends an item stamped now and starts the timer.
    void appendItem(const juce::Image& image, const juce::String& name);
    void stopExpiryTimer();

    mutable juce::CriticalSection lock;

private:
    struct Item
    {
        juce::Image image;
        juce::int64 hashCode = 0;
        juce::uint32 lastUseTime = 0;
        juce::String name;
    };

    struct ExpiryTimer : juce::Timer
    {
        explicit ExpiryTimer(SxNamedImageCache& c) : cache(c) {}
        void timerCallback() override { cache.expireItems(); }
        SxNamedImageCache& cache;
    };

    static bool isHeldElsewhere(const juce::Image& image);
    void startExpiryTimer();

    Clock clock;
    juce::uint32 timeout;
    std::vector<std::unique_ptr<Item>> items;   // oldest first
    bool timerRunning = false;
    ExpiryTimer timer { *this };
};

// A name-keyed cache whose items are also kept as JRA files in one folder.
class SxFileImageCache : public SxNamedImageCache
{
public:
    static constexpr juce::uint32 defaultTimeoutMs = 2000;

    // The folder is deleted with everything in it now and when the cache is
    // destroyed: give it a folder of its own.
    explicit SxFileImageCache(const juce::File& folder, Clock clock = {});
    ~SxFileImageCache() override;

    // Memory first; on a miss, the name's file when it exists and loads.
    juce::Image getFromName(const juce::String& name) override;
    // Writes the image's file (replacing an older one), then stores it in memory.
    void addImageToCache(const juce::Image& image, const juce::String& name) override;

    // The file that holds a name: every character other than ASCII letters,
    // digits, '-' and '_' is written as %XX of its UTF-8 bytes, so no name can
    // leave the folder; very long names end in a hash instead. Extension ".jpg"
    // (the content is JRA whatever the extension says).
    juce::File getFileForName(const juce::String& name) const;
    const juce::File& getFolder() const { return folder; }

private:
    void resetFolder() const;

    juce::File folder;
};

// The process-wide name-keyed image cache (timeout 5000 ms).
class SxImageCache
{
public:
    static juce::Image getFromName(const juce::String& name);
    static void addImageToCache(const juce::Image& image, const juce::String& name);
    static void removeImageByName(const juce::String& name);
    static void setCacheTimeout(int milliseconds);
    static void releaseUnusedImages();
    static SxNamedImageCache& getInstance();
};

// The process-wide file-backed cache in the folder "ImageCache" of the
// application's per-user data folder (timeout 2000 ms).
class ImageCacheFile
{
public:
    static juce::Image getFromName(const juce::String& name);
    static void addImageToCache(const juce::Image& image, const juce::String& name);
    static void setCacheTimeout(int milliseconds);
    static void releaseUnusedImages();
    static SxFileImageCache& getInstance();
};
