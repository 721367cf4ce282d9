/*
 * Keeps the happy hours that are running now, by kind, and tells registered responders about them.
 * load() asks the profile service; loadResult() sorts the answer into running and upcoming hours,
 * plans the next load for the moment something changes, and answers the responders. A failed load
 * faults them and tries again after a fixed delay. Responders stay registered and hear the outcome
 * of each load until they are unregistered, and disposed_ keeps late answers and timer ticks from
 * having an effect.
 */
#include "module/world2/hlo/happyHour/HappyHourController.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/ServiceAnswers.h"
#include "core/utils/TimeUtils.h"
#include "domain/WorldServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

HappyHourController::~HappyHourController() = default;

void HappyHourController::initialize() {
    disposed_ = false;
    responding_.clear();
    load();
}

void HappyHourController::dispose() {
    disposed_ = true;
    active_.clear();
    responding_.clear();
    reloadTimer_.reset();
}

void HappyHourController::load() {
    // Emptied before the question goes out, so getHappyHour() finds nothing until the answer is
    // in, and a failed load leaves no old hours behind.
    active_.clear();
    auto rpc = Contexts::available(contexts::RPCManager);
    auto service = rpc ? std::dynamic_pointer_cast<ProfileService>(
                             rpc->as<IRPCManager>().getRemoteService(Text(ProfileService::NAME)))
                       : nullptr;
    if (!service) {
        // No way to ask yet: try again when the hour is up, as after a failed load.
        loadFault();
        return;
    }
    service->getHappyHours(responder(&HappyHourController::happyHoursAnswered, &HappyHourController::happyHoursFailed));
}

// The answer can arrive after dispose(), which must not start the timer again.
void HappyHourController::happyHoursAnswered(const Value& answer) {
    if (!disposed_) loadResult(answer);
}

void HappyHourController::happyHoursFailed() {
    if (!disposed_) loadFault();
}

void HappyHourController::reloadDue() {
    if (!disposed_) load();
}

// Reads a list such as "a:2,b:1.5" into active_, here "a" with factor 2 and "b" with 1.5. A kind
// that is already there is replaced, so among overlapping records the later one in the answer
// wins.
void HappyHourController::addRunning(double start, double end, const Text& factors) {
    const std::string text = factors.str();
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string entry = text.substr(at, comma - at);
        at = comma + 1;
        // The last colon separates the factor, so a kind may contain colons itself: "x:y:3" is
        // kind "x:y" with factor 3.
        const std::size_t colon = entry.rfind(':');
        if (colon == std::string::npos) continue;  // no factor: nothing to multiply by
        const double factor = toNumber(Value(Text(entry.substr(colon + 1))));
        // Callers divide by the factor: one that is not a positive number would break them.
        if (!std::isfinite(factor) || factor <= 0) continue;
        active_[entry.substr(0, colon)] = std::make_shared<HappyHourImpl>(start, end, factor);
    }
}

void HappyHourController::loadResult(const Value& answer) {
    const double now = TimeUtils::serverTimestamp();
    std::shared_ptr<HappyHour> upcoming, firstEnding;
    for (const Value& item : worldservices::answerItems(answer)) {
        auto record = item.as<HappyHour>();
        if (!record) continue;
        const Text factors = record->factors();
        // Comparisons with NaN fail: before the server time is known nothing counts.
        if (factors.isNull() || factors.empty() || !(record->end() > now)) continue;
        // An hour that starts exactly now is already running, and one that ends exactly now was
        // dropped above.
        if (record->start() > now) {
            if (!upcoming || record->start() < upcoming->start()) upcoming = record;
            continue;
        }
        if (!firstEnding || record->end() < firstEnding->end()) firstEnding = record;
        addRunning(record->start(), record->end(), factors);
    }
    // The next load is due at the nearest change, the start of an upcoming hour or the end of a
    // running one. With now at 1000, a running hour ending at 61000 and another starting at 31000,
    // the delay is 30000.
    double delay = static_cast<double>(NO_HAPPY_HOUR_RELOAD_MS);
    if (upcoming && firstEnding)
        delay = std::min(upcoming->start(), firstEnding->end()) - now;
    else if (upcoming)
        delay = upcoming->start() - now;
    else if (firstEnding)
        delay = firstEnding->end() - now;
    // Rounded up so that the timer does not fire just short of the change, when the reload would
    // find everything as before.
    planReload(static_cast<int64_t>(std::ceil(std::min(delay, static_cast<double>(MAX_RELOAD_MS)))));
    answerAll();
    loaded_ = true;
}

void HappyHourController::loadFault() {
    for (const auto& [kind, responders] : std::vector(responding_))
        for (const auto& responder : responders) responder->fault(Value());
    planReload(NO_HAPPY_HOUR_RELOAD_MS);
    loaded_ = true;
}

// Replaces the timer of the previous plan. Responders faulted in loadFault() run before this and
// may dispose the controller, hence the check.
void HappyHourController::planReload(int64_t delayMs) {
    if (disposed_) return;
    // A delay of zero or less becomes one millisecond.
    reloadDelay_ = std::max<int64_t>(delayMs, 1);
    reloadTimer_ = loop().setInterval(reloadDelay_, weakly(&HappyHourController::reloadDue));
}

void HappyHourController::answerAll() {
    // A responder may register or unregister while it is answered: walk a copy.
    for (const auto& [kind, responders] : std::vector(responding_))
        for (const auto& responder : responders) answer(kind, responder);
}

// A fault with an empty value is the normal way to say that no happy hour of this kind is running.
void HappyHourController::answer(const std::string& kind, const std::shared_ptr<IResponder>& responder) {
    if (!responder) return;
    if (auto it = active_.find(kind); it != active_.end())
        responder->result(Value(std::static_pointer_cast<Object>(it->second)));
    else
        responder->fault(Value());
}

// Goes by the last load and does not check the time: an hour that has just ended is still returned
// until the reload clears it.
std::shared_ptr<HappyHourImpl> HappyHourController::getHappyHour(Text kind) {
    auto it = active_.find(kind.str());
    return it == active_.end() ? nullptr : it->second;
}

// Nothing stops a responder from being registered twice for a kind; it is then answered twice, and
// unregistering removes one entry at a time.
void HappyHourController::registerHappyHour(Text kind, std::shared_ptr<IResponder> responder) {
    const std::string key = kind.str();
    auto it = std::find_if(responding_.begin(), responding_.end(), [&](const auto& e) { return e.first == key; });
    if (it == responding_.end()) it = responding_.insert(responding_.end(), {key, {}});
    it->second.push_back(responder);
    // Before the first load has ended there is nothing to tell, and the responder waits for its
    // outcome.
    if (loaded_) answer(key, responder);
}

void HappyHourController::unregisterHappyHour(Text kind, std::shared_ptr<IResponder> responder) {
    const std::string key = kind.str();
    auto it = std::find_if(responding_.begin(), responding_.end(), [&](const auto& e) { return e.first == key; });
    if (it == responding_.end()) return;
    // A null responder removes everyone registered for the kind.
    if (!responder) {
        responding_.erase(it);
        return;
    }
    auto& list = it->second;
    if (auto entry = std::find(list.begin(), list.end(), responder); entry != list.end()) list.erase(entry);
}

void registerHappyHourTypeBridges(TypeBridges& bridges) {
    bridges.registerType<HappyHourImpl>("kalvo::HappyHourImpl");
}

}  // namespace kalvo
