// The console: its lines, the registry of commands and variables, line
// splitting and value parsing, the built-in commands, and its drop-down window.
#include "ryngui.h"

#include <imgui.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "ryncore.h"
#include "ryngui/ryngui_internal.h"
#include "ryngui/ryngui_testing.h"

namespace {

// Capacity of the line ring and also the modulus for its index arithmetic, so addLine and the
// readers of state.lines depend on the same value.
constexpr size_t kKeptLines = 2000;
constexpr size_t kKeptHistory = 100;
// Counted without the terminating NUL. validName enforces it and addEntry prints it in its
// refusal.
constexpr size_t kMaxNameLength = 63;
constexpr int kMaxExecDepth = 8;
// Commands one exec runs, those of the files it runs included: depth alone
// lets six lines that exec their own file run 6^8 times. Far more than any
// config holds; a runaway tree stops within a fraction of a second.
constexpr int kMaxExecCommands = 10000;
// Bytes read of one command file: a config is a few kilobytes, and a file
// without line breaks (or a device) must not be read for ever.
constexpr size_t kMaxExecFileBytes = 1024 * 1024;
// Read from the resource folder at the first frame, when it exists.
constexpr const char* kStartupFile = "startup.cfg";

// Tells which of the Entry pointers is in use. Command goes through fn, while the other three
// kinds are variables that are read and written through f, i or b.
enum class Kind { Command, Float, Int, Bool };

// One registered name, either a command or a variable. The pointers are borrowed: a variable's
// storage and a command's user data stay with the caller and must outlive the entry, because the
// console reads and writes straight through them.
struct Entry {
    Kind kind = Kind::Command;
    // Set by registerBuiltIn alone. rynConsoleUnregister refuses such entries, so the basic
    // commands cannot be removed.
    bool builtIn = false;
    rynConsoleCommand fn = nullptr;
    void* user = nullptr;
    // At most one of f, i and b is set, the one that matches kind. Registration refuses a null
    // pointer, so code that has checked kind may dereference without a further test.
    float* f = nullptr;
    int* i = nullptr;
    bool* b = nullptr;
    // Both bounds are inclusive and hold min <= max, which registration checks and the clamping in
    // setVariable relies on. Bool entries and commands leave them at zero.
    float fmin = 0.0f;
    float fmax = 0.0f;
    int imin = 0;
    int imax = 0;
    // A copy of the caller's text, empty when none was given.
    std::string help;
};

// One row of output. The text holds no line break, since addText splits before storing, so the
// list in consoleDraw can treat all rows as equally high.
struct Line {
    std::string text;
    // One of the RYN_CONSOLE_ constants. lineColor turns it into a colour and rynConsoleGetLine
    // hands it out.
    int kind;
};

// Everything the console remembers, kept in one object so that init and deinit can reset it by
// assigning a fresh State.
struct State {
    bool started = false;
    // Commands and variables share this one table, so a variable cannot take a command's name. Map
    // nodes do not move, so a pointer to an Entry stays valid until that entry is erased.
    std::map<std::string, Entry> entries; // sorted: list and completion read in order
    // A ring of the last kKeptLines lines; first is the oldest once it is full.
    std::vector<Line> lines;
    // Must stay 0 while lines is still growing. The readers add it to their index in either case,
    // and a nonzero value in a part-filled ring would show the rows in the wrong order.
    size_t first = 0;
    std::vector<std::string> history;
    int historyPos = -1; // -1: editing a new line
    bool open = false;
    // How many command files are being run inside one another at this moment. 0 means that the
    // next execFile starts a new tree and gets a fresh command budget.
    int execDepth = 0;
    int execCommandsLeft = 0; // of the running exec tree
    // Keeps the budget message to one per exec tree. Without it each enclosing file would repeat
    // it while the nested calls unwind.
    bool execBudgetSaid = false;
    // The extra byte is for the NUL, so a typed line can fill the limit exactly but never exceed
    // what executeLine accepts.
    char input[RYN_CONSOLE_MAX_LINE + 1] = {};
    // Raised whenever a line is added and when the console opens. The next consoleDraw acts on it
    // once and lowers it.
    bool scrollToBottom = false;
    bool focusInput = false;
} state;

// Grows the vector up to kKeptLines, then overwrites the oldest row in place. With 2000 rows and
// first at 0, the next line goes into slot 0 and first becomes 1, so slot 1 is now the oldest and
// slot 0 the newest.
void addLine(int kind, std::string text) {
    if (state.lines.size() < kKeptLines) {
        state.lines.push_back({std::move(text), kind});
    } else {
        state.lines[state.first] = {std::move(text), kind};
        state.first = (state.first + 1) % kKeptLines;
    }
    state.scrollToBottom = true;
}

// Each line break starts a new line; a final one adds no empty line.
void addText(int kind, const std::string& text) {
    size_t start = 0;
    // start may equal the size here: that is the state after a final line break, and also that of
    // an empty text. "a\nb\n" gives the two rows "a" and "b".
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // The start == 0 case lets an empty text still add one blank row, so printing ""
            // leaves a gap. After a final line break start is past 0 and nothing is added.
            if (start < text.size() || start == 0) {
                addLine(kind, text.substr(start));
            }
            return;
        }
        addLine(kind, text.substr(start, end - start));
        start = end + 1;
    }
}

// Formats in two passes, the first to measure and the second to write, so messages have no fixed
// length limit. A formatting error gives an empty string, the same as empty output.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the va_list it is given, so the measuring pass works on a copy and args
    // stays fresh for the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) {
        return std::string();
    }
    std::string out(static_cast<size_t>(n), '\0');
    // The size passed includes the terminator, which lands on the NUL the string already keeps
    // behind its last character.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

