/*
 * Checks which files and addresses are handed to the desktop's opener, and that they arrive there
 * unchanged. The environment variable VELUMBRA_OPENER puts a recording program in the opener's
 * place; a test calls SxOpener and then compares the file that program wrote. Refusals are seen
 * from the returned false, and from the first recorded start being a later, allowed one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/SxOpener.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// The opener replaced by a program that records its arguments.
struct OpenerFixture
{
    // The order of the members matters: each is built from the ones above it. They are destroyed
    // in reverse, so the variable goes before the folder that holds its program. The blank in the
    // program's name shows that the opener's own path is not split either.
    ScratchFolder scratch{"opener"};
    juce::File record = scratch.file("opened");
    juce::File program = writeRecordingProgram(scratch.file("stand-in opener"), record);
    ScopedEnvironment variable{"VELUMBRA_OPENER", program.getFullPathName().toRawUTF8()};

    // The arguments of the first start, once it has recorded them.
    juce::String recorded()
    {
        // The opener runs as a process of its own and may write after openFile has returned, hence
        // the wait. The text in brackets makes a missing start readable in the failed comparison.
        return waitForFile(record) ? record.loadFileAsString() : juce::String("(nothing started)");
    }
};
} // namespace

// The argument reaches the opener as one argument, untouched: no shell reads
// it, so quotes, ';' and spaces stay text.
TEST(SxOpener, OpensWithAnArgumentVectorAndNoShell)
{
    {
        // Each block has a new fixture, because a record left by an earlier start would end the
        // wait at once with the old arguments.
        OpenerFixture opener;
        // In a shell the quote and the ';' could end the name and run "touch pwned"; the two
        // checks for that file below look where it would land.
        const juce::File file = opener.scratch.file("my photo'; touch pwned; echo \"x.jpg");
        file.replaceWithText("x");
        ASSERT_TRUE(SxOpener::openFile(file));
        EXPECT_EQ(opener.recorded(), file.getFullPathName() + "\n--end--\n");
        EXPECT_FALSE(opener.scratch.file("pwned").exists());
        EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());
    }
    {
        OpenerFixture opener;
        ASSERT_TRUE(SxOpener::openFile(opener.scratch.folder));
        EXPECT_EQ(opener.recorded(), opener.scratch.folder.getFullPathName() + "\n--end--\n");
    }
    {
        OpenerFixture opener;
        // The blank, "$(id)" and the backquotes must arrive as typed, neither escaped nor run.
        const juce::String url = "https://dovomar.example/a page;$(id)?q=1&r=`2`";
        ASSERT_TRUE(SxOpener::openUrl(url));
        EXPECT_EQ(opener.recorded(), url + "\n--end--\n");
    }

    OpenerFixture opener;
    EXPECT_FALSE(SxOpener::openFile(opener.scratch.file("missing.jpg")));
    EXPECT_FALSE(SxOpener::openFile(juce::File()));
    {
        // Covers the fixture's variable within this block: a program that cannot be started must
        // be reported as false to the caller.
        ScopedEnvironment missingProgram("VELUMBRA_OPENER", opener.scratch.file("no such opener").getFullPathName().toRawUTF8());
        EXPECT_FALSE(SxOpener::openUrl("https://dovomar.example/"));
    }
}

// Addresses from outside reach the opener only as http, https or mailto.
TEST(SxOpener, RefusesOtherSchemes)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://dovomar.example/news", true},
        {"http://127.0.0.1:8080/x", true},
        {"HTTPS://Dovomar.example/", true},
        {"mailto:help@dovomar.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://dovomar.example/", false},
        {"smb://server/share", false},
        {"/home/user/photo.jpg", false},
        {"--help", false},
        {"https:/dovomar.example", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
    };
    OpenerFixture opener;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SxOpener::isAllowedUrl(c.url), c.allowed);
        if (!c.allowed)
        {
            EXPECT_FALSE(SxOpener::openUrl(c.url));
        }
    }
    // Nothing was started for the refused ones: the first start recorded is this one.
    ASSERT_TRUE(SxOpener::openUrl("mailto:help@dovomar.example"));
    EXPECT_EQ(opener.recorded(), "mailto:help@dovomar.example\n--end--\n");
}

// Pages open on the maker web host of the settings; a host value with
// anything but host characters and a port is refused.
TEST(SxOpener, MakerPageUrlTakesOnlyAHostAndPort)
{
    struct Case
    {
        const char* host;
        const char* path;
        const char* url; // "" when refused
    };
    // Unlike SxOnlineAddress::makerUrl, this gives https to a loopback host too. The slash put
    // before the path matters for "@elsewhere.example/": without it the maker host would become
    // the user part and the page would come from elsewhere.example. Ports run from 1 to 65535, so
    // 0 and 65536 are refused.
    const Case cases[] = {
        {"dovomar.example", "/velumbra-pro/info-Desktop.html", "https://dovomar.example/velumbra-pro/info-Desktop.html"},
        {"127.0.0.1:8080", "velumbra-pro/", "https://127.0.0.1:8080/velumbra-pro/"},
        {"Shop-2.Dovomar.example:65535", "/", "https://Shop-2.Dovomar.example:65535/"},
        {"dovomar.example", "@elsewhere.example/", "https://dovomar.example/@elsewhere.example/"},
        {"", "/x", ""},
        {"evil.example/", "/x", ""},
        {"user@evil.example", "/x", ""},
        {"evil.example?", "/x", ""},
        {"evil.example#", "/x", ""},
        {"dovomar example", "/x", ""},
        {"dovomar.example\n", "/x", ""},
        {"-dovomar.example", "/x", ""},
        {".dovomar.example", "/x", ""},
        {"dovomar..example", "/x", ""},
        {"[::1]:80", "/x", ""},
        {"dovomar.example:", "/x", ""},
        {":443", "/x", ""},
        {"dovomar.example:0", "/x", ""},
        {"dovomar.example:65536", "/x", ""},
        {"dovomar.example:80:81", "/x", ""},
        {"dovomar.example:8o", "/x", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(SxOpener::makerPageUrl(c.host, c.path), juce::String(c.url));
    }

    OpenerFixture opener;
    EXPECT_FALSE(SxOpener::openMakerPage("evil.example/", "/x"));
    // Had the refused host above started the opener, its address would be the one recorded first.
    ASSERT_TRUE(SxOpener::openMakerPage(SxOpener::defaultMakerWebHost, "/velumbra-pro/info-Desktop.html"));
    EXPECT_EQ(opener.recorded(), "https://dovomar.example/velumbra-pro/info-Desktop.html\n--end--\n");
}
