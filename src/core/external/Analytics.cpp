#include "core/external/Analytics.h"

#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/external/HostingPage.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/profile/UserActionTracking.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

void Analytics::trackPage(Text pagePath) {
    // Letter case counts: only the lower-case prefix is the room objects' one.
    if (pagePath.view().starts_with(kUntrackedPrefix)) return;
    const Value path(pagePath);
    HostingPage::callQuietly("pageTracker.trackPageView", Args(&path, 1));
}

void Analytics::trackGenlog(std::shared_ptr<TrackUserActionType> kind, Text object, Text funnel) {
    UserActionTracking tracking(
        [this](const std::shared_ptr<TrackUserActionType>& type, const Text& o, const Text& f) {
            // Tracking never stops what the user does: a client that cannot send says so and goes on.
            try {
                auto profile =
                    std::dynamic_pointer_cast<ProfileService>(rpcManager().getRemoteService(Text("ProfileService")));
                if (!profile) throw Error(Text("no ProfileService stub"));
                profile->trackUserAction(std::make_shared<FireAndForgetResponder>(), type, o, f);
            } catch (const std::exception& e) {
                LogUtil::getLogger(classInfoStatic())
                    ->warn(Text(std::string("a user action was not tracked: ") + e.what()));
            }
        },
        // ceil(n * r) over the n whole numbers from lo: with r uniform in [0, 1) each is about 1 / n likely.
        [this](int64_t lo, int64_t hi) {
            return lo - 1 + static_cast<int64_t>(std::ceil(static_cast<double>(hi - lo + 1) * draw()));
        });
    tracking.track(kind, object, funnel);
}

IRPCManager& Analytics::rpcManager() {
    if (!rpcManager_) rpcManager_ = std::make_shared<IRPCManager::Stub>(Contexts::get(contexts::RPCManager));
    return *rpcManager_;
}

double Analytics::draw() {
    if (random_) return random_();
    return EventLoop::current().random().next();
}

}  // namespace kalvo