// MinGW checks formats against the printf it was told to use (C99's here).
#ifdef __MINGW_PRINTF_FORMAT
#define RYN_CONSOLE_PRINTF __MINGW_PRINTF_FORMAT
#else
#define RYN_CONSOLE_PRINTF printf
#endif
// The attribute has the compiler check the arguments against the format: parameter 2 is the format
// and the values start at parameter 3.
void printKind(int kind, const char* format, ...) __attribute__((format(RYN_CONSOLE_PRINTF, 2, 3)));
void printKind(int kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    addText(kind, vformat(format, args));
    va_end(args);
}

// Accepts names that splitLine returns unchanged as one word: no blanks, quotes or backslashes.
// "r.scale" and "_x1" pass, while "2d" and ".x" fail on their first character.
bool validName(const char* name) {
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxNameLength) {
        return false;
    }
    // Compares ASCII ranges directly instead of calling isalpha, so the result does not depend on
    // the locale or on char being signed.
    const auto isLetter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!isLetter(name[0])) {
        return false;
    }
    for (const char* p = name; *p != '\0'; ++p) {
        if (!isLetter(*p) && !(*p >= '0' && *p <= '9') && *p != '.') {
            return false;
        }
    }
    return true;
}

// The last gate before the table. A taken name is refused rather than replaced, so the first
// registration wins and a running command's entry is never swapped under it.
bool addEntry(const char* name, Entry entry) {
    if (!validName(name)) {
        printKind(RYN_CONSOLE_ERROR,
                  "cannot register \"%s\": a name is 1 to %d letters, digits, '_' or '.', "
                  "starting with a letter or '_'",
                  name != nullptr ? name : "(null)", static_cast<int>(kMaxNameLength));
        return false;
    }
    if (state.entries.count(name) != 0) {
        printKind(RYN_CONSOLE_ERROR, "cannot register \"%s\": the name is taken", name);
        return false;
    }
    state.entries.emplace(name, std::move(entry));
    return true;
}

const char* const kNoStorageOrBounds = "no storage, or bounds out of order";

// Every register call ends here: refused with its reason when it has one,
// else added under name with its help text.
bool registerEntry(const char* name, Entry entry, const char* help, const char* refusal) {
    // The caller's own refusal is reported before the name is looked at, so a call with both a bad
    // pointer and a bad name prints one message, not two.
    if (refusal != nullptr) {
        printKind(RYN_CONSOLE_ERROR, "cannot register \"%s\": %s", name ? name : "(null)", refusal);
        return false;
    }
    entry.help = help != nullptr ? help : "";
    return addEntry(name, std::move(entry));
}

// Reads the variable through its pointer at the time of the call, so changes the program made
// itself show up too. %g keeps six significant digits: 0.1234567 is shown as 0.123457 although the
// stored value is untouched. A command yields an empty string.
std::string valueText(const Entry& e) {
    char buf[64];
    switch (e.kind) {
    case Kind::Float:
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*e.f));
        return buf;
    case Kind::Int:
        std::snprintf(buf, sizeof buf, "%d", *e.i);
        return buf;
    case Kind::Bool:
        return *e.b ? "true" : "false";
    case Kind::Command:
        break;
    }
    return std::string();
}

// Sets a variable from text: a value out of bounds is clamped (with a
// warning) rather than refused, as a slider would; text that is no value is
// refused.
bool setVariable(const std::string& name, Entry& e, const std::string& text) {
    switch (e.kind) {
    case Kind::Float: {
        float v = 0.0f;
        if (!ryn::gui::parseFloat(text, &v)) {
            printKind(RYN_CONSOLE_ERROR, "%s: \"%s\" is not a number", name.c_str(), text.c_str());
            return false;
        }
        // parseFloat lets only finite numbers through, so these comparisons never meet a NaN. With
        // bounds [0, 1], 3.5 becomes min(max(3.5, 0), 1) = 1.
        if (v < e.fmin || v > e.fmax) {
            const float clamped = std::min(std::max(v, e.fmin), e.fmax);
            printKind(RYN_CONSOLE_WARNING, "%s: %g is outside [%g, %g]; clamped to %g",
                      name.c_str(), static_cast<double>(v), static_cast<double>(e.fmin),
                      static_cast<double>(e.fmax), static_cast<double>(clamped));
            v = clamped;
        }
        *e.f = v;
        break;
    }
    case Kind::Int: {
        long long v = 0;
        if (!ryn::gui::parseInt(text, &v)) {
            printKind(RYN_CONSOLE_ERROR, "%s: \"%s\" is not a whole number", name.c_str(),
                      text.c_str());
            return false;
        }
        // Compared and clamped as long long, before the cast to int. With bounds [0, 10], a number
        // of twenty nines saturates in parseInt at the largest long long and ends as 10, where an
        // early cast could have wrapped to anything.
        if (v < e.imin || v > e.imax) {
            const long long clamped = std::min<long long>(std::max<long long>(v, e.imin), e.imax);
            // Shows the typed text instead of v, because v may already be the saturated number and
            // not what was entered.
            printKind(RYN_CONSOLE_WARNING, "%s: %s is outside [%d, %d]; clamped to %lld",
                      name.c_str(), text.c_str(), e.imin, e.imax, clamped);
            v = clamped;
        }
        *e.i = static_cast<int>(v);
        break;
    }
    case Kind::Bool: {
        bool v = false;
        // The current value goes in as well, since "toggle" is defined by it.
        if (!ryn::gui::parseBool(text, *e.b, &v)) {
            printKind(RYN_CONSOLE_ERROR,
                      "%s: \"%s\" is not a truth value (1/0, on/off, true/false, yes/no, toggle)",
                      name.c_str(), text.c_str());
            return false;
        }
        *e.b = v;
        break;
    }
    // Callers sort commands out first: runArgs by branching on kind, variableArg by refusing them.
    case Kind::Command:
        return false;
    }
    // Read back from the variable after the write, so the echo shows the value that took effect,
    // clamping included.
    printKind(RYN_CONSOLE_INFO, "%s = %s", name.c_str(), valueText(e).c_str());
    return true;
}

