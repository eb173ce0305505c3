/*
 * Turns bytes into base64 text and back, and builds a repeating-key XOR scrambler on top. Both
 * directions share one heap-allocated table behind a global pointer, so startBase64Alphabet has to
 * run before any of them and stopBase64Alphabet after the last. Nothing here locks that pointer.
 * scrambleBytes mixes and then encodes; unscrambleBytes decodes and then mixes again with the same
 * key.
 */
#include "foundation/SxBase64.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// Lookup in both directions: characters maps a 6-bit value to its character, indexOf maps a byte
// back to the value.
struct Base64Alphabet
{
    std::string characters{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"};
    std::array<int, 256> indexOf{};

    Base64Alphabet()
    {
        // Marks bytes outside the alphabet with -1, because 0 is the valid value of "A".
        indexOf.fill(-1);
        for (std::size_t i = 0; i < characters.size(); ++i)
            indexOf[static_cast<unsigned char>(characters[i])] = static_cast<int>(i);
    }
};

Base64Alphabet* alphabet = nullptr;

const Base64Alphabet& requireAlphabet()
{
    if (alphabet == nullptr)
    {
        // A start-up ordering fault: never carry on with an empty table.
        std::fputs("base64 used before startBase64Alphabet\n", stderr);
        std::abort();
    }
    return *alphabet;
}
} // namespace

void startBase64Alphabet()
{
    // A repeated start keeps the existing table, so references from getBase64Alphabet stay valid
    // until the stop.
    if (alphabet == nullptr)
        alphabet = new Base64Alphabet();
}

void stopBase64Alphabet()
{
    delete alphabet;
    // Clearing the pointer lets requireAlphabet catch later use and lets a new start build the
    // table again.
    alphabet = nullptr;
}

bool isBase64AlphabetStarted() noexcept
{
    return alphabet != nullptr;
}

const std::string& getBase64Alphabet()
{
    return requireAlphabet().characters;
}

std::string base64Encode(const void* bytes, std::size_t length)
{
    const auto& table = requireAlphabet().characters;
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::string out;
    // Four characters for every started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);

    std::size_t i = 0;
    // Adding to i avoids length - 3, which would wrap around for inputs shorter than 3 bytes.
    for (; i + 3 <= length; i += 3)
    {
        // "Man" packs to 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const std::uint32_t group = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        out += table[(group >> 18) & 63];
        out += table[(group >> 12) & 63];
        out += table[(group >> 6) & 63];
        out += table[group & 63];
    }

    const std::size_t rest = length - i;
    if (rest > 0)
    {
        // Missing bytes count as zero bits: "M" gives "TQ==" and "Ma" gives "TWE=".
        std::uint32_t group = std::uint32_t(in[i]) << 16;
        if (rest == 2)
            group |= std::uint32_t(in[i + 1]) << 8;
        out += table[(group >> 18) & 63];
        out += table[(group >> 12) & 63];
        out += rest == 2 ? table[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Decode(const std::string& text)
{
    const auto& indexOf = requireAlphabet().indexOf;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);

    std::uint32_t group = 0;
    int count = 0;
    for (const char c : text)
    {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const int value = indexOf[static_cast<unsigned char>(c)];
        if (value < 0) // "=" and every other character outside the alphabet end the text
            break;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4)
        {
            out += static_cast<char>((group >> 16) & 0xff);
            out += static_cast<char>((group >> 8) & 0xff);
            out += static_cast<char>(group & 0xff);
            group = 0;
            count = 0;
        }
    }

    // An incomplete group of n characters gives n - 1 bytes.
    if (count >= 2)
    {
        // Moves the bits up to where a full group has them: "TWE" holds 18 bits and shifts by 6,
        // "TQ" holds 12 and shifts by 12. A single leftover character has too few bits for a byte
        // and is ignored.
        group <<= 6 * (4 - count);
        out += static_cast<char>((group >> 16) & 0xff);
        if (count == 3)
            out += static_cast<char>((group >> 8) & 0xff);
    }
    return out;
}

std::string scrambleBytes(const std::string& key, const std::string& plain)
{
    // An empty key would make i % key.size() divide by zero.
    if (key.empty())
        return {};
    std::string mixed(plain.size(), '\0');
    // With a 3-character key, byte 4 is mixed with key character 1.
    for (std::size_t i = 0; i < plain.size(); ++i)
        mixed[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) ^ static_cast<unsigned char>(key[i % key.size()]));
    return base64Encode(mixed.data(), mixed.size());
}

std::string unscrambleBytes(const std::string& key, const std::string& scrambled)
{
    if (key.empty())
        return {};
    const std::string mixed = base64Decode(scrambled);
    std::string plain;
    plain.reserve(mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i)
    {
        // A scrambled 0 is a plain character that equalled its key character:
        // it is lost, as is a plain 0.
        const auto scrambledByte = static_cast<unsigned char>(mixed[i]);
        // The key position follows the index in mixed, not the length of plain, so a dropped byte
        // does not shift the key for the rest.
        const auto byte = static_cast<unsigned char>(scrambledByte ^ static_cast<unsigned char>(key[i % key.size()]));
        if (scrambledByte != 0 && byte != 0)
            plain += static_cast<char>(byte);
    }
    return plain;
}
