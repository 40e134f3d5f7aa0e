// File-system tests: resource paths, names resolved ignoring case, paths of
// any length, and folder listings, in scratch folders under /tmp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynutil.h"
#include "rynlongpath_testsupport.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the whole stream and closes it; "<null>" when nothing was opened.
std::string readAndClose(FILE* file) {
    if (file == nullptr) {
        return "<null>";
    }
    std::string text;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}

// Removes a tree of any depth (the standard library's walk gives up on
// paths longer than the system takes).
void removeTree(const fs::path& root) {
    if (rynTest::hostShell("rm -rf '" + root.string() + "'") != 0) {
        std::fprintf(stderr, "could not remove %s\n", root.string().c_str());
    }
}

// Caller-owned texts that a listing appended.
struct Listing {
    int listID = rynLinkedListCreate();
    ~Listing() {
        for (void* p = rynLinkedListGetFirst(listID); p != nullptr;
             p = rynLinkedListGetNext(listID)) {
            std::free(p);
        }
        rynLinkedListDestroy(listID);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (void* p = rynLinkedListGetFirst(listID); p != nullptr;
             p = rynLinkedListGetNext(listID)) {
            out.emplace_back(static_cast<const char*>(p));
        }
        return out;
    }
};

std::vector<std::string> query(const char* folder, const char* filter) {
    Listing listing;
    rynFileSystemQueryFiles(folder, listing.listID, filter);
    return listing.names();
}

using Names = std::vector<std::string>;

// The names in a folder on disk, in byte order.
Names namesOnDisk(const fs::path& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A scratch game folder in /tmp, current while a test runs: game/rsc/VeskDemo
// is the resource folder.
class FileSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/rynfs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(rsc());
        fs::current_path(root_ / "game");
        ASSERT_TRUE(rynFileSystemInit());
        rynFileSystemSetResourcePath("\\rsc\\VeskDemo\\");
    }

    void TearDown() override {
        fs::current_path(previous_);
        removeTree(root_);
    }

    fs::path rsc() const { return root_ / "game" / "rsc" / "VeskDemo"; }

    fs::path previous_;
    fs::path root_;
};

TEST_F(FileSystem, ResourcePathIsTheWorkingPathFollowedByTheFolder) {
    const std::string game = fs::current_path().string();
    // As the system spells the folder (on Windows with its drive).
    EXPECT_EQ(game, fs::absolute(root_ / "game").string());
    EXPECT_STREQ(rynFileSystemGetProgramWorkingPath(), game.c_str());
    EXPECT_STREQ(rynFileSystemGetResourcePath(),
                 (rynTest::slashed(game) + "/rsc/VeskDemo/").c_str());

    writeFile(rsc() / "Barrel.tga", "barrel");
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("Barrel.tga", "rb")), "barrel");
}

TEST_F(FileSystem, AFolderWithoutALeadingSeparatorIsGluedToTheLastDirectory) {
    writeFile(root_ / "gamersc" / "Barrel.tga", "glued");
    rynFileSystemSetResourcePath("rsc\\");
    EXPECT_STREQ(rynFileSystemGetResourcePath(),
                 (rynTest::slashed(fs::absolute(root_).string()) + "/gamersc/").c_str());
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("Barrel.tga", "rb")), "glued");
}

TEST_F(FileSystem, WritesAndReadsThroughEitherSeparator) {
    fs::create_directories(rsc() / "HUD" / "Bomb");
    FILE* out = rynFileSystemOpenFile("HUD\\Bomb/shot.tga", "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("line\n", out);
    std::fclose(out);
    EXPECT_EQ(readFile(rsc() / "HUD" / "Bomb" / "shot.tga"), "line\n");
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("HUD/Bomb\\shot.tga", "rt")), "line\n");

    EXPECT_EQ(rynFileSystemOpenFile("NoSuchFolder/shot.tga", "wb"), nullptr)
        << "folders are never created";
    EXPECT_FALSE(fs::exists(rsc() / "NoSuchFolder"));
}