void unknownName(const std::string& name) {
    printKind(RYN_CONSOLE_ERROR, "unknown command or variable \"%s\" (try \"list\")", name.c_str());
}

// Runs a split line; args must hold at least the name. A command is called with all the words,
// while a variable is shown when it stands alone and set when one value follows. The result for a
// command is true whatever the command itself ran into, because fn reports nothing back here.
bool runArgs(const std::vector<std::string>& args) {
    const auto it = state.entries.find(args[0]);
    if (it == state.entries.end()) {
        unknownName(args[0]);
        return false;
    }
    Entry& e = it->second;
    if (e.kind == Kind::Command) {
        // Laid out like main's argv: the name first, then the arguments, then a null that argc
        // does not count. The pointers lead into args, so a command must copy what it wants to
        // keep after it returns.
        std::vector<const char*> argv;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
        }
        argv.push_back(nullptr);
        // Copied out: the command may unregister itself or others.
        const rynConsoleCommand fn = e.fn;
        void* user = e.user;
        // After this call it and e may refer to an erased entry, so nothing below may use them.
        fn(static_cast<int>(args.size()), argv.data(), user);
        return true;
    }
    if (args.size() == 1) {
        printKind(RYN_CONSOLE_INFO, "%s = %s", args[0].c_str(), valueText(e).c_str());
        return true;
    }
    if (args.size() == 2) {
        return setVariable(args[0], e, args[1]);
    }
    printKind(RYN_CONSOLE_ERROR, "usage: %s [VALUE]", args[0].c_str());
    return false;
}

// The common path for typed lines, rynConsoleExecute and lines of command files. It knows no
// comments: execFile skips lines starting with '#', but here '#' would be looked up as a name.
bool executeLine(const char* line) {
    const size_t length = std::strlen(line);
    if (length > RYN_CONSOLE_MAX_LINE) {
        printKind(RYN_CONSOLE_ERROR, "line too long: %zu characters (at most %d); not run", length,
                  RYN_CONSOLE_MAX_LINE);
        return false;
    }
    std::vector<std::string> args;
    std::string error;
    if (!ryn::gui::splitLine(line, args, error)) {
        printKind(RYN_CONSOLE_ERROR, "%s", error.c_str());
        return false;
    }
    // A blank line is not a failure, so a caller that tests the result sees success.
    if (args.empty()) {
        return true;
    }
    return runArgs(args);
}

// ---- Built-in commands ----

void helpCommand(int argc, const char** argv, void*) {
    if (argc < 2) {
        printKind(RYN_CONSOLE_INFO,
                  "Type a command and its arguments, or a variable's name to see it and a value "
                  "to set it.\n"
                  "Tab completes names, Up/Down walk the history; grave or F1 closes the "
                  "console, F2 shows the tuning windows.\n"
                  "\"list [PREFIX]\" lists the names, \"help NAME\" tells one.\n"
                  "File names (exec, screenshot) are relative to the resource folder and must "
                  "stay in it: no absolute names, no '..' or links leading out.");
        return;
    }
    const auto it = state.entries.find(argv[1]);
    if (it == state.entries.end()) {
        unknownName(argv[1]);
        return;
    }
    const Entry& e = it->second;
    const char* kind = e.kind == Kind::Command ? "command"
                       : e.kind == Kind::Float ? "float"
                       : e.kind == Kind::Int   ? "int"
                                               : "bool";
    std::string bounds;
    char buf[96];
    // Bool variables and commands have no range, so their bounds text stays empty and the line
    // reads like "fps (command): ...".
    if (e.kind == Kind::Float) {
        std::snprintf(buf, sizeof buf, " in [%g, %g]", static_cast<double>(e.fmin),
                      static_cast<double>(e.fmax));
        bounds = buf;
    } else if (e.kind == Kind::Int) {
        std::snprintf(buf, sizeof buf, " in [%d, %d]", e.imin, e.imax);
        bounds = buf;
    }
    printKind(RYN_CONSOLE_INFO, "%s (%s%s): %s", it->first.c_str(), kind, bounds.c_str(),
              e.help.empty() ? "no help" : e.help.c_str());
}

// Prints in name order because the map is sorted. Without an argument the prefix is empty and
// matches every name.
void listCommand(int argc, const char** argv, void*) {
    const std::string prefix = argc >= 2 ? argv[1] : "";
    int count = 0;
    for (const auto& [name, e] : state.entries) {
        // For a name shorter than the prefix, compare uses what there is and returns nonzero, so
        // it is skipped without a length test.
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        ++count;
        if (e.kind == Kind::Command) {
            // Pads the name to 20 columns so the help texts line up; a longer name is not cut but
            // pushes its help to the right.
            printKind(RYN_CONSOLE_INFO, "  %-20s %s", name.c_str(), e.help.c_str());
        } else {
            const std::string shown = name + " = " + valueText(e);
            printKind(RYN_CONSOLE_INFO, "  %-20s %s", shown.c_str(), e.help.c_str());
        }
    }
    if (count == 0) {
        printKind(RYN_CONSOLE_WARNING, "nothing starts with \"%s\"", prefix.c_str());
    }
}

// The checks that set and get share. It returns the entry, or null once the reason is printed, so
// callers simply stop on null. wanted counts the command word too: "set NAME VALUE" is 3.
Entry* variableArg(int argc, const char** argv, int wanted, const char* usage) {
    if (argc != wanted) {
        printKind(RYN_CONSOLE_ERROR, "usage: %s", usage);
        return nullptr;
    }
    const auto it = state.entries.find(argv[1]);
    if (it == state.entries.end()) {
        unknownName(argv[1]);
        return nullptr;
    }
    if (it->second.kind == Kind::Command) {
        printKind(RYN_CONSOLE_ERROR, "\"%s\" is a command, not a variable", argv[1]);
        return nullptr;
    }
    return &it->second;
}

