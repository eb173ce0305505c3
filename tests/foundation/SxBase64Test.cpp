#include <gtest/gtest.h>

#include "foundation/SxBase64.h"
#include "foundation/SxTextScrambler.h"

namespace
{
class Base64Test : public ::testing::Test
{
protected:
    void SetUp() override { startBase64Alphabet(); }
    void TearDown() override { stopBase64Alphabet(); }
};

std::string encode(const std::string& s)
{
    return base64Encode(s.data(), s.size());
}
} // namespace

// RFC 4648 section 10: every input length, padded on the way out; decoding
// takes the padded and the unpadded text alike.
TEST_F(Base64Test, Rfc4648VectorsEncodeAndDecodeWithAndWithoutPadding)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors)
    {
        EXPECT_EQ(encode(plain), text) << plain;
        EXPECT_EQ(base64Decode(text), plain) << text;
        std::string unpadded = text;
        unpadded.erase(unpadded.find_last_not_of('=') + 1);
        EXPECT_EQ(base64Decode(unpadded), plain) << unpadded;
    }
    const std::string allBytes = [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s += static_cast<char>(i);
        return s;
    }();
    EXPECT_EQ(base64Decode(encode(allBytes)), allBytes);
    EXPECT_EQ(encode("\xff\xfe\xfd"), "//79");
}

// Decoding stops at the first character outside the alphabet: whole groups
// before it count, an incomplete group of n characters gives n - 1 bytes.
TEST_F(Base64Test, DecodingStopsAtTheFirstInvalidCharacter)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v!Zm9v", "foo"},   // a whole group, then garbage
        {"Zm9vYg!xyz", "foob"}, // two characters of a group give one byte
        {"Zm9vYmE\nAAAA", "fooba"}, // three give two
        {"Zm9vY", "foo"},       // one gives nothing
        {"=Zm9v", ""},
        {"Zm 9v", "f"},         // a space is outside the alphabet
        {"Zm9v====Zm9v", "foo"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(base64Decode(text), plain) << text;
}

TEST_F(Base64Test, ScramblerRoundTripsAndDropsACharacterEqualToItsKeyCharacter)
{
    const juce::String key = "0123456789";
    const juce::String plain = "uniform sampler2D inputImageTexture; // ASCII, no character equal to its key digit";
    const juce::String scrambled = scrambleText(key, plain);
    EXPECT_NE(scrambled, plain);
    EXPECT_FALSE(scrambled.contains("uniform"));
    EXPECT_EQ(unscrambleText(key, scrambled), plain);

    // The byte string form is what the build uses; it agrees with the text form.
    EXPECT_EQ(juce::String(scrambleBytes(key.toStdString(), plain.toStdString())), scrambled);

    // Position 2 of "xy2z" holds '2', the key character there: it scrambles to 0 and is lost.
    EXPECT_EQ(unscrambleText(key, scrambleText(key, "xy2z")), "xyz");
    EXPECT_EQ(base64Decode(scrambleText(key, "xy2z").toStdString())[2], '\0');
}