TEST_F(FileSystem, NamesResolveIgnoringCaseFolderByFolder) {
    writeFile(rsc() / "HUD" / "Bomb" / "Frame01.TGA", "frame");
    for (const char* name :
         {"HUD/Bomb/Frame01.TGA", "hud/bomb/frame01.tga", "Hud\\BOMB\\fRAME01.Tga"}) {
        EXPECT_EQ(readAndClose(rynFileSystemOpenFile(name, "rb")), "frame") << name;
    }
    EXPECT_EQ(rynFileSystemOpenFile("hud/bomb/frame02.tga", "rb"), nullptr);

    // The resource folder itself may be given in another case.
    rynFileSystemSetResourcePath("\\RSC\\veskdemo\\");
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("hud/bomb/frame01.tga", "rb")), "frame");

    // Writing replaces the file that exists in another case...
    FILE* out = rynFileSystemOpenFile("hud/BOMB/FRAME01.tga", "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("new", out);
    std::fclose(out);
    EXPECT_EQ(readFile(rsc() / "HUD" / "Bomb" / "Frame01.TGA"), "new");
    // ...and a new name keeps its case inside the folder that was found.
    out = rynFileSystemOpenFile("hud/bomb/Shot.tga", "wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    EXPECT_EQ(namesOnDisk(rsc() / "HUD" / "Bomb"), (Names{"Frame01.TGA", "Shot.tga"}));
    EXPECT_EQ(namesOnDisk(rsc()), Names{"HUD"}) << "no folder made in the name's case";
}

TEST_F(FileSystem, AmongSeveralCaseVariantsTheChoiceIsFixed) {
#ifdef _WIN32
    // Windows keeps one entry for all case variants of a name: each variant
    // opens that one, under the name it was made with.
    writeFile(rsc() / "Pick" / "Data.txt", "mixed");
    for (const char* name : {"Pick/Data.txt", "pick/data.txt", "PICK/dAtA.tXt"}) {
        EXPECT_EQ(readAndClose(rynFileSystemOpenFile(name, "rb")), "mixed") << name;
    }
    EXPECT_EQ(namesOnDisk(rsc() / "Pick"), Names{"Data.txt"});

    // Where more follows, only a folder can match: a file of that name is
    // never walked into, to read or to write.
    writeFile(rsc() / "Kind" / "FRAMES", "a file");
    for (const char* name : {"Kind/Frames/a.tga", "Kind/FRAMES/a.tga"}) {
        EXPECT_EQ(rynFileSystemOpenFile(name, "rb"), nullptr) << name;
        EXPECT_EQ(rynFileSystemOpenFile(name, "wb"), nullptr) << name;
    }
    EXPECT_EQ(readFile(rsc() / "Kind" / "FRAMES"), "a file");
#else
    writeFile(rsc() / "Pick" / "data.txt", "lower");
    writeFile(rsc() / "Pick" / "DATA.TXT", "upper");
    writeFile(rsc() / "Pick" / "Data.txt", "mixed");
    // The exact name first, else the first variant in byte order.
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("Pick/Data.txt", "rb")), "mixed");
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("Pick/data.txt", "rb")), "lower");
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("Pick/dAtA.tXt", "rb")), "upper");

    // Where more follows, only a folder can match.
    writeFile(rsc() / "Kind" / "FRAMES", "a file, first in byte order");
    writeFile(rsc() / "Kind" / "frames" / "a.tga", "in the folder");
    for (const char* name : {"Kind/Frames/a.tga", "Kind/FRAMES/a.tga"}) {
        EXPECT_EQ(readAndClose(rynFileSystemOpenFile(name, "rb")), "in the folder") << name;
    }
#endif
}

TEST_F(FileSystem, FoldersAndTheResourceFolderDoNotOpenAsFiles) {
    fs::create_directories(rsc() / "HUD");
    EXPECT_EQ(rynFileSystemOpenFile("HUD", "rb"), nullptr);
    EXPECT_EQ(rynFileSystemOpenFile("hud/", "rb"), nullptr);
    EXPECT_EQ(rynFileSystemOpenFile("", "rb"), nullptr);
}

#ifdef _WIN32
// Windows drops a final dot from a name: "end." is made, and listed, as "end".
constexpr const char* kEndDotAsStored = "end";
#else
constexpr const char* kEndDotAsStored = "end.";
#endif

