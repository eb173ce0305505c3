// Test entry point. Every test process gets a folder of its own, and every
// test in it a home with per-user settings, data, cache and runtime folders of
// its own, made fresh before the test and removed after it: tests that run in
// one process never see each other's settings, presets or swap files, and
// processes that CTest runs in parallel never share a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace
{
// Points HOME and the XDG folders at home, made afresh (the runtime folder
// private, as the single-instance lock wants it).
void useHome(const std::string& home)
{
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    const std::string runtime = home + "/runtime";
    if (mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

class FreshHomeForEachTest : public testing::EmptyTestEventListener
{
public:
    explicit FreshHomeForEachTest(std::string processHome) : processHome(std::move(processHome)) {}

    void OnTestStart(const testing::TestInfo&) override
    {
        testHome = processHome + "/test-" + std::to_string(++tests);
        useHome(testHome);
    }

    // Suite set-ups and tear-downs between tests use the process's home.
    void OnTestEnd(const testing::TestInfo&) override
    {
        useHome(processHome);
        std::error_code ignored;
        std::filesystem::remove_all(testHome, ignored);
    }

private:
    const std::string processHome;
    std::string testHome;
    int tests = 0;
};
} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/velumbra-test-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home == nullptr)
        return 2;
    useHome(home);
    setenv("VELUMBRA_TEST_HOME", home, 1);

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeForEachTest(home));
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
