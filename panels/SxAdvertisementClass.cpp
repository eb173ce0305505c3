/*
 * Finds one picture notice, on disk or on the web host, and shows it in a bubble until it is
 * clicked or closed. startNoticeCheck fills current, and both sources end in handleAsyncUpdate on
 * the message thread, which tests the notice again and calls showNotice. The download thread
 * writes straight into current, so handleAsyncUpdate joins it before reading. A click and the
 * bubble's own closing meet in closeNotice, which records the id as dismissed and deletes the
 * bubble on a later message.
 */
#include "panels/SxAdvertisementClass.h"

#include "foundation/SxPropertySet.h"
#include "panels/OnlineContentCache.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxPlatformFolders.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxToolkitHost.h"

bool SxDovoNotification::isBlacklisted(const juce::String& appId) const
{
    return OnlineContentCache::listMatches(blacklistText, appId);
}

void SxDovoNotification::readFromPropertySet(const SxPropertySet& set)
{
    notificationID = set.getValue("notificationID");
    // Without an id no picture is read, and image keeps what it held before.
    if (notificationID.isNotEmpty())
        OnlineContentCache::readPicture(set, image);
    blacklistText = set.getValue("blacklist");
    url = set.getValue("notificationURL");
    imageURL = set.getValue("imageURL");
    navigateToURL = set.getValue("navigateToURL");
    productID = set.getValue("productID");
}

void SxDovoNotification::writeToPropertySet(SxPropertySet& set) const
{
    set.setValue("notificationID", notificationID);
    OnlineContentCache::writePicture(set, image);
    set.setValue("blacklist", blacklistText);
    set.setValue("notificationURL", url);
    set.setValue("notificationID", notificationID);
    set.setValue("imageURL", imageURL);
    set.setValue("navigateToURL", navigateToURL);
    set.setValue("productID", productID);
}

SxAdvertisementClass::SxAdvertisementClass(SxToolkitHost& toolkitHost, juce::String hostAndPort, juce::String name,
                                           juce::String id)
    : toolkit(toolkitHost), host(std::move(hostAndPort)), appName(std::move(name)), appId(std::move(id))
{
    setName("SxAdvertisementClass");
    setInterceptsMouseClicks(false, false);
}

// Blocks until a running download has returned, because the thread works on this object and on
// current. The join comes before cancelPendingUpdate: the thread's last step posts an update, and
// one posted after the cancel would still be pending.
SxAdvertisementClass::~SxAdvertisementClass()
{
    if (downloadThread.joinable())
        downloadThread.join();
    cancelPendingUpdate();
    if (bubble != nullptr)
    {
        // Cut first, so that ending the modal state cannot report back into an object that is
        // being destroyed.
        bubble->owner = nullptr;
        toolkit.endModal(bubble.get());
    }
    // The bubble was built around content, so it goes before the component it shows.
    bubble.reset();
    content.reset();
}

juce::String SxAdvertisementClass::getNoticeUrl() const
{
    return SxOnlineAddress::makerUrl(host, "/notify/WinOS.dovoNotification");
}

juce::File SxAdvertisementClass::getRemindFolder() const
{
    return SxPlatformFolders::getDataRoot().getChildFile("Application Support").getChildFile(appName).getChildFile(
        "RemindNotifications");
}

juce::File SxAdvertisementClass::getDismissedFile() const
{
    return SxPlatformFolders::getDataRoot()
        .getChildFile("Application Support")
        .getChildFile(appName)
        .getChildFile("Notifications")
        .getChildFile("notification.plist");
}

juce::Array<juce::File> SxAdvertisementClass::listCachedNoticeFiles() const
{
    return getRemindFolder().findChildFiles(juce::File::findFiles, true, "*.dovoNotification");
}

// The file holds one boolean per notice, with the id as its key. A file that gives no set, an
// empty id or an id not listed all count as not dismissed. This also runs on the download thread,
// so it must not touch components.
bool SxAdvertisementClass::isNoticeDismissed(const SxDovoNotification& notice) const
{
    auto set = OnlineContentCache::readSetFile(getDismissedFile());
    return set != nullptr && notice.notificationID.isNotEmpty() && set->getBoolValue(notice.notificationID, false);
}