TEST_F(FileSystem, ListingFiltersByExtensionInUpperCasedOrder) {
    const fs::path frames = rsc() / "Frames";
    for (const char* name : {"b.tga", "A.tga", "_x.tga", "c.TGA", "d.png", "readme", "end.",
                             "nine.abcdefghi", "ten.abcdefghij"}) {
        writeFile(frames / name, name);
    }
    fs::create_directories(frames / "frames.tga");

    struct Case {
        const char* filter;
        Names expected;
    };
    const Names tga{"A.tga", "b.tga", "c.TGA", "frames.tga", "_x.tga"};
    const Case cases[] = {
        {"tga", tga},
        {"TgA", tga},
        {"png", {"d.png"}},
        {"abcdefghi", {"nine.abcdefghi"}},
        {"abcdefghij", {}}, // longer than a filter can be
        {"",
         {"..", "A.tga", "b.tga", "c.TGA", "d.png", kEndDotAsStored, "frames.tga", "nine.abcdefghi",
          "readme", "ten.abcdefghij", "_x.tga"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(query("Frames", c.filter), c.expected) << "filter \"" << c.filter << "\"";
    }
    for (const char* folder : {"Frames/", "frames\\", "FRAMES"}) {
        EXPECT_EQ(query(folder, "tga"), tga) << folder;
    }
}

TEST_F(FileSystem, ListingAppendsAfterWhatTheListHolds) {
    writeFile(rsc() / "Twins" / "a.tga", "");
    writeFile(rsc() / "Twins" / "B.tga", "");
    writeFile(rsc() / "Twins" / "A.tga", "");
    Listing listing;
    char* kept = static_cast<char*>(std::malloc(5));
    std::strcpy(kept, "kept");
    rynLinkedListAdd(listing.listID, kept);
    rynFileSystemQueryFiles("Twins/", listing.listID, "TGA");
#ifdef _WIN32
    // One file answers to both "a.tga" and "A.tga" here, under its first name.
    EXPECT_EQ(listing.names(), (Names{"kept", "a.tga", "B.tga"}));
#else
    // Names equal but for case follow byte order.
    EXPECT_EQ(listing.names(), (Names{"kept", "A.tga", "a.tga", "B.tga"}));
#endif
}

TEST_F(FileSystem, WhatCannotBeListedAddsNothing) {
    writeFile(rsc() / "Barrel.tga", "barrel");
    const char* folders[] = {"Missing/", "Barrel.tga", nullptr};
    for (const char* folder : folders) {
        EXPECT_EQ(query(folder, ""), Names{}) << (folder ? folder : "null folder");
    }
    EXPECT_EQ(query("", nullptr), Names{});
}

// Names and folders of any length: past the 259 characters of old buffers,
// and past what one system call takes (4,096 bytes here; on Windows the
// 260 of a path without its long form, while Wine hands every path whole to
// the host system, which takes 4,096 bytes at most).
TEST_F(FileSystem, PathsOfAnyLengthOpenListAndCreate) {
    const size_t resourceLength = std::strlen(rynFileSystemGetResourcePath());
    struct Case {
        std::string part;
        int depth;
    };
#ifdef _WIN32
    const Case cases[] = {{std::string(100, 'a'), 3}, {std::string(200, 'B'), 15}};
#else
    const Case cases[] = {{std::string(100, 'a'), 3}, {std::string(200, 'B'), 30}};
#endif
    for (const Case& c : cases) {
        const std::string name = rynTest::makeDeepFile(rsc(), c.part, c.depth, "Frame.TGA", "deep");
        ASSERT_FALSE(name.empty());
        SCOPED_TRACE(resourceLength + name.size());
        ASSERT_GT(resourceLength + name.size(), 260u);
        EXPECT_EQ(readAndClose(rynFileSystemOpenFile(name.c_str(), "rb")), "deep");

        // Letter case is still resolved folder by folder.
        std::string otherCase = name;
        std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(), [](char ch) {
            return std::islower(ch) ? std::toupper(ch) : std::tolower(ch);
        });
        EXPECT_EQ(readAndClose(rynFileSystemOpenFile(otherCase.c_str(), "rb")), "deep");

        const std::string folder = name.substr(0, name.rfind('/') + 1);
        FILE* out = rynFileSystemOpenFile((folder + "shot.tga").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("new", out);
        std::fclose(out);
        EXPECT_EQ(query(folder.c_str(), "tga"), (Names{"Frame.TGA", "shot.tga"}));
        EXPECT_EQ(readAndClose(rynFileSystemOpenFile((folder + "SHOT.TGA").c_str(), "rb")), "new");
        EXPECT_EQ(rynFileSystemOpenFile((folder + "missing.tga").c_str(), "rb"), nullptr);
    }
}

TEST_F(FileSystem, ReplacedPathsStayReadable) {
    const char* first = rynFileSystemGetResourcePath();
    const std::string saved = first;
    rynFileSystemSetResourcePath("\\other\\");
    EXPECT_STREQ(first, saved.c_str());
    EXPECT_STRNE(rynFileSystemGetResourcePath(), first);
}

// Past 4,096 bytes here. Windows takes a working folder of MAX_PATH - 2
// characters at most (in a program not declared aware of long paths): one
// of that length, with a resource below it past MAX_PATH.
TEST_F(FileSystem, WorkingFoldersOfAnyLengthAreRecorded) {
#ifdef _WIN32
    const size_t length = MAX_PATH - 2;
    const std::string part(length - fs::absolute(root_).string().size() - 1, 'w');
    const int depth = 1;
#else
    const std::string part(200, 'w');
    const int depth = 30;
#endif
    const std::string name = rynTest::makeDeepFile(root_, part, depth, "Barrel.tga", "deep barrel");
    ASSERT_FALSE(name.empty());
    const std::string folder = name.substr(0, name.rfind('/'));
    ASSERT_EQ(chdir(root_.string().c_str()), 0);
    for (size_t from = 0; from < folder.size(); from += part.size() + 1) {
        ASSERT_EQ(chdir(part.c_str()), 0);
    }
    ASSERT_TRUE(rynFileSystemInit());
    std::string expected = fs::absolute(root_).string() + "/" + folder;
#ifdef _WIN32
    std::replace(expected.begin(), expected.end(), '/', '\\');
    ASSERT_EQ(expected.size(), length);
#else
    ASSERT_GT(expected.size(), 4096u);
#endif
    EXPECT_EQ(rynFileSystemGetProgramWorkingPath(), expected);
    rynFileSystemSetResourcePath("/");
    EXPECT_EQ(readAndClose(rynFileSystemOpenFile("barrel.TGA", "rb")), "deep barrel");
}

TEST_F(FileSystem, InitFailsWhenTheWorkingFolderIsGoneAndKeepsTheLastOne) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows holds a process's working folder open: it cannot be removed";
#endif
    const std::string before = rynFileSystemGetProgramWorkingPath();
    const fs::path gone = root_ / "gone";
    fs::create_directories(gone);
    fs::current_path(gone);
    fs::remove(gone);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(rynFileSystemInit());
    EXPECT_STREQ(rynFileSystemGetProgramWorkingPath(), before.c_str());
    rynFileSystemSetResourcePath("\\rsc\\");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the last working folder serves";
}

// Run in a fresh process so that the module has recorded nothing yet.
TEST(FileSystemDeathTest, WithoutAWorkingPathResourcesAreFoundFromTheCurrentDirectoryAndItIsSaid) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            char pattern[] = "/tmp/rynfs-XXXXXX";
            if (mkdtemp(pattern) == nullptr) {
                std::exit(1);
            }
            auto check = [&pattern](bool ok, const char* what) {
                if (!ok) {
                    std::fprintf(stderr, "failed: %s\n", what);
                    fs::current_path("/");
                    fs::remove_all(pattern);
                    std::exit(1);
                }
            };
            const fs::path game = fs::path(pattern) / "game";
            writeFile(game / "rsc" / "Barrel.tga", "barrel");
            fs::current_path(game);

            check(rynFileSystemOpenFile("rsc/Barrel.tga", "rb") == nullptr, "no resource path");
            Listing listing;
            rynFileSystemQueryFiles("", listing.listID, "");
            check(listing.names().empty(), "nothing to list");

            // Never read: the current folder serves, and that is said.
            rynFileSystemSetResourcePath("\\rsc\\");
            check(rynFileSystemGetProgramWorkingPath() == nullptr, "no working path");
            check(std::strcmp(rynFileSystemGetResourcePath(), "./rsc/") == 0, "relative path");
            check(readAndClose(rynFileSystemOpenFile("barrel.TGA", "rb")) == "barrel", "opens");

#ifndef _WIN32 // Windows holds the working folder open: it cannot go
            // Gone: the same, with the reason.
            const fs::path gone = fs::path(pattern) / "gone";
            fs::create_directories(gone);
            fs::current_path(gone);
            fs::remove(gone);
            check(!rynFileSystemInit(), "init fails");
            check(rynFileSystemGetProgramWorkingPath() == nullptr, "still no working path");
            rynFileSystemSetResourcePath("\\rsc\\");
            check(std::strcmp(rynFileSystemGetResourcePath(), "./rsc/") == 0, "relative again");
#endif

            fs::current_path("/");
            fs::remove_all(pattern);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^Cannot read the working folder \\(rynFileSystemInit did not run\\): resources are "
        "looked up from \"\\.\" instead\n"
#ifndef _WIN32
        "Cannot read the working folder \\(No such file or directory\\): resources are looked "
        "up from \"\\.\" instead\n"
#endif
        "$");
}

} // namespace
