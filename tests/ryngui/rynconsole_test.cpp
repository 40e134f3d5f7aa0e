// The console's logic without a window: splitting, names, variables and their
// bounds, commands, long lines, command files, the kept lines, completion,
// and the tuning windows' tune command, saving and identifier checks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryngui.h"
#include "ryngui/ryngui_testing.h"
#include "testsupport.h"

namespace {

struct Printed {
    std::string text;
    int kind;
};

// Copies the kept lines, oldest first, so a test can go on printing or clearing while it looks at
// them.
std::vector<Printed> lines() {
    std::vector<Printed> out;
    for (int i = 0; i < rynConsoleGetLineCount(); ++i) {
        int kind = -1;
        const char* text = rynConsoleGetLine(i, &kind);
        out.push_back({text, kind});
    }
    return out;
}

// With no line kept the result is empty and kind stays as the caller set it; callers start it at
// -1, so a missing message also fails their check of the kind.
std::string lastLine(int* kind = nullptr) {
    const int n = rynConsoleGetLineCount();
    return n == 0 ? std::string() : rynConsoleGetLine(n - 1, kind);
}

bool anyLineContains(const std::string& part, int kind) {
    for (const Printed& p : lines()) {
        if (p.kind == kind && p.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Binary mode keeps carriage returns and zero bytes as given, and the unnamed stream closes at the
// end of the statement, so the file is complete before the console opens it.
void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// Each test gets a new folder under /tmp that is both the working directory and the resource
// folder, so files written by relative name here are the ones exec, the tuning windows and
// ryngui.ini use.
class Console : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array; chdir
        // then uses the result.
        char pattern[] = "/tmp/ryngui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        ASSERT_EQ(chdir(pattern), 0);
        rynFileSystemInit();
        rynFileSystemSetResourcePath("/"); // resources in the scratch folder
        rynConsoleInit();
        rynGuiInit();
    }
    void TearDown() override {
        rynGuiDeInit();
        rynConsoleDeInit();
    }
};

struct CommandLog {
    std::vector<std::vector<std::string>> calls;
};

// user is the CommandLog given at registration. The arguments are copied into strings, which can
// be compared after the command has returned, and the list must end with a null pointer as main's
// argv does.
void logCommand(int argc, const char** argv, void* user) {
    std::vector<std::string> args(argv, argv + argc);
    EXPECT_EQ(argv[argc], nullptr);
    static_cast<CommandLog*>(user)->calls.push_back(args);
}

TEST_F(Console, SplitsLinesLikeAShell) {
    CommandLog log;
    ASSERT_TRUE(rynConsoleRegisterCommand("say", logCommand, &log, nullptr));
    const struct {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"say  a\tb\t", {"say", "a", "b"}},
        {"say  one\\ttwo three", {"say", "onettwo", "three"}},
        {"say \"Vesk tuning\" 'Thrust' 3", {"say", "Vesk tuning", "Thrust", "3"}},
        {"say a\\ b", {"say", "a b"}},
        {"say \"a \\\"quoted\\\" word\"", {"say", "a \"quoted\" word"}},
        {"say 'single \\ keeps \"all\"'", {"say", "single \\ keeps \"all\""}},
        {"say \"\" x", {"say", "", "x"}},
        {"say ab\"c d\"e", {"say", "abc de"}},
        {"say trailing\\", {"say", "trailing\\"}},
        {"\tsay\t\tx ", {"say", "x"}},
    };
    // The log is cleared for each line, so exactly one call proves the line was not cut into two
    // commands. Quoted and bare pieces without a gap join into one argument, so ab"c d"e is a
    // single one, and outside quotes a backslash followed by t gives just the letter t.
    for (const auto& c : cases) {
        log.calls.clear();
        EXPECT_TRUE(rynConsoleExecute(c.line)) << c.line;
        ASSERT_EQ(log.calls.size(), 1u) << c.line;
        EXPECT_EQ(log.calls[0], c.args) << c.line;
    }
    const struct {
        const char* line;
        const char* error;
    } bad[] = {{"say \"open", "unterminated double quote"},
               {"say 'open", "unterminated single quote"}};
    log.calls.clear();
    for (const auto& c : bad) {
        EXPECT_FALSE(rynConsoleExecute(c.line)) << c.line;
        int kind = -1;
        EXPECT_EQ(lastLine(&kind), c.error);
        EXPECT_EQ(kind, RYN_CONSOLE_ERROR);
    }
    // A line with an open quote is dropped whole; its command must not run with the part read so
    // far.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(Console, ReadsNumbersAndTruthValues) {
    float f = 0.0f;
    int i = 0;
    bool b = false;
    ASSERT_TRUE(rynConsoleRegisterFloat("f", &f, -1e30f, 1e30f, nullptr));
    ASSERT_TRUE(rynConsoleRegisterInt("i", &i, -100, 100, nullptr));
    ASSERT_TRUE(rynConsoleRegisterBool("b", &b, nullptr));
    // Each row lists all three variables after its line, and the rows build on each other: f stays
    // at 1000 through the refused lines that follow f 1e3. Too large for a float, 1e99 is refused
    // and not clamped, and 010 is read as decimal ten, not as octal eight.
    const struct {
        const char* line;
        bool ok;
        float f;
        int i;
        bool b;
    } cases[] = {
        {"f -2.5", true, -2.5f, 0, false},      {"f 1e3", true, 1000.0f, 0, false},
        {"f abc", false, 1000.0f, 0, false},    {"f 1.5x", false, 1000.0f, 0, false},
        {"f nan", false, 1000.0f, 0, false},    {"f inf", false, 1000.0f, 0, false},
        {"f 1e99", false, 1000.0f, 0, false},   {"f ' 1'", false, 1000.0f, 0, false},
        {"f ''", false, 1000.0f, 0, false},     {"i 010", true, 1000.0f, 10, false},
        {"i -7", true, 1000.0f, -7, false},     {"i 1.5", false, 1000.0f, -7, false},
        {"i 0x10", false, 1000.0f, -7, false},  {"i seven", false, 1000.0f, -7, false},
        {"b 1", true, 1000.0f, -7, true},       {"b OFF", true, 1000.0f, -7, false},
        {"b yes", true, 1000.0f, -7, true},     {"b False", true, 1000.0f, -7, false},
        {"b on", true, 1000.0f, -7, true},      {"b no", true, 1000.0f, -7, false},
        {"b toggle", true, 1000.0f, -7, true},  {"b toggle", true, 1000.0f, -7, false},
        {"b true", true, 1000.0f, -7, true},    {"b 0", true, 1000.0f, -7, false},
        {"b maybe", false, 1000.0f, -7, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rynConsoleExecute(c.line), c.ok) << c.line;
        EXPECT_EQ(f, c.f) << c.line;
        EXPECT_EQ(i, c.i) << c.line;
        EXPECT_EQ(b, c.b) << c.line;
    }
}

TEST_F(Console, NamesFollowTheRulesAndAreNotTakenTwice) {
    int value = 0;
    const std::string longest(63, 'n');
    // The order matters: the first god takes the name and the second is refused because of it.
    // help and tune are taken before the test registers anything.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"god", true},   {"cam.zoom", true}, {"_x1", true},   {"", false},
                 {"1abc", false}, {".x", false},      {"a b", false},  {"a-b", false},
                 {"god", false},  {"help", false},    {"tune", false}, {longest.c_str(), true},
                 {nullptr, false}};
    for (const auto& c : cases) {
        // Cleared first, so that the last line can only come from this registration.
        rynConsoleClear();
        EXPECT_EQ(rynConsoleRegisterInt(c.name, &value, 0, 1, "a value"), c.ok)
            << (c.name ? c.name : "(null)");
        if (!c.ok) {
            int kind = -1;
            EXPECT_NE(lastLine(&kind).find("cannot register"), std::string::npos);
            EXPECT_EQ(kind, RYN_CONSOLE_ERROR);
        }
    }
    rynConsoleClear();
    // One more than the 63 characters accepted above, which makes 63 the longest name.
    const std::string tooLong(64, 'n');
    EXPECT_FALSE(rynConsoleRegisterInt(tooLong.c_str(), &value, 0, 1, nullptr));
    EXPECT_FALSE(rynConsoleRegisterFloat("bounds", nullptr, 0.0f, 1.0f, nullptr));
    float f = 0.0f;
    EXPECT_FALSE(rynConsoleRegisterFloat("bounds", &f, 2.0f, 1.0f, nullptr));
    EXPECT_FALSE(rynConsoleRegisterCommand("nofn", nullptr, nullptr, nullptr));

