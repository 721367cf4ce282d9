/*
 * Filters texts with the bad-word list of the user's current domain and keeps one entry per
 * domain. World and profile id events lead to chooseDomain, which maps the world to a domain,
 * creates its entry and calls request; the reply returns through arrived or failed, which set the
 * entry's state. matchBadwords acts on that state: it throws the pending error, replaces words or
 * returns the text. A reply finds its entry again by domain number, so one that comes after
 * dispose has emptied the map is dropped.
 */
#include "core/utils/BadwordsController.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/mapping/Mapping.h"
#include "core/user/UserData.h"
#include "core/user/UserDataEventTypes.h"
#include "core/utils/BadwordMatcher.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

namespace {

constexpr std::string_view kCurrentWorldChanged = "currentWorldChanged";

// The words of a reply: texts of an array or a collection; other items are no words.
std::vector<std::string> wordsOf(const Value& list) {
    // Stays empty when the value is neither an array nor a collection.
    ValueList items;
    if (auto array = list.as<Array>()) {
        items = array->items();
    } else if (auto collection = list.as<platform::ArrayCollection>()) {
        items = ValueList(collection->items());
    }
    std::vector<std::string> words;
    words.reserve(items.size());
    for (const Value& v : items) words.push_back(v.isText() ? v.asText().str() : std::string());
    return words;
}

}  // namespace

BadwordsController::BadwordsController() : log_(LogUtil::getLogger(classInfoStatic())) {}

BadwordsController::~BadwordsController() = default;

void BadwordsController::initialize() {
    entries_.clear();
    currentDomain_ = -1;
    // The user data of start-up when "com.kalvo::User" is not initialised yet.
    auto host = Contexts::available(contexts::User);
    user_ = host ? host->as<IUserHost>().authUser() : nullptr;
    if (auto globals = KalvoVMGlobals::getInstance(); !user_ && globals) user_ = globals->userData();
    if (!user_) {
        log_->warn("no signed-on user: texts pass the bad-word filter unchanged");
        return;
    }
    auto choose = weakly(&BadwordsController::chooseDomain);
    worldChanged_ = user_->addEventListener(Text(kCurrentWorldChanged), choose);
    profileIdChanged_ = user_->addEventListener(Text(UserDataEventTypes::PROFILE_ID_CHANGED), choose);
    // The user's world may be set already, in which case no event need follow, so the first choice
    // is made directly.
    chooseDomain();
}

void BadwordsController::dispose() {
    worldChanged_ = {};
    profileIdChanged_ = {};
    for (auto& [domain, entry] : entries_)
        if (entry.error) ObjectPoolManager::releaseItemPendingError(*entry.error);
    entries_.clear();
    // The table holds the user's own domain under world 0, so it has to go together with the user.
    worldToDomain_.reset();
    currentDomain_ = -1;
    user_.reset();
}

int64_t BadwordsController::nowMs() const {
    return EventLoop::current().clock().nowMs();
}

void BadwordsController::chooseDomain() {
    if (!user_) return;
    const int32_t world = user_->currentWorld();
    // A negative world or domain counts as not known yet; the current choice then stays until a
    // later event.
    if (world <= -1 || user_->currentDomain() <= -1) return;
    // Built at the first choice and kept until dispose. A mapping row with id 0 overwrites the
    // user's own domain entered for world 0.
    if (!worldToDomain_) {
        std::map<int32_t, int32_t> table{{0, user_->currentDomain()}};
        for (const WorldMapping& row : Mapping::getInstance().worldMappings)
            table[row.id] = static_cast<int32_t>(row.domain);
        worldToDomain_ = std::move(table);
    }
    const auto known = worldToDomain_->find(world);
    // A world without a row falls to domain 0. With one row mapping world 5 to domain 2 and a user
    // in domain 3, world 5 gives 2, world 0 gives 3 and world 9 gives 0.
    const int32_t domain = known == worldToDomain_->end() ? 0 : known->second;
    if (domain != currentDomain_) {
        currentDomain_ = domain;
        // A domain chosen before still has its entry and list. Only a new entry gets a pending
        // error, which stays until arrived or failed takes it out.
        auto [it, added] = entries_.try_emplace(domain);
        if (added) it->second.error = ObjectPoolManager::getItemPendingError(Text(PENDING_MESSAGE));
    }
    Entry& entry = entries_[currentDomain_];
    // A failed list is asked for again too: one fault must not leave a domain unfiltered.
    if (user_->hasProfileData() && (entry.state == State::Pending || entry.state == State::Failed))
        request(currentDomain_, entry);
}

