/*
 * Opens links and pop-ups through the page host, after leaving full screen and checking the
 * address. navigateToUrl and openPopup both run leaveFullScreen and then refuseUnsafe before the
 * page is asked to open anything. openPopup falls back to navigateToUrl when it cannot use the
 * page's own pop-up function. closeWindow takes no address and goes straight to the page.
 */
#include "core/http/HttpHost.h"

#include <cctype>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

const IKalvoLogger& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.core.http::HttpHost");
    return *log;
}

// Percent-encodes every byte except letters, digits and the four marks tested below. A space
// becomes "%20", and a UTF-8 character of several bytes becomes one escape per byte.
std::string urlEncode(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would be invalid input for isalnum and would
    // index outside the hex table.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Adding window=testWindow to "page?x=1#top" gives "page?x=1&window=testWindow#top"; without a
// query the separator is "?" instead. Name and value are encoded here, so callers pass them raw.
std::string HttpHost::withRequestVariable(std::string_view url, std::string_view name, std::string_view value) {
    const std::size_t hash = url.find('#');
    std::string head(url.substr(0, hash));
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);
    // Only the part before the fragment is searched, because a "?" inside the fragment does not
    // begin a query.
    head += head.find('?') == std::string::npos ? '?' : '&';
    head += urlEncode(name) + "=" + urlEncode(value);
    head += fragment;
    return head;
}

void HttpHost::leaveFullScreen() {
    auto gui = Contexts::available(contexts::GuiManager);
    if (!gui) return;
    try {
        auto fullScreen = gui->as<IFullScreenManager>();
        // The call is a toggle, so without the check it would switch a windowed client into full
        // screen.
        if (fullScreen.isFullScreen()) fullScreen.toggleFullscreen();
    } catch (...) {
        // Without its full-screen member the GUI manager cannot answer: the client is not in full screen.
        logger().debug("full screen state not available: " + platform::errorMessage(std::current_exception()).str());
    }
}

// True means the caller must stop; the refusal is already logged by then.
bool HttpHost::refuseUnsafe(std::string_view url) const {
    if (PageHost::isWebAddress(url)) return false;
    // The address itself stays out of the log: it comes from data and may carry anything.
    logger().warn("refused to open a link that is not an http or https address");
    return true;
}

void HttpHost::navigateToUrl(std::string_view url, std::string_view window) {
    // This comes before the check, so full screen ends even when the address is refused.
    leaveFullScreen();
    if (refuseUnsafe(url)) return;
    page_->navigateToUrl(url, window);
}

void HttpHost::openPopup(std::string_view link, std::string_view window, std::string_view features) {
    // In this fallback, and in the one below, the caller's window name and features are dropped
    // and "_blank" is used.
    if (!ClientCloseDispatcher::isOwnSandbox()) {
        navigateToUrl(link, "_blank");
        return;
    }
    if (!page_->available()) {
        navigateToUrl(withRequestVariable(link, "window", "testWindow"), "_blank");
        return;
    }
    leaveFullScreen();
    // A "javascript:" link would run in the page: pop-ups open web addresses only.
    if (refuseUnsafe(link)) return;
    // A failure in the page is logged and goes no further: the caller is not told, and no plain
    // navigation is tried in its place.
    try {
        const Value args[] = {Value(Text(link)), Value(Text(window)), Value(Text(features))};
        page_->call("openPopUp", args);
    } catch (const SecurityError& e) {
        logger().warn("A SecurityError occurred: " + e.message().str());
    } catch (...) {
        logger().warn("An Error occurred: " + platform::errorMessage(std::current_exception()).str());
    }
}

void HttpHost::closeWindow() {
    page_->closeWindow();
}

}  // namespace kalvo