    EXPECT_TRUE(rynConsoleUnregister("god"));
    EXPECT_FALSE(rynConsoleUnregister("god"));
    EXPECT_FALSE(rynConsoleUnregister("help")) << "built-ins stay";
    EXPECT_TRUE(rynConsoleRegisterBool("god", reinterpret_cast<bool*>(&value), nullptr))
        << "a freed name can be taken again";
}

TEST_F(Console, VariablesAreShownSetClampedAndProtectedFromBadValues) {
    float thrust = 2.0f;
    int lives = 3;
    bool god = false;
    ASSERT_TRUE(rynConsoleRegisterFloat("thrust", &thrust, 0.0f, 10.0f, "lift"));
    ASSERT_TRUE(rynConsoleRegisterInt("lives", &lives, 1, 9, "lives"));
    ASSERT_TRUE(rynConsoleRegisterBool("god", &god, "no damage"));

    // ok is whether the line was run, not whether it succeeded: set thrust is true though it
    // prints its usage, since the command set ran, while a bad value given to thrust itself is
    // false. A whole number too large for an int is still clamped, so the long row of nines sets
    // lives to 9.
    const struct {
        const char* line;
        bool ok;
        const char* last; // the last line printed
        int kind;
    } cases[] = {
        {"thrust", true, "thrust = 2", RYN_CONSOLE_INFO},
        {"thrust 4.5", true, "thrust = 4.5", RYN_CONSOLE_INFO},
        {"get thrust", true, "thrust = 4.5", RYN_CONSOLE_INFO},
        {"set thrust 12", true, "thrust = 10", RYN_CONSOLE_INFO},
        {"thrust -1", true, "thrust = 0", RYN_CONSOLE_INFO},
        {"thrust fast", false, "thrust: \"fast\" is not a number", RYN_CONSOLE_ERROR},
        {"lives 100", true, "lives = 9", RYN_CONSOLE_INFO},
        {"lives 99999999999999999999", true, "lives = 9", RYN_CONSOLE_INFO},
        {"lives 2.5", false, "lives: \"2.5\" is not a whole number", RYN_CONSOLE_ERROR},
        {"god on", true, "god = true", RYN_CONSOLE_INFO},
        {"god toggle", true, "god = false", RYN_CONSOLE_INFO},
        {"god perhaps", false,
         "god: \"perhaps\" is not a truth value (1/0, on/off, true/false, yes/no, toggle)",
         RYN_CONSOLE_ERROR},
        {"thrust 1 2", false, "usage: thrust [VALUE]", RYN_CONSOLE_ERROR},
        {"set thrust", true, "usage: set NAME VALUE", RYN_CONSOLE_ERROR},
        {"get help", true, "\"help\" is a command, not a variable", RYN_CONSOLE_ERROR},
        {"warp 9", false, "unknown command or variable \"warp\" (try \"list\")", RYN_CONSOLE_ERROR},
        {"get warp", true, "unknown command or variable \"warp\" (try \"list\")",
         RYN_CONSOLE_ERROR},
        {"say \"open", false, "unterminated double quote", RYN_CONSOLE_ERROR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rynConsoleExecute(c.line), c.ok) << c.line;
        int kind = -1;
        EXPECT_EQ(lastLine(&kind), c.last) << c.line;
        EXPECT_EQ(kind, c.kind) << c.line;
    }
    EXPECT_FLOAT_EQ(thrust, 0.0f) << "refused values left the clamped one";
    EXPECT_EQ(lives, 9);
    EXPECT_FALSE(god);
    // The clamp warning is printed before the line with the new value, so the checks of the last
    // line above cannot see it and all lines are searched.
    EXPECT_TRUE(
        anyLineContains("thrust: 12 is outside [0, 10]; clamped to 10", RYN_CONSOLE_WARNING));
}

