// Test entry point. Every test process gets a per-user data folder of its own,
// so tests that CTest runs in parallel never share settings, swap or raw files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <juce_core/juce_core.h>

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/velumbra-test-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home == nullptr)
        return 2;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
    // The instance lock and hand-off socket of a program a test starts.
    const std::string runtime = std::string(home) + "/runtime";
    if (mkdir(runtime.c_str(), 0700) == 0)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("VELUMBRA_TEST_HOME", home, 1);

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
