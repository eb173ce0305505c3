#pragma once

// What the image-list tests share: a resource pack of their own with a group
// of small coloured thumbnails, made the process's pack for the test's
// lifetime, an owner that records the reports, and the moves of the sliding
// panel driven through the toolkit clock.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "image/SxImageRgbaBytes.h"
#include "image/SxNamedImageCache.h"
#include "image/SxResourcePack.h"
#include "image/SxResourcePackWriter.h"
#include "widgets/SxLabelImageList.h"
#include "tests/support/ScratchFolder.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxToolkitClock.h"

// A w x h picture filled with one colour that tells the items apart.
inline SxImageRgbaBytes thumbnail(int index, int w = 16, int h = 16)
{
    SxImageRgbaBytes image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t)(20 * index), 90, (std::uint8_t)(200 - 10 * index)),
                           x, y);
    return image;
}

// A pack whose group holds the named entries; an entry named with "broken"
// holds bytes that are no picture.
class ImageListPack
{
public:
    ImageListPack(const juce::String& groupName, const juce::StringArray& entries) : group(groupName)
    {
        SxResourcePackWriter writer(true);
        for (int i = 0; i < entries.size(); ++i)
        {
            if (entries[i].contains("broken"))
            {
                const char junk[] = "not a picture at all, only words";
                writer.addBytes(group, entries[i], junk, sizeof(junk));
            }
            else
                writer.addImage(group, entries[i], thumbnail(i));
            names.add(SxResourcePack::shortEntryName(entries[i]));
        }
        const auto file = folder.file("list.bin");
        writer.writeToFile(file);
        setResourcePackFile(file);
    }
    ~ImageListPack()
    {
        for (const auto& name : names)
        {
            SxImageCache::removeImageByName(group + name);
            SxImageCache::removeImageByName(name);
        }
        setResourcePackFile({});
    }

    // Entries "Style_1.png" .. "Style_<count>.png".
    static juce::StringArray numbered(int count)
    {
        juce::StringArray entries;
        for (int i = 1; i <= count; ++i)
            entries.add("Thumbs\\Style_" + juce::String(i) + ".png");
        return entries;
    }

    ScratchFolder folder{"imagelist"};
    juce::String group;
    juce::StringArray names;
};

class RecordingOwner : public GenericImageListCallback
{
public:
    void imageListItemChosen(GenericImageList* list, int index) override { reports.push_back({list, index}); }
    std::vector<std::pair<GenericImageList*, int>> reports;
};

// Every message posted so far (async updates, the animator's change
// messages) delivered: the queue is passed until a message posted after them
// arrives, however busy the machine is.
inline void passMessageLoop()
{
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (!*reached && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

// Moves the clock on and lets the list's animator take its step.
inline void advanceAnimation(GenericImageList& list, int ms)
{
    SxToolkitClock::advance(ms);
    list.animator.timerCallback();
}

// The way every owner in the application sets a list up (the brush styles).
inline void configurePopup(GenericImageList& list, const juce::String& group)
{
    list.setImageSource(group, {});
    list.columns = 3;
    list.tileSize = 65;
    list.isPopup = true;
    list.title = "Brush Style";
    list.setSize(50, 50);
    list.build();
}

// A logger that keeps the lines it is given, installed for its lifetime.
struct ScopedLogCapture : juce::Logger
{
    ScopedLogCapture() { juce::Logger::setCurrentLogger(this); }
    ~ScopedLogCapture() override { juce::Logger::setCurrentLogger(nullptr); }
    void logMessage(const juce::String& message) override { lines.add(message); }
    juce::StringArray lines;
};

// The picture a tile shows.
inline juce::Image tileImage(juce::Button* tile)
{
    auto* button = dynamic_cast<juce::ImageButton*>(tile);
    return button != nullptr ? button->getNormalImage() : juce::Image();
}

// Encoded PNG pictures compiled into a program, as the explicit source holds them.
struct CompiledPictures
{
    // Pictures named "Picture_0" ...
    explicit CompiledPictures(int count) : CompiledPictures(numberedNames(count)) {}
    // One picture per name, in the names' order.
    explicit CompiledPictures(const std::vector<std::string>& itemNames)
    {
        for (size_t i = 0; i < itemNames.size(); ++i)
        {
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream(thumbnail((int)i).toImage(), out);
            blocks.push_back(out.getMemoryBlock());
            names.push_back(itemNames[i]);
        }
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            data.push_back(blocks[i].getData());
            sizes.push_back((std::int32_t)blocks[i].getSize());
            namePointers.push_back(names[i].c_str());
        }
    }
    SxImageListItems items() const { return {(int)blocks.size(), data.data(), namePointers.data(), sizes.data()}; }
    void giveTo(GenericImageList& list) const
    {
        list.itemCount = (int)blocks.size();
        list.itemData = data.data();
        list.itemSizes = sizes.data();
        for (const auto& n : names)
            list.itemNames.emplace_back(n);
    }

    static std::vector<std::string> numberedNames(int count)
    {
        std::vector<std::string> numbered;
        for (int i = 0; i < count; ++i)
            numbered.push_back("Picture_" + std::to_string(i));
        return numbered;
    }

    std::vector<juce::MemoryBlock> blocks;
    std::vector<std::string> names;
    std::vector<const void*> data;
    std::vector<std::int32_t> sizes;
    std::vector<const char*> namePointers;
};