// Removes its own entry while the console is still running it, then prints, so the console must
// not depend on that entry once the function is called. The name is read from argv[0] before the
// entry goes.
void goAway(int, const char** argv, void*) {
    EXPECT_TRUE(rynConsoleUnregister(argv[0]));
    rynConsolePrint("gone\nfor good");
}

TEST_F(Console, CommandsGetTheirArgumentsAndMayUnregisterThemselves) {
    CommandLog log;
    ASSERT_TRUE(rynConsoleRegisterCommand("spawn", logCommand, &log, "spawn KIND"));
    ASSERT_TRUE(rynConsoleRegisterCommand("once", goAway, nullptr, nullptr));
    EXPECT_TRUE(rynConsoleExecute("spawn barrel \"at mouse\""));
    EXPECT_TRUE(rynConsoleExecute("   spawn   "));
    // An empty line succeeds and calls nothing, which is why the log holds two calls after three
    // lines.
    EXPECT_TRUE(rynConsoleExecute(""));
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], (std::vector<std::string>{"spawn", "barrel", "at mouse"}));
    EXPECT_EQ(log.calls[1], (std::vector<std::string>{"spawn"}));

    EXPECT_TRUE(rynConsoleExecute("once"));
    EXPECT_EQ(lines().size() >= 2 ? lines()[lines().size() - 2].text : "", "gone");
    EXPECT_EQ(lastLine(), "for good");
    EXPECT_FALSE(rynConsoleExecute("once"));

    rynConsoleClear();
    EXPECT_TRUE(rynConsoleExecute("help spawn"));
    EXPECT_EQ(lastLine(), "spawn (command): spawn KIND");
    EXPECT_TRUE(rynConsoleExecute("list sp"));
    EXPECT_NE(lastLine().find("spawn"), std::string::npos);
    EXPECT_TRUE(rynConsoleExecute("list zz"));
    EXPECT_EQ(lastLine(), "nothing starts with \"zz\"");
}

