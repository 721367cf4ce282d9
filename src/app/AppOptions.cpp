#include "app/AppOptions.h"

#include <charconv>
#include <fstream>
#include <set>

#include "platform/display/BitmapData.h"
#include "platform/value/Error.h"

namespace kalvo::app {

namespace {

template <class T>
T number(std::string_view name, std::string_view value, T min, T max) {
    T n{};
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < min || n > max)
        throw Error(std::string(name) + ": expected a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got \"" + std::string(value) + "\"");
    return n;
}

// Keys of the settings file and of "--setting name=value": start-up's host names by role and
// the remoting channel credentials.
const std::set<std::string, std::less<>>& settingKeys() {
    static const std::set<std::string, std::less<>> keys{
        "production-domain", "production-domain-alt", "fixes-domain", "staging-domain", "testing-domain",
        "further-domains", "file-server-bucket-host", "object-repository-bucket-host", "video-player-host",
        "youtube-hosts", "production-avatar-host", "fixes-content-host", "staging-storage-host",
        "environment-web-domain-suffix", "web-host-prefix", "allow-insecure-grants", "operator-domain-word", "channel-user",
        "channel-password"};
    return keys;
}

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

AppOptions AppOptions::load(const std::vector<std::string_view>& args) {
    std::string settingsPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) settingsPath = std::string(args[i + 1]);
        if (args[i].starts_with("--settings=")) settingsPath = std::string(args[i].substr(11));
    }
    std::vector<std::string> merged;
    if (!settingsPath.empty()) {
        std::ifstream in(settingsPath);
        if (!in) throw Error("--settings: cannot read \"" + settingsPath + "\"");
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string text = trim(line);
            if (text.empty() || text[0] == '#') continue;
            const auto eq = text.find('=');
            if (eq == std::string::npos)
                throw Error(settingsPath + ":" + std::to_string(number) + ": expected \"name = value\"");
            const std::string key = trim(std::string_view(text).substr(0, eq));
            const std::string value = trim(std::string_view(text).substr(eq + 1));
            if (settingKeys().count(key)) {
                merged.push_back("--setting=" + key + "=" + value);
            } else if (key.starts_with("param.")) {
                merged.push_back("--param=" + key.substr(6) + "=" + value);
            } else {
                merged.push_back("--" + key + "=" + value);
            }
        }
    }
    std::vector<std::string_view> all(merged.begin(), merged.end());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings") {
            ++i;
            continue;
        }
        if (args[i].starts_with("--settings=")) continue;
        all.push_back(args[i]);
    }
    return parse(all);
}

AppOptions AppOptions::parse(const std::vector<std::string_view>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::string_view inlineValue;
        bool hasInline = false;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInline = true;
        }
        auto value = [&]() -> std::string_view {
            if (hasInline) return inlineValue;
            if (i + 1 >= args.size()) throw Error(std::string(name) + " needs a value");
            return args[++i];
        };
        auto flag = [&] {
            if (hasInline) throw Error(std::string(name) + " takes no value");
        };
        if (name == "--headless") {
            flag();
            o.headless = true;
        } else if (name == "--help" || name == "-h") {
            flag();
            o.help = true;
        } else if (name == "--screenshot") {
            o.screenshotPath = std::string(value());
            if (o.screenshotPath.empty()) throw Error("--screenshot needs a file name");
        } else if (name == "--frames") {
            o.frames = number<uint64_t>(name, value(), 1, uint64_t(1) << 40);
        } else if (name == "--width") {
            o.width = number<int>(name, value(), 1, BitmapData::kMaxSide);
        } else if (name == "--height") {
            o.height = number<int>(name, value(), 1, BitmapData::kMaxSide);
        } else if (name == "--param" || name == "--setting") {
            const std::string_view pair = value();
            const auto eq = pair.find('=');
            if (eq == std::string_view::npos || eq == 0)
                throw Error(std::string(name) + ": expected NAME=VALUE, got \"" + std::string(pair) + "\"");
            const std::string key(pair.substr(0, eq));
            if (name == "--setting" && !settingKeys().count(key))
                throw Error("--setting: unknown setting \"" + key + "\"");
            (name == "--param" ? o.launchParameters : o.settings)[key] = std::string(pair.substr(eq + 1));
        } else if (name == "--service-url") {
            o.serviceUrl = std::string(value());
        } else if (name == "--media-server-url") {
            o.mediaServerUrl = std::string(value());
        } else if (name == "--log-level") {
            o.logLevel = number<uint32_t>(name, value(), 0, 0xFFFFFFFFu);
        } else if (name == "--domain") {
            o.domain = number<uint32_t>(name, value(), 0, 0xFFFFFFFFu);
        } else if (name == "--main-context") {
            o.mainContext = std::string(value());
        } else if (name == "--environment") {
            o.environment = std::string(value());
        } else if (name == "--domain-prefix") {
            o.domainPrefix = std::string(value());
        } else if (name == "--client-base") {
            o.clientBase = std::string(value());
        } else if (name == "--manifest") {
            o.manifest = std::string(value());
        } else if (name == "--stores") {
            o.storesDirectory = std::string(value());
        } else if (name == "--connect") {
            o.connectTo.emplace_back(value());
        } else {
            throw Error("unknown option \"" + std::string(arg) + "\"");
        }
    }
    if (int64_t(o.width) * o.height >= BitmapData::kMaxPixels)
        throw Error("--width times --height must stay below " + std::to_string(BitmapData::kMaxPixels) + " pixels");
    return o;
}

const char* AppOptions::usage() {
    return "usage: kalvo [options]\n"
           "  --headless         run without a window (also when no display is there)\n"
           "  --screenshot FILE  write the stage as a PNG image after the last frame, then quit\n"
           "  --frames N         quit after N frames (the screenshot is taken after frame N, or 1)\n"
           "  --width W          stage width in pixels (default 1000)\n"
           "  --height H         stage height in pixels (default 700)\n"
           "  --settings FILE    read options from FILE first: lines \"name = value\" (option names without\n"
           "                     \"--\", \"param.NAME\" for a launch parameter, or a setting name below)\n"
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
           "                     staging-storage-host, environment-web-domain-suffix, web-host-prefix,\n"
           "                     allow-insecure-grants (true/false), operator-domain-word (default kalvo),\n"
           "                     channel-user, channel-password\n"
           "  --help             show this text\n";
}

}  // namespace kalvo::app
