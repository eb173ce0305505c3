/*
 * Keeps images under names in a list ordered oldest to newest, and lets go of an image once the
 * list has been its only holder for longer than a timeout. Insertions go through appendItem, which
 * starts the timer and stamps the item; each tick runs expireItems, which restamps images in use,
 * drops stale ones and stops the timer when the list is empty. The file-backed cache also keeps a
 * disk copy per name and reads it back after a memory miss. One re-entrant lock per cache guards
 * the list, the timeout and the timer state, while a separate spin lock guards the process-wide
 * instances.
 */
#include "image/SxNamedImageCache.h"

#include "foundation/SxAppServices.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxJraFormat.h"

//==== SxNamedImageCache ==========================================================

SxNamedImageCache::SxNamedImageCache(juce::uint32 timeoutMs, Clock c) : clock(std::move(c)), timeout(timeoutMs)
{
}

SxNamedImageCache::~SxNamedImageCache()
{
    stopExpiryTimer();
}

juce::uint32 SxNamedImageCache::now() const
{
    return clock ? clock() : juce::Time::getApproximateMillisecondCounter();
}

// The item itself accounts for one reference to the pixel data, so a count of 2 or more means that
// another Image object shares it.
bool SxNamedImageCache::isHeldElsewhere(const juce::Image& image)
{
    return image.isValid() && image.getReferenceCount() > 1;
}

juce::Image SxNamedImageCache::findInMemory(const juce::String& name) const
{
    for (auto i = items.rbegin(); i != items.rend(); ++i)
        if ((*i)->name == name)
            return (*i)->image;
    return {};
}

// A lookup does not touch lastUseTime. While the caller keeps the returned image, its extra
// reference makes the expiry step restamp the item.
juce::Image SxNamedImageCache::getFromName(const juce::String& name)
{
    if (name.isEmpty())
        return {};
    const juce::ScopedLock sl(lock);
    return findInMemory(name);
}

void SxNamedImageCache::appendItem(const juce::Image& image, const juce::String& name)
{
    startExpiryTimer();
    auto item = std::make_unique<Item>();
    item->image = image;
    item->lastUseTime = now();
    item->name = name;
    // SxFileImageCache::getFromName already holds this lock when it appends; juce::CriticalSection
    // may be entered again by the same thread.
    const juce::ScopedLock sl(lock);
    items.push_back(std::move(item));
}

void SxNamedImageCache::addImageToCache(const juce::Image& image, const juce::String& name)
{
    if (! image.isValid())
        return;
    appendItem(image, name);
}

void SxNamedImageCache::removeImageByName(const juce::String& name)
{
    if (name.isEmpty())
        return;
    const juce::ScopedLock sl(lock);
    // Going from the back, an erase only shifts items that were already visited.
    for (int i = (int) items.size() - 1; i >= 0; --i)
        if (items[(size_t) i]->name == name)
            items.erase(items.begin() + i);
}

void SxNamedImageCache::setCacheTimeout(juce::uint32 milliseconds)
{
    const juce::ScopedLock sl(lock);
    // Items store their last use, not a deadline, so the new value also applies to items already
    // cached from the next expiry step on.
    timeout = milliseconds;
}

juce::uint32 SxNamedImageCache::getCacheTimeout() const
{
    const juce::ScopedLock sl(lock);
    return timeout;
}

void SxNamedImageCache::releaseUnusedImages()
{
    const juce::ScopedLock sl(lock);
    for (int i = (int) items.size() - 1; i >= 0; --i)
        if (! isHeldElsewhere(items[(size_t) i]->image))
            items.erase(items.begin() + i);
}

// With a timeout of 5000, an item last seen in use at 10000 stays at 15000 and may go from 15001
// on. As the timer ticks every 2000 ms, the actual drop can come about that much later.
void SxNamedImageCache::expireItems()
{
    // The time is read before the lock is taken, so another thread may append an item with a
    // slightly later stamp. The 1000 ms margin below absorbs that: for a stamp of 20000 and t =
    // 19990, 19990 < 19000 is false.
    const juce::uint32 t = now();
    const juce::ScopedLock sl(lock);
    for (int i = (int) items.size() - 1; i >= 0; --i)
    {
        Item& item = *items[(size_t) i];
        if (isHeldElsewhere(item.image))
        {
            item.lastUseTime = t;
            continue;
        }
        // Both sums wrap like the counter: an item stamped just before the
        // wrap lies more than a second "after" now and goes too.
        if (t > item.lastUseTime + timeout || t < item.lastUseTime - 1000u)
            items.erase(items.begin() + i);
    }
    if (items.empty())
        stopExpiryTimer();
}