TEST_F(Console, LongLinesAreRefusedWithAMessage) {
    CommandLog log;
    ASSERT_TRUE(rynConsoleRegisterCommand("say", logCommand, &log, nullptr));
    // The word say and its space are 4 characters, so this line has exactly RYN_CONSOLE_MAX_LINE;
    // one x more gives the 1024 of the message below, against a limit of 1023.
    const std::string longest = "say " + std::string(RYN_CONSOLE_MAX_LINE - 4, 'x');
    EXPECT_TRUE(rynConsoleExecute(longest.c_str()));
    const std::string tooLong = longest + "x";
    EXPECT_FALSE(rynConsoleExecute(tooLong.c_str()));
    int kind = -1;
    EXPECT_EQ(lastLine(&kind), "line too long: 1024 characters (at most 1023); not run");
    EXPECT_EQ(kind, RYN_CONSOLE_ERROR);
    const std::string huge(1 << 20, 'y');
    EXPECT_FALSE(rynConsoleExecute(huge.c_str()));
    EXPECT_EQ(log.calls.size(), 1u);
}

TEST_F(Console, CommandFilesSkipCommentsReportBadLinesAndGoOn) {
    float thrust = 0.0f;
    ASSERT_TRUE(rynConsoleRegisterFloat("thrust", &thrust, 0.0f, 10.0f, nullptr));
    CommandLog log;
    ASSERT_TRUE(rynConsoleRegisterCommand("say", logCommand, &log, nullptr));
    writeFile("setup.cfg", "# tuning\r\n\r\n   \nthrust 3\r\n  # indented comment\n"
                           "bogus 1\nsay \"after the bad line\"\nthrust x\nsay last");
    // True although two lines fail: exec reports them itself and goes on, so its result says
    // nothing about the lines in the file.
    EXPECT_TRUE(rynConsoleExecute("exec setup.cfg"));
    EXPECT_FLOAT_EQ(thrust, 3.0f);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0][1], "after the bad line");
    EXPECT_EQ(log.calls[1][1], "last");
    EXPECT_TRUE(anyLineContains("exec setup.cfg, line 6 failed; going on", RYN_CONSOLE_ERROR));
    EXPECT_TRUE(anyLineContains("exec setup.cfg, line 8 failed; going on", RYN_CONSOLE_ERROR));

    rynConsoleClear();
    EXPECT_TRUE(rynConsoleExecute("exec missing.cfg"));
    EXPECT_EQ(lastLine(), "exec: cannot open \"missing.cfg\"");
    EXPECT_TRUE(rynConsoleExecute("exec"));
    EXPECT_EQ(lastLine(), "usage: exec FILE");

    // A file that runs itself stops at the nesting bound, and the game goes on.
    rynConsoleClear();
    // Each round says one thing and runs the file again, so eight calls mean eight levels ran and
    // the ninth was refused.
    writeFile("loop.cfg", "say round\nexec loop.cfg\n");
    log.calls.clear();
    EXPECT_TRUE(rynConsoleExecute("exec loop.cfg"));
    EXPECT_EQ(log.calls.size(), 8u);
    EXPECT_TRUE(anyLineContains("exec loop.cfg: files nested more than 8 deep; not run",
                                RYN_CONSOLE_ERROR));
    EXPECT_TRUE(rynConsoleExecute("say still here"));
}