void setCommand(int argc, const char** argv, void*) {
    if (Entry* e = variableArg(argc, argv, 3, "set NAME VALUE")) {
        setVariable(argv[1], *e, argv[2]);
    }
}

void getCommand(int argc, const char** argv, void*) {
    if (Entry* e = variableArg(argc, argv, 2, "get NAME")) {
        printKind(RYN_CONSOLE_INFO, "%s = %s", argv[1], valueText(*e).c_str());
    }
}

// ---- File names ----

namespace fs = std::filesystem;

// What whereNameLeads found. Anything but Inside is a refusal, and nameAllowed has a separate
// wording for each.
enum class Where { Inside, Absolute, Leaves, LeavesThroughLink };

// Both characters count on every platform, so "a\..\..\b" is seen as climbing out even where a
// backslash is an ordinary character in file names.
bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Folds A to Z only. Other UTF-8 bytes must match exactly, so names that differ in the case of an
// accented letter are different.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// True when path is folder or lies below it; both are canonical.
bool within(const fs::path& folder, const fs::path& path) {
    const std::string f = folder.generic_u8string();
    const std::string p = path.generic_u8string();
    if (p.compare(0, f.size(), f) != 0) {
        return false;
    }
    // A shared prefix is not enough: "/data/res2" starts with "/data/res" but is its neighbour.
    // The next character must be a slash, unless the folder itself ends in one, as "/" does.
    return p.size() == f.size() || f.back() == '/' || p[f.size()] == '/';
}

// The entry of folder the file system module would take for part: the exact
// name, else the first that equals it ignoring ASCII case. Empty: none.
std::string entryFor(const fs::path& folder, const std::string& part) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // an entry and reaches the link check in whereNameLeads.
    if (fs::symlink_status(folder / fs::u8path(part), error).type() != fs::file_type::not_found &&
        !error) {
        return part;
    }
    std::string found;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().u8string();
        // A directory is listed in no fixed order, so the smallest matching name is chosen to get
        // the same answer each time. With "Maps" and "maps" present, "MAPS" gives "Maps", since
        // capitals sort first.
        if (sameIgnoringCase(name, part) && (found.empty() || name < found)) {
            found = name;
        }
    }
    return found;
}

// Where a console file name leads. Names are relative to the resource folder
// and stay in it, after '..' and symbolic links: a config from someone else
// must not read or overwrite the player's other files.
Where whereNameLeads(const std::string& name) {
    // A drive prefix counts as absolute even without a slash after it: on Windows "C:x" is
    // relative to that drive's current folder, not to the resource folder.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
    if ((!name.empty() && isSeparator(name[0])) || drive) {
        return Where::Absolute;
    }
    std::vector<std::string> parts;
    // First pass, on the text alone: how many folders below the root the name stands. For
    // "a/../../b" it goes 1, 0, -1 and the name is refused before the disk is touched, whether or
    // not "a" exists.
    int depth = 0;
    for (size_t at = 0; at <= name.size();) {
        size_t end = at;
        while (end < name.size() && !isSeparator(name[end])) {
            ++end;
        }
        const std::string part = name.substr(at, end - at);
        at = end + 1;
        // Doubled and trailing separators give empty parts, and "." stays in place, so neither
        // changes the depth.
        if (part.empty() || part == ".") {
            continue;
        }
        depth += part == ".." ? -1 : 1;
        if (depth < 0) {
            return Where::Leaves;
        }
        parts.push_back(part);
    }
    // Links: each part that exists is followed to where it really is. Without
    // a resource folder on disk nothing opens anyway.
    const char* resources = rynFileSystemGetResourcePath();
    std::error_code error;
    // The root is resolved as well, because within compares canonical paths. If the resource
    // folder were reached through a link, an unresolved root would match nothing below it.
    const fs::path root = resources != nullptr ? fs::canonical(fs::u8path(resources), error) : "";
    if (resources == nullptr || error) {
        return Where::Inside;
    }
    fs::path at = root;
    // Second pass, on the disk. at is always the real place reached so far, so ".." steps up from
    // where a link leads and not from where the link lies.
    for (const std::string& part : parts) {
        if (part == "..") {
            at = at.parent_path();
            // Needed although the depth was checked above, since a link can land nearer the root
            // than its name suggests. With link pointing to a folder x directly in the root,
            // "d/e/link/../.." has depth 1 by its text, yet it goes from x to the root and then
            // out of it.
            if (!within(root, at)) {
                return Where::Leaves;
            }
            continue;
        }
        const std::string entry = entryFor(at, part);
        if (entry.empty()) {
            return Where::Inside; // the rest does not exist: nothing to follow
        }
        const fs::path next = at / fs::u8path(entry);
        // Resolves a whole chain of links at once, so a link to a link is judged by its final
        // target.
        const fs::path real = fs::canonical(next, error);
        if (error) {
            // A link to nowhere: writing through it makes a file wherever it points.
            return fs::is_symlink(fs::symlink_status(next, error)) ? Where::LeavesThroughLink
                                                                   : Where::Inside;
        }
        if (!within(root, real)) {
            return Where::LeavesThroughLink;
        }
        // Goes on from the resolved folder, which has just been shown to lie within the root, so
        // the next part starts from a checked place.
        at = real;
    }
    return Where::Inside;
}

// The file-name rule of exec and screenshot; false, with the reason, when
// the name breaks it.
bool nameAllowed(const char* command, const char* name, const char* notDone) {
    const char* why = nullptr;
    switch (whereNameLeads(name)) {
    case Where::Inside:
        return true;
    case Where::Absolute:
        why = "is not relative to the resource folder";
        break;
    case Where::Leaves:
        why = "leads out of the resource folder";
        break;
    case Where::LeavesThroughLink:
        why = "leads out of the resource folder through a link";
        break;
    }
    printKind(RYN_CONSOLE_ERROR, "%s: \"%s\" %s; %s", command, name, why, notDone);
    return false;
}

// ---- Command files ----