void SxAdvertisementClass::dismissNotice(const SxDovoNotification& notice)
{
    // The id names files: only a plain one is used.
    if (!SxOnlineAddress::isSafeName(notice.notificationID))
        return;
    getRemindFolder().getChildFile(notice.notificationID + ".dovoPicture").deleteFile();
    getRemindFolder().getChildFile(notice.notificationID + ".dovoNotification").deleteFile();
    const juce::File file = getDismissedFile();
    // The stored set is read and extended rather than replaced, which keeps the ids dismissed
    // earlier.
    auto set = OnlineContentCache::readSetFile(file);
    if (set == nullptr)
        set = std::make_unique<SxPropertySet>();
    set->setValue(notice.notificationID, true);
    // The folder may not exist yet at the first dismissal.
    file.getParentDirectory().createDirectory();
    OnlineContentCache::writeSet(*set, file);
}

void SxAdvertisementClass::startNoticeCheck()
{
    // The thread stays joinable until handleAsyncUpdate has joined it, so this also refuses a new
    // check while a finished download waits to be handled. It keeps current from being replaced
    // while the thread still holds a pointer to it.
    if (downloadThread.joinable() || bubble != nullptr)
        return;
    std::vector<std::unique_ptr<SxDovoNotification>> cached;
    for (const auto& file : listCachedNoticeFiles())
    {
        if (auto set = OnlineContentCache::readSetFile(file))
        {
            auto notice = std::make_unique<SxDovoNotification>();
            notice->readFromPropertySet(*set);
            cached.push_back(std::move(notice));
        }
    }
    const juce::String noticeUrl = getNoticeUrl();
    // An empty address ends the check before the cached notices are used.
    if (noticeUrl.isEmpty())
        return;
    current = std::make_unique<SxDovoNotification>();
    current->url = noticeUrl;

    // One notice is taken per check, the last one read; the others stay on disk for later checks.
    // With a cached notice nothing is downloaded.
    if (!cached.empty())
    {
        // A cached notice is consumed: its files go before it shows.
        current = std::move(cached.back());
        if (!SxOnlineAddress::isSafeName(current->notificationID))
        {
            current.reset();
            return;
        }
        const juce::File picture = getRemindFolder().getChildFile(current->notificationID + ".dovoPicture");
        // The size is tested before loading, so an oversized file does not reach memory. A
        // missing, oversized or undecodable picture leaves the image that readFromPropertySet
        // gave.
        if (picture.existsAsFile() && picture.getSize() <= (juce::int64) SxOnlineAddress::maxPictureBytes)
        {
            juce::MemoryBlock bytes;
            picture.loadFileAsData(bytes);
            if (auto image = OnlineContentCache::decodePicture(bytes.getData(), bytes.getSize());
                image.isValid())
                current->image = image;
        }
        picture.deleteFile();
        getRemindFolder().getChildFile(current->notificationID + ".dovoNotification").deleteFile();
        // Goes through the same update as a download, so the bubble opens on a later message,
        // after this call has returned.
        if (!current->isBlacklisted(appId) && !isNoticeDismissed(*current) && current->image.isValid())
            triggerAsyncUpdate();
        return;
    }

    // The plain pointer stays valid for the thread: startNoticeCheck does not replace current
    // while the thread is joinable, and the destructor joins before members are freed.
    SxDovoNotification* notice = current.get();
    const juce::File dismissedFile = getDismissedFile();
    downloadThread = std::thread([this, notice, dismissedFile] {
        const auto answer = SxOnlineAddress::fetch(juce::URL(notice->url), host, SxOnlineAddress::maxTextBytes);
        // A failed fetch or an answer that does not parse leaves these four fields empty.
        if (answer.ok)
            if (auto set = OnlineContentCache::parseSet(answer.data))
            {
                notice->notificationID = set->getValue("notificationID");
                notice->imageURL = set->getValue("imageURL");
                notice->navigateToURL = set->getValue("navigateToURL");
                notice->blacklistText = set->getValue("blacklist");
            }
        // The picture is fetched only when every test passes, so a dismissed or blacklisted notice
        // costs one small request.
        const bool usable = SxOnlineAddress::isSafeName(notice->notificationID) && !notice->isBlacklisted(appId)
                            && !isNoticeDismissed(*notice) && SxOnlineAddress::isOnMakerHost(notice->imageURL, host);
        if (usable)
        {
            const auto picture =
                SxOnlineAddress::fetch(juce::URL(notice->imageURL), host, SxOnlineAddress::maxPictureBytes);
            if (picture.ok)
                notice->image =
                    OnlineContentCache::decodePicture(picture.data.getData(), picture.data.getSize());
        }
        // Posted on every outcome, failures included, since handleAsyncUpdate is what joins the
        // thread. Without it isChecking would stay true and later checks would be ignored.
        triggerAsyncUpdate();
    });
}

