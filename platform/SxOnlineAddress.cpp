/*
 * Builds and checks addresses on one configured host and reads answers from it under a size cap.
 * makerOrigin is the root of the rules: makerUrl puts a path behind it, isOnMakerHost compares an
 * address with it, and fetch asks isOnMakerHost before it opens a connection. A host that
 * SxOpener::makerPageUrl refuses gives an empty origin, so makerUrl answers an empty string and
 * fetch sends nothing. No state is kept between calls.
 */
#include "platform/SxOnlineAddress.h"

#include "platform/SxOpener.h"

#include <cstring>

bool SxOnlineAddress::isLoopbackHost(const juce::String& hostAndPort)
{
    juce::String host = hostAndPort;
    // An IPv6 address has colons of its own, so it is cut at the bracket: "[::1]:8080" becomes
    // "[::1]".
    if (host.startsWithChar('['))
        return host.upToFirstOccurrenceOf("]", true, false) == "[::1]";
    host = host.upToFirstOccurrenceOf(":", false, false).toLowerCase();
    if (host == "localhost")
        return true;
    juce::StringArray parts;
    parts.addTokens(host, ".", {});
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const auto& part : parts)
        if (part.isEmpty() || !part.containsOnly("0123456789") || part.length() > 3 || part.getIntValue() > 255)
            return false;
    return true;
}

juce::String SxOnlineAddress::makerOrigin(const juce::String& hostAndPort)
{
    // The opener's check of the setting: a host name with an optional port.
    const juce::String https = SxOpener::makerPageUrl(hostAndPort, "/");
    if (https.isEmpty())
        return {};
    const juce::String origin = https.dropLastCharacters(1);
    return isLoopbackHost(hostAndPort) ? "http" + origin.fromFirstOccurrenceOf("https", false, false) : origin;
}

juce::String SxOnlineAddress::makerUrl(const juce::String& hostAndPort, const juce::String& path)
{
    const juce::String origin = makerOrigin(hostAndPort);
    if (origin.isEmpty())
        return {};
    return origin + (path.startsWithChar('/') ? path : "/" + path);
}

bool SxOnlineAddress::isOnMakerHost(const juce::String& url, const juce::String& hostAndPort)
{
    const juce::String origin = makerOrigin(hostAndPort);
    if (origin.isEmpty() || url.length() < origin.length())
        return false;
    if (!url.substring(0, origin.length()).equalsIgnoreCase(origin))
        return false;
    // The origin must end there: "https://host.evil" or "https://host:1234"
    // for "https://host" are other places.
    const juce::juce_wchar next = url[origin.length()];
    return next == 0 || next == '/' || next == '?' || next == '#';
}

bool SxOnlineAddress::isSafeName(const juce::String& name)
{
    return name.isNotEmpty()
           && name.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}

juce::String SxOnlineAddress::lastSegmentStem(const juce::String& url)
{
    juce::String path = url.upToFirstOccurrenceOf("?", false, false).upToFirstOccurrenceOf("#", false, false);
    const juce::String segment = path.fromLastOccurrenceOf("/", false, false);
    return segment.containsChar('.') ? segment.upToLastOccurrenceOf(".", false, false) : segment;
}

juce::String SxOnlineAddress::encodeQueryText(const juce::String& text)
{
    static const char* hex = "0123456789abcdef";
    const char* kept = "_-.*!'()";
    juce::String out;
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 0x7F too: U+00E9
        // is C3 A9 and becomes "%c3%a9".
        const auto byte = (unsigned char) *p;
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || std::strchr(kept, (char) byte) != nullptr)
            out << (char) byte;
        else
            out << '%' << hex[byte >> 4] << hex[byte & 15];
    }
    return out;
}

SxOnlineAddress::Answer SxOnlineAddress::fetch(const juce::URL& url, const juce::String& hostAndPort,
                                               std::size_t maxBytes, bool usePost, const juce::String& extraHeaders)
{
    Answer answer;
    if (!isOnMakerHost(url.toString(false), hostAndPort))
        return answer;

    int status = 0;
    juce::StringPairArray responseHeaders;
    const auto options = juce::URL::InputStreamOptions(usePost ? juce::URL::ParameterHandling::inPostData
                                                               : juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs(timeOutMs)
                             .withNumRedirectsToFollow(0)
                             .withStatusCode(&status)
                             .withResponseHeaders(&responseHeaders)
                             .withExtraHeaders(extraHeaders);
    auto stream = url.createInputStream(options);
    // Set before the early returns, so the caller can see the status even when ok stays false.
    answer.status = status;
    if (stream == nullptr)
        return answer;

    // An answer that announces more than the cap is not read at all.
    for (const auto& name : responseHeaders.getAllKeys())
        if (name.equalsIgnoreCase("Content-Length")
            && responseHeaders[name].trim().getLargeIntValue() > (juce::int64) maxBytes)
            return answer;

    char buffer[65536];
    for (;;)
    {
        const int got = stream->read(buffer, (int) sizeof(buffer));
        if (got <= 0)
            break;
        // Catches an answer that announced no length or too small a one; exactly maxBytes still
        // passes. What was read so far is dropped and ok stays false.
        if (answer.data.getSize() + (std::size_t) got > maxBytes)
        {
            answer.data.reset();
            return answer;
        }
        answer.data.append(buffer, (std::size_t) got);
    }
    answer.status = status;
    answer.ok = status >= 200 && status < 300;
    // The body of a 404, say, has been read but is not kept; its status is.
    if (!answer.ok)
        answer.data.reset();
    return answer;
}