// One line of the file without its line break (and a '\r' before it); false
// at the end. Only the first RYN_CONSOLE_MAX_LINE + 1 characters are kept;
// length counts them all. bytesLeft is the file's budget, spent as it is
// read; cut is set when it ran out before the line's end.
bool readLine(FILE* f, std::string& line, size_t& length, size_t& bytesLeft, bool& cut) {
    line.clear();
    length = 0;
    cut = false;
    bool any = false;
    for (;;) {
        if (bytesLeft == 0) {
            // Budget spent: one more byte is tried to tell a file of exactly the limit, where EOF
            // follows, from a longer one. That byte is lost, which does no harm as execFile stops
            // on cut.
            const int next = std::fgetc(f);
            cut = next != EOF;
            // Makes the function return true for a cut line even if no byte of it was kept;
            // otherwise the caller would take it for the normal end of the file.
            any = any || cut;
            break;
        }
        const int c = std::fgetc(f);
        if (c == EOF) {
            break;
        }
        // Line breaks and dropped characters are charged too, so a file that is one endless line
        // still comes to an end.
        --bytesLeft;
        any = true;
        if (c == '\n') {
            break;
        }
        ++length;
        // Keeps one character more than the limit to leave room for a '\r'. A line of exactly the
        // maximum length with a Windows line break then fits whole and is back at the limit once
        // the '\r' is removed.
        if (line.size() <= RYN_CONSOLE_MAX_LINE) {
            line += static_cast<char>(c);
        }
    }
    // length == line.size() means that nothing was dropped. In a longer line the last kept
    // character is somewhere in the middle, and a '\r' there is not part of the line break.
    if (!line.empty() && line.back() == '\r' && length == line.size()) {
        line.pop_back();
        --length;
    }
    return any;
}

// Runs a command file; false when it cannot be opened or runs too deep.
bool execFile(const char* name, bool quietWhenMissing) {
    // Depths 0 to 7 may run, so a ninth file nested in eight others is refused. This ends a file
    // that execs itself.
    if (state.execDepth >= kMaxExecDepth) {
        printKind(RYN_CONSOLE_ERROR, "exec %s: files nested more than %d deep; not run", name,
                  kMaxExecDepth);
        return false;
    }
    if (!nameAllowed("exec", name, "not run")) {
        return false;
    }
    // Only the outermost file refills the budget. If nested ones did, a file that runs many others
    // would never use it up.
    if (state.execDepth == 0) {
        state.execCommandsLeft = kMaxExecCommands;
        state.execBudgetSaid = false;
    }
    FILE* f = rynFileSystemOpenFile(name, "rb");
    if (f == nullptr) {
        if (!quietWhenMissing) {
            printKind(RYN_CONSOLE_ERROR, "exec: cannot open \"%s\"", name);
        }
        return false;
    }
    // Raised only after the file is open, so the early returns above have nothing to undo. Every
    // way out of the loop passes the matching decrement and fclose below.
    ++state.execDepth;
    std::string line;
    size_t length = 0;
    size_t bytesLeft = kMaxExecFileBytes;
    bool cut = false;
    int number = 0;
    while (readLine(f, line, length, bytesLeft, cut)) {
        // Counts blank and comment lines too, so the number in a message is the one an editor
        // shows.
        ++number;
        if (cut) {
            // A line cut short is never run.
            printKind(RYN_CONSOLE_ERROR, "exec %s: longer than %zu bytes; the rest is not read",
                      name, kMaxExecFileBytes);
            break;
        }
        const size_t start = line.find_first_not_of(" \t");
        // A '#' starts a comment only as the first character after blanks; later in a line it is
        // ordinary text. Skipped lines cost nothing from the budget.
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // Once the budget is gone the enclosing files stop here as well, at their next line that
        // is neither blank nor a comment, so the whole tree ends.
        if (state.execCommandsLeft <= 0) {
            if (!state.execBudgetSaid) {
                printKind(RYN_CONSOLE_ERROR,
                          "exec %s, line %d: more than %d commands in one exec, the files it "
                          "runs included; the rest is not run",
                          name, number, kMaxExecCommands);
                state.execBudgetSaid = true;
            }
            break;
        }
        --state.execCommandsLeft;
        // Tested on length and not on line.size(), because readLine throws away the characters
        // beyond the limit and the message needs the full count.
        if (length > RYN_CONSOLE_MAX_LINE) {
            printKind(RYN_CONSOLE_ERROR,
                      "exec %s, line %d: too long, %zu characters (at most %d); not run", name,
                      number, length, RYN_CONSOLE_MAX_LINE);
            continue;
        }
        // A failed line does not stop the file; the specific error was printed already and the
        // message below adds where it happened. A nested exec that could not run does not count as
        // failed here, since runArgs returns true for commands.
        if (!executeLine(line.c_str() + start)) {
            printKind(RYN_CONSOLE_ERROR, "exec %s, line %d failed; going on", name, number);
        }
    }
    --state.execDepth;
    std::fclose(f);
    // True means that the file was opened, not that all its lines succeeded or were reached.
    return true;
}

void execCommand(int argc, const char** argv, void*) {
    if (argc != 2) {
        printKind(RYN_CONSOLE_ERROR, "usage: exec FILE");
        return;
    }
    execFile(argv[1], false);
}

// Tests by opening, through the same file layer that exec reads with, so the name is resolved in
// the same way.
bool fileExists(const std::string& name) {
    FILE* f = rynFileSystemOpenFile(name.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    std::fclose(f);
    return true;
}

void screenshotCommand(int argc, const char** argv, void*) {
    std::string name;
    if (argc >= 2) {
        if (!nameAllowed("screenshot", argv[1], "not taken")) {
            return;
        }
        name = argv[1];
    } else {
        // Numbered so that a series of shots keeps every picture.
        for (int n = 0; n < 1000 && name.empty(); ++n) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "screenshot%03d.tga", n);
            if (!fileExists(buf)) {
                name = buf;
            }
        }
        if (name.empty()) {
            printKind(RYN_CONSOLE_ERROR, "screenshot: every name up to screenshot999.tga is taken");
            return;
        }
    }
    ryn::gui::requestScreenshot(name);
}

