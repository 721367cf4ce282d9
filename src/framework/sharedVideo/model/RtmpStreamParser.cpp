#include "framework/sharedVideo/model/RtmpStreamParser.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kalvo {

namespace {

std::string schemeOf(std::string_view address) {
    const std::size_t colon = address.find("://");
    if (colon == std::string_view::npos) return {};
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

RtmpStreamParser::Result RtmpStreamParser::origParseURL(const Text& address) {
    if (address.isNull()) return {};
    const std::string_view text = address.view();
    const std::string scheme = schemeOf(text);
    if (scheme != "rtmp" && scheme != "rtmps") return {false, address};
    const std::size_t hostStart = text.find("://") + 3;
    const std::size_t slash = text.rfind('/');
    // "rtmp://host/app" names no stream yet: the connection manager hands it over.
    if (slash == std::string_view::npos || slash < hostStart || text.find('/', hostStart) == slash)
        return {true, Text("")};
    return {true, Text(text.substr(slash + 1))};
}

bool RtmpStreamParser::isPlayableAddress(std::string_view address) {
    const std::string scheme = schemeOf(address);
    return scheme == "rtmp" || scheme == "rtmps" || scheme == "https" || scheme == "http";
}

}  // namespace kalvo
