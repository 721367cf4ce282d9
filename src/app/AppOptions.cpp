#include "app/AppOptions.h"

#include <charconv>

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

}  // namespace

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
           "  --help             show this text\n";
}

}  // namespace kalvo::app