void fpsCommand(int argc, const char** argv, void*) {
    // Without an argument the command flips the graph. With one, parseBool overwrites this value,
    // and "toggle" works there too.
    bool shown = !ryn::gui::fpsShown();
    if (argc >= 2 && !ryn::gui::parseBool(argv[1], ryn::gui::fpsShown(), &shown)) {
        printKind(RYN_CONSOLE_ERROR, "usage: fps [on|off]");
        return;
    }
    ryn::gui::setFpsShown(shown);
}

// Writes to the table directly, without addEntry's checks. emplace ignores a name that is already
// there, so a second built-in of the same name would be dropped without a message.
void registerBuiltIn(const char* name, rynConsoleCommand fn, const char* help) {
    Entry e;
    e.kind = Kind::Command;
    e.builtIn = true;
    e.fn = fn;
    e.help = help;
    state.entries.emplace(name, std::move(e));
}

// Called on a fresh State, before the program can register anything, so these names are taken
// first and later attempts to use them are refused.
void registerBuiltIns() {
    registerBuiltIn("help", helpCommand, "help [NAME]: how to use the console, or what NAME is");
    registerBuiltIn("list", listCommand, "list [PREFIX]: the commands and variables");
    registerBuiltIn("set", setCommand, "set NAME VALUE: sets a variable");
    registerBuiltIn("get", getCommand, "get NAME: shows a variable");
    registerBuiltIn("exec", execCommand,
                    "exec FILE: runs a file of commands in the resource folder");
    registerBuiltIn("screenshot", screenshotCommand,
                    "screenshot [FILE]: a TGA of the next frame, without the console, "
                    "in the resource folder");
    registerBuiltIn("fps", fpsCommand, "fps [on|off]: the frame-time graph");
    registerBuiltIn("tune", ryn::gui::tuneCommand,
                    "tune WINDOW LABEL VALUE: sets a control of a tuning window");
}

// ---- Completion and history ----

struct Completion {
    std::string word;                    // what replaces the word
    std::vector<std::string> candidates; // more than one: the prefix was ambiguous
};

// Matches the word against all names, whether it stands first on the line or later, so "set r.s"
// completes variable names too. When several fit, they are also printed to the console.
Completion complete(const std::string& word) {
    Completion c;
    c.word = word;
    for (const auto& entry : state.entries) {
        if (entry.first.compare(0, word.size(), word) == 0) {
            c.candidates.push_back(entry.first);
        }
    }
    if (c.candidates.empty()) {
        return c;
    }
    if (c.candidates.size() == 1) {
        // The space shows that the name is complete and lets the user type the argument at once.
        c.word = c.candidates[0] + " ";
        return c;
    }
    // Shrinks the first candidate to what all of them share. All begin with word, so the result is
    // never shorter than what was typed: "s" with "screenshot" and "set" stays "s", and the
    // printed list shows the choice.
    std::string common = c.candidates[0];
    for (const std::string& name : c.candidates) {
        size_t n = 0;
        while (n < common.size() && n < name.size() && common[n] == name[n]) {
            ++n;
        }
        common.resize(n);
    }
    c.word = common;
    std::string listed;
    for (const std::string& name : c.candidates) {
        listed += listed.empty() ? name : "  " + name;
    }
    printKind(RYN_CONSOLE_INFO, "%s", listed.c_str());
    return c;
}

// The line with the word before the cursor completed.
std::string completeAt(const std::string& text, size_t cursor, size_t* wordStart,
                       std::string* replacement) {
    // Walks back to the last blank. Quotes are not considered, which suits names since they
    // contain neither quotes nor blanks.
    size_t start = cursor;
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\t') {
        --start;
    }
    const Completion c = complete(text.substr(start, cursor - start));
    *wordStart = start;
    *replacement = c.word;
    // Text behind the cursor is kept. In "set r.s 2" with the cursor after "r.s", only that word
    // is replaced and " 2" still follows.
    return text.substr(0, start) + c.word + text.substr(cursor);
}

void historyAdd(const std::string& line) {
    // Only a direct repeat is left out, so running one line ten times takes one step of Up to
    // pass, while older copies keep their place.
    if (!state.history.empty() && state.history.back() == line) {
        return;
    }
    state.history.push_back(line);
    if (state.history.size() > kKeptHistory) {
        // Moves every index down by one, so a historyPos from before no longer fits; runTyped
        // resets it right after the call.
        state.history.erase(state.history.begin());
    }
}

// Called by ImGui while the field is being edited. The text must be changed through DeleteChars
// and InsertChars, which keep ImGui's length and cursor right, and not by writing to state.input.
int inputCallback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
        size_t start = 0;
        std::string replacement;
        completeAt(std::string(data->Buf, static_cast<size_t>(data->BufTextLen)),
                   static_cast<size_t>(data->CursorPos), &start, &replacement);
        // Deleting up to the cursor leaves the cursor at the start of the word, so the insertion
        // below goes in there and moves it behind the new text.
        data->DeleteChars(static_cast<int>(start), data->CursorPos - static_cast<int>(start));
        data->InsertChars(data->CursorPos, replacement.c_str());
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        const int count = static_cast<int>(state.history.size());
        const int before = state.historyPos;
        // With three lines in the history, Up goes from -1 to 2, 1, 0 and stays at 0. Down goes
        // back up to 2 and then to -1, which empties the field.
        if (data->EventKey == ImGuiKey_UpArrow && count > 0) {
            state.historyPos =
                state.historyPos == -1 ? count - 1 : std::max(0, state.historyPos - 1);
        } else if (data->EventKey == ImGuiKey_DownArrow && state.historyPos != -1) {
            state.historyPos = state.historyPos + 1 >= count ? -1 : state.historyPos + 1;
        }
        // Pressing Up on the oldest line changes nothing, so edits made to the recalled text are
        // not overwritten.
        if (before != state.historyPos) {
            const char* text = state.historyPos >= 0
                                   ? state.history[static_cast<size_t>(state.historyPos)].c_str()
                                   : "";
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, text);
        }
    }
    return 0;
}

