// A host image editor's plug-in, stood in for: it writes the exchange files
// into the data folder ($XDG_DATA_HOME), starts the application as its child
// (no shell), waits for it and reads the result back. The application knows
// its host by this program's file name, so tests copy it under a host's name.
//
//   velumbra_host_standin <application> [options]
//     --picture <file>   the host's picture (PNG, JPEG, TIFF); 8-bit RGBA
//     --replay <file>    the recorded settings to replay (".DovoActionData.dat")
//     --no-flag          leaves ".DovoFlag.dat" out
//     --damage           writes row bytes shorter than a row
//     --result <file>    the picture written back, saved as PNG
//     --path <file>      hands this path over instead of exchange files
//
// Exit code: the application's, or 2 when it could not be started, 3 when
// the result cannot be read back.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "app/HostBridge.h"
#include "app/SxPhotoSaving.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "platform/SxPlatformFolders.h"
#include "tests/support/HostExchangeFiles.h"

extern char** environ;

namespace
{
struct StandInOptions
{
    std::string application, picture, replay, result, path;
    bool flag = true, damage = false;
};

bool parseStandInOptions(int argc, char** argv, StandInOptions& options)
{
    if (argc < 2)
        return false;
    options.application = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--no-flag")
            options.flag = false;
        else if (word == "--damage")
            options.damage = true;
        else if (word == "--picture" && hasValue)
            options.picture = argv[++i];
        else if (word == "--replay" && hasValue)
            options.replay = argv[++i];
        else if (word == "--result" && hasValue)
            options.result = argv[++i];
        else if (word == "--path" && hasValue)
            options.path = argv[++i];
        else
            return false;
    }
    return true;
}

// Paths relative to the working folder.
juce::File standInFile(const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(path.c_str()));
}

bool writeStandInExchange(const StandInOptions& options, const HostExchangePaths& paths)
{
    std::unique_ptr<SxImageRgbaBytes> picture(loadImageFile(standInFile(options.picture)));
    if (picture == nullptr)
        return false;
    HostExchangeRequest request;
    request.hostString = "Velumbra";
    request.record = makeHostRecord(picture->getWidth(), picture->getHeight(), 3, 4, 8);
    request.pixels = imageToHostPixels(request.record, *picture, nullptr);
    if (options.damage)
        request.record.rowBytes = picture->getWidth();
    if (!options.replay.empty())
    {
        request.replayBlock = {'r', 'e', 'c', '1'};
        if (!standInFile(options.replay).copyFileTo(paths.actionData))
            return false;
    }
    if (options.flag && !paths.flag.replaceWithText("1"))
        return false;
    return writeHostExchangeRequest(paths.image, request);
}

bool readStandInResult(const StandInOptions& options, const HostExchangePaths& paths)
{
    HostExchangeResult result;
    HostExchangeImage sent;
    juce::String problem;
    // The record as sent: the application gives back the same layout.
    std::unique_ptr<SxImageRgbaBytes> picture(loadImageFile(standInFile(options.picture)));
    if (picture == nullptr || !readHostExchangeResult(paths.image, result))
        return false;
    const HostParameterRecord record = makeHostRecord(picture->getWidth(), picture->getHeight(), 3, 4, 8);
    if ((std::int64_t)result.pixels.size() != (std::int64_t)record.rowBytes * record.height())
        return false;
    std::cout << "application: " << result.appName << "\n";
    std::unique_ptr<SxImageRgbaBytes> image(hostPixelsToImage(record, result.pixels.data(), nullptr));
    return savePhotoFile(*image, standInFile(options.result), {}) == SxPhotoSaveResult::saved;
}
} // namespace

int main(int argc, char** argv)
{
    StandInOptions options;
    if (!parseStandInOptions(argc, argv, options) || (options.path.empty() && options.picture.empty()))
    {
        std::cerr << "usage: velumbra_host_standin <application> (--picture <file> | --path <file>) [options]\n";
        return 2;
    }
    const HostExchangePaths paths = HostExchangePaths::inFolder(SxPlatformFolders::getDataRoot());
    SxPlatformFolders::getDataRoot().createDirectory();
    if (options.path.empty() && !writeStandInExchange(options, paths))
    {
        std::cerr << "cannot write the exchange files\n";
        return 2;
    }

    std::vector<std::string> words = {options.application};
    if (!options.path.empty())
        words.push_back(options.path);
    std::vector<char*> argp;
    for (auto& w : words)
        argp.push_back(w.data());
    argp.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argp[0], nullptr, nullptr, argp.data(), environ) != 0)
    {
        std::cerr << "cannot start " << options.application << "\n";
        return 2;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::cout << "exit " << code << "\n";
    if (code == 0 && options.path.empty() && !options.result.empty() && !readStandInResult(options, paths))
    {
        std::cerr << "cannot read the result back\n";
        return 3;
    }
    return code;
}
