// The program's command line read without a window: the batch form with its
// quoting, the plain photo path, what a second start hands over, and the
// window's first size from the desktop's width.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "app/SxCommandLine.h"
#include "platform/SxOsPath.h"
#include "tests/support/ScratchFolder.h"

using Kind = SxCommandLineRequest::Kind;

namespace
{
// A scratch folder holding the files the command lines name.
struct CommandLineFiles
{
    // Feeds command lines to the reader and checks the request that comes back: its kind, the
    // input and output files, and the text that explains a refusal. No window is opened and no
    // picture is read, so empty files are enough; what counts is whether a name exists and whether
    // it is a folder. Relative names are resolved against the folder passed with the line. The
    // tests run tables of lines through the start form and the handed-over form, and the last one
    // checks the window size worked out from the desktop width.
    CommandLineFiles()
    {
        for (const char* name : {"in.jpg", "in photo.jpg", "my-rose.jpg", "scan.tif", "a,b.jpg"})
            scratch.file(name).create();
        scratch.file("album").createDirectory();
    }
    juce::File file(const juce::String& name) const { return scratch.file(name); }
    ScratchFolder scratch;
};
} // namespace

// The paths must come out as typed, whatever the quoting. Commas, brackets and "-r" are legal in
// file names, so taking them out of the whole line would name the wrong file.
TEST(SxCommandLine, BatchFormsNameTheirTwoPathsUnchanged)
{
    CommandLineFiles files;
    const struct
    {
        const char* line;
        const char* input;
        const char* output;
    } cases[] = {
        {"-r in.jpg,out.jpg", "in.jpg", "out.jpg"},                           // unquoted
        {"-r \"in photo.jpg,out.jpg\"", "in photo.jpg", "out.jpg"},           // quoted together
        {"-r \"in.jpg\",\"out.jpg\"", "in.jpg", "out.jpg"},                   // each quoted
        {"-r \"in photo.jpg,\" \"out (1).jpg\"", "in photo.jpg", "out (1).jpg"}, // two arguments
        {"-r  in.jpg , out.jpg ", "in.jpg", "out.jpg"},                       // spaces around
        {"-r in.jpg,out (1).jpg", "in.jpg", "out (1).jpg"},
        {"-r in.jpg,out (2).jpg", "in.jpg", "out (2).jpg"},
        {"-r in.jpg,out,2.jpg", "in.jpg", "out,2.jpg"},          // commas in the output stay
        {"-r my-rose.jpg,my-rose-r.png", "my-rose.jpg", "my-rose-r.png"}, // so does "-r"
        {"-r in.jpg,in.jpg.png", "in.jpg", "in.jpg.png"},        // and the input's name
        {"-r scan.tif,painted", "scan.tif", "painted"},          // the saver adds .tif
    };
    // For "-r in.jpg,out,2.jpg" the split falls at the first comma: the input is in.jpg and the
    // rest, out,2.jpg, is the output. "painted" stays without an extension in the request.
    for (const auto& c : cases)
    {
        const SxCommandLineRequest request = SxCommandLine::readStartCommandLine(c.line, files.scratch.folder);
        EXPECT_EQ(request.kind, Kind::batch) << c.line;
        EXPECT_EQ(request.file, files.file(c.input)) << c.line;
        EXPECT_EQ(request.output, files.file(c.output)) << c.line;
        EXPECT_TRUE(request.problem.isEmpty()) << c.line << ": " << request.problem;
    }

    // Absolute paths stay as they are.
    const juce::String absolute =
        "-r " + files.file("in.jpg").getFullPathName() + "," + files.file("album/out.png").getFullPathName();
    // The folder passed here is the root, so a path that was wrongly taken as relative would not
    // match the scratch files.
    const SxCommandLineRequest request = SxCommandLine::readStartCommandLine(absolute, juce::File("/"));
    EXPECT_EQ(request.file, files.file("in.jpg"));
    EXPECT_EQ(request.output, files.file("album/out.png"));
}

