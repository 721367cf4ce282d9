#include "core/external/HostingPage.h"

#include <string>

#include "core/vm/KalvoVMGlobals.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"

namespace kalvo {

std::shared_ptr<PageHost> HostingPage::current() {
    auto globals = KalvoVMGlobals::getInstance();
    auto page = globals && globals->application() ? globals->application()->page() : nullptr;
    return page && page->available() ? page : nullptr;
}

bool HostingPage::openInNewWindow(std::string_view url) {
    auto globals = KalvoVMGlobals::getInstance();
    auto page = globals && globals->application() ? globals->application()->page() : nullptr;
    return page && page->navigateToUrl(url, "_blank");
}

bool HostingPage::callQuietly(std::string_view function, Args args) {
    return callForAnswer(function, args).has_value();
}

std::optional<Value> HostingPage::callForAnswer(std::string_view function, Args args) {
    auto page = current();
    if (!page) return std::nullopt;
    try {
        return page->call(function, args);
    } catch (const std::exception&) {
        platform::trace(Text("page function " + std::string(function) +
                             " failed: " + platform::errorStackTrace(std::current_exception())));
        return std::nullopt;
    }
}

}  // namespace kalvo
