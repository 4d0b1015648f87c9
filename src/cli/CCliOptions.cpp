/*
 * Turns the argument list into a CliOptions, or into one message that says why it could not.
 * ParseCliOptions takes the first argument as the command and walks the rest with an index that
 * TakeOption and its helpers share by reference: an option with a value moves the index onto that
 * value, and the loop's own step then passes it. The first error ends the parse and drops the
 * half-filled options. Whether the command exists or has the files it needs is not checked here.
 */
#include "cli/CCliOptions.h"

#include <charconv>

namespace {

// The whole text must be the number: from_chars stops at the x of "12x", so stop is not end, and
// it fails on an empty text, a leading space or a number too large for int. "-3" parses but is
// refused by the last test.
bool ParseCount(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end && value >= 0;
}

// Takes the value of the option at args[i], moving i onto it.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
               std::string& error) {
    if (i + 1 >= args.size()) {
        error = "option " + args[i] + " needs a value";
        return false;
    }
    // The next argument is taken whatever it looks like, so in "--out --all" the value is "--all".
    value = args[++i];
    return true;
}

bool TakeCount(const std::vector<std::string>& args, std::size_t& i, int& value,
               std::string& error) {
    std::string text;
    if (!TakeValue(args, i, text, error)) {
        return false;
    }
    if (!ParseCount(text, value)) {
        // TakeValue has already moved i onto the value, so the option's name is at i - 1.
        error = "option " + args[i - 1] + " needs a number of 0 or more, not '" + text + "'";
        return false;
    }
    return true;
}

// An empty folder would write into the working folder unasked, so it is refused.
bool TakeFolder(const std::vector<std::string>& args, std::size_t& i, std::string& folder,
                std::string& error) {
    if (!TakeValue(args, i, folder, error)) {
        return false;
    }
    if (folder.empty()) {
        error = "option " + args[i - 1] + " needs a folder";
        return false;
    }
    return true;
}

bool TakeOption(const std::vector<std::string>& args, std::size_t& i, CliOptions& options,
                std::string& error) {
    const std::string& name = args[i];
    if (name == "--all") {
        options.answers.loadAll = true;
        return true;
    }
    if (name == "--object") {
        return TakeCount(args, i, options.answers.object, error);
    }
    if (name == "--frame") {
        // The default frame 0 is also a valid answer; only this flag tells "--frame 0" from no
        // --frame.
        options.frameGiven = true;
        return TakeCount(args, i, options.answers.frame, error);
    }
    if (name == "--mesh-name") {
        return TakeValue(args, i, options.answers.meshName, error);
    }
    if (name == "--sequence") {
        return TakeValue(args, i, options.answers.choice, error);
    }
    if (name == "--pose") {
        return TakeValue(args, i, options.poseModel, error);
    }
    if (name == "--triangles") {
        return TakeCount(args, i, options.triangles, error);
    }
    if (name == "--out") {
        return TakeValue(args, i, options.out, error);
    }
    if (name == "--export") {
        return TakeFolder(args, i, options.exportFolder, error);
    }
    if (name == "--ms3d") {
        return TakeFolder(args, i, options.ms3dFolder, error);
    }
    error = "unknown option " + name;
    return false;
}

} // namespace

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    if (args.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    CliOptions options;
    options.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (!TakeOption(args, i, options, error)) {
                return std::nullopt;
            }
        } else {
            options.files.push_back(args[i]);
        }
    }
    // object starts at -1, so 0 or more means that --object was given.
    if (options.answers.loadAll && options.answers.object >= 0) {
        error = "--all and --object exclude each other";
        return std::nullopt;
    }
    return options;
}