// The kind depends on which side is at fault. Without a usable photo the request is none and the
// program starts as usual; with a good photo but an unusable output it stays a batch, which then
// fails. In both cases the output is left empty, so there is no path to write to by mistake.
TEST(SxCommandLine, BatchRequestsThatCannotRunSayWhy)
{
    CommandLineFiles files;
    const struct
    {
        const char* line;
        Kind kind; // none: the program starts normally; batch: the batch fails
        const char* says;
    } cases[] = {
        {"-r missing.jpg,out.jpg", Kind::none, "\"missing.jpg\": there is no such file"},
        {"-r album,out.jpg", Kind::none, "\"album\" is a folder"},
        {"-r", Kind::none, "-r needs a photo"},
        {"-r ,out.jpg", Kind::none, "-r needs a photo"},
        {"-r in.jpg", Kind::batch, "needs the file to write"},
        {"-r in.jpg, ", Kind::batch, "needs the file to write"},
        {"-r in.jpg,no-folder/out.jpg", Kind::batch, "no-folder does not exist"},
        {"-r in.jpg,in.jpg/out.jpg", Kind::batch, "in.jpg is not a folder"},
        {"-r in.jpg,album", Kind::batch, "\"album\": it is a folder"},
    };
    for (const auto& c : cases)
    {
        const SxCommandLineRequest request = SxCommandLine::readStartCommandLine(c.line, files.scratch.folder);
        EXPECT_EQ(request.kind, c.kind) << c.line;
        EXPECT_TRUE(request.problem.contains(c.says)) << c.line << ": " << request.problem;
        EXPECT_EQ(request.output, juce::File()) << c.line;
    }
}

// A line without "-r" is one single name, so "in.jpg scan.tif" is looked up as a whole and not
// found, instead of opening the first of two photos. A blank line is a normal start and gives no
// problem text.
TEST(SxCommandLine, PlainPathOpensAnExistingPhoto)
{
    CommandLineFiles files;
    const struct
    {
        const char* line;
        Kind kind;
        const char* file;
        const char* says;
    } cases[] = {
        {"in.jpg", Kind::openImage, "in.jpg", ""},
        {"\"in photo.jpg\"", Kind::openImage, "in photo.jpg", ""},
        {"a,b.jpg", Kind::openImage, "a,b.jpg", ""}, // only "-r" splits at commas
        {"", Kind::none, "", ""},
        {"   ", Kind::none, "", ""},
        {"missing.jpg", Kind::none, "", "\"missing.jpg\": there is no such file"},
        {"album", Kind::none, "", "is a folder"},
        {"in.jpg scan.tif", Kind::none, "", "no such file"},
    };
    for (const auto& c : cases)
    {
        const SxCommandLineRequest request = SxCommandLine::readStartCommandLine(c.line, files.scratch.folder);
        EXPECT_EQ(request.kind, c.kind) << c.line;
        EXPECT_EQ(request.file, juce::String(c.file).isEmpty() ? juce::File() : files.file(c.file)) << c.line;
        // Rows without an expected text must give no problem at all, which the contains check
        // below cannot show by itself.
        EXPECT_EQ(request.problem.isEmpty(), juce::String(c.says).isEmpty()) << c.line << ": " << request.problem;
        EXPECT_TRUE(request.problem.contains(c.says)) << c.line << ": " << request.problem;
    }
}

// Projects are told by their extension, in capitals too. Portrait.DVW, old.dvz and mine.dovp are
// not among the files created, yet they give openProject without a problem, so a missing project
// is only noticed when it is opened. A missing photo is refused here, and so is a batch line.
TEST(SxCommandLine, HandedOverLinesOpenPhotosAndProjectsOnly)
{
    CommandLineFiles files;
    const juce::String in = files.file("in.jpg").getFullPathName();
    const struct
    {
        juce::String line;
        Kind kind;
        bool says;
    } cases[] = {
        {in, Kind::openImage, false},
        {"\"" + files.file("in photo.jpg").getFullPathName() + "\"", Kind::openImage, false},
        {files.file("Portrait.DVW").getFullPathName(), Kind::openProject, false},
        {files.file("old.dvz").getFullPathName(), Kind::openProject, false},
        {files.file("mine.dovp").getFullPathName(), Kind::openProject, false},
        {files.file("album").getFullPathName(), Kind::none, true},
        {files.file("gone.jpg").getFullPathName(), Kind::none, true},
        {"-r " + in + ",/tmp/out.jpg", Kind::none, true},
        {"", Kind::none, false},
    };
    for (const auto& c : cases)
    {
        // With the root as folder, only the full paths in the lines can lead to the scratch files.
        const SxCommandLineRequest request = SxCommandLine::readHandedOverCommandLine(c.line, juce::File("/"));
        EXPECT_EQ(request.kind, c.kind) << c.line;
        EXPECT_EQ(request.problem.isNotEmpty(), c.says) << c.line << ": " << request.problem;
    }
}

