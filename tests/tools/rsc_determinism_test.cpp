// The generator makes the same bytes every time, and the build's folder is
// exactly what it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "rsc_reader.h"

namespace {

namespace fs = std::filesystem;

// Keys each regular file below root by its path relative to root, so that trees in two different
// places can be compared. Folders are skipped, so an empty one leaves no trace in the map.
std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Binary mode keeps line ending translation from changing the bytes being compared.
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class Generator : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rscgen-test-XXXXXX").string();
        // mkdtemp writes the name it made over the X's, so pattern is copied to scratch only
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override {
        // With an error code, a failed cleanup does not throw.
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    // Gives back the raw status of the shell, 0 on success; the quotes keep a path with spaces in
    // one piece.
    int run(const fs::path& out) {
        std::string cmd = std::string("'") + RSCGEN_EXECUTABLE + "' '" + out.string() + "'";
        return std::system(cmd.c_str());
    }
    fs::path scratch;
};

// Equal counts plus every name of a found in b mean that neither side has an extra file.
void expectSame(const std::map<std::string, std::string>& a,
                const std::map<std::string, std::string>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << what << ": " << name << " is missing";
        EXPECT_TRUE(it->second == bytes) << what << ": " << name << " differs";
    }
}

TEST_F(Generator, TwoRunsWriteTheSameBytes) {
    ASSERT_EQ(run(scratch / "one"), 0);
    ASSERT_EQ(run(scratch / "two"), 0);
    auto one = contents(scratch / "one");
    auto two = contents(scratch / "two");
    // Two empty folders would also compare equal; this floor rules that out.
    EXPECT_GT(one.size(), 60u);
    expectSame(one, two, "second run");
    expectSame(one, contents(rscTest::resourceFolder()), "the build's folder");
}

TEST_F(Generator, RefusesAMissingFolderArgument) {
    std::string cmd = std::string("'") + RSCGEN_EXECUTABLE + "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

} // namespace
