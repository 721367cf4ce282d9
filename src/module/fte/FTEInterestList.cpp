/*
 * Describes which features wait to be opened and under which conditions, and opens them by
 * resolving the context that owns them and calling it through a proxy.
 */
#include "module/fte/FTEInterestList.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "module/fte/FTEInterestObject.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

FTEInterestList::FTEInterestList() {
    auto bar = std::make_shared<FTEInterestObject>();
    bar->levelResolves = true;
    bar->level = STREAM_BAR_LEVEL;
    bar->changeToPublicRoomResolves = true;
    interests_->addItem(Value(std::static_pointer_cast<Object>(bar)));
}

void FTEInterestList::openFeature(const std::shared_ptr<FTEInterestObject>&) {
    // The bar outlives this context, which deletes itself once its interests are opened.
    Contexts::resolve({Text(contexts::UserStreamBar)}, [](const std::vector<Value>& proxies) {
        // With no proxy the bar just stays closed. The callback captures nothing of this list, so
        // it may run after the list is gone.
        if (proxies.empty()) return;
        if (auto proxy = proxies.front().as<CallProxy>()) IUserStreamBar::Stub(proxy).showStreamBar(nullptr);
    });
}

}  // namespace kalvo