// One rule for the names exec and screenshot take: relative to the resource
// folder and staying in it after '..' and links. Refused names say why and
// do nothing.
TEST_F(Console, FileNamesStayInTheResourceFolder) {
    CommandLog log;
    ASSERT_TRUE(rynConsoleRegisterCommand("say", logCommand, &log, nullptr));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string scratch = here;
    ASSERT_EQ(mkdir("sub", 0755), 0);
    // The folder beside the scratch folder has a fixed name, so one left by an earlier run is
    // accepted.
    ASSERT_EQ(mkdir("../ryngui-outside", 0755) == 0 || errno == EEXIST, true);
    writeFile("sub/in.cfg", "say inside\n");
    // This file really exists, so a refusal comes from the rule about names and not from a file
    // that cannot be opened.
    writeFile("../ryngui-outside/out.cfg", "say outside\n");
#ifndef _WIN32
    ASSERT_EQ(symlink("sub", "inlink"), 0);
    ASSERT_EQ(symlink((scratch + "/../ryngui-outside").c_str(), "outlink"), 0);
    // Points to a place that is not expected to exist, so a check that looks only at existing
    // files would miss it, and a screenshot written to this name would go through the link.
    ASSERT_EQ(symlink("/tmp/ryngui-nowhere/x.tga", "dangling.tga"), 0);
    // Links the folder to itself: self/sub stays inside, but self/.. is the folder above once the
    // link is followed, which striking out the pair as text would miss.
    ASSERT_EQ(symlink(".", "self"), 0);
#endif
    const char* const absolute = "is not relative to the resource folder";
    const char* const leaves = "leads out of the resource folder";
    const char* const throughLink = "leads out of the resource folder through a link";
    // Case does not matter when a name is looked up: SUB/IN.CFG must run the file written as
    // sub/in.cfg, so OUTLINK has to be recognised as the link outlink and refused.
    const struct {
        std::string name;
        const char* why; // null: allowed
    } cases[] = {
        {"sub/in.cfg", nullptr},
        {"sub/../sub/./in.cfg", nullptr},
        {"SUB/IN.CFG", nullptr},
        {"/etc/passwd", absolute},
        {"\\etc\\passwd", absolute},
        {"C:/x.cfg", absolute},
        {"../ryngui-outside/out.cfg", leaves},
        {"sub/../../ryngui-outside/out.cfg", leaves},
        {"sub\\..\\..\\x.cfg", leaves},
        {"../../../../../../../../dev/zero", leaves},
#ifndef _WIN32
        {"inlink/in.cfg", nullptr},
        {"self/sub/in.cfg", nullptr},
        {"outlink/out.cfg", throughLink},
        {"OUTLINK/out.cfg", throughLink},
        {"self/..", leaves},
        {"dangling.tga", throughLink},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* command : {"exec", "screenshot"}) {
            rynConsoleClear();
            log.calls.clear();
            // Single quotes pass the backslashes in the names through; unquoted, the console would
            // take each one as an escape.
            const std::string line = std::string(command) + " '" + c.name + "'";
            EXPECT_TRUE(rynConsoleExecute(line.c_str()));
            int kind = -1;
            const std::string said = lastLine(&kind);
            if (c.why == nullptr) {
                if (std::string(command) == "exec") {
                    // exec shows it was allowed by running the one command in the file. A
                    // screenshot waits for the next frame, and none is drawn here, so only its
                    // announcement can be checked.
                    EXPECT_EQ(log.calls.size(), 1u) << said;
                } else {
                    EXPECT_EQ(said, "screenshot: " + c.name + " at the next frame");
                }
                continue;
            }
            const std::string refused = std::string(command) + ": \"" + c.name + "\" " + c.why +
                                        "; " + (command[0] == 'e' ? "not run" : "not taken");
            EXPECT_EQ(said, refused);
            EXPECT_EQ(kind, RYN_CONSOLE_ERROR);
            EXPECT_TRUE(log.calls.empty());
        }
    }
    std::remove("../ryngui-outside/out.cfg");
    rmdir("../ryngui-outside");
    // help says the rule.
    rynConsoleClear();
    EXPECT_TRUE(rynConsoleExecute("help"));
    EXPECT_TRUE(anyLineContains("relative to the resource folder", RYN_CONSOLE_INFO));
}

