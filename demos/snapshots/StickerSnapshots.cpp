// The sticker tool's 19 pictures from the sticker table, in table order, on
// the panels' grey at the size they are shown at (half their pixels; the
// alignment icons at 16 x 16, as the alignment bar shows them), each named
// below. At 2x every picture is drawn with all its pixels.
#include "demos/snapshots/WidgetSnapshots.h"
#include "foundation/SxResourceTables.h"

namespace
{
class StickerSheet : public juce::Component
{
public:
    StickerSheet()
    {
        constexpr int maxWidth = 760, gap = 14, caption = 16;
        const SxResourceTable& table = funStuffImageTable();
        int x = gap, y = gap, rowHeight = 0;
        for (int i = 0; i < table.getNumRows(); ++i)
        {
            const auto& row = table.getRow(i);
            Item item{row.name, juce::ImageFileFormat::loadFrom(row.data, static_cast<size_t>(row.size)), {}};
            const bool alignment = item.name.startsWith("align_");
            const int w = alignment ? 16 : (item.image.getWidth() + 1) / 2;
            const int h = alignment ? 16 : (item.image.getHeight() + 1) / 2;
            const int cellWidth = juce::jmax(w, 96);
            if (x > gap && x + cellWidth > maxWidth)
            {
                x = gap;
                y += rowHeight + caption + gap;
                rowHeight = 0;
            }
            item.bounds = {x, y, w, h};
            items.push_back(item);
            x += cellWidth + gap;
            rowHeight = juce::jmax(rowHeight, h);
        }
        setSize(maxWidth, y + rowHeight + caption + gap);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(53, 53, 53));
        g.setFont(11.0f);
        for (const auto& item : items)
        {
            g.drawImage(item.image, item.bounds.toFloat());
            g.setColour(juce::Colour(180, 180, 180));
            g.drawText(item.name, item.bounds.getX(), item.bounds.getBottom() + 2, juce::jmax(item.bounds.getWidth(), 96),
                       12, juce::Justification::topLeft, true);
        }
    }

private:
    struct Item
    {
        juce::String name;
        juce::Image image;
        juce::Rectangle<int> bounds;
    };
    std::vector<Item> items;
};

const SnapshotRegistration stickerSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    list.push_back({"stickers", "images", [] { return std::make_unique<StickerSheet>(); }});
});
} // namespace
