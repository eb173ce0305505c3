// The online content: a downloaded answer or a cached file's bytes taken as
// the news and the notices take them (a news item's set with its picture, a
// notice's set, the lists of viewed and dismissed ids), and as the news list
// (an item address a line, each checked before it is fetched).
#include "foundation/SxPropertySet.h"
#include "panels/OnlineContentCache.h"
#include "panels/SxAdvertisementClass.h"
#include "panels/SxNewsController.h"
#include "platform/SxOnlineAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const juce::String host = "news.example.com";
    const juce::String appId = "com.example.velumbra";
    const juce::MemoryBlock bytes(data, size);

    if (auto set = OnlineContentCache::parseSet(bytes))
    {
        SxNewsObject item;
        item.readFromPropertySet(*set, appId);
        set->getBoolValue(item.getCacheName() + "Viewed", false);
        SxDovoNotification notice;
        notice.readFromPropertySet(*set);
        if (SxOnlineAddress::isSafeName(notice.notificationID) && !notice.isBlacklisted(appId))
            SxOnlineAddress::isOnMakerHost(notice.imageURL, host);
    }

    for (const auto& line : SxNewsController::readNewsList(bytes))
    {
        const juce::String name = SxOnlineAddress::lastSegmentStem(line);
        name.getIntValue();
        if (SxOnlineAddress::isSafeName(name))
            SxOnlineAddress::isOnMakerHost(line, host);
    }
    return 0;
}