// Command files from someone else cannot take the game over: lines and files
// have length caps, and one exec runs a bounded number of commands however
// its files nest.
TEST_F(Console, CommandFilesHaveLengthCapsAndACommandBudget) {
    CommandLog log;
    ASSERT_TRUE(rynConsoleRegisterCommand("say", logCommand, &log, nullptr));
    // 4 + 5000 = 5004 characters, the length the message must give even though the limit is 1023;
    // the line after it must still run.
    const std::string longLine = "say " + std::string(5000, 'x');
    writeFile("long.cfg", longLine + "\nsay ok\n");
    EXPECT_TRUE(rynConsoleExecute("exec long.cfg"));
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0][1], "ok");
    EXPECT_TRUE(anyLineContains("exec long.cfg, line 1: too long, 5004 characters (at most 1023); "
                                "not run",
                                RYN_CONSOLE_ERROR));

    // Two megabytes without a line break: read up to the cap, nothing run.
    rynConsoleClear();
    log.calls.clear();
    // 2 << 20 is 2097152 bytes, twice the cap. The part of the line that fits under the cap must
    // not be run as if it were the whole line.
    writeFile("endless.cfg", "say " + std::string(2 << 20, 'y'));
    EXPECT_TRUE(rynConsoleExecute("exec endless.cfg"));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(lastLine(), "exec endless.cfg: longer than 1048576 bytes; the rest is not read");

    // Six lines that exec their own file: 6^8 runs without a budget.
    rynConsoleClear();
    log.calls.clear();
    std::string tree = "say leaf\n";
    // The say comes before the execs, so each run of the file that gets going leaves a call in the
    // log.
    for (int i = 0; i < 6; ++i) {
        tree += "exec tree.cfg\n";
    }
    writeFile("tree.cfg", tree);
    EXPECT_TRUE(rynConsoleExecute("exec tree.cfg"));
    // More than 100 calls prove that nested files really ran; fewer than 10000 because the exec
    // lines use up the budget as well.
    EXPECT_GT(log.calls.size(), 100u);
    EXPECT_LT(log.calls.size(), 10000u);
    // Counts the message over all lines: several nested files may still be open when the budget
    // runs out, and they must not each report it.
    int said = 0;
    for (const Printed& p : lines()) {
        said += p.text.find("more than 10000 commands in one exec, the files it runs included; "
                            "the rest is not run") != std::string::npos
                    ? 1
                    : 0;
    }
    EXPECT_EQ(said, 1);
    // The next exec has a budget of its own.
    log.calls.clear();
    writeFile("one.cfg", "say again\n");
    EXPECT_TRUE(rynConsoleExecute("exec one.cfg"));
    EXPECT_EQ(log.calls.size(), 1u);
}

// ryngui.ini travels with configs: an empty or damaged one is ignored with a
// line naming it, a good one gives its window places before the first frame,
// and ImGui's first frame never reads it past its end.
TEST_F(Console, WindowPlacesFileIsCheckedBeforeImGuiReadsIt) {
    const std::string ignored = "; the tool windows start at their default places\n";
    const std::string good = "[Window][Vesk tuning]\nPos=10,20\nSize=300,200\nCollapsed=0\n";
    // The binary text is built with an explicit length of 3, as its first byte is zero and would
    // end an ordinary string there. The huge one adds 100000 line breaks to a good file, so its
    // size alone puts it over the 65536 limit.
    const struct {
        const char* what;
        std::string text;
        bool loaded; // Vesk tuning at (10, 20)
        std::string said;
    } cases[] = {
        {"good", good, true, ""},
        {"good, CRLF", "[Window][Vesk tuning]\r\nPos=10,20\r\nCollapsed=1\r\n", true, ""},
        {"empty", "", false, ""},
        {"blank lines", "\n\n", false, ""},
        {"other sections dropped", "[Table][0x00000001,-5]\nColumn 0 Width=1\n" + good, true, ""},
        {"number past int", "[Window][Vesk tuning]\nPos=99999999999,20\n", false,
         "ryngui.ini: line 2 is damaged; the file is ignored" + ignored},
        {"negative size", good + "[Window][b]\nSize=-4,2\n", false,
         "ryngui.ini: line 6 is damaged; the file is ignored" + ignored},
        {"unknown key", good + "Open=1\n", false,
         "ryngui.ini: line 5 is damaged; the file is ignored" + ignored},
        {"binary", std::string("\0\xff[", 3), false,
         "ryngui.ini: line 1 is damaged; the file is ignored" + ignored},
        {"unclosed header", "[Window][Vesk tuning\nPos=10,20\n", false,
         "ryngui.ini: line 1 is damaged; the file is ignored" + ignored},
        {"huge", good + std::string(100000, '\n'), false,
         "ryngui.ini: larger than 65536 bytes; ignored" + ignored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is read while starting up, so both parts stop, the file is replaced and they
        // start again. Capturing begins before the start to catch the message.
        rynGuiDeInit();
        rynConsoleDeInit();
        writeFile("ryngui.ini", c.text);
        ::testing::internal::CaptureStderr();
        rynConsoleInit();
        rynGuiInit();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        int x = 0;
        int y = 0;
        const bool loaded = rynTestingGuiGetSavedPlace("Vesk tuning", &x, &y);
        EXPECT_EQ(loaded, c.loaded);
        if (c.loaded) {
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 20);
        }
        // ImGui's first frame, which would read the file itself.
        rynTestingGuiBareFrame();
        // The frame must change nothing: it neither loads a file that was refused nor loses the
        // places of a good one.
        EXPECT_EQ(rynTestingGuiGetSavedPlace("Vesk tuning", &x, &y), c.loaded);
    }
}

