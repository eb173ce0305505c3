#pragma once

// The rules every request of the application follows: addresses are built on
// the maker's web host ("makerWebHost", a host with an optional ":port") with
// https, and plain http only for a loopback host; an address read from
// downloaded content is fetched only when it points back at that same host;
// redirects are not followed; answers are capped; names taken from addresses
// or downloaded ids become file names only when they are plain.
#include <juce_core/juce_core.h>

#include <cstddef>

class SxOnlineAddress
{
public:
    // Caps on what one answer may hold. A longer answer counts as a failure.
    static constexpr std::size_t maxTextBytes = 1u << 20;
    static constexpr std::size_t maxPictureBytes = 8u << 20;
    static constexpr long long maxPicturePixels = 1ll << 24;
    // Connecting, sending and receiving each give up after this long.
    static constexpr int timeOutMs = 30000;

    // True for "127.0.0.1" (any 127.x.y.z), "localhost" and "[::1]", port aside.
    static bool isLoopbackHost(const juce::String& hostAndPort);

    // The scheme and host of every address on the maker's web host:
    // "https://host[:port]", "http://" for a loopback host; empty when the
    // setting is not a plain host name with an optional port.
    static juce::String makerOrigin(const juce::String& hostAndPort);

    // makerOrigin + path (a '/' is put in front of a path without one); empty
    // when the host is refused.
    static juce::String makerUrl(const juce::String& hostAndPort, const juce::String& path);

    // True when the address has exactly the scheme, host and port of
    // makerOrigin(hostAndPort) (host compared without case) and nothing
    // between "//" and the host (no user name).
    static bool isOnMakerHost(const juce::String& url, const juce::String& hostAndPort);

    // True for a non-empty name of ASCII letters, digits, '_' and '-' only.
    static bool isSafeName(const juce::String& name);

    // The last path segment of an address, without query, fragment and
    // extension ("http://h/a/17.newsObject?x" gives "17").
    static juce::String lastSegmentStem(const juce::String& url);

    // Percent-encodes text byte by byte in UTF-8 with lower-case hex digits,
    // leaving ASCII letters, digits and _-.*!'() as they are.
    static juce::String encodeQueryText(const juce::String& text);

    // One answer read from the network.
    struct Answer
    {
        bool ok = false;  // a 2xx status, within the cap, read to its end
        int status = 0;   // 0 when nothing answered
        juce::MemoryBlock data;
    };

    // GET (or, with a body, POST) of an address that isOnMakerHost accepts
    // for the host; nothing is sent for any other. No redirects are followed
    // and more than maxBytes of answer fails. extraHeaders are header lines
    // ended by CR LF. juce::URL keeps its parsed parameters and files: a
    // multipart upload is built by the caller with withParameter and
    // withFileToUpload; pass usePost true for it.
    static Answer fetch(const juce::URL& url, const juce::String& hostAndPort, std::size_t maxBytes,
                        bool usePost = false, const juce::String& extraHeaders = {});
};
