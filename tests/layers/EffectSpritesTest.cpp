#include <gtest/gtest.h>

#include <string>

#include "foundation/SxStartup.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "image/SxResourcePackWriter.h"
#include "layers/EffectSprites.h"
#include "tests/support/ScratchFolder.h"

// Atlas texts are bytes of the resource pack: only well-formed UTF-8 becomes
// text (a cut sequence walked the framework's UTF-8 code past the bytes); a
// zero byte at the end is a terminator, not part of the text.
TEST(EffectSprites, AtlasTextIsReadOnlyWhenItIsUtf8)
{
    using std::string_literals::operator""s;
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"plain", "<atlas/>"s, "<atlas/>"},
        {"terminated", "<atlas/>\0\0"s, "<atlas/>"},
        {"2-byte sequence cut at the end", "<atlas/>\xc3"s, ""},
        {"4-byte sequence cut", "<a>\xf0\x9d\x84</a>"s, ""},
        {"lone continuation", "\x80<atlas/>"s, ""},
        {"0xff", "<atlas/>\xff"s, ""},
        {"zero inside", "<at\0las/>"s, ""},
    };

    const ScratchFolder scratch;
    SxResourcePackWriter writer(false);
    ASSERT_TRUE(writer.addImage("Brushes_02", "Sheet.png", SxImageRgbaBytes(4, 4)));
    for (int i = 0; i < (int) std::size(cases); ++i)
        ASSERT_TRUE(writer.addBytes("Brushes_02", "Atlas" + juce::String(i) + ".xml", cases[i].bytes.data(),
                                    cases[i].bytes.size()));
    const juce::File file = scratch.file("atlas.bin");
    ASSERT_TRUE(writer.writeToFile(file));
    setResourcePackFile(file);
    const SxStartup::Scoped started;

    for (int i = 0; i < (int) std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const juce::String entry = "Atlas" + juce::String(i);
        EXPECT_EQ(readAtlasText("Brushes_02", entry), cases[i].text);
        SpriteSheet sheet;
        EXPECT_EQ(loadBrushSheet(sheet, "Brushes_02", "Sheet", entry, 1.0f), juce::String(cases[i].text).isNotEmpty());
    }
}