TEST_F(Console, KeepsTheLast2000LinesAndSplitsPrintedLines) {
    for (int i = 0; i < 2500; ++i) {
        rynConsolePrint("line %d", i);
    }
    ASSERT_EQ(rynConsoleGetLineCount(), 2000);
    EXPECT_STREQ(rynConsoleGetLine(0, nullptr), "line 500");
    EXPECT_STREQ(rynConsoleGetLine(1999, nullptr), "line 2499");
    EXPECT_EQ(rynConsoleGetLine(2000, nullptr), nullptr);
    EXPECT_EQ(rynConsoleGetLine(-1, nullptr), nullptr);

    rynConsoleClear();
    // The final line break ends a line and does not add an empty one, while printing an empty text
    // does give one empty line, three in all.
    rynConsoleWarning("two\nlines\n");
    rynConsoleError("%s", "");
    const std::vector<Printed> got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "two");
    EXPECT_EQ(got[1].text, "lines");
    EXPECT_EQ(got[0].kind, RYN_CONSOLE_WARNING);
    EXPECT_EQ(got[2].text, "");
    EXPECT_EQ(got[2].kind, RYN_CONSOLE_ERROR);
}

TEST_F(Console, TabCompletesTheCommonPrefixAndListsCandidates) {
    int v = 0;
    ASSERT_TRUE(rynConsoleRegisterInt("cam.zoom", &v, 0, 1, nullptr));
    ASSERT_TRUE(rynConsoleRegisterInt("cam.x", &v, 0, 1, nullptr));
    ASSERT_TRUE(rynConsoleRegisterInt("god", &v, 0, 1, nullptr));
    // One match gives the whole name and a space; several give their common start, as cam.x and
    // cam.zoom share cam. with its dot, and a list in name order; none leaves the line alone. In
    // set cam.x it is the last word that is completed.
    const struct {
        const char* line;
        const char* completed;
        const char* listed; // the candidates line, or null when none is printed
    } cases[] = {
        {"go", "god ", nullptr},         {"ca", "cam.", "cam.x  cam.zoom"},
        {"cam.z", "cam.zoom ", nullptr}, {"set cam.x", "set cam.x ", nullptr},
        {"xyz", "xyz", nullptr},         {"he", "help ", nullptr},
    };
    for (const auto& c : cases) {
        rynConsoleClear();
        char out[64];
        rynTestingConsoleComplete(c.line, out, sizeof out);
        EXPECT_STREQ(out, c.completed) << c.line;
        if (c.listed != nullptr) {
            EXPECT_EQ(lastLine(), c.listed) << c.line;
        } else {
            EXPECT_EQ(rynConsoleGetLineCount(), 0) << c.line;
        }
    }
}

TEST_F(Console, StartsAfreshAndWorksTwiceInARow) {
    int v = 0;
    ASSERT_TRUE(rynConsoleRegisterInt("keep", &v, 0, 1, nullptr));
    rynConsolePrint("old");
    // Starting again must drop both the printed lines and the registration of keep, which is an
    // unknown name afterwards.
    rynConsoleInit(); // again, without a stop in between
    EXPECT_EQ(rynConsoleGetLineCount(), 0);
    EXPECT_FALSE(rynConsoleExecute("keep"));
    EXPECT_TRUE(rynConsoleExecute("help"));
    rynConsoleDeInit();
    rynConsoleDeInit();
    rynConsoleInit();
    EXPECT_TRUE(rynConsoleExecute("list"));
    rynGuiInit();
    rynGuiInit();
    EXPECT_FALSE(rynGuiIsVisible());
}

