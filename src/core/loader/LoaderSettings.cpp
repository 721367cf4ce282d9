/*
 * Gives loaders their shared environment: the download queue, the profile id, the page's browser
 * texts and tests on URLs. Explicitly set fields come first, and the runtime's facade or contexts
 * are asked only when a field is unset. The made queue and the browser texts are kept after first
 * use, so one record serves the whole runtime. The free functions at the end take URLs apart by
 * text search alone.
 */
#include "core/loader/LoaderSettings.h"

#include <algorithm>
#include <cctype>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/queue/Queue.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {

LoaderSettings& LoaderSettings::get() {
    return platform::perRuntime<LoaderSettings>();
}

// Only a queue made by sharedQueue is abandoned; one that was set from outside or belongs to the
// facade is left alone.
LoaderSettings::~LoaderSettings() {
    if (madeQueue_) madeQueue_->abandonAll();
}

std::shared_ptr<IQueue> LoaderSettings::sharedQueue() {
    if (loadingQueue) return loadingQueue;
    // The facade's queue is returned without being stored, so it is looked up again on each call.
    // Once a queue has been made below, that one is used from then on.
    if (auto* facade = Runtime::current().instance<KalvoFacade>(); facade && facade->loadingQueue)
        return facade->loadingQueue;
    madeQueue_ = std::make_shared<Queue>(8);
    loadingQueue = madeQueue_;
    return loadingQueue;
}

int32_t LoaderSettings::currentProfileId() const {
    if (profileId) return profileId();
    Runtime* rt = Runtime::currentOrNull();
    // The contexts are touched only when the runtime already has them, so asking early or outside
    // a runtime gives 0.
    if (!rt || !rt->instance<Contexts>()) return 0;
    auto user = Contexts::available(contexts::User);
    if (!user) return 0;
    Value auth = user->getProperty("authUser");
    // A function in place of the user object counts as nobody signed on.
    if (!auth.isObject() || dynamic_cast<Function*>(auth.asObject().get())) return 0;
    return toInt32(auth.asObject()->get("profileId"));
}

const LoaderSettings::BrowserTexts& LoaderSettings::browserTexts() {
    // The "null" answers are kept as well, so a pageScript set after the first call is not asked.
    if (browser_) return *browser_;
    auto texts = std::make_shared<BrowserTexts>();
    auto ask = [this](std::string_view what) -> std::string {
        if (!pageScript) return "null";
        Text t = pageScript(what);
        return t.isNull() ? "null" : t.str();
    };
    texts->name = ask("browserName");
    texts->version = ask("browserVersion");
    texts->userAgent = ask("userAgent");
    browser_ = texts;
    return *browser_;
}

bool LoaderSettings::isOperatorHost(std::string_view url) const {
    std::string host = hostOfUrl(url);
    if (host.empty()) return false;
    return std::any_of(operatorDomains.begin(), operatorDomains.end(), [&](const std::string& d) {
        if (d.empty()) return false;
        std::string domain(d);
        std::transform(domain.begin(), domain.end(), domain.begin(), [](unsigned char c) { return std::tolower(c); });
        // The dot before the suffix matters: for "example.com", the host "cdn.example.com" matches
        // but "badexample.com" does not.
        return host == domain ||
               (host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
    });
}

Text drawRandomQueueId() {
    return Text(numberToString(EventLoop::current().random().next()));
}

std::string hostOfUrl(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    // The path, query and fragment go first, so an "@" or ":" inside them cannot be taken for part
    // of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        // A bracketed IPv6 host contains colons itself, so it is cut after the closing bracket,
        // which also drops the port; the brackets stay in the result.
        auto close = rest.find(']');
        rest = rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    std::string host(rest);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host;
}

std::string urlWithoutQuery(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace kalvo
