#include "module/lock/LockManager.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/utils/StringUtils.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo {

namespace {

// The profile id of the signed-on user; 0 before sign-on.
int32_t ownProfileId() {
    auto user = Contexts::available(contexts::User);
    if (!user) return 0;
    auto data = user->as<IUserHost>().authUser();
    return data ? data->profileId() : 0;
}

// Outside text, made safe for the error manager's HTML.
std::string escaped(const std::string& text) {
    return StringUtils::escapeHTML(Text(text)).str();
}

// What a fault value says: the fault string of a fault event, else the value as text.
std::string faultText(const Value& info) {
    if (auto event = info.as<FaultEvent>()) return event->fault->faultString.str();
    return platform::toDisplayText(info).str();
}

}  // namespace

LockManager::~LockManager() = default;

void LockManager::initialize() {
    service_ = remote<LockService>();
}

void LockManager::dispose() {
    // Held locks are not released: the server lets them lapse without refreshes.
    stopRefresh();
    service_.reset();
}

LockService& LockManager::service() {
    if (!service_) initialize();
    if (!service_) throw Error("no lock service");
    return *service_;
}

bool LockManager::aquireLock(Text lockId, std::shared_ptr<IResponder> responder) {
    const std::string name = lockId.str();
    if (acquiring_.contains(name) || held_.contains(name)) return false;
    LockService& lockService = service();
    acquiring_.insert(name);
    auto reply = this->responder(&LockManager::lockReply, &LockManager::lockFault, name, responder);
    try {
        lockService.lock(reply, lockId);
    } catch (...) {
        acquiring_.erase(name);  // nothing was sent: the name is free again
        throw;
    }
    return true;
}

void LockManager::lockReply(const std::string& name, const std::shared_ptr<IResponder>& responder, const Value& data) {
    acquiring_.erase(name);
    // The remote-call layer hands over a result event; the lock info is its result.
    auto event = data.as<ResultEvent>();
    auto info = (event ? event->result : data).as<LockInfo>();
    const int32_t own = ownProfileId();
    if (info && own != 0 && info->lockingProfileId() == own) {
        held_.insert(name);
        if (held_.size() == 1) startRefresh();
        if (responder) responder->result(data);
        return;
    }
    const std::string holder = info ? info->lockingNick().str() : std::string();
    showInfo("could not aquire lock " + escaped(name) + " because " + escaped(holder) + " already holds the lock");
    auto refused = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(), Text()), nullptr, nullptr);
    if (responder) responder->fault(Value(refused));
}

void LockManager::lockFault(const std::string& name, const std::shared_ptr<IResponder>& responder, const Value& info) {
    acquiring_.erase(name);
    if (responder) responder->fault(info);
}

void LockManager::releaseLock(Text lockId) {
    const std::string name = lockId.str();
    if (!held_.contains(name)) throw Error("trying to release lock " + name + " but i am not holding the lock");
    // A second release before the answer would send a second unlock: the first one stands.
    if (releasing_.contains(name)) return;
    LockService& lockService = service();
    releasing_.insert(name);
    auto reply = this->responder(&LockManager::unlockAnswered, &LockManager::unlockFailed, name);
    try {
        lockService.unlock(reply, lockId);
    } catch (...) {
        releasing_.erase(name);
        throw;
    }
}

void LockManager::unlockDone(const std::string& name, const Value* fault) {
    releasing_.erase(name);
    // The lock counts as released either way.
    if (held_.erase(name) != 0 && held_.empty()) stopRefresh();
    if (fault)
        showInfo("could not release lock " + escaped(name) +
                 " no idea why. maybe this helps: " + escaped(faultText(*fault)));
}

void LockManager::refresh() {
    if (!service_) return;
    // Answers are ignored: a failed refresh does not drop the lock.
    for (const std::string& name : std::set<std::string>(held_))
        service_->refresh(std::make_shared<Responder>(nullptr, nullptr), Text(name));
}

void LockManager::unlockAnswered(const std::string& name) {
    unlockDone(name, nullptr);
}

void LockManager::unlockFailed(const std::string& name, const Value& info) {
    unlockDone(name, &info);
}

void LockManager::startRefresh() {
    stopRefresh();
    refreshTimer_ = loop().setInterval(REFRESH_INTERVAL_MS, weakly(&LockManager::refresh));
}

void LockManager::stopRefresh() {
    refreshTimer_.reset();
}

bool LockManager::refreshRunning() const {
    return refreshTimer_.pending();
}

void LockManager::showInfo(const std::string& text) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO, Text(text));
}

}  // namespace kalvo
