/*
 * Asks the contest service for one page of finished contests at a time; the reply goes to the
 * responder that the base class supplies.
 */
#include "module/avatarContest/model/PastContestsPageableData.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

PastContestsPageableData::PastContestsPageableData(std::shared_ptr<AvatarContestService> service)
    : AbstractPageableData(PAGE_SIZE, true), service_(std::move(service)) {
    // A given service wins over the remote manager. Without the manager, or with a service of
    // another type, the pointer stays null and loadPage ends in a fault.
    if (service_) return;
    if (auto rpc = Contexts::available(contexts::RPCManager))
        service_ = std::dynamic_pointer_cast<AvatarContestService>(
            rpc->as<IRPCManager>().getRemoteService(Text("AvatarContestService")));
}

void PastContestsPageableData::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    if (!service_) {
        // Nothing to ask: the page is empty, as after a fault.
        pageFault(Value(), Value());
        return;
    }
    service_->getPastContestResults(pageResponder(), page, PAGE_SIZE);
}

}  // namespace kalvo
