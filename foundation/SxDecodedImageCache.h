#pragma once

#include <vector>

#include <juce_events/juce_events.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// A name-keyed cache of decoded images, used for built-in and pack images
// (the image lists have their own cache, SxNamedImageCache), with an optional
// expiry: when expiry is on, every hit or insert restarts a one-shot
// countdown of expiryMs, and when it runs out (on the message thread) the
// whole cache is emptied.
// Expiry is off unless setExpiry turns it on; a cache with expiry on belongs
// to the message thread. A cache is used by one thread at a time.
//
// Names compare exactly (case-sensitive); a name occurs at most once. The
// cache holds one reference to each image: addImage takes over the caller's
// reference, and clear releases the cache's references, so an image that
// someone retained outlives the cache's clear. getImage lends the pointer
// without a reference: after clear (or an expiry) it may be gone unless the
// borrower retained it.
template <typename ImageType>
class SxDecodedImageCache : public juce::MultiTimer
{
public:
    SxDecodedImageCache() = default;
    // Releases the images still cached.
    ~SxDecodedImageCache() override;

    SxDecodedImageCache(const SxDecodedImageCache&) = delete;
    SxDecodedImageCache& operator=(const SxDecodedImageCache&) = delete;

    // The cached image of that name, or null.
    ImageType* getImage(const juce::String& name);
    // Stores the image under the name unless the name is present; then nothing
    // is stored and the image stays the caller's. True when stored. An image
    // stored under two names needs a reference of its own for each.
    bool addImage(ImageType* image, const juce::String& name);
    // Stops the expiry timer and releases every cached image.
    void clear();
    // The cached image of that name; on a miss the image load() gives (a new
    // reference, or null), stored under the name. Lent as getImage lends.
    template <typename Load>
    ImageType* getOrLoad(const juce::String& name, Load&& load)
    {
        if (ImageType* cached = getImage(name))
            return cached;
        ImageType* loaded = load();
        if (loaded != nullptr)
            addImage(loaded, name);
        return loaded;
    }

    void setExpiry(bool enabled, int milliseconds);
    bool isExpiryEnabled() const noexcept { return expiryEnabled; }
    int getExpiryMs() const noexcept { return expiryMs; }
    int getNumImages() const noexcept { return static_cast<int>(images.size()); }

    // Timer 0 ran out: stops it and clears.
    void timerCallback(int timerId) override;

private:
    void restartExpiry();

    bool expiryEnabled = false;
    int expiryMs = 10000;
    juce::StringArray names;
    std::vector<ImageType*> images;
};

// Cache of colour images and cache of alpha images.
class SxColorImageCache : public SxDecodedImageCache<SxImageRgbaBytes>
{
};

class SxGrayImageCache : public SxDecodedImageCache<SxImageAlphaByte>
{
};

extern template class SxDecodedImageCache<SxImageRgbaBytes>;
extern template class SxDecodedImageCache<SxImageAlphaByte>;

//==== The process-wide caches of interface images ============================
// Built by the start-up step "image caches" (or on first use) and released,
// with the images they hold, by shutdown.
SxColorImageCache& getProcessColorImageCache();
SxGrayImageCache& getProcessGrayImageCache();
void buildProcessImageCaches();
void releaseProcessImageCaches();

// The interface image of that name from the process-wide cache, loaded from
// the interface table (loadResourceImage / loadResourceAlphaImage) and cached
// under the name on a miss; null when the table has no such image. The cache
// keeps the image: the caller must not delete or release it.
SxImageRgbaBytes* getCachedResourceImage(const juce::String& name);
SxImageAlphaByte* getCachedResourceAlphaImage(const juce::String& name);
