// The binary stream form of a property set and the "PROP" / "CPRP" files.
#include "foundation/SxPropertySet.h"

#include <cstring>

#include "platform/SxTextBytes.h"

namespace
{
// Read-ahead size of the stream reader; values can be megabytes of XML text.
constexpr int readAheadBytes = 231072;

// Reads the binary form from a stream through a read-ahead buffer, telling
// apart "ended at a terminator" from "the data ran out".
class PairReader
{
public:
    explicit PairReader(juce::InputStream& source)
        : source(source), buffer((size_t) readAheadBytes)
    {
    }

    // False when fewer than four bytes were left (the value is then 0).
    bool readInt(int& value)
    {
        unsigned char bytes[4];
        for (auto& b : bytes)
        {
            if (!fill())
            {
                value = 0;
                return false;
            }
            b = buffer[position++];
        }
        value = (int) juce::ByteOrder::littleEndianInt(bytes);
        return true;
    }

    bool exhausted() { return !fill(); }

    enum class TextEnd
    {
        terminated, // ended at its zero byte
        ranOut,     // the data ended before the zero; the text is taken as far as it went
        invalid     // not UTF-8: the text is empty and the read must stop
    };

    // Reads UTF-8 up to a zero byte. The bytes are checked before they become
    // text: a sequence cut off or malformed would make the framework's UTF-8
    // code read past the end.
    TextEnd readText(juce::String& text)
    {
        pending.reset();
        for (;;)
        {
            if (!fill())
                return decode(pending.getData(), pending.getDataSize(), text) ? TextEnd::ranOut : TextEnd::invalid;
            const auto* start = buffer.get() + position;
            const size_t available = (size_t) (filled - position);
            const auto* zero = static_cast<const unsigned char*>(std::memchr(start, 0, available));
            if (zero != nullptr)
            {
                const auto length = (size_t) (zero - start);
                position += (int) length + 1;
                bool valid = false;
                if (pending.getDataSize() == 0)
                {
                    valid = decode(start, length, text);
                }
                else
                {
                    pending.write(start, length);
                    valid = decode(pending.getData(), pending.getDataSize(), text);
                }
                return valid ? TextEnd::terminated : TextEnd::invalid;
            }
            pending.write(start, available);
            position = filled;
        }
    }

private:
    static bool decode(const void* data, size_t size, juce::String& text)
    {
        return sxTextFromUtf8(data, size, text);
    }

    // Makes at least one unread byte available; false at the end of the data.
    bool fill()
    {
        if (position < filled)
            return true;
        position = 0;
        filled = juce::jmax(0, source.read(buffer.get(), readAheadBytes));
        return filled > 0;
    }

    juce::InputStream& source;
    // Left uninitialised: only the bytes a read filled are looked at.
    juce::HeapBlock<unsigned char> buffer;
    int position = 0;
    int filled = 0;
    juce::MemoryOutputStream pending;
};
} // namespace

int SxPropertySet::plainFileMagic()
{
    return (int) juce::ByteOrder::littleEndianInt("PROP");
}

int SxPropertySet::compressedFileMagic()
{
    return (int) juce::ByteOrder::littleEndianInt("CPRP");
}

bool SxPropertySet::writeToStream(juce::OutputStream& out) const
{
    const auto& pairs = getPairs();
    bool ok = out.writeInt(pairs.size());
    for (int i = 0; i < pairs.size(); ++i)
    {
        ok = out.writeString(pairs.getAllKeys()[i]) && ok;
        ok = out.writeString(pairs.getAllValues()[i]) && ok;
    }
    return ok;
}

SxReadStatus SxPropertySet::readFromStream(juce::InputStream& in)
{
    PairReader reader(in);

    int count = 0;
    if (!reader.readInt(count))
        return SxReadStatus::truncated;

    // The pairs are gathered first: a text that is not UTF-8 fails the whole
    // read and leaves the set as it was.
    juce::StringArray keys, values;
    SxReadStatus status = SxReadStatus::complete;
    // The count is never used to size anything: reading stops where the data ends.
    for (int i = 0; i < count; ++i)
    {
        if (reader.exhausted())
        {
            status = SxReadStatus::truncated;
            break;
        }

        juce::String key, value;
        auto end = reader.readText(key);
        if (end == PairReader::TextEnd::terminated)
            end = reader.readText(value);
        if (end == PairReader::TextEnd::invalid)
            return SxReadStatus::failed;

        if (key.isNotEmpty())
        {
            keys.add(key);
            values.add(value);
        }

        if (end != PairReader::TextEnd::terminated)
        {
            status = SxReadStatus::truncated;
            break;
        }
    }

    const juce::ScopedLock lock(getLock());
    for (int i = 0; i < keys.size(); ++i)
        storePair(keys[i], values[i]);
    return status;
}

bool SxPropertySet::writeToFile(const juce::File& target, bool compressed) const
{
    juce::TemporaryFile temp(target);
    bool ok = false;
    {
        juce::FileOutputStream out(temp.getFile(), 32768);
        if (out.failedToOpen())
            return false;

        if (compressed)
        {
            ok = out.writeInt(compressedFileMagic());
            out.flush();
            {
                juce::GZIPCompressorOutputStream zipped(out, 9, 15);
                ok = writeToStream(zipped) && ok;
                zipped.flush();
            }
        }
        else
        {
            ok = out.writeInt(plainFileMagic());
            ok = writeToStream(out) && ok;
        }
        out.flush();
        ok = ok && out.getStatus().wasOk();
    }
    // The temporary file is deleted by its destructor when not moved over.
    return ok && temp.overwriteTargetFileWithTemporary();
}

std::unique_ptr<SxPropertySet> SxPropertySet::readFromFile(const juce::File& file, SxReadStatus* status)
{
    auto set = std::make_unique<SxPropertySet>();
    sxSetReadStatus(status, SxReadStatus::failed);

    juce::FileInputStream in(file);
    if (!in.openedOk())
        return set;

    char magic[4];
    if (in.read(magic, 4) != 4)
        return set;
    const int value = (int) juce::ByteOrder::littleEndianInt(magic);

    if (value == compressedFileMagic())
    {
        juce::SubregionStream body(&in, 4, in.getTotalLength() - 4, false);
        juce::GZIPDecompressorInputStream unzipped(&body, false, juce::GZIPDecompressorInputStream::zlibFormat);
        sxSetReadStatus(status, set->readFromStream(unzipped));
    }
    else if (value == plainFileMagic())
    {
        sxSetReadStatus(status, set->readFromStream(in));
    }
    return set;
}

juce::MemoryBlock SxPropertySet::writeToMemory() const
{
    juce::MemoryOutputStream out(256);
    writeToStream(out);
    return out.getMemoryBlock();
}
