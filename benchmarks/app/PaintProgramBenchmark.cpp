// The paint command as a user runs it: velumbra_paint as a process of its
// own, from its start to the saved painting, on a 600 x 400 sample photo
// (PNG out) and a 12-megapixel one (JPEG out). Wall time per run; counters:
// the processor time of the process and its children (user and system) and
// their peak resident memory. A run that does not end with 0 is an error.
//
// paintProgramAgainstBaseline runs another build of the program (the path in
// VELUMBRA_PAINT_BASELINE, e.g. the previous main's) and this one in turn on
// the 12-megapixel photo; the time is this program's, the counters give both
// and their ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"

extern char** environ;

namespace
{
// The photo of that size, made once per process in the temporary folder.
juce::File samplePhoto(int width, int height)
{
    const juce::File photo = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                 .getChildFile("velumbra-paint-benchmark-" + juce::String(width) + "x"
                                               + juce::String(height) + ".jpg");
    if (!photo.existsAsFile())
    {
        const std::unique_ptr<SxImageRgbaBytes> image(makeSamplePhoto(width, height, 1, 8));
        savePhotoFile(*image, photo, {});
    }
    return photo;
}

// Runs the program on the photo into output; its exit code, or -1.
int runPaint(const juce::File& photo, const juce::File& output, const char* program = VELUMBRA_PAINT_PROGRAM)
{
    std::vector<std::string> arguments{program, photo.getFullPathName().toStdString(),
                                       output.getFullPathName().toStdString(), "--seed", "1"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1e-6 + (double) usage.ru_stime.tv_sec
           + (double) usage.ru_stime.tv_usec * 1e-6;
}

void paintProgram(benchmark::State& state, int width, int height, const char* extension)
{
    const juce::File photo = samplePhoto(width, height);
    const juce::File output = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("velumbra-paint-benchmark-out", extension);
    const double cpuBefore = childrenCpuSeconds();
    for (auto _ : state)
    {
        output.deleteFile();
        if (runPaint(photo, output) != 0)
            state.SkipWithError("velumbra_paint failed");
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["cpu_s"] = (childrenCpuSeconds() - cpuBefore) / (double) state.iterations();
    state.counters["peak_rss_MiB"] = usage.ru_maxrss / 1024.0;
    state.counters["file_MiB"] = (double) output.getSize() / (1024.0 * 1024.0);
    output.deleteFile();
}
double secondsOfRun(const juce::File& photo, const juce::File& output, const char* program, benchmark::State& state)
{
    output.deleteFile();
    const auto start = std::chrono::steady_clock::now();
    if (runPaint(photo, output, program) != 0)
        state.SkipWithError("a program failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void paintProgramAgainstBaseline(benchmark::State& state)
{
    const char* baseline = std::getenv("VELUMBRA_PAINT_BASELINE");
    if (baseline == nullptr || !juce::File(baseline).existsAsFile())
    {
        state.SkipWithError("VELUMBRA_PAINT_BASELINE names no program");
        return;
    }
    const juce::File photo = samplePhoto(4243, 2828);
    const juce::File output = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("velumbra-paint-benchmark-out", ".jpg");
    double baselineSeconds = 0.0, currentSeconds = 0.0;
    for (auto _ : state)
    {
        baselineSeconds += secondsOfRun(photo, output, baseline, state);
        const double current = secondsOfRun(photo, output, VELUMBRA_PAINT_PROGRAM, state);
        currentSeconds += current;
        state.SetIterationTime(current);
    }
    const double n = (double) state.iterations();
    state.counters["baseline_s"] = baselineSeconds / n;
    state.counters["current_s"] = currentSeconds / n;
    state.counters["speed_up"] = currentSeconds > 0.0 ? baselineSeconds / currentSeconds : 0.0;
    output.deleteFile();
}
} // namespace

BENCHMARK(paintProgramAgainstBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_CAPTURE(paintProgram, 600x400_png, 600, 400, ".png")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(paintProgram, 12MP_jpeg, 4243, 2828, ".jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
