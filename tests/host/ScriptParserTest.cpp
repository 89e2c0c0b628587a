/*
 * Checks how tour scripts and the runner's command line are turned into data, and the exact
 * wording of the errors when they cannot be. parseScript takes a text and the file name to quote,
 * loadScript reads the text from a path, and parseCommandLine takes arguments and a default assets
 * folder. Their results carry an optional error next to the parsed part, so failure is a value to
 * test rather than an exception. Error texts are compared whole, which makes a change of wording a
 * test failure here.
 */
#include "runner/ScriptParser.h"

#include <gtest/gtest.h>

#include "runner/CommandLine.h"

namespace {

using host::Command;
using Kind = Command::Kind;

// Parses a text that should hold a single command and returns it. It uses EXPECT because ASSERT
// works only in functions returning void; the checks therefore do not stop it, and an empty list
// has to be handled before taking element 0.
Command only(const std::string& line) {
    host::ParseResult r = host::parseScript(line, "t.tour");
    // The streamed part is evaluated only when the check fails, which is when there is an error to
    // dereference.
    EXPECT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.script.commands.size(), 1u);
    return r.script.commands.empty() ? Command{} : r.script.commands[0];
}

TEST(ScriptParser, EveryCommandForm) {
    // One row gives the complete expected command, including the fields its form does not use, so
    // a value that strays into the wrong field is caught.
    struct Case {
        const char* line;
        Kind kind;
        // Coordinates or distances first, then seconds where the form has them. A touch id is kept
        // apart: "move 1 2 3" gives {1, 2} here and 3 in touchId.
        std::vector<double> numbers;
        int touchId;
        const char* name;
        const char* prefType;
        const char* text;
        // Tells an expect-host line with an argument from one that names just the method, which an
        // empty text alone would leave open.
        bool hasArg;
    };
    // A "#" after a blank starts a comment for most forms here, as in "dump tree_a # comment".
    // Free text differs: type, expect-warning and string preferences keep it, so a colour such as
    // #0d47a1 survives. Runs of blanks inside free text stay as written, while the blank at the
    // end of the expect-host line is cut.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, {1.5}, 0, "", "", "", false},
        {"wait 0", Kind::Wait, {0}, 0, "", "", "", false},
        {"tap 683 384", Kind::Tap, {683, 384}, 0, "", "", "", false},
        {"down 10.5 -20", Kind::Down, {10.5, -20}, 0, "", "", "", false},
        {"move 1 2 3", Kind::Move, {1, 2}, 3, "", "", "", false},
        {"up 1 2 1", Kind::Up, {1, 2}, 1, "", "", "", false},
        {"drag 100 200 300 400 0.5", Kind::Drag, {100, 200, 300, 400, 0.5}, 0, "", "", "", false},
        {"pinch 683 384 100 300 0.5", Kind::Pinch, {683, 384, 100, 300, 0.5}, 0, "", "", "", false},
        {"back", Kind::Back, {}, 0, "", "", "", false},
        {"type Hello  world # not a comment", Kind::Type, {}, 0, "", "", "Hello  world # not a comment", false},
        {"shot home-1", Kind::Shot, {}, 0, "home-1", "", "", false},
        {"dump tree_a # comment", Kind::Dump, {}, 0, "tree_a", "", "", false},
        {"pref scaleRate float 0.85", Kind::Pref, {}, 0, "scaleRate", "float", "0.85", false},
        {"pref banner_pos_top bool true", Kind::Pref, {}, 0, "banner_pos_top", "bool", "true", false},
        {"pref count int -4 # four", Kind::Pref, {}, 0, "count", "int", "-4", false},
        {"pref moreapps_colorCode string #0d47a1", Kind::Pref, {}, 0, "moreapps_colorCode", "string", "#0d47a1", false},
        {"pref moreapp_name string [\"A\", \"B\"]",
         Kind::Pref,
         {},
         0,
         "moreapp_name",
         "string",
         "[\"A\", \"B\"]",
         false},
        {"pref empty string", Kind::Pref, {}, 0, "empty", "string", "", false},
        {"expect-scene MainScreen", Kind::ExpectScene, {}, 0, "MainScreen", "", "", false},
        {"expect-host showInterstitial", Kind::ExpectHost, {}, 0, "showInterstitial", "", "", false},
        {"expect-host PlayTextToSpeech Wash  the hands ",
         Kind::ExpectHost,
         {},
         0,
         "PlayTextToSpeech",
         "",
         "Wash  the hands",
         true},
        {"expect-warning cannot save 'a b.png' # whole",
         Kind::ExpectWarning,
         {},
         0,
         "",
         "",
         "cannot save 'a b.png' # whole",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Command cmd = only(c.line);
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.numbers, c.numbers);
        EXPECT_EQ(cmd.touchId, c.touchId);
        EXPECT_EQ(cmd.name, c.name);
        EXPECT_EQ(cmd.prefType, c.prefType);
        EXPECT_EQ(cmd.text, c.text);
        EXPECT_EQ(cmd.hasArg, c.hasArg);
        EXPECT_EQ(cmd.line, 1);
    }
}