// A Linux name is bytes: a Latin-1 name on the command line (read as
// SxOsPath reads the arguments) names its own file, and what is said about
// it shows the byte as U+FFFD.
TEST(SxCommandLine, NamesThatAreNotUtf8KeepTheirBytes)
{
    CommandLineFiles files;
    const std::string folder = SxOsPath::toBytes(files.scratch.folder.getFullPathName()) + "/";
    // The file is made with the system call so that its name holds exactly the byte E9, which is
    // not valid UTF-8 on its own.
    const int made = ::open((folder + "caf\xe9.png").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    const auto line = [](const char* bytes) { return SxOsPath::fromBytes(bytes); };
    // Paths are compared as bytes, because a comparison of display text could not tell two names
    // apart once their odd bytes show as the same sign.
    const auto bytesOf = [](const juce::File& file) { return SxOsPath::toBytes(file.getFullPathName()); };
    const char* const replacement = "\xef\xbf\xbd";
    // Input and output are byte strings, while the expected message is readable text. The folder
    // d\xe9j\xe0 therefore appears in the message with one replacement sign for each of its two
    // odd bytes.
    const struct
    {
        juce::String line;
        Kind kind;
        std::string input, output; // bytes in the scratch folder; empty: none
        juce::String says;
    } cases[] = {
        {line("-r caf\xe9.png,out.png"), Kind::batch, "caf\xe9.png", "out.png", ""},
        {line("-r \"caf\xe9.png,peint\xe9.jpg\""), Kind::batch, "caf\xe9.png", "peint\xe9.jpg", ""},
        {line("caf\xe9.png"), Kind::openImage, "caf\xe9.png", "", ""},
        {line("-r caf\xe9.png,d\xe9j\xe0/out.png"), Kind::batch, "caf\xe9.png", "",
         juce::String::fromUTF8((std::string("d") + replacement + "j" + replacement + " does not exist").c_str())},
        {line("-r gon\xe9.png,out.png"), Kind::none, "", "",
         juce::String::fromUTF8((std::string("\"gon") + replacement + ".png\": there is no such file").c_str())},
        // The UTF-8 spelling of the same name is another name.
        {juce::String::fromUTF8("caf\xc3\xa9.png"), Kind::none, "", "", "no such file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(SxOsPath::forDisplay(c.line).toStdString());
        const SxCommandLineRequest request = SxCommandLine::readStartCommandLine(c.line, files.scratch.folder);
        EXPECT_EQ(request.kind, c.kind);
        // An empty column stands for an empty File, whose path has no bytes, so the folder is put
        // in front only when a name is expected.
        EXPECT_EQ(bytesOf(request.file), c.input.empty() ? std::string() : folder + c.input);
        EXPECT_EQ(bytesOf(request.output), c.output.empty() ? std::string() : folder + c.output);
        EXPECT_EQ(request.problem.isEmpty(), c.says.isEmpty()) << request.problem;
        EXPECT_TRUE(request.problem.contains(c.says)) << request.problem;
        EXPECT_FALSE(SxOsPath::hasForeignBytes(request.problem)) << "the terminal gets readable text";
    }

    // A second start hands the name over as bytes too.
    const SxCommandLineRequest handedOver =
        SxCommandLine::readHandedOverCommandLine(SxOsPath::fromBytes((folder + "caf\xe9.png").c_str()), juce::File("/"));
    EXPECT_EQ(handedOver.kind, Kind::openImage);
    EXPECT_EQ(bytesOf(handedOver.file), folder + "caf\xe9.png");
}

// The rows take in small, middle and very wide desktops, so both the limits and the range between
// them are covered.
TEST(SxCommandLine, FirstContentSizeFollowsTheDesktopWidth)
{
    const struct
    {
        int desktopWidth, width, height;
    } cases[] = {
        {1920, 1024, 601}, {7000, 1920, 1365}, {1280, 1024, 601}, {5000, 1500, 975}, {3840, 1152, 748},
    };
    // The rows agree with a width of 30 percent of the desktop, kept between 1024 and 1920, and a
    // height of 65 percent of that width before it is capped, but at least 601. For 3840 that is
    // 1152 and 748.8, cut to 748. For 7000 it is 2100, capped to 1920, while the height is still
    // 2100 * 0.65 = 1365. For 1920 it is 576 and 374, so both minimums apply.
    for (const auto& c : cases)
    {
        const auto size = SxCommandLine::getInitialContentSize(c.desktopWidth);
        EXPECT_EQ(size.width, c.width) << c.desktopWidth;
        EXPECT_EQ(size.height, c.height) << c.desktopWidth;
    }
}
