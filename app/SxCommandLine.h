#pragma once

#include <juce_core/juce_core.h>

// How the program reads its command line, without a window: the text after
// the program's path as JUCEApplication::getCommandLineParameters gives it
// (arguments joined by one space, an argument holding a space in double
// quotes).
//
//     velumbra_pro photo.jpg             opens the photo
//     velumbra_pro -r photo.jpg,out.png  paints the photo into out.png and quits
//
// The batch form is "-r" followed by the input path, a comma and the output
// path. Only the leading flag is removed and the text is split at its first
// comma; each path is then trimmed and loses the double quotes around it, so
// "-r \"in.jpg,out.jpg\"", "-r in.jpg,out.jpg" and "-r \"in.jpg\",\"out.jpg\""
// all name in.jpg and out.jpg, and an output path may hold commas, "-r" and
// the input's name. Relative paths resolve against the working folder.
//
// The text holds paths as SxOsPath reads them from the system's bytes (a name
// that is not UTF-8 keeps its bytes), and files are looked for with those bytes.
struct SxCommandLineRequest
{
    enum class Kind
    {
        none,        // nothing to do: an empty line, or a path that names nothing
        openImage,   // file is the photo to open
        openProject, // file is a project (".dovp", ".dvz", ".dvw")
        batch        // paint file into output and quit
    };

    Kind kind = Kind::none;
    juce::File file;
    juce::File output;
    // Why nothing is done with a line that asked for something (the input
    // does not exist, the output path is missing ...): for the terminal.
    juce::String problem;
};

namespace SxCommandLine
{
// The batch flag.
constexpr const char* batchFlag = "-r";
// The product's project extension (without the dot) and the older two the
// command line also takes.
constexpr const char* projectExtension = "dovp";

// A path from the command line trimmed and without the double quotes around it.
juce::String unquotePath(const juce::String& text);

// True when the text is a batch request (starts with "-r", case-sensitive).
bool isBatchRequest(const juce::String& commandLine);

// The two paths of a batch request, unquoted, not yet resolved; output is
// empty when the text has no comma.
void splitBatchRequest(const juce::String& commandLine, juce::String& input, juce::String& output);

// True for a path ending, in any case, in ".dovp", ".dvz" or ".dvw".
bool isProjectPath(const juce::String& path);

// The command line of the program's own start. A batch request needs an
// existing input file (else kind none with the problem: the program starts
// as usual) and an output path in an existing folder (else kind batch with
// the problem set: the batch fails before anything is painted). A plain path
// needs an existing file.
SxCommandLineRequest readStartCommandLine(const juce::String& commandLine, const juce::File& workingFolder);

// The command line a second start handed over to the running instance: a
// project or an existing file is opened; a folder or a missing path is
// ignored; a batch request is refused (kind none with the problem), as the
// second start itself already said.
SxCommandLineRequest readHandedOverCommandLine(const juce::String& commandLine, const juce::File& workingFolder);

// The main component's size on first start for a desktop (the bounding box
// of every display's user area) desktopWidth pixels wide: 30 % of the width,
// 1024 to 1920 wide, and 65 % of that unclamped width high, at least 601.
// 1920 gives 1024 x 601, 7000 gives 1920 x 1365.
struct ContentSize
{
    int width = 0;
    int height = 0;
};
ContentSize getInitialContentSize(int desktopWidth);
} // namespace SxCommandLine