TEST(ScriptParser, CommentsBlankLinesAndLineNumbers) {
    // The text mixes a Windows line end, a tab before a comment and a last line without a line
    // end; none of them may add a command or upset the count.
    const host::ParseResult r = host::parseScript(
        "# a tour\n"
        "\n"
        "   wait 1   # settle\r\n"
        "\t# indented comment\n"
        "tap 1 2",
        "t.tour");
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_EQ(r.script.commands.size(), 2u);
    EXPECT_EQ(r.script.commands[0].kind, Kind::Wait);
    EXPECT_EQ(r.script.commands[0].line, 3);
    EXPECT_EQ(r.script.commands[1].kind, Kind::Tap);
    EXPECT_EQ(r.script.commands[1].line, 5);
    EXPECT_EQ(r.script.fileName, "t.tour");
}

TEST(ScriptParser, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Some rows sit right at a rule's edge. 86401 is one second over the longest time. "2#x" is
    // one word, since a "#" inside a word starts no comment. "nan" is refused although common
    // number readers accept it, and 1e300 is a valid double that no float can hold.
    const Case cases[] = {
        {"jump 1 2", "t.tour:1: unknown command 'jump'"},
        {"wait 1\n\nfly", "t.tour:3: unknown command 'fly'"},
        {"wait", "t.tour:1: expected \"wait S\", found 0 arguments"},
        {"wait abc", "t.tour:1: wait: 'abc' is not a number"},
        {"wait -1", "t.tour:1: wait: a time cannot be negative"},
        {"wait nan", "t.tour:1: wait: 'nan' is not a number"},
        {"wait 1e30", "t.tour:1: wait: a time cannot be over 86400 s"},
        {"drag 1 2 3 4 86401", "t.tour:1: drag: a time cannot be over 86400 s"},
        {"tap 1", "t.tour:1: expected \"tap X Y\", found 1 argument"},
        {"tap 1 2 3", "t.tour:1: expected \"tap X Y\", found 3 arguments"},
        {"tap 1 2#x", "t.tour:1: tap: '2#x' is not a number"},
        {"down 1 2 -1", "t.tour:1: down: touch id '-1' is not a whole number >= 0"},
        {"up 1 2 1.5", "t.tour:1: up: touch id '1.5' is not a whole number >= 0"},
        {"drag 1 2 3 4", "t.tour:1: expected \"drag X1 Y1 X2 Y2 S\", found 4 arguments"},
        {"back now", "t.tour:1: expected \"back\", found 1 argument"},
        {"pinch 1 2 3 4", "t.tour:1: expected \"pinch CX CY D1 D2 S\", found 4 arguments"},
        {"pinch 1 2 -3 4 1", "t.tour:1: pinch: a distance cannot be negative"},
        {"pinch 1 2 3 4 -1", "t.tour:1: pinch: a time cannot be negative"},
        {"expect-warning", "t.tour:1: expected \"expect-warning TEXT\""},
        {"type", "t.tour:1: expected \"type TEXT\""},
        {"shot", "t.tour:1: expected \"shot NAME\", found 0 arguments"},
        {"shot ../up", "t.tour:1: shot: '../up' is not a plain file name"},
        {"dump a/b", "t.tour:1: dump: 'a/b' is not a plain file name"},
        {"pref k", "t.tour:1: expected \"pref KEY bool|int|float|string VALUE\""},
        {"pref k bool yes", "t.tour:1: pref: 'yes' is not a bool (true, false, 1 or 0)"},
        {"pref k int 1.5", "t.tour:1: pref: '1.5' is not an int"},
        {"pref k float x", "t.tour:1: pref: 'x' is not a number"},
        {"pref k float 1e300", "t.tour:1: pref: '1e300' is beyond a float"},
        {"pref k double 1", "t.tour:1: pref: unknown type 'double' (bool, int, float or string)"},
        {"pref k int", "t.tour:1: expected \"pref KEY bool|int|float|string VALUE\""},
        {"expect-scene", "t.tour:1: expected \"expect-scene CLASS\", found 0 arguments"},
        {"expect-scene A B", "t.tour:1: expected \"expect-scene CLASS\", found 2 arguments"},
        {"expect-host", "t.tour:1: expected \"expect-host METHOD [ARG]\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const host::ParseResult r = host::parseScript(c.text, "t.tour");
        // Stops this test before the next line dereferences an error that is not there.
        ASSERT_TRUE(r.error);
        EXPECT_EQ(*r.error, c.error);
    }
}

TEST(ScriptParser, OutputNamesWithControlCharactersAreRefused) {
    // The first text needs its length, 8, because a string built from a plain literal would end at
    // the zero byte. Errors show such bytes as \x00, \x01 or \x7f, which keeps the message
    // printable.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("shot a\0b", 8), "t.tour:1: shot: 'a\\x00b' is not a plain file name"},
        {"dump x\x01y", "t.tour:1: dump: 'x\\x01y' is not a plain file name"},
        {"shot z\x7f", "t.tour:1: shot: 'z\\x7f' is not a plain file name"},
    };
    for (const auto& [text, error] : cases) {
        const host::ParseResult r = host::parseScript(text, "t.tour");
        ASSERT_TRUE(r.error) << error;
        EXPECT_EQ(*r.error, error);
    }
}