// Each way out without a running request leaves `requesting` false, so a later call can try again.
void BadwordsController::request(int32_t domain, Entry& entry) {
    // One request at a time per domain: a second choice while the first is under way would
    // only fetch the same list again.
    if (entry.requesting) return;
    auto rpc = Contexts::available(contexts::RPCManager);
    if (!rpc) {
        log_->warn("bad words of domain {0} cannot be requested: no remote-call manager", {Value(domain)});
        return;
    }
    // Without the stub (remote() says why in the log) the next choice of a domain asks again.
    auto profiles = remote<ProfileService>();
    if (!profiles) return;
    // Set before the call, so that a reply delivered during the call can clear the flag for good.
    entry.requesting = true;
    entry.requestedAtMs = nowMs();
    // The domain goes along with both callbacks because the current domain may have changed by the
    // time the reply comes.
    auto responder =
        makeResponder(weakly(&BadwordsController::arrived, domain), weakly(&BadwordsController::failed, domain));
    try {
        profiles->getBadWords(responder, domain);
    } catch (const std::exception& e) {
        // The state stays as it was: a pending entry waits for the next choice of its domain, and
        // a failed one can also be retried by matchBadwords once the interval since this attempt
        // has passed.
        entry.requesting = false;
        log_->warn("bad words of domain {0} cannot be requested: {1}", {Value(domain), Value(Text(e.what()))});
    }
}

void BadwordsController::arrived(int32_t domain, const Value& event) {
    auto it = entries_.find(domain);
    if (it == entries_.end()) return;  // disposed meanwhile
    Entry& entry = it->second;
    entry.requesting = false;
    const auto result = event.as<ResultEvent>();
    auto matcher = std::make_shared<const BadwordMatcher>(wordsOf(result ? result->result : event));
    if (matcher->invalidPatternCount() > 0)
        log_->warn("{0} bad words of domain {1} are no valid patterns and match as literal text",
                   {Value(static_cast<double>(matcher->invalidPatternCount())), Value(domain)});
    // The state is read off the matcher before the next line moves it away. An empty list leaves
    // no matcher, so only the state Pattern may use it.
    entry.state = matcher->empty() ? State::Empty : State::Pattern;
    entry.matcher = matcher->empty() ? nullptr : std::move(matcher);
    entry.warned = false;
    // No error is left when this list comes from a retry: failed has already answered those who
    // waited.
    if (!entry.error) return;
    // The error is taken out of the entry and its responders are copied before they run. The loop
    // then uses local values only, so a responder may call matchBadwords again, which sees the new
    // state.
    const ItemPendingError error = *entry.error;
    entry.error.reset();
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& r : responders) r->result(event);
}

void BadwordsController::failed(int32_t domain, const Value& event) {
    auto it = entries_.find(domain);
    if (it == entries_.end()) return;
    Entry& entry = it->second;
    entry.requesting = false;
    const auto fault = event.as<FaultEvent>();
    const Text text = fault && fault->fault ? fault->fault->faultString : toDisplayText(event);
    log_->error("Servicemethod {0} of service {1} returns fault. fault: {2}",
                {Value(Text("getBadWords")), Value(Text("ProfileService")), Value(text)});
    // A list that was there stays: a failed retry does not unfilter the domain.
    if (entry.state == State::Pattern || entry.state == State::Empty) return;
    // Set before the responders run, so one that asks again gets its text back instead of another
    // pending error.
    entry.state = State::Failed;
    entry.warned = false;
    if (!entry.error) return;
    const ItemPendingError error = *entry.error;
    entry.error.reset();
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& r : responders) r->fault(event);
}

Text BadwordsController::matchBadwords(Text text) {
    auto it = entries_.find(currentDomain_);
    if (it == entries_.end()) return text;
    Entry& entry = it->second;
    switch (entry.state) {
        case State::Pending:
            // Relies on the error being set while the state is Pending: both callbacks change the
            // state before they take the error out.
            throw *entry.error;
        case State::Pattern:
            if (text.isNull()) return text;
            if (std::string out = entry.matcher->replace(text.view()); out != text.view()) return Text(out);
            return text;
        case State::Empty:
            return text;
        case State::Failed:
            if (!entry.warned) {
                entry.warned = true;
                log_->warn("bad words of domain {0} are not loaded: texts pass unfiltered", {Value(currentDomain_)});
            }
            // The interval runs from the start of the last request, not from its failure: after a
            // request at 10000 ms, the first text at 70000 ms or later asks again. That text does
            // not wait for the reply.
            if (!entry.requesting && nowMs() - entry.requestedAtMs >= retryIntervalMs && user_ &&
                user_->hasProfileData())
                request(currentDomain_, entry);
            return text;
    }
    return text;
}

// A pending or empty list does not count as unavailable, nor does a domain not yet chosen.
bool BadwordsController::badwordsUnavailable() {
    const auto it = entries_.find(currentDomain_);
    return it != entries_.end() && it->second.state == State::Failed;
}

}  // namespace kalvo
