/*
 * Forwards an event only while the resource manager is available and names the affiliate "fenlo";
 * otherwise the event is dropped, not kept for later. An event "login" calls the page function
 * "Kalvo.Fenlo.login".
 */
#include "core/external/FenloTracker.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/external/HostingPage.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

void FenloTracker::track(Text eventName, Args values) {
    auto resources = Contexts::available(contexts::ResourceManager);
    if (!resources) return;
    const Text affiliate = resources->as<IKalvoResourceManager>().affiliate();
    if (affiliate.isNull() || affiliate.view() != kAffiliate) return;
    const std::string name = eventName.isNull() ? std::string() : eventName.str();
    HostingPage::callQuietly(kFunctionPrefix + name, values);
}

}  // namespace kalvo