TEST(ScriptParser, MissingFileIsAnError) {
    // No line was ever read, so the error names the path without a line number.
    const host::ParseResult r = host::loadScript("/nonexistent/x.tour");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, "/nonexistent/x.tour: cannot be read");
}

TEST(CommandLine, HeadlessOptions) {
    // Flags such as --headless stand alone while other options take the next argument as their
    // value, so both kinds are mixed here.
    const auto r = host::parseCommandLine(
        {"--headless", "--script", "a.tour", "--out", "o", "--seed", "7", "--assets", "as", "--host-prefs", "p.json",
         "--reward-delay", "never", "--refuse-permission", "--probe-url", "http://127.0.0.1:8000/"},
        "/default/assets");
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.script, "a.tour");
    EXPECT_EQ(r.options.outDir, "o");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.assets, "as");
    EXPECT_EQ(r.options.hostPrefs, "p.json");
    // "never" leaves the optional delay empty, the same state that keeps a rewarded video from
    // ending.
    EXPECT_FALSE(r.options.rewardDelay);
    EXPECT_FALSE(r.options.permissionGiven);
    EXPECT_EQ(r.options.probeUrl, "http://127.0.0.1:8000/");

    // Without --assets the folder comes from the second parameter. A script is not required as
    // long as --headless is absent.
    const auto d = host::parseCommandLine({"--reward-delay", "2.5"}, "/default/assets");
    ASSERT_FALSE(d.error) << *d.error;
    EXPECT_EQ(d.options.assets, "/default/assets");
    EXPECT_EQ(d.options.rewardDelay, 2.5);
}

TEST(CommandLine, BadOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The rules work in both directions: --headless needs a script, and a script needs --headless.
    // When --script comes last, the missing value is reported rather than the missing script. The
    // seed's upper end, 4294967295, is 2^32 - 1, the largest 32-bit unsigned number.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--probe-url"}, "--probe-url needs a value"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", "a", "--seed", "-3"}, "--seed: '-3' is not a whole number from 0 to 4294967295"},
        {{"--reward-delay", "soon"}, "--reward-delay: 'soon' is not a number of seconds >= 0 or 'never'"},
        {{"--script", "a.tour"}, "--script, --out and --seed go with --headless"},
    };
    for (const Case& c : cases) {
        const auto r = host::parseCommandLine(c.args, "x");
        ASSERT_TRUE(r.error);
        EXPECT_EQ(*r.error, c.error);
    }
}

}  // namespace