int SxNamedImageCache::getNumItems() const
{
    const juce::ScopedLock sl(lock);
    return (int) items.size();
}

bool SxNamedImageCache::isExpiryTimerRunning() const
{
    const juce::ScopedLock sl(lock);
    return timerRunning;
}

void SxNamedImageCache::startExpiryTimer()
{
    const juce::ScopedLock sl(lock);
    // The flag records that ticking is wanted, even if no timer can start yet. A timer that
    // already runs is left alone, because startTimer would restart its countdown and frequent
    // insertions could keep putting off the expiry step.
    timerRunning = true;
    // Without a message loop the timer would never tick (and the framework
    // asserts): the expiry step is then left to whoever calls expireItems,
    // and the timer starts with the first insertion once a loop exists.
    if (! timer.isTimerRunning() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        timer.startTimer(timerPeriodMs);
}

void SxNamedImageCache::stopExpiryTimer()
{
    const juce::ScopedLock sl(lock);
    timerRunning = false;
    if (timer.isTimerRunning())
        timer.stopTimer();
}

//==== SxFileImageCache ===========================================================

namespace
{
// Decodes a file by its content, whatever its extension says, through the
// system's decoding entry point. The cache's own JRA files are read straight
// into a framework image, so their premultiplied bytes come back exactly.
juce::Image loadImageFileByContent(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes) || bytes.getSize() == 0)
        return {};
    const SxImageDecoder* decoder = findImageDecoder(bytes.getData(), bytes.getSize());
    if (decoder == &sxJraImageDecoder)
    {
        // The stream reads bytes in place without copying, so the block has to outlive it.
        juce::MemoryInputStream in(bytes, false);
        return RAWJuceImageFormat().decodeImage(in);
    }
    const SxHeld<SxImageRgbaBytes> decoded(decodeImage(bytes.getData(), bytes.getSize()));
    if (decoded == nullptr)
        return {};
    return decoded->toImage(); // keeps the image alive
}
} // namespace

SxFileImageCache::SxFileImageCache(const juce::File& cacheFolder, Clock c)
    : SxNamedImageCache(defaultTimeoutMs, std::move(c)), folder(cacheFolder)
{
    // Removes what an earlier run left behind, so lookups cannot return its images.
    resetFolder();
}

SxFileImageCache::~SxFileImageCache()
{
    // The base destructor would stop the timer only after this class's members are gone, so it is
    // stopped here first.
    stopExpiryTimer();
    resetFolder();
}

void SxFileImageCache::resetFolder() const
{
    if (folder != juce::File() && folder.isDirectory())
        folder.deleteRecursively();
}

juce::File SxFileImageCache::getFileForName(const juce::String& name) const
{
    const juce::String hex("0123456789ABCDEF");
    juce::String safe;
    const char* utf8 = name.toRawUTF8();
    // Works on UTF-8 bytes: "a b" becomes "a%20b" and a two-byte character gives two %XX groups.
    // The percent sign is escaped too, so the name "a%20b" becomes "a%2520b" and stays distinct.
    for (const char* p = utf8; *p != 0; ++p)
    {
        // Plain char may be signed; without the cast, bytes from 128 up could give negative
        // indexes into hex.
        const auto c = (unsigned char) *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            safe << (char) c;
        else
            safe << '%' << hex[(int) (c >> 4)] << hex[(int) (c & 15)];
    }
    // File names are limited to 255 bytes: long names keep a prefix and a hash.
    if (safe.length() > 200)
        safe = safe.substring(0, 160) + "~" + juce::String::toHexString(name.hashCode64());
    // A shortened name has at most 160 + 1 + 16 hash digits, 181 characters with the extension.
    // The "~" is never produced by the escaping, so it cannot equal an unshortened name.
    return folder.getChildFile(safe + ".jpg");
}