void SxAdvertisementClass::handleAsyncUpdate()
{
    // Posting this update was the thread's last step, so the wait is short. A cached notice has no
    // thread to join.
    if (downloadThread.joinable())
        downloadThread.join();
    // An invalid image also stands for a download that failed or was turned down, so the thread
    // needs no separate result flag.
    if (current == nullptr || !current->image.isValid() || !SxOnlineAddress::isSafeName(current->notificationID)
        || current->isBlacklisted(appId) || isNoticeDismissed(*current))
        return;
    showNotice();
}

// The longer side becomes exactly 512, which also enlarges small pictures: 1024 x 768 gives 512 x
// 384, and 100 x 50 gives 512 x 256. Fractions are cut off, and the 64-bit product keeps large
// sizes from overflowing.
juce::Rectangle<int> SxAdvertisementClass::fittedPictureSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const int longer = std::max(width, height);
    return {0, 0, (int) ((juce::int64) width * 512 / longer), (int) ((juce::int64) height * 512 / longer)};
}

void SxAdvertisementClass::showNotice()
{
    juce::Component* anchor = callback != nullptr ? callback->getNoticeAnchor() : nullptr;
    juce::Component* main = toolkit.getMainComponent();
    if (anchor == nullptr || main == nullptr)
        return;
    const auto fitted = fittedPictureSize(current->image.getWidth(), current->image.getHeight());
    content = std::make_unique<SxComponent>();
    // One pixel more than the fitted picture each way, so 512 x 384 gives 513 x 385; the button
    // then fills the whole of it.
    content->setSize(fitted.getWidth() + 1, fitted.getHeight() + 1);
    auto* button = new SxImageButton("mainImageButton");
    button->setImages(false, true, true, current->image, 1.0f, {}, current->image, 1.0f, {}, current->image, 1.0f, {});
    button->onClick = [this] { clickNotice(); };
    content->addAndMakeVisible(button);
    sxSetBounds(*button, "0, 0, left + parent.width, top + parent.height");
    // The anchor's bounds are converted to the main component's coordinates, as the bubble is
    // placed in that component.
    bubble = std::make_unique<SxCallOutBox>(content.get(), main->getLocalArea(anchor, anchor->getLocalBounds()), main,
                                            false);
    bubble->owner = this;
    toolkit.showModal(bubble.get(), false);
}

SxCallOutBox* SxAdvertisementClass::getBubble() const
{
    return bubble.get();
}

void SxAdvertisementClass::clickNotice()
{
    if (current == nullptr)
        return;
    if (callback != nullptr)
        callback->openUrl(current->navigateToURL);
    closeNotice();
}

// Reports from controls other than the current bubble are ignored.
void SxAdvertisementClass::controlChanged(juce::Component* control)
{
    if (control != nullptr && bubble != nullptr && control == bubble.get())
        closeNotice();
}

void SxAdvertisementClass::closeNotice()
{
    if (current != nullptr)
        dismissNotice(*current);
    if (bubble == nullptr)
        return;
    // Cut before dismiss, whose report would otherwise come back through controlChanged and run
    // this method a second time.
    bubble->owner = nullptr;
    // A bubble that closed by itself is already dismissed; after a click on the picture it is
    // still open.
    if (!bubble->isDismissed())
        bubble->dismiss();
    // The button that was clicked may be on the stack: the bubble goes later.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<SxAdvertisementClass>(this)] {
        // This object may be gone when the message arrives, and the pointer is then null.
        if (safe != nullptr)
        {
            safe->bubble.reset();
            safe->content.reset();
        }
    });
}
