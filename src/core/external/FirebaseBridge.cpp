#include "core/external/FirebaseBridge.h"

#include "platform/value/Runtime.h"

namespace kalvo {

FirebaseBridge::FirebaseBridge() {
    Runtime& runtime = Runtime::current();
    runtime.claim<FirebaseBridge>(this, kSecondBridge);
    runtime_ = &runtime;
}

FirebaseBridge::~FirebaseBridge() {
    // A bridge dies before its runtime; an instance left behind would name a dead object.
    if (runtime_) runtime_->release<FirebaseBridge>(this);
}

std::shared_ptr<FirebaseBridge> FirebaseBridge::instance() {
    Runtime* runtime = Runtime::currentOrNull();
    FirebaseBridge* bridge = runtime ? runtime->instance<FirebaseBridge>() : nullptr;
    if (!bridge) return nullptr;
    // Only a bridge held by a shared pointer can be handed out; one being made is not yet.
    return std::static_pointer_cast<FirebaseBridge>(bridge->weak_from_this().lock());
}

void FirebaseBridge::show(std::shared_ptr<const FirebaseWebDimensions>) {}
void FirebaseBridge::openPayment(const Text&, std::shared_ptr<const FirebaseWebDimensions>) {}
void FirebaseBridge::openUrl(const Text&) {}
void FirebaseBridge::openVirality(const Text&, std::shared_ptr<const FirebaseWebDimensions>, Args) {}
void FirebaseBridge::getVirality(const Text&, Callback) {}
void FirebaseBridge::setup(const Text&, Callback) {}
void FirebaseBridge::hide() {}
void FirebaseBridge::setAuthCookie(const Text&) {}
void FirebaseBridge::requestRemoteConfig(Callback) {}
void FirebaseBridge::removeAllCookies() {}
void FirebaseBridge::onTearDown(bool) {}

void FirebaseBridge::tearDown(bool clear) {
    onTearDown(clear);
    if (!clear || !runtime_) return;
    runtime_->release<FirebaseBridge>(this);
    runtime_ = nullptr;
}

}  // namespace kalvo
