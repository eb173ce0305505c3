/*
 * Keeps decoded images by name in two parallel lists and drops them all together once a set time
 * passes without a hit or an addition. One instance for colour and one for grey images serve the
 * whole process, built and released by the start-up functions below. The lookup functions at the
 * end pass the matching resource loader to the cache.
 */
#include "foundation/SxDecodedImageCache.h"

#include "foundation/SxProcessObject.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

template <typename ImageType>
SxDecodedImageCache<ImageType>::~SxDecodedImageCache()
{
    stopTimer(0);
    for (ImageType*& image : images)
        releaseAndClear(image);
}

template <typename ImageType>
ImageType* SxDecodedImageCache<ImageType>::getImage(const juce::String& name)
{
    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i] == name)
        {
            // A hit puts off the expiry of the whole cache, not just of this image. The returned
            // pointer carries no reference of its own.
            if (expiryEnabled)
                restartExpiry();
            return images[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

template <typename ImageType>
bool SxDecodedImageCache<ImageType>::addImage(ImageType* image, const juce::String& name)
{
    // On false the image stays the caller's. On true the cache keeps the pointer without adding a
    // reference and releases it later itself.
    if (image == nullptr || getImage(name) != nullptr)
        return false;
    names.add(name);
    images.push_back(image);
    if (expiryEnabled)
        restartExpiry();
    return true;
}

template <typename ImageType>
void SxDecodedImageCache<ImageType>::clear()
{
    stopTimer(0);
    std::vector<ImageType*> released;
    // Emptying the lists before the releases means the cache is already consistent while images go
    // away.
    released.swap(images);
    names.clear();
    for (ImageType*& image : released)
        releaseAndClear(image);
}

template <typename ImageType>
void SxDecodedImageCache<ImageType>::setExpiry(bool enabled, int milliseconds)
{
    // Enabling starts no countdown; the next hit or addition does. Disabling leaves the held
    // images in place.
    expiryEnabled = enabled;
    expiryMs = juce::jmax(1, milliseconds);
    if (!enabled)
        stopTimer(0);
}

template <typename ImageType>
void SxDecodedImageCache<ImageType>::timerCallback(int)
{
    stopTimer(0);
    clear();
}

template <typename ImageType>
void SxDecodedImageCache<ImageType>::restartExpiry()
{
    stopTimer(0);
    startTimer(0, expiryMs);
}

// The members are defined in this source file, so another image type needs its own instantiation
// here to link.
template class SxDecodedImageCache<SxImageRgbaBytes>;
template class SxDecodedImageCache<SxImageAlphaByte>;

namespace
{
SxProcessObject<SxColorImageCache> processColorCache;
SxProcessObject<SxGrayImageCache> processGrayCache;
} // namespace

SxColorImageCache& getProcessColorImageCache()
{
    return processColorCache.get();
}

SxGrayImageCache& getProcessGrayImageCache()
{
    return processGrayCache.get();
}

void buildProcessImageCaches()
{
    processColorCache.build();
    processGrayCache.build();
}

void releaseProcessImageCaches()
{
    // Released in the reverse of the build order.
    processGrayCache.destroy();
    processColorCache.destroy();
}

SxImageRgbaBytes* getCachedResourceImage(const juce::String& name)
{
    return getProcessColorImageCache().getOrLoad(name, [&name] { return loadResourceImage(name); });
}

SxImageAlphaByte* getCachedResourceAlphaImage(const juce::String& name)
{
    return getProcessGrayImageCache().getOrLoad(name, [&name] { return loadResourceAlphaImage(name); });
}
