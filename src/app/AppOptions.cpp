/*
 * Turns the command line, and optionally a settings file, into one AppOptions value. The file is
 * applied first and the remaining arguments after it, both writing into the same object, so a
 * later value replaces an earlier one. Both routes end in the same option table and the same
 * setting check, which keeps the accepted names and ranges equal. Bad input is reported by
 * throwing Error, and each layer on the way out adds where it happened: the option's name, or the
 * file, line and key. The stage size is checked last, once both sources have been applied.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "platform/display/BitmapData.h"
#include "platform/value/Error.h"

namespace kalvo::app {

namespace {

// The range is part of the error text, the rejected value is not. T also decides the accepted
// signs: a minus is read only for signed types, so "-1" fails as uint32_t before the range is
// looked at.
template <class T>
T number(std::string_view value, T min, T max) {
    T n{};
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The end check refuses trailing text: "12px" parses as 12 but stops at the p. Empty text and
    // a number too large for T come back as an error code, and a leading space or plus sign is not
    // accepted either.
    if (ec != std::errc() || end != value.data() + value.size() || n < min || n > max)
        throw Error("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

// Keys of the settings file and of "--setting name=value": start-up's host names by role and
// the remoting channel credentials.
const std::set<std::string, std::less<>>& settingKeys() {
    // Built once, on the first call. A name missing here is refused both in the file and after
    // "--setting". The list in usage() is separate text, so a new key has to be added there as
    // well.
    static const std::set<std::string, std::less<>> keys{"production-domain",
                                                         "production-domain-alt",
                                                         "fixes-domain",
                                                         "staging-domain",
                                                         "testing-domain",
                                                         "further-domains",
                                                         "file-server-bucket-host",
                                                         "object-repository-bucket-host",
                                                         "video-player-host",
                                                         "youtube-hosts",
                                                         "video-data-host",
                                                         "video-data-key",
                                                         "photo-api-host",
                                                         "photo-api-key",
                                                         "photo-file-domain",
                                                         "video-short-link-domain",
                                                         "photo-service-domain",
                                                         "video-max-unchecked-duration",
                                                         "trusted-certificates",
                                                         "production-avatar-host",
                                                         "fixes-content-host",
                                                         "staging-storage-host",
                                                         "environment-web-domain-suffix",
                                                         "web-host-prefix",
                                                         "allow-insecure-grants",
                                                         "allowed-page-functions",
                                                         "operator-domain-word",
                                                         "error-counter-host",
                                                         "user-room-page-base",
                                                         "channel-user",
                                                         "channel-password",
                                                         "sign-on-token",
                                                         "sign-on-secret",
                                                         "analyze-animations",
                                                         "animation-female-still-path",
                                                         "animation-female-walk-path",
                                                         "animation-female-sit-path",
                                                         "animation-female-lie-path",
                                                         "animation-female-dance-path",
                                                         "animation-female-idle1-path",
                                                         "animation-female-idle2-path",
                                                         "animation-female-wave-path",
                                                         "animation-male-still-path",
                                                         "animation-male-walk-path",
                                                         "animation-male-sit-path",
                                                         "animation-male-lie-path",
                                                         "animation-male-dance-path",
                                                         "animation-male-idle1-path",
                                                         "animation-male-idle2-path",
                                                         "animation-male-wave-path"};
    return keys;
}

// The carriage return is in the set because getline leaves it at the end of lines from files with
// Windows line endings. Text of blanks alone gives an empty string, which the file reader uses to
// skip blank lines.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// A name is repeated in an error only when it looks like one: a mistyped line may hold a secret.
std::string quotedName(std::string_view name) {
    // The dash is allowed, so an option can be passed with its leading "--", and those two
    // characters count towards the 64. A name with a space, an equals sign or a slash is shown as
    // "(not a name)".
    const bool plain = !name.empty() && name.size() <= 64 &&
                       name.find_first_not_of(
                           "abcdefghijklmnopqrstuvwxyz"
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                           "0123456789._-") == std::string_view::npos;
    return plain ? "\"" + std::string(name) + "\"" : "(not a name)";
}

// Port 0 is refused, as is anything above 65535.
int port(std::string_view text) {
    return number<int>(text, 1, 65535);
}

// Parses the value of "--connect", for example "example.test:443:localhost:8443", which sends port
// 443 of the first host to port 8443 of the second.
ConnectRule connectRule(std::string_view text) {
    std::vector<std::string_view> parts;
    // Splits at every colon and keeps empty pieces, so "a:1:b" gives three parts and "a::b:2"
    // gives four with an empty port. A numeric IPv6 host brings extra colons and is therefore
    // refused by the count below.
    for (std::size_t start = 0;;) {
        const auto colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // Only the hosts are checked for being empty here; an empty port fails in port().
    if (parts.size() != 4 || parts[0].empty() || parts[2].empty()) throw Error("expected HOST:PORT:TOHOST:TOPORT");
    try {
        // The parts are views into the argument text, so the hosts are copied into strings that
        // the rule owns.
        return {std::string(parts[0]), port(parts[1]), std::string(parts[2]), port(parts[3])};
    } catch (const Error&) {
        // Replaces the plain number error, which would not tell that a port inside the rule was
        // meant.
        throw Error("expected HOST:PORT:TOHOST:TOPORT with ports from 1 to 65535");
    }
}

// One row of the option table. The setter is a plain function pointer, so the lambdas in the table
// cannot capture anything and reach the options only through their parameter.
struct KnownOption {
    std::string_view name;
    bool flag;
    void (*set)(AppOptions&, std::string_view value);
};

// Every option by its name without "--"; a flag's setter gets no value.
const KnownOption* findOption(std::string_view name) {
    // The table is static, so the returned pointer stays valid after the call. "param", "setting"
    // and "settings" are not in it: parseInto() handles the first two itself and load() takes out
    // the third. A line "settings = other.conf" in a file is thus an unknown setting, and files
    // cannot include one another.
    static const KnownOption known[] = {
        {"headless", true, [](AppOptions& o, std::string_view) { o.headless = true; }},
        {"help", true, [](AppOptions& o, std::string_view) { o.help = true; }},
        {"screenshot", false,
         [](AppOptions& o, std::string_view v) {
             // An empty value can arrive from "--screenshot=" or from a file line with nothing
             // after the equals sign.
             if (v.empty()) throw Error("needs a file name");
             o.screenshotPath = std::string(v);
         }},
        {"frames", false,
         [](AppOptions& o, std::string_view v) { o.frames = number<uint64_t>(v, 1, uint64_t(1) << 40); }},
        {"until-settled", true, [](AppOptions& o, std::string_view) { o.untilSettled = true; }},
        {"width", false, [](AppOptions& o, std::string_view v) { o.width = number<int>(v, 1, BitmapData::kMaxSide); }},
        {"height", false,
         [](AppOptions& o, std::string_view v) { o.height = number<int>(v, 1, BitmapData::kMaxSide); }},
        {"service-url", false, [](AppOptions& o, std::string_view v) { o.serviceUrl = std::string(v); }},
        {"media-server-url", false, [](AppOptions& o, std::string_view v) { o.mediaServerUrl = std::string(v); }},
        {"log-level", false,
         [](AppOptions& o, std::string_view v) { o.logLevel = number<uint32_t>(v, 0, 0xFFFFFFFFu); }},
        {"domain", false, [](AppOptions& o, std::string_view v) { o.domain = number<uint32_t>(v, 0, 0xFFFFFFFFu); }},
        {"main-context", false,
         [](AppOptions& o, std::string_view v) {
             if (v.empty()) throw Error("needs a context name");
             o.mainContext = std::string(v);
         }},
        {"environment", false, [](AppOptions& o, std::string_view v) { o.environment = std::string(v); }},
        {"domain-prefix", false, [](AppOptions& o, std::string_view v) { o.domainPrefix = std::string(v); }},
        {"client-base", false, [](AppOptions& o, std::string_view v) { o.clientBase = std::string(v); }},
        {"manifest", false, [](AppOptions& o, std::string_view v) { o.manifest = std::string(v); }},
        {"stores", false, [](AppOptions& o, std::string_view v) { o.storesDirectory = std::string(v); }},
        {"log-file", false,
         [](AppOptions& o, std::string_view v) {
             if (v.empty()) throw Error("needs a file name");
             o.logFile = std::string(v);
         }},
        {"connect", false, [](AppOptions& o, std::string_view v) { o.connectTo.push_back(connectRule(v)); }},
    };
    for (const auto& option : known)
        if (option.name == name) return &option;
    // Null means the name is unknown; both callers turn it into an error of their own wording.
    return nullptr;
}

// Shared by the file and "--setting", so both apply the same checks. The key must already have
// been found in settingKeys(), because it is not looked up again here.
void setSetting(AppOptions& o, const std::string& key, std::string_view value) {
    if ((key == "allow-insecure-grants" || key == "analyze-animations") && value != "true" && value != "false")
        throw Error("expected true or false");
    // The base of links handed to other users: a web address only.
    if (key == "user-room-page-base" && !value.starts_with("https://") && !value.starts_with("http://"))
        throw Error("expected an http or https address");
    // Values are kept as text, including true and false. Assigning replaces an earlier value,
    // which lets the command line override the file and the last of two equal keys win.
    o.settings[key] = std::string(value);
}

// One line of the settings file: an option's name, "param.NAME", or a setting's name.
void applyLine(AppOptions& o, const std::string& key, std::string_view value) {
    // The six characters of "param." are cut off, so "param.locale" sets the launch parameter
    // "locale". A bare "param." has no name left and falls through to the unknown setting error.
    // Parameter names are not checked against a list.
    if (key.starts_with("param.") && key.size() > 6) {
        o.launchParameters[key.substr(6)] = std::string(value);
    } else if (settingKeys().count(key)) {
        setSetting(o, key, value);
    } else if (const KnownOption* option = findOption(key)) {
        // In the file a flag needs a written value, while on the command line its presence is
        // enough.
        if (option->flag && value != "true" && value != "false") throw Error("expected true or false");
        // "headless = false" is accepted but sets nothing, so the flag keeps the value it had.
        if (!option->flag || value == "true") option->set(o, value);
    } else {
        throw Error("unknown setting " + quotedName(key));
    }
}

// Applies the file line by line to o. The first bad line stops the reading with an Error, and the
// lines before it have been applied by then.
void readSettingsFile(AppOptions& o, const std::string& path) {
    std::error_code ec;
    // A folder is caught before the open, since on Linux opening one as a stream can succeed and
    // then look like an empty file. With the error code a failed query does not throw; it counts
    // as "not a folder" and the open below decides.
    if (std::filesystem::is_directory(path, ec))
        throw Error("--settings: \"" + path + "\" is a folder, not a settings file");
    std::ifstream in(path);
    if (!in) throw Error("--settings: cannot read \"" + path + "\"");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows, starting at 1.
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::string text = trim(line);
        // Only a "#" at the start of a line, after any indent, makes a comment. Further along it
        // belongs to the value.
        if (text.empty() || text[0] == '#') continue;
        const auto eq = text.find('=');
        const std::string key = eq == std::string::npos ? std::string() : trim(std::string_view(text).substr(0, eq));
        if (key.empty()) throw Error(where + "expected \"name = value\"");
        try {
            applyLine(o, key, trim(std::string_view(text).substr(eq + 1)));
        } catch (const Error& e) {
            const std::string what = e.what();
            // The unknown setting error already carries the name in its checked form, so the raw
            // key is not put in front of it. Other errors come from a recognised key and read like
            // "my.conf:3: frames: expected a whole number from 1 to ...". The test depends on the
            // wording thrown in applyLine().
            throw Error(where + (what.starts_with("unknown setting") ? what : key + ": " + what));
        }
    }
}

}  // namespace

// Works in two passes: the first takes "--settings" out of the arguments wherever it stands, the
// second parses what is left. That is why a "--width" written before "--settings" still wins over
// a width in the file.
AppOptions AppOptions::load(const std::vector<std::string_view>& args) {
    std::optional<std::string> settingsPath;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string_view> path;
        if (args[i] == "--settings") {
            // A following argument that begins with "--" is taken as the next option, not as a
            // file name. The path is then empty and the check below reports it; such a name can
            // still be given as "--settings=NAME".
            path = i + 1 < args.size() && !args[i + 1].starts_with("--") ? args[++i] : std::string_view();
        } else if (args[i].starts_with("--settings=")) {
            // 11 is the length of "--settings=".
            path = args[i].substr(11);
        } else {
            rest.push_back(args[i]);
            continue;
        }
        if (path->empty()) throw Error("--settings needs a file name");
        // Other options may be repeated, but a second settings file is an error instead of
        // replacing the first.
        if (settingsPath) throw Error("--settings is given twice");
        settingsPath = std::string(*path);
    }
    AppOptions o;
    if (settingsPath) readSettingsFile(o, *settingsPath);
    // The command line comes after the file, so it wins.
    parseInto(o, rest);
    return o;
}

// Reads no file. "--settings" is in no table here, so it is reported as an unknown option.
AppOptions AppOptions::parse(const std::vector<std::string_view>& args) {
    AppOptions o;
    parseInto(o, args);
    return o;
}

// Writes over what o already holds and leaves everything not named in args as it was. An Error can
// leave o partly filled; load() and parse() pass in a local object that is dropped in that case.
void AppOptions::parseInto(AppOptions& o, const std::vector<std::string_view>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The only option with a single dash; every other argument must begin with "--" or be the
        // value of the option before it.
        if (arg == "-h") {
            o.help = true;
            continue;
        }
        // The error gives the position and not the text, since a stray argument may be a secret
        // that lost its option name.
        if (!arg.starts_with("--"))
            throw Error("argument " + std::to_string(i + 1) + " is not an option (options begin with \"--\")");
        const auto eq = arg.find('=');
        // For "--width=800" the equals sign is at 7, so five characters from position 2 give
        // "width".
        const std::string_view name = arg.substr(2, eq == std::string_view::npos ? std::string_view::npos : eq - 2);
        const std::string shown = "--" + std::string(name);
        std::optional<std::string_view> inlineValue;
        if (eq != std::string_view::npos) inlineValue = arg.substr(eq + 1);
        // Hands out the value after the equals sign, or else the next argument. The second case
        // moves i forward, so it may be called only once per option and not at all for a flag,
        // which would otherwise swallow the argument after it. The next argument is taken whatever
        // it looks like: "--frames --headless" fails as a bad number for frames.
        auto value = [&]() -> std::string_view {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw Error(shown + " needs a value");
            return args[++i];
        };
        try {
            if (name == "param" || name == "setting") {
                const std::string_view pair = value();
                const auto sep = pair.find('=');
                // The name must not be empty but the value may be: "--param room=" sets "room" to
                // empty text. In "--param=locale=de" the first equals sign has already ended the
                // option name, so the pair here is "locale=de".
                if (sep == std::string_view::npos || sep == 0) throw Error("expected NAME=VALUE");
                const std::string key(pair.substr(0, sep));
                if (name == "param") {
                    o.launchParameters[key] = std::string(pair.substr(sep + 1));
                } else if (!settingKeys().count(key)) {
                    throw Error("unknown setting " + quotedName(key));
                } else {
                    setSetting(o, key, pair.substr(sep + 1));
                }
                // These two are complete at this point and have no row in the option table.
                continue;
            }
            const KnownOption* option = findOption(name);
            if (!option) throw Error("unknown option " + quotedName(shown));
            // "--headless=true" is refused, although the settings file writes the same flag as
            // "headless = true".
            if (option->flag && inlineValue) throw Error(shown + " takes no value");
            option->set(o, option->flag ? std::string_view() : value());
        } catch (const Error& e) {
            const std::string what = e.what();
            // Avoids naming the option twice. "--headless takes no value" already begins with it
            // and passes unchanged, while a bad number for "--frames" gets "--frames: " in front.
            // An unknown setting is not exempt, so it reads "--setting: unknown setting ...". New
            // messages that include the option should begin with its shown name.
            if (what.starts_with(shown) || what.starts_with("unknown option")) throw;
            throw Error(shown + ": " + what);
        }
    }
    // Each side can be within its own limit while the product is too large, so this waits until
    // both are known. It also covers sizes from the settings file, because load() runs this
    // function after reading it. The cast comes before the multiplication, which would otherwise
    // overflow an int. A product equal to the limit is refused too.
    if (int64_t(o.width) * o.height >= BitmapData::kMaxPixels)
        throw Error("--width times --height must stay below " + std::to_string(BitmapData::kMaxPixels) + " pixels");
}

// One string literal with static lifetime, so the caller must not free it. Nothing in it is
// generated from the tables: new options, settings or defaults have to be written here by hand.
const char* AppOptions::usage() {
    return "usage: kalvo [options]\n"
           "  --headless         run without a window (also when no display is there); without --frames\n"
           "                     or --screenshot it runs until it is stopped (Ctrl-C)\n"
           "  --screenshot FILE  write the stage as a PNG image, then quit: after frame N with --frames,\n"
           "                     else once the start has reached the main context or failed\n"
           "  --frames N         quit after N frames\n"
           "  --until-settled    quit (writing the screenshot) once the client stands in its start room,\n"
           "                     nothing is on its way and the screen has not changed for a second,\n"
           "                     saying after how many milliseconds; with --frames N after N frames\n"
           "                     at most\n"
           "  --log-file FILE    write the whole client log to FILE; the terminal shows only its\n"
           "                     warnings and errors\n"
           "  --width W          stage width in pixels (default 1000)\n"
           "  --height H         stage height in pixels (default 700)\n"
           "  --settings FILE    read options from FILE first: lines \"name = value\" (option names without\n"
           "                     \"--\", flags as true or false, \"param.NAME\" for a launch parameter, or a\n"
           "                     setting name below); the command line wins\n"
           "  --service-url URLS comma-separated message-broker addresses; starts the client\n"
           "  --media-server-url URL  the media server\n"
           "  --param NAME=VALUE a launch parameter (affiliate, loglevel, domainId, forcePoll, locale, room ...)\n"
           "  --log-level N      default log level of the contexts (default 0)\n"
           "  --domain N         domain id when no \"domainId\" parameter is given (default 1)\n"
           "  --main-context C   the main context to load (default Vuvivevere)\n"
           "  --environment E    production, fixes, or another environment name\n"
           "  --domain-prefix P  prefix of the hosts allowed to script the client\n"
           "  --client-base URL  where the declaration file and the version manifest are\n"
           "  --manifest NAME    the version manifest under the client base, read before start-up\n"
           "  --stores DIR       folder of the local stores (default $XDG_DATA_HOME/kalvo)\n"
           "  --connect H:P:TH:TP  send connections for H:P to TH:TP (a local test world)\n"
           "  --setting NAME=V   a setting: production-domain, production-domain-alt, fixes-domain,\n"
           "                     staging-domain, testing-domain, further-domains (comma-separated),\n"
           "                     file-server-bucket-host, object-repository-bucket-host, video-player-host,\n"
           "                     youtube-hosts, production-avatar-host, fixes-content-host,\n"
           "                     video-data-host, video-data-key, photo-api-host, photo-api-key (where\n"
           "                     pasted video and photo links are looked up; no key: every look-up fails),\n"
           "                     photo-file-domain, video-short-link-domain, photo-service-domain,\n"
           "                     video-max-unchecked-duration (seconds),\n"
           "                     trusted-certificates (a PEM file of the authorities https trusts in\n"
           "                     place of the system's, for a local test world),\n"
           "                     staging-storage-host, environment-web-domain-suffix, web-host-prefix,\n"
           "                     allow-insecure-grants (true/false), allowed-page-functions (comma-separated\n"
           "                     page functions that callJS links may call; none by default),\n"
           "                     operator-domain-word (default kalvo),\n"
           "                     error-counter-host (the web host that counts fatal errors),\n"
           "                     user-room-page-base (the public room pages' address; default\n"
           "                     <web host>/rooms),\n"
           "                     channel-user, channel-password, sign-on-token, sign-on-secret,\n"
           "                     analyze-animations (true/false: reports on test animations),\n"
           "                     animation-<female|male>-<action>-path (a test animation archive of an\n"
           "                     action: still, walk, sit, lie, dance, idle1, idle2, wave)\n"
           "  --help             show this text\n"
           "Exit status: 0 when the client reached its main context (or shows only its panel), 1 when\n"
           "the start failed or did not get there, 2 for a usage error.\n";
}

}  // namespace kalvo::app