juce::Image SxFileImageCache::getFromName(const juce::String& name)
{
    if (name.isEmpty())
        return {};
    // Held across the file read, so a second thread asking for the same name waits and then finds
    // the item in memory.
    const juce::ScopedLock sl(lock);
    if (juce::Image found = findInMemory(name); found.isValid())
        return found;

    folder.createDirectory();
    const juce::File file = getFileForName(name);
    if (! file.existsAsFile())
        return {};
    juce::Image image = loadImageFileByContent(file);
    // A file that fails to load leaves no item, so the next lookup tries the disk again.
    if (image.isValid())
        appendItem(image, name);
    return image;
}

void SxFileImageCache::addImageToCache(const juce::Image& image, const juce::String& name)
{
    if (! image.isValid())
        return;
    folder.createDirectory();
    const juce::File file = getFileForName(name);
    // FileOutputStream appends to an existing file, so without this the new image would land
    // behind the old one.
    file.deleteFile();
    {
        // The inner scope flushes and closes the file before the item is added. If the stream
        // cannot be opened, the image is still cached in memory.
        juce::FileOutputStream out(file, 16384);
        if (out.openedOk())
        {
            RAWJuceImageFormat jra;
            jra.writeImageToStream(image, out);
        }
    }
    appendItem(image, name);
}

//==== Process-wide caches ========================================================

namespace
{
// JUCE deletes DeletedAtShutdown objects during its shutdown, which destroys the cache and its
// images then rather than during static destruction.
template <typename Cache>
struct CacheHolder : juce::DeletedAtShutdown
{
    explicit CacheHolder(Cache* c) : cache(c) {}
    ~CacheHolder() override;
    std::unique_ptr<Cache> cache;
};

CacheHolder<SxNamedImageCache>* imageCacheHolder = nullptr;
CacheHolder<SxFileImageCache>* fileCacheHolder = nullptr;
juce::SpinLock holderLock;

template <>
CacheHolder<SxNamedImageCache>::~CacheHolder()
{
    // The spin lock covers only the pointer reset: it is released at the end of this body, before
    // the cache member is destroyed. Clearing the pointer keeps getInstance from returning a dead
    // cache.
    const juce::SpinLock::ScopedLockType sl(holderLock);
    if (imageCacheHolder == this)
        imageCacheHolder = nullptr;
}

template <>
CacheHolder<SxFileImageCache>::~CacheHolder()
{
    const juce::SpinLock::ScopedLockType sl(holderLock);
    if (fileCacheHolder == this)
        fileCacheHolder = nullptr;
}
} // namespace

SxNamedImageCache& SxImageCache::getInstance()
{
    const juce::SpinLock::ScopedLockType sl(holderLock);
    if (imageCacheHolder == nullptr)
        imageCacheHolder = new CacheHolder<SxNamedImageCache>(new SxNamedImageCache(5000));
    return *imageCacheHolder->cache;
}

juce::Image SxImageCache::getFromName(const juce::String& name)
{
    return getInstance().getFromName(name);
}

void SxImageCache::addImageToCache(const juce::Image& image, const juce::String& name)
{
    getInstance().addImageToCache(image, name);
}

void SxImageCache::removeImageByName(const juce::String& name)
{
    getInstance().removeImageByName(name);
}

void SxImageCache::setCacheTimeout(int milliseconds)
{
    getInstance().setCacheTimeout((juce::uint32) milliseconds);
}

void SxImageCache::releaseUnusedImages()
{
    getInstance().releaseUnusedImages();
}

// The first call constructs the cache and thereby empties its folder.
SxFileImageCache& ImageCacheFile::getInstance()
{
    const juce::SpinLock::ScopedLockType sl(holderLock);
    if (fileCacheHolder == nullptr)
        fileCacheHolder = new CacheHolder<SxFileImageCache>(
            new SxFileImageCache(SxAppServices::getUserDataFolder().getChildFile("ImageCache")));
    return *fileCacheHolder->cache;
}

juce::Image ImageCacheFile::getFromName(const juce::String& name)
{
    return getInstance().getFromName(name);
}

void ImageCacheFile::addImageToCache(const juce::Image& image, const juce::String& name)
{
    getInstance().addImageToCache(image, name);
}

void ImageCacheFile::setCacheTimeout(int milliseconds)
{
    getInstance().setCacheTimeout((juce::uint32) milliseconds);
}

void ImageCacheFile::releaseUnusedImages()
{
    getInstance().releaseUnusedImages();
}
