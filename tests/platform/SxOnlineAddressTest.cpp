/*
 * Checks how web addresses are built, compared and fetched, first as plain text and then against
 * an HTTP server on the loopback interface. The text tests are tables of input and expected
 * result. The fetching tests register their answers on a server of their own first, call fetch
 * with that server's host and port, and then read back what the server recorded, so that both ends
 * of the exchange are checked.
 */
#include <gtest/gtest.h>

#include "platform/SxOnlineAddress.h"
#include "tests/support/SxLoopbackHttpServer.h"

TEST(SxOnlineAddress, BuildsAddressesOnTheMakerHostOnly)
{
    struct Case
    {
        const char* host;
        const char* path;
        const char* expected;
    };
    // The scheme follows from the whole host: loopback names get http, others https, so
    // "127.0.0.1.evil.example" is an outside name. A path without its leading slash gets one. A
    // host with a path, a user part or a port above 65535 gives the empty string.
    const Case cases[] = {
        {"dovomar.example", "/news_inapp/desktop.newslist", "https://dovomar.example/news_inapp/desktop.newslist"},
        {"dovomar.example:8443", "Updates/feed.xml", "https://dovomar.example:8443/Updates/feed.xml"},
        {"127.0.0.1:4000", "/a", "http://127.0.0.1:4000/a"},
        {"localhost", "/a", "http://localhost/a"},
        {"127.0.0.1.evil.example", "/a", "https://127.0.0.1.evil.example/a"},
        {"dovomar.example/evil", "/a", ""},
        {"user@dovomar.example", "/a", ""},
        {"dovomar.example:99999", "/a", ""},
        {"", "/a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SxOnlineAddress::makerUrl(c.host, c.path), juce::String(c.expected)) << c.host;
}

TEST(SxOnlineAddress, AcceptsOnlyAddressesWithTheSameSchemeHostAndPort)
{
    struct Case
    {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://dovomar.example/news/1.png", true},
        {"HTTPS://Dovomar.Example/news/1.png", true},
        {"https://dovomar.example", true},
        {"https://dovomar.example?x=1", true},
        {"http://dovomar.example/news/1.png", false},
        {"https://dovomar.example:444/news/1.png", false},
        {"https://dovomar.example.evil.example/1.png", false},
        {"https://evil.example/https://dovomar.example/", false},
        {"https://user@dovomar.example/1.png", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SxOnlineAddress::isOnMakerHost(c.url, "dovomar.example"), c.accepted) << c.url;
}

TEST(SxOnlineAddress, NamesAndQueryText)
{
    for (const char* safe : {"17", "news_item-2", "ABC"})
        EXPECT_TRUE(SxOnlineAddress::isSafeName(safe)) << safe;
    // The dot is refused altogether, which rules out ".." and file extensions alike.
    for (const char* unsafe : {"", "..", "a/b", "a.b", "a b", "%2e%2e", "caf\xc3\xa9"})
        EXPECT_FALSE(SxOnlineAddress::isSafeName(juce::String::fromUTF8(unsafe))) << unsafe;

    // Only the last dot ends the stem, so "a.b.c" gives "a.b". A path that ends in a slash has an
    // empty last segment.
    EXPECT_EQ(SxOnlineAddress::lastSegmentStem("https://h/news/17.newsObject?x=1#y"), "17");
    EXPECT_EQ(SxOnlineAddress::lastSegmentStem("https://h/news/a.b.c"), "a.b");
    EXPECT_EQ(SxOnlineAddress::lastSegmentStem("https://h/news/"), "");

    // Compared as text, so the lower-case hex digits count: '~' must give %7e, not %7E. A blank
    // becomes %20 rather than '+', and a character outside ASCII is escaped by its UTF-8 bytes.
    EXPECT_EQ(SxOnlineAddress::encodeQueryText("a.b@c.de"), "a.b%40c.de");
    EXPECT_EQ(SxOnlineAddress::encodeQueryText("Velumbra Pro"), "Velumbra%20Pro");
    EXPECT_EQ(SxOnlineAddress::encodeQueryText("~+/&=:_-.*!'()"), "%7e%2b%2f%26%3d%3a_-.*!'()");
    EXPECT_EQ(SxOnlineAddress::encodeQueryText(juce::String::fromUTF8("\xc3\xa9")), "%c3%a9");
}

TEST(SxOnlineAddress, FetchesFromTheLoopbackServerWithinTheCap)
{
    SxLoopbackHttpServer server;
    ASSERT_TRUE(server.isRunning());
    const juce::String host = server.hostAndPort();
    server.answer("/text", 200, "hello");
    server.answer("/missing", 404, "gone");
    SxLoopbackHttpServer::Answer big;
    big.oversizeBytes = 300000;
    server.answer("/big", big);
    SxLoopbackHttpServer::Answer moved;
    moved.redirectTo = server.url("/text").toStdString();
    server.answer("/moved", moved);

    struct Case
    {
        const char* path;
        std::size_t cap;
        bool ok;
        int status;
        // nullptr stands for the 300000-byte body, of which only the size is checked.
        const char* body;
    };
    // The cap is inclusive: 300000 bytes pass a cap of 300000, while the five bytes of "hello"
    // fail a cap of 4. A failed fetch still tells the status but hands over no data, not even the
    // text sent with the 404.
    const Case cases[] = {
        {"/text", 100, true, 200, "hello"},
        {"/text", 4, false, 200, ""},
        {"/missing", 100, false, 404, ""},
        {"/big", 200000, false, 200, ""},
        {"/big", 300000, true, 200, nullptr},
        {"/moved", 100, false, 302, ""},
    };
    for (const auto& c : cases)
    {
        const auto answer = SxOnlineAddress::fetch(juce::URL(server.url(c.path)), host, c.cap);
        EXPECT_EQ(answer.ok, c.ok) << c.path << " cap " << c.cap;
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.body != nullptr)
            EXPECT_EQ(answer.data.toString(), juce::String(c.body)) << c.path;
        else
            EXPECT_EQ(answer.data.getSize(), 300000u);
    }
    // The redirect was not followed: "/text" was asked for by the first two cases only.
    EXPECT_EQ(server.requestsFor("/text").size(), 2u);

    // Another port of the same loopback host is another host: nothing is sent.
    const int before = server.requestCount();
    const auto elsewhere = SxOnlineAddress::fetch(juce::URL(server.url("/text")), "127.0.0.1:1", 100);
    EXPECT_FALSE(elsewhere.ok);
    EXPECT_EQ(server.requestCount(), before);
}

TEST(SxLoopbackHttpServer, RecordsMethodQueryHeadersAndBodyAndWaitsOnDelays)
{
    SxLoopbackHttpServer server;
    SxLoopbackHttpServer::Answer slow{200, "late"};
    slow.delayMs = 300;
    server.answer("/post", slow);

    // Parsing would take the query apart into parameters; without it the order of b and a and the
    // escape %41 reach the server as written.
    const auto url = juce::URL::createWithoutParsing(server.url("/post?b=2&a=%41")).withPOSTData("payload");
    const auto start = juce::Time::getMillisecondCounter();
    const auto answer = SxOnlineAddress::fetch(url, server.hostAndPort(), 100, true, "Connection: keep-alive\r\n");
    // The margin of 10 ms below the delay allows for clock rounding.
    EXPECT_GE(juce::Time::getMillisecondCounter() - start, 290u);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.data.toString(), "late");

    // Stops the test here if nothing arrived, since the next line reads the first element.
    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/post");
    EXPECT_EQ(request.query, "b=2&a=%41");
    EXPECT_EQ(request.body, "payload");
    // Header names are looked up without regard to case: "host" and "Host" find the same one.
    EXPECT_EQ(request.headerCount("host"), 1);
    EXPECT_EQ(request.header("Host"), server.hostAndPort().toStdString());
    EXPECT_EQ(request.header("connection"), "keep-alive");
}
