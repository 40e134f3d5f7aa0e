// The logger: one stream on "log.txt", and what happens when it cannot be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "rynutil.h"
#include "testsupport.h"

namespace {

// Runs each test in its own scratch folder, since the logger writes "log.txt" there.
class LoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ryn-logger-XXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_TRUE(getcwd(old, sizeof old));
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old), 0);
        std::remove((dir + "/log.txt").c_str());
        rmdir(dir.c_str());
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir;
    char old[4096];
};

TEST_F(LoggerTest, OpensOnceAndKeepsTheStream) {
    {
        std::ofstream previous("log.txt");
        previous << "from an earlier run\n";
    }
    FILE* f = rynLoggerOpen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read("log.txt"), "") << "an existing file is emptied";
    std::fputs("first\n", f);
    std::fflush(f);
    EXPECT_EQ(rynLoggerOpen(), f);
    rynLoggerLog();
    std::fputs("second\n", f);
    rynLoggerClose();
    EXPECT_EQ(read("log.txt"), "first\nsecond\n") << "a second open does not empty the file";
    // Forgotten on close, so it can be opened again.
    FILE* again = rynLoggerOpen();
    ASSERT_NE(again, nullptr);
    rynLoggerClose();
}

TEST_F(LoggerTest, ClosingWithoutAFileIsReported) {
    EXPECT_DEATH(rynLoggerClose(), rynTest::assertReport("logFile!=NULL", "src/rynutil/rynlogger"));
}

TEST_F(LoggerTest, UnopenableFileGivesNoStream) {
    ASSERT_EQ(mkdir("log.txt", 0700), 0); // a folder where the file should be
    EXPECT_EQ(rynLoggerOpen(), nullptr);
    rmdir("log.txt");
}

// What stands where log.txt should be written, and the reason the system gives.
struct Obstacle {
    const char* what;
    int (*place)();
    int (*clear)();
    const char* reason;
};

const Obstacle kObstacles[] = {
#ifdef _WIN32
    // Windows refuses to open a folder as a file without saying why more
    // closely; a link needs a privilege a test does not have.
    {"a folder named log.txt", [] { return mkdir("log.txt", 0700); },
     [] { return rmdir("log.txt"); }, "Permission denied"},
#else
    {"a folder named log.txt", [] { return mkdir("log.txt", 0700); },
     [] { return rmdir("log.txt"); }, "Is a directory"},
    {"a link into a missing folder", [] { return symlink("missing/log.txt", "log.txt"); },
     [] { return unlink("log.txt"); }, "No such file or directory"},
#endif
};

class UnwritableLogTest : public LoggerTest {
  protected:
    // Run in a fresh process, since the logger says it only once per process.
    // True when both opens gave no stream and an open after the obstacle is
    // gone gives one.
    bool refusedThenOpened(const Obstacle& o) {
        if (o.place() != 0) {
            return false;
        }
        const bool refused = rynLoggerOpen() == nullptr && rynLoggerOpen() == nullptr;
        if (o.clear() != 0) {
            return false;
        }
        const bool opened = rynLoggerOpen() != nullptr;
        if (opened) {
            rynLoggerClose();
        }
        TearDown();
        return refused && opened;
    }

    // The whole of standard error: one line naming the file by its full path.
    static std::string report(const char* reason) {
#ifdef _WIN32
        const char* fullPath = "[A-Za-z]:\\\\[^\"\n]*\\\\log\\.txt"; // drive, backslashes
#else
        const char* fullPath = "/[^\"\n]*/log\\.txt";
#endif
        return std::string("^Log file \"") + fullPath + "\" cannot be written \\(" + reason +
               "\\); nothing will be logged\n$";
    }
};

TEST_F(UnwritableLogTest, IsReportedOnceWithTheSystemsReasonAndLoggingGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Obstacle& o : kObstacles) {
        SCOPED_TRACE(o.what);
        EXPECT_EXIT(std::exit(refusedThenOpened(o) ? 0 : 1), ::testing::ExitedWithCode(0),
                    report(o.reason));
    }
}

} // namespace
