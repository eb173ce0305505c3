/*
 * Turns the text of a command line into a request that says what to open or paint, or why nothing
 * can be done. Two readers share the same steps: they recognise the batch flag, strip quotes from
 * the paths, resolve them against the working folder and ask the system what lies there. The
 * reader for the program's own start accepts batch requests, while the one for a handed-over line
 * refuses them and also tells projects by their ending. Nothing is opened or written here;
 * problems come back as text for the caller to show.
 */
#include "app/SxCommandLine.h"

#include "platform/SxOsPath.h"

namespace
{
juce::File resolve(const juce::String& path, const juce::File& workingFolder)
{
    // An absolute path comes back as it is; only a relative one is joined to the folder.
    return workingFolder.getChildFile(path);
}

// A path for the terminal: its bytes outside UTF-8 shown as U+FFFD.
juce::String quoted(const juce::String& path)
{
    return "\"" + SxOsPath::forDisplay(path) + "\"";
}

// Why an existing file is needed at path and not found there; empty when it
// is there. Asked of the system with the path's own bytes.
juce::String missingFileProblem(const juce::String& path, const juce::File& file)
{
    const SxOsPath::Kind kind = SxOsPath::getKind(file);
    // The text returned otherwise begins with the quoted path, because callers put "Cannot open"
    // or "Cannot paint" in front.
    if (kind == SxOsPath::Kind::file)
        return {};
    return quoted(path) + (kind == SxOsPath::Kind::folder ? " is a folder, not a photo." : ": there is no such file.");
}
} // namespace

namespace SxCommandLine
{
// Repeats until a pass changes nothing, since quotes and blanks can be nested; each pass that
// changes the text shortens it, so the loop ends. Quotes need not be paired: splitting
// "in.jpg,out.jpg" at its comma leaves one quote on each half, and both are removed.
juce::String unquotePath(const juce::String& text)
{
    juce::String path = text.trim();
    for (;;)
    {
        juce::String bare = path.trimCharactersAtStart("\"").trimCharactersAtEnd("\"").trim();
        if (bare == path)
            return path;
        path = bare;
    }
}

bool isBatchRequest(const juce::String& commandLine)
{
    return commandLine.startsWith(batchFlag);
}

void splitBatchRequest(const juce::String& commandLine, juce::String& input, juce::String& output)
{
    // For "-r in.jpg,a,b.png" the rest is " in.jpg,a,b.png" with its first comma at 7, which gives
    // the input "in.jpg" and the output "a,b.png".
    const juce::String rest = commandLine.substring(juce::String(batchFlag).length());
    const int comma = rest.indexOfChar(',');
    input = unquotePath(comma < 0 ? rest : rest.substring(0, comma));
    output = comma < 0 ? juce::String() : unquotePath(rest.substring(comma + 1));
}

// Judges the ending alone; whether the file exists is not asked.
bool isProjectPath(const juce::String& path)
{
    return path.endsWithIgnoreCase(juce::String(".") + projectExtension) || path.endsWithIgnoreCase(".dvz") ||
           path.endsWithIgnoreCase(".dvw");
}

SxCommandLineRequest readStartCommandLine(const juce::String& commandLine, const juce::File& workingFolder)
{
    SxCommandLineRequest request;
    if (commandLine.trim().isEmpty())
        return request;

    if (isBatchRequest(commandLine))
    {
        juce::String input, output;
        splitBatchRequest(commandLine, input, output);
        if (input.isEmpty())
        {
            request.problem = "-r needs a photo and the file to write, separated by a comma: -r photo.jpg,painting.jpg";
            return request;
        }
        const juce::File inputFile = resolve(input, workingFolder);
        const juce::String missing = missingFileProblem(input, inputFile);
        if (missing.isNotEmpty())
        {
            request.problem = "Cannot paint " + missing + " Starting without a photo.";
            return request;
        }
        // Set before the output is checked, so that a bad output path still comes back as a batch
        // that failed, while a missing photo above comes back as kind none.
        request.kind = SxCommandLineRequest::Kind::batch;
        request.file = inputFile;
        if (output.isEmpty())
        {
            request.problem = "-r needs the file to write after the photo and a comma: -r " +
                              SxOsPath::forDisplay(input) + ",painting.jpg";
            return request;
        }
        const juce::File outputFile = resolve(output, workingFolder);
        const juce::File folder = outputFile.getParentDirectory();
        // The folder must already be there, as it is not created. An existing file at the output
        // path is no problem, but a folder of that name is. On failure output stays empty.
        const SxOsPath::Kind folderKind = SxOsPath::getKind(folder);
        if (folderKind != SxOsPath::Kind::folder)
            request.problem = "Cannot save " + quoted(output) + ": " + SxOsPath::forDisplay(folder.getFullPathName()) +
                              (folderKind != SxOsPath::Kind::missing ? " is not a folder." : " does not exist.");
        else if (SxOsPath::getKind(outputFile) == SxOsPath::Kind::folder)
            request.problem = "Cannot save " + quoted(output) + ": it is a folder.";
        else
            request.output = outputFile;
        return request;
    }

    const juce::String path = unquotePath(commandLine);
    const juce::File file = resolve(path, workingFolder);
    const juce::String missing = missingFileProblem(path, file);
    if (missing.isNotEmpty())
    {
        request.problem = "Cannot open " + missing + " Starting without a photo.";
        return request;
    }
    request.kind = SxCommandLineRequest::Kind::openImage;
    request.file = file;
    return request;
}

SxCommandLineRequest readHandedOverCommandLine(const juce::String& commandLine, const juce::File& workingFolder)
{
    SxCommandLineRequest request;
    if (commandLine.trim().isEmpty())
        return request;
    if (isBatchRequest(commandLine))
    {
        request.problem = "A batch request cannot run in the running instance.";
        return request;
    }
    const juce::String path = unquotePath(commandLine);
    const juce::File file = resolve(path, workingFolder);
    // Tested before the existence check, so a project path is passed on even when nothing is
    // there, and the caller has to deal with a missing project.
    if (isProjectPath(path))
    {
        request.kind = SxCommandLineRequest::Kind::openProject;
        request.file = file;
        return request;
    }
    const juce::String missing = missingFileProblem(path, file);
    if (missing.isNotEmpty())
    {
        request.problem = "Cannot open " + missing;
        return request;
    }
    request.kind = SxCommandLineRequest::Kind::openImage;
    request.file = file;
    return request;
}

ContentSize getInitialContentSize(int desktopWidth)
{
    // A desktop 4000 wide gives 1200 x 780. The height follows the unclamped width and has no
    // upper limit: 10000 gives 3000 before clamping, hence 1920 x 1950.
    const int width = (int)(desktopWidth * 0.3);
    return {juce::jlimit(1024, 1920, width), juce::jmax(601, (int)(width * 0.65))};
}
} // namespace SxCommandLine