void runTyped(const char* line) {
    std::string text(line);
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return;
    }
    // Recorded before it runs, so a line that fails can be fetched back with Up and corrected. The
    // echo comes first as well, which puts the command's output below it.
    historyAdd(text);
    state.historyPos = -1;
    printKind(RYN_CONSOLE_INPUT, "> %s", text.c_str());
    executeLine(text.c_str());
}

ImVec4 lineColor(int kind) {
    switch (kind) {
    case RYN_CONSOLE_WARNING:
        return ImVec4(1.0f, 0.8f, 0.3f, 1.0f);
    case RYN_CONSOLE_ERROR:
        return ImVec4(1.0f, 0.4f, 0.4f, 1.0f);
    case RYN_CONSOLE_INPUT:
        return ImVec4(0.5f, 0.8f, 1.0f, 1.0f);
    default:
        return ImVec4(0.85f, 0.85f, 0.85f, 1.0f);
    }
}

} // namespace

namespace ryn::gui {

bool consoleOpen() {
    return state.open;
}

// A missing startup file is normal and stays silent; other problems, such as a line that fails,
// are reported as with exec.
void consoleRunStartup() {
    execFile(kStartupFile, true);
}

// Splits much as a shell does: say "two words" it\'s gives say, two words and it's. Quoted and
// plain pieces that touch form one argument, so a"b c"d is ab cd. When it fails, args is empty and
// error holds the reason.
bool splitLine(const std::string& line, std::vector<std::string>& args, std::string& error) {
    args.clear();
    std::string current;
    // Kept apart from current being empty, since "" must yield an argument while plain blanks must
    // not.
    bool inWord = false;
    char quote = '\0';
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Handled before the backslash, because within single quotes a backslash is an ordinary
        // character and only the closing quote ends the text.
        if (quote == '\'') {
            if (c == '\'') {
                quote = '\0';
            } else {
                current += c;
            }
            continue;
        }
        // The next character is taken as it is, outside quotes and in double quotes alike, so \n
        // gives an n and not a line break. A backslash at the very end has nothing to escape and
        // is kept.
        if (c == '\\' && i + 1 < line.size()) {
            current += line[++i];
            inWord = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"') {
                quote = '\0';
            } else {
                current += c;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true; // "" is an empty argument
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) {
                args.push_back(current);
                current.clear();
                inWord = false;
            }
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quote != '\0') {
        error = std::string("unterminated ") + (quote == '"' ? "double" : "single") + " quote";
        args.clear();
        return false;
    }
    if (inWord) {
        args.push_back(current);
    }
    return true;
}

bool parseFloat(const std::string& text, float* value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // The whole text must be used up, so "1.5x" fails. Overflow gives infinity and is refused with
    // "inf" and "nan", while a number too small for a float that became 0 is accepted as 0. The
    // search for blanks is needed because strtof skips leading ones.
    if (*end != '\0' || !std::isfinite(v) || (errno == ERANGE && v != 0.0f) ||
        text.find_first_of(" \t") != std::string::npos) {
        return false;
    }
    *value = v;
    return true;
}

bool parseInt(const std::string& text, long long* value) {
    if (text.empty() || text.find_first_of(" \t") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10); // "010" is ten, not octal
    // Refuses "12a" and "1.5", and also text without digits, where end stays at the start.
    if (*end != '\0') {
        return false;
    }
    *value = v; // out of range saturates, then clamps to the bounds
    return true;
}

// Ignores ASCII case. On failure value is left alone, so callers can fill in a default first.
bool parseBool(const std::string& text, bool current, bool* value) {
    std::string t;
    for (char c : text) {
        t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (t == "1" || t == "on" || t == "true" || t == "yes") {
        *value = true;
    } else if (t == "0" || t == "off" || t == "false" || t == "no") {
        *value = false;
    } else if (t == "toggle") {
        *value = !current;
    } else {
        return false;
    }
    return true;
}

// Draws one frame of the window across the top 40% of the screen, and runs a typed line from
// within that frame.
void consoleDraw() {
    const ImGuiIO& io = ImGui::GetIO();
    const float height = std::floor(io.DisplaySize.y * 0.4f);
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, height));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("##ryn console", nullptr, flags);
    // The room for the input row. As a negative height it makes the child window below fill
    // everything except this much.
    const float footer = ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("##lines", ImVec2(0.0f, -footer), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    const int count = static_cast<int>(state.lines.size());
    ImGuiListClipper clipper;
    // Only the rows in view are drawn, so a full ring of 2000 lines costs little. With no lines
    // the inner loop never runs, and the modulo by the size is never reached.
    clipper.Begin(count);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const Line& line =
                state.lines[(state.first + static_cast<size_t>(i)) % state.lines.size()];
            ImGui::PushStyleColor(ImGuiCol_Text, lineColor(line.kind));
            ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
            ImGui::PopStyleColor();
        }
    }
    // Comes after the last row, so the position scrolled to is the end of the list. Lines added by
    // a command typed below appear and scroll in the next frame.
    if (state.scrollToBottom) {
        ImGui::SetScrollHereY(1.0f);
        state.scrollToBottom = false;
    }
    ImGui::EndChild();
    ImGui::PushItemWidth(-1.0f);
    const ImGuiInputTextFlags inputFlags = ImGuiInputTextFlags_EnterReturnsTrue |
                                           ImGuiInputTextFlags_CallbackCompletion |
                                           ImGuiInputTextFlags_CallbackHistory;
    bool reclaim = false;
    if (ImGui::InputText("##input", state.input, sizeof state.input, inputFlags, inputCallback)) {
        // Copied and cleared before running, so the command works on its own text even if it
        // resets state. By now the loop over the lines is finished, so a command may add or clear
        // lines freely.
        const std::string line = state.input;
        state.input[0] = '\0';
        runTyped(line.c_str());
        reclaim = true;
    }
    ImGui::PopItemWidth();
    ImGui::SetItemDefaultFocus();
    if (reclaim || state.focusInput) {
        // -1 means the item just drawn, the input field. Enter ends the editing in ImGui, so
        // without this the user would have to click before typing the next command.
        ImGui::SetKeyboardFocusHere(-1);
        state.focusInput = false;
    }
    ImGui::End();
}

} // namespace ryn::gui

