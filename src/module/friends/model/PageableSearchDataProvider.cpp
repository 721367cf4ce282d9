/*
 * Runs a paged member search through a remote service and hands its pages to the paging base
 * class. Storing a new request and turning to page 0 starts a search; the nickname then travels
 * with the page request as its token and comes back in pageResult, which decides from it whether
 * to look a member up by id as well. That lookup answers at once or later through a responder. The
 * stored request doubles as the mark by which a late answer knows its search.
 */
#include "module/friends/model/PageableSearchDataProvider.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/utils/StringUtils.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

bool hasText(const Text& text) {
    return !text.isNull() && !text.view().empty();
}

}  // namespace

PageableSearchDataProvider::PageableSearchDataProvider() : AbstractPageableData(ITEMS_PER_PAGE, false) {}

void PageableSearchDataProvider::searchUser(std::shared_ptr<ProfileSearchRequest> request) {
    // The request must be stored before paging starts, because loadPage reads it.
    searchRequest_ = std::move(request);
    pageTo(0);
}

void PageableSearchDataProvider::setDisplayNothingFound(bool v) {
    if (v == displayNothingFound_) return;
    displayNothingFound_ = v;
    dispatchEvent(std::make_shared<Event>(Text(DISPLAY_NOTHING_FOUND_CHANGED)));
}

void PageableSearchDataProvider::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    // Without a request or a reachable service nothing is sent, though the base class has already
    // been told of the page.
    if (!searchRequest_) return;
    auto rpc = Contexts::available(contexts::RPCManager);
    if (!rpc) return;
    auto service =
        std::dynamic_pointer_cast<SearchService>(rpc->as<IRPCManager>().getRemoteService(Text(SEARCH_SERVICE)));
    if (!service) return;
    const Text nickname = searchRequest_->nickname();
    if (!hasText(nickname))
        service->searchProfiles(pageResponder(), searchRequest_, page, ITEMS_PER_PAGE);
    else
        service->searchProfilesSortedByNick(pageResponder(Value(nickname)), searchRequest_, page, ITEMS_PER_PAGE);
}

void PageableSearchDataProvider::pageResult(const Value& event, const Value& token) {
    AbstractPageableData::pageResult(event, token);
    const Text nickname = token.isText() ? token.asText() : Text();
    // With no numeric nickname the page alone decides whether the nothing-found notice shows.
    if (!hasText(nickname) || !StringUtils::isNumString(nickname)) {
        nothingFoundByPage();
        return;
    }
    const auto profileId = static_cast<int32_t>(std::stoul(nickname.str()));
    try {
        // A profile not yet at hand is signalled by the thrown ItemPendingError, so the catch
        // block waits for it.
        putFirst(ProfileHost::getInstance()->getBaseProfileInfo(profileId));
    } catch (const ItemPendingError& pending) {
        // Only the search that asked may take the answer.
        auto self = weakOf(this);
        // Held weakly: once a newer search has replaced the request, the pointer either differs or
        // has expired to null, and the answer is dropped.
        std::weak_ptr<ProfileSearchRequest> asked = searchRequest_;
        ItemPendingError(pending).addResponder(makeResponder(
            platform::weakly(self,
                             [asked](PageableSearchDataProvider* provider, const Value& result) {
                                 if (asked.lock() != provider->searchRequest_ || !provider->searchRequest_) return;
                                 auto profile = resultOf(result).as<IBaseProfileInfo>();
                                 if (profile) provider->putFirst(profile);
                             }),
            platform::weakly(self, [asked](PageableSearchDataProvider* provider, const Value&) {
                if (asked.lock() != provider->searchRequest_ || !provider->searchRequest_) return;
                // A failed lookup raises the notice only when page 0 itself came back empty.
                if (provider->currentPage() == 0 && provider->data()->length() == 0)
                    provider->setDisplayNothingFound(true);
            })));
    }
}

void PageableSearchDataProvider::putFirst(const std::shared_ptr<IBaseProfileInfo>& profile) {
    if (!profile) return;
    if (auto p = page()) {
        p->items()->addItemAt(Value(std::dynamic_pointer_cast<Object>(profile)), 0);
        dispatchEvent(std::make_shared<Event>(Text(CHANGE)));
    }
    // Also reached when there is no current page: a found member is enough to withdraw the notice.
    setDisplayNothingFound(false);
}

void PageableSearchDataProvider::nothingFoundByPage() {
    // Page 0 with length 0 gives true; a later page such as 2 gives false and so clears an earlier
    // notice.
    setDisplayNothingFound(currentPage() == 0 && data()->length() == 0);
}

}  // namespace kalvo
