/*
 * Turns the words of a command line into a checked set of demo options, or into a help request or
 * an error message. Words are read once from left to right, each option checking its own value,
 * and whatever depends on the chosen level is checked after the last word, so options may come
 * before the level name. The help text is built from the same level registry and limits that the
 * parser tests against, which keeps the two in agreement. The first failure ends parsing and is
 * returned as a result instead of being thrown.
 */
#include "DemoCommandLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Only plain decimal numbers, optionally with an exponent: no hex, inf, nan, spaces or trailing text.
std::optional<double> decimal(const std::string& s) {
    // The one cursor shared by all steps below; the text is accepted only if it ends exactly at
    // the end of the string.
    std::size_t i = 0;
    // Moves the cursor past a run of digits and returns its length, so a caller can tell an empty
    // run. The cast matters because isdigit is undefined for negative char values.
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "+"
    // have none and fail.
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent mark needs digits after it: "1e3" passes, "1e" and "1e+" do not.
        if (digits() == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // The form is already proven, so strtod's end pointer is not needed.
    const double v = std::strtod(s.c_str(), nullptr);
    // A well-formed number can still be too large for a double: "1e999" becomes infinity and is
    // refused here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Prints without trailing zeros: 0.05 goes from "0.050000" to "0.05", and 600 from "600.000000" to
// "600." to "600". The point stops the trimming, so zeros of the whole part stay. Only six
// decimals survive, so a smaller limit would show as 0.
std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// What an option that takes a value needs, or null for the others.
const char* valueNeeded(const std::string& option) {
    // The phrase does two jobs: not being null marks the option as one that takes a value, and the
    // text completes the parser's "needs ..." message.
    if (option == "--seconds") return "a number of seconds";
    if (option == "--dt") return "a frame length";
    if (option == "--variant") return "a variant name";
    if (option == "--svg" || option == "--side-svg") return "a file name";
    return nullptr;
}

// Expects a bare name; a word that may carry "=value" has to go through optionOf first.
bool isOption(const std::string& word) { return valueNeeded(word) || word == "--quiet" || word == "--help" || word == "-h"; }

// The option of a "--name=value" word ("--name"), or the whole of any other word.
std::string optionOf(const std::string& word) {
    // Without an equals sign find gives npos and substr keeps the whole word. A single-dash word
    // is not split, so "-h=1" stays whole and ends as an unknown option.
    return word.rfind("--", 0) == 0 ? word.substr(0, word.find('=')) : word;
}

// Starts from a new object, so options read before the error are not carried into the result.
DemoCommandLine failure(std::string error) {
    DemoCommandLine c;
    c.action = DemoCommandLine::Action::Error;
    c.error = std::move(error);
    return c;
}

}  // namespace

std::string DemoCommandLine::helpText() {
    std::string out =
        "usage: demo [level] [options]\n"
        "Runs a demo level headless and prints its timeline.\n\n"
        "levels:\n";
    for (auto& l : demoLevels()) {
        std::string line = "  " + l.name;
        // Descriptions start at column 15, or one space after a name too long for that: "  " plus
        // 4 letters is padded from 6 to 15, plus 14 letters from 16 to 17.
        line.resize(std::max<std::size_t>(line.size() + 1, 15), ' ');
        line += l.description;
        if (!l.variants.empty()) {
            line += " (variants:";
            for (auto& v : l.variants) line += " " + v;
            line += ")";
        }
        // Compares addresses, not names, so the loop must go by reference over the same container
        // that front() looks into. The marked level is the one parse picks when none is named.
        if (&l == &demoLevels().front()) line += " [default]";
        out += line + "\n";
    }
    // The levels that draw a picture, as the registry says.
    auto picturesOf = [](bool DemoLevel::*drawn) {
        // The pointer to member selects which picture flag to list by; parse refuses picture
        // options by the same flags.
        std::string names;
        for (auto& l : demoLevels())
            if (l.*drawn) names += (names.empty() ? "" : ", ") + l.name;
        return names;
    };
    // Up to which frame length each story plays whole, as each level says.
    std::string whole;
    for (auto& l : demoLevels()) whole += (whole.empty() ? "" : ", ") + l.name + " " + number(l.wholeStoryUpToDt) + " s";
    out += "Each level plays its whole story with frames (--dt) up to: " + whole +
           ".\nWith longer frames the game's rules may not allow a step; a \"warning: script step\" line of the\n"
           "timeline then names it, and the run still exits 0.\n";
    out += "\noptions:\n"
           "  --seconds N      simulated seconds to run, from 0 to " + number(kMaxSeconds) +
           " (default: the level's own length)\n"
           "  --dt S           frame length in seconds, from " + number(kMinDt) + " to " + number(kMaxDt) +
           " (default 1/60)\n"
           "  --variant NAME   an alternative script of the level\n"
           "  --svg FILE       write a top-down picture of the level (" + picturesOf(&DemoLevel::topPicture) + ")\n"
           "  --side-svg FILE  write a side picture of the level (" + picturesOf(&DemoLevel::sidePicture) + ")\n"
           "  --quiet          print nothing but errors\n"
           "  -h, --help       this text\n"
           "An option's value may also follow an equals sign (--seconds=5). A value is never one of the options: a\n"
           "file named like one is given as ./--quiet.\n"
           "\nenvironment:\n"
           "  MELEE_DATA_DIR          data directory of the stored preferences; when it is unset or empty:\n"
           "                          $XDG_DATA_HOME/melee-game if XDG_DATA_HOME is an absolute path, else\n"
           "                          ~/.local/share/melee-game (~: $HOME when it is an absolute path, else the\n"
           "                          home directory in the user database)\n"
           "  MELEE_DEVICE_MEMORY_MB  device memory in megabytes, from which a first run chooses the quality level:\n"
           "                          a positive whole number (default 4096; any other value is a warning and 4096)\n"
           "\nErrors and warnings about what could not be done go to standard error, also with --quiet.\n"
           "Exit status: 0 when the run did all it was asked; 1 when something asked for could not be done (a picture\n"
           "not written, the preferences not saved at the end, the timeline or this text not written to standard\n"
           "output); 2 for a command line that cannot run. A reader of standard output that goes away (demo | head)\n"
           "does not stop the run: it plays to its end, writes its pictures and saves, then ends by SIGPIPE.\n";
    return out;
}

DemoCommandLine DemoCommandLine::parse(const std::vector<std::string>& args) {
    DemoCommandLine c;
    std::optional<std::string> levelName;
    bool variantGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value".
        const std::string a = optionOf(args[i]);
        // optionOf cuts only at an equals sign, so a shorter result means a value is attached,
        // even an empty one as in "--svg=".
        const bool attached = a.size() != args[i].size();
        const char* const needs = valueNeeded(a);
        // Without this test "--quiet=1" would be taken as plain "--quiet" and its value dropped
        // unnoticed.
        if (!needs && attached && isOption(a)) return failure(a + " takes no value");
        if (needs && !attached && i + 1 >= args.size()) return failure(a + " needs a value");
        // A separate value is consumed by moving i onto it, which the check above has made sure
        // exists. An attached one starts after the first equals sign, so "--svg=a=b.svg" gives
        // "a=b.svg".
        const std::string value = !needs ? std::string() : attached ? args[i].substr(a.size() + 1) : args[++i];
        // A forgotten value must not swallow the next option; a file of such a name is still ./--quiet.
        if (needs && isOption(optionOf(value)))
            return failure(a + " needs " + needs + ", not the option '" + value + "'");
        if (a == "--help" || a == "-h") {
            // Help wins over whatever follows it and over an unknown level name before it, since
            // levels are looked up after the loop; an earlier bad option has already failed.
            c.action = Action::Help;
            return c;
        } else if (a == "--seconds") {
            const std::optional<double> v = decimal(value);
            // The empty result must be tested first, as the comparisons read through it. The range
            // is checked in double, before the value is narrowed to float.
            if (!v || *v < 0 || *v > kMaxSeconds)
                return failure("--seconds needs a decimal number of seconds from 0 to " + number(kMaxSeconds) +
                               ", not '" + value + "'");
            c.options.seconds = static_cast<float>(*v);
        } else if (a == "--dt") {
            const std::optional<double> v = decimal(value);
            if (!v || *v < kMinDt || *v > kMaxDt)
                return failure("--dt needs a decimal frame length from " + number(kMinDt) + " to " + number(kMaxDt) +
                               " seconds, not '" + value + "'");
            c.options.dt = static_cast<float>(*v);
        } else if (a == "--variant") {
            c.options.variant = value;
            // Kept apart from the text, so that "--variant=" still counts as given and is checked
            // against the level.
            variantGiven = true;
        } else if (a == "--svg" || a == "--side-svg") {
            // An empty path means no picture was asked for in the checks after the loop, so an
            // empty name has to be refused here.
            if (value.empty()) return failure(a + " needs a file name");
            (a == "--svg" ? c.options.svgPath : c.options.sideSvgPath) = value;
        } else if (a == "--quiet") {
            c.options.quiet = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            return failure("unknown option '" + args[i] + "' (see --help)");
        } else if (!levelName) {
            // An empty word also lands here and is later reported as an unknown level.
            levelName = a;
        } else {
            return failure("unexpected argument '" + a + "' (see --help)");
        }
    }
    // The lookup gives null for an unknown name, which only a given name can cause, so reading
    // levelName in the message below is valid.
    c.level = levelName ? findDemoLevel(*levelName) : &demoLevels().front();
    if (!c.level) {
        std::string known;
        for (auto& l : demoLevels()) known += " " + l.name;
        return failure("unknown level '" + *levelName + "'; levels:" + known);
    }
    if (variantGiven) {
        bool found = false;
        for (auto& v : c.level->variants) found = found || v == c.options.variant;
        if (!found) return failure("level '" + c.level->name + "' has no variant '" + c.options.variant + "'");
    }
    if (!c.options.svgPath.empty() && !c.level->topPicture)
        return failure("level '" + c.level->name + "' has no top-down picture (--svg)");
    if (!c.options.sideSvgPath.empty() && !c.level->sidePicture)
        return failure("level '" + c.level->name + "' has no side picture (--side-svg)");
    return c;
}