extern "C" {

void rynConsoleInit(void) {
    // Shuts a running console down first, which keeps overlayAcquire and overlayRelease in pairs
    // when init is called twice.
    if (state.started) {
        rynConsoleDeInit();
    }
    // Also discards lines printed and names registered before init, so registration has to come
    // after it.
    state = State{};
    state.started = true;
    registerBuiltIns();
    ryn::gui::overlayAcquire();
}

void rynConsoleDeInit(void) {
    // Makes a second call harmless; otherwise the overlay would be released more often than it was
    // acquired.
    if (!state.started) {
        return;
    }
    ryn::gui::overlayRelease();
    state = State{};
}

// Works on a va_list of its own because C variadic arguments cannot be passed on to printKind; the
// warning and error versions do the same. Line breaks in the text start new rows.
void rynConsolePrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    addText(RYN_CONSOLE_INFO, vformat(format, args));
    va_end(args);
}

void rynConsoleWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    addText(RYN_CONSOLE_WARNING, vformat(format, args));
    va_end(args);
}

void rynConsoleError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    addText(RYN_CONSOLE_ERROR, vformat(format, args));
    va_end(args);
}

// user is handed back unchanged at each call and is not owned, so it must stay valid until the
// command is unregistered or the console shut down.
bool rynConsoleRegisterCommand(const char* name, rynConsoleCommand fn, void* user,
                               const char* help) {
    Entry e;
    e.kind = Kind::Command;
    e.fn = fn;
    e.user = user;
    return registerEntry(name, std::move(e), help, fn == nullptr ? "no function" : nullptr);
}

bool rynConsoleRegisterFloat(const char* name, float* value, float min, float max,
                             const char* help) {
    Entry e;
    e.kind = Kind::Float;
    e.f = value;
    e.fmin = min;
    e.fmax = max;
    // Written as !(min <= max) so that a NaN bound is refused too; min > max would be false for
    // NaN and let it in.
    return registerEntry(name, std::move(e), help,
                         value == nullptr || !(min <= max) ? kNoStorageOrBounds : nullptr);
}

bool rynConsoleRegisterInt(const char* name, int* value, int min, int max, const char* help) {
    Entry e;
    e.kind = Kind::Int;
    e.i = value;
    e.imin = min;
    e.imax = max;
    return registerEntry(name, std::move(e), help,
                         value == nullptr || min > max ? kNoStorageOrBounds : nullptr);
}

bool rynConsoleRegisterBool(const char* name, bool* value, const char* help) {
    Entry e;
    e.kind = Kind::Bool;
    e.b = value;
    return registerEntry(name, std::move(e), help, value == nullptr ? "no storage" : nullptr);
}

// Must be called before a variable's storage goes away, since the entry keeps the pointer. Returns
// false for null, for unknown names and for built-ins, without printing anything.
bool rynConsoleUnregister(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const auto it = state.entries.find(name);
    if (it == state.entries.end() || it->second.builtIn) {
        return false;
    }
    state.entries.erase(it);
    return true;
}

// Runs a line as if typed, but without the echo and the history entry that runTyped adds. A null
// line counts as failure.
bool rynConsoleExecute(const char* line) {
    return line != nullptr && executeLine(line);
}

void rynConsoleOpen(void) {
    // consoleToggled is told only of real changes, so opening an open console does nothing. The
    // state is set first, so consoleOpen already gives the new answer during that call.
    if (!state.open) {
        state.open = true;
        state.focusInput = true;
        state.scrollToBottom = true;
        ryn::gui::consoleToggled();
    }
}

void rynConsoleClose(void) {
    if (state.open) {
        state.open = false;
        ryn::gui::consoleToggled();
    }
}

bool rynConsoleIsOpen(void) {
    return state.open;
}

int rynConsoleGetLineCount(void) {
    return static_cast<int>(state.lines.size());
}

// Index 0 is the oldest row. In a full ring with first at 1, index 0 is slot 1 and index 1999 is
// slot (1 + 1999) % 2000 = 0. The returned pointer belongs to the ring, so copy the text before
// anything more is printed or cleared.
const char* rynConsoleGetLine(int index, int* kind) {
    if (index < 0 || static_cast<size_t>(index) >= state.lines.size()) {
        return nullptr;
    }
    const Line& line = state.lines[(state.first + static_cast<size_t>(index)) % state.lines.size()];
    if (kind != nullptr) {
        *kind = line.kind;
    }
    return line.text.c_str();
}

void rynConsoleClear(void) {
    state.lines.clear();
    // Goes with the clear above: the ring grows again from slot 0, and a leftover offset would
    // make the readers start in the middle.
    state.first = 0;
}

// Completes as Tab would with the cursor at the end of the line. A result that does not fit out is
// cut and still terminated; with no buffer the candidates are printed to the console all the same.
void rynTestingConsoleComplete(const char* line, char* out, int size) {
    const std::string text = line != nullptr ? line : "";
    size_t start = 0;
    std::string replacement;
    const std::string done = completeAt(text, text.size(), &start, &replacement);
    if (out != nullptr && size > 0) {
        std::snprintf(out, static_cast<size_t>(size), "%s", done.c_str());
    }
}

} // extern "C"