TEST_F(Console, TunedValuesSaveAndLoadBack) {
    float gravity = -2.0f;
    int count = 3;
    bool shadows = true;
    // The quotes in the title exercise the escaping: the title goes into a saved command line and
    // has to come back through the console's splitting.
    const int w = rynGuiCreateWindow("Vesk \"tuning\"");
    rynGuiAddSlider(w, "Gravity (m/s2)", &gravity, -10.0f, 0.0f);
    rynGuiAddSliderInt(w, "Count", &count, 0, 5);
    rynGuiAddCheckbox(w, "Shadows", &shadows);
    rynGuiAddButton(
        w, "Reset", [](void*) {}, nullptr);
    rynConsoleClear();
    // tune finds a control by window and label, so a second control with the same label could not
    // be told apart and is reported.
    rynGuiAddCheckbox(w, "Shadows", &shadows);
    EXPECT_EQ(lastLine(), "tuning window \"Vesk \"tuning\"\" already has a control \"Shadows\"");

    // Needs more than six digits to come back as the same float, so a short number format in the
    // saved file would fail the exact comparison below.
    gravity = -0.123456789f;
    ASSERT_TRUE(rynGuiSave("tuned.cfg"));
    std::ifstream in("tuned.cfg");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("tune \"Vesk \\\"tuning\\\"\" \"Count\" 3\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Reset"), std::string::npos) << "buttons hold no value";

    const float savedGravity = gravity;
    // All three are changed first, so the values checked after exec can only come from the file.
    gravity = -9.0f;
    count = 0;
    shadows = false;
    EXPECT_TRUE(rynConsoleExecute("exec tuned.cfg"));
    EXPECT_EQ(gravity, savedGravity) << "read back to the same float";
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(shadows);

    // The sliders' ranges hold for tune as well: 99 is clamped to 5, and a gravity of 5 to the
    // upper end 0. Each line returns true, the failing ones too, because the command tune was
    // found and run.
    const struct {
        const char* line;
        const char* last;
    } cases[] = {
        {"tune 'Vesk \"tuning\"' Count 99", "Vesk \"tuning\" / Count = 5"},
        {"tune 'Vesk \"tuning\"' 'Gravity (m/s2)' 5", "Vesk \"tuning\" / Gravity (m/s2) = 0"},
        {"tune 'Vesk \"tuning\"' Shadows off", "Vesk \"tuning\" / Shadows = false"},
        {"tune 'Vesk \"tuning\"' Count many", "tune: \"many\" is not a whole number"},
        {"tune Other Count 1", "tune: no slider or checkbox \"Count\" in a window \"Other\""},
        {"tune 'Vesk \"tuning\"' Reset 1",
         "tune: no slider or checkbox \"Reset\" in a window \"Vesk \"tuning\"\""},
        {"tune x", "usage: tune WINDOW LABEL VALUE"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(rynConsoleExecute(c.line)) << c.line;
        EXPECT_EQ(lastLine(), c.last) << c.line;
    }
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(shadows);

    EXPECT_FALSE(rynGuiSave("no/such/folder/x.cfg"));
    rynGuiDestroyWindow(w);
    // The command still runs, so the result is true; that count stays at 5 shows the slider no
    // longer reaches the variable.
    EXPECT_TRUE(rynConsoleExecute("tune 'Vesk \"tuning\"' Count 1"));
    EXPECT_EQ(count, 5) << "a destroyed window's controls are gone";
    EXPECT_EQ(rynGuiCreateWindow("Next"), w + 1) << "identifiers are not reused";
}

// A destroyed identifier, one beyond those handed out and a negative one must end in the same
// report instead of touching another window.
TEST_F(Console, UnknownWindowIdentifiersAreContractViolations) {
    const int w = rynGuiCreateWindow("Tuning");
    rynGuiDestroyWindow(w);
    float f = 0.0f;
    const std::string report =
        rynTest::assertReport("windowID names a tuning window", "src/ryngui/ryngui");
    EXPECT_DEATH(rynGuiDestroyWindow(w), report);
    EXPECT_DEATH(rynGuiAddSlider(w + 5, "x", &f, 0.0f, 1.0f), report);
    EXPECT_DEATH(rynGuiAddButton(
                     -1, "x", [](void*) {}, nullptr),
                 report);
}

} // namespace
