/*
 * Turns a loaded clip into an adopter, asking it first over the shared event channel whether it
 * takes part. The three ways of adopting all start with that handshake and differ in where the
 * adopter ends up: registered in an existing context, made a member of a new child context, or
 * initialized on its own. On an iPhone the two ways that use a context also accept a clip that did
 * not answer.
 */
#include "core/adapter/AdoptionUtil.h"

#include "core/adapter/Adopter.h"
#include "core/adapter/ILocaleBundles.h"
#include "core/adapter/IOSAdopter.h"
#include "core/adapter/KalvoVMBridgeRequest.h"
#include "core/loader/DeviceHelper.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// A missing info object and a missing value both give a null Text. The URI then goes through
// orEmpty, while the SKU is handed on as null.
Text field(const std::shared_ptr<Object>& info, std::string_view name) {
    if (!info) return Text();
    const Value v = info->get(name);
    return v.isNullish() ? Text() : platform::toDisplayText(v);
}

Text orEmpty(const Text& t) {
    return t.isNull() ? Text("") : t;
}

}  // namespace

AdoptionUtil::AdoptionUtil() : logger_(LogUtil::getLogger("com.kalvo.adapter::AdoptionUtil")) {}

AdoptionUtil& AdoptionUtil::getInstance() {
    return platform::perRuntime<AdoptionUtil>();
}

// The counter is raised before use, so the first uid is "adoptee1". Uids supplied by callers do
// not touch it.
Text AdoptionUtil::makeUid() {
    return Text("adoptee" + std::to_string(++nextUid_));
}

void AdoptionUtil::showAlert(uint32_t level, const Text& text) const {
    if (alert_) {
        alert_(level, text);
        return;
    }
    // Without an alert view the text goes to the developer trace, never to the server log.
    platform::trace(text);
}

AdoptionUtil::Handshake AdoptionUtil::handshake(const ClipLoaderInfo& info) {
    Handshake result;
    if (!info.sharedEvents) return result;
    auto message = std::make_shared<KalvoVMBridgeRequest>(Text(KalvoVMBridgeRequest::REGISTER), Text(), makeArray(),
                                                          Value(), false, true);
    // The clip's listeners may throw out of this dispatch. The failure is logged and the clip
    // counts as not adoptable; a type it had already announced is dropped with it.
    try {
        info.sharedEvents->dispatchEvent(message);
    } catch (...) {
        getInstance().logger().warn("clip failed on register: " +
                                    platform::errorMessage(std::current_exception()).str());
        return result;
    }
    // The clip says yes by preventing the event's default and names its type in returnvalue. Both
    // are read right after the dispatch, so an answer given later is not seen.
    result.adoptable = message->isDefaultPrevented();
    result.announced = message->returnvalue;
    return result;
}

std::shared_ptr<IMediator> AdoptionUtil::adoptIntoContext(const std::shared_ptr<IContextFacade>& facade,
                                                          const ClipLoaderInfoPtr& loaderInfo, const Text& uid,
                                                          const std::shared_ptr<Object>& inventoryInfo) {
    if (!facade || !loaderInfo) return nullptr;
    const Handshake hs = handshake(*loaderInfo);
    // The uid is drawn before the answer is looked at, so a declined clip uses up a number: if it
    // drew "adoptee1", the next clip gets "adoptee2".
    const Text id = uid.empty() ? makeUid() : uid;
    const Text objectUri = orEmpty(field(inventoryInfo, "uri"));
    std::shared_ptr<Adopter> adopter;
    if (hs.adoptable) {
        if (!facade->initialized()) {
            logger_->error("trying to adopt in uninitialized context: " + facade->getContext().str());
            return nullptr;
        }
        adopter = std::make_shared<Adopter>(id, loaderInfo, objectUri);
        // Without an announcement the type stays "", for which the access policy stores no rules.
        // The type is set before registration so that it is in place for whatever registration
        // sets off.
        if (!hs.announced.isNullish()) adopter->setClipType(platform::toDisplayText(hs.announced));
    } else if (DeviceHelper::isIphone()) {
        adopter = std::make_shared<IOSAdopter>(id, loaderInfo, objectUri, field(inventoryInfo, "sku"));
    } else {
        return nullptr;
    }
    facade->registerMediator(adopter);
    return adopter;
}

std::shared_ptr<IContextFacade> AdoptionUtil::adopt(const std::shared_ptr<IContextFacade>& parent,
                                                    const ClipLoaderInfoPtr& loaderInfo, const Text& declarationName,
                                                    const Text& uid, const std::shared_ptr<Object>& inventoryInfo) {
    if (!parent || !loaderInfo) return nullptr;
    const Handshake hs = handshake(*loaderInfo);
    const Text objectUri = orEmpty(field(inventoryInfo, "uri"));
    const Text announced = hs.announced.isNullish() ? Text() : platform::toDisplayText(hs.announced);
    // The declaration is the caller's, else the announced one, else the default. The clip type
    // follows the announcement alone: if the caller passes "B" and the clip announces "A", the
    // context extends "B" but the access rules are those of "A".
    Text declaration = declarationName;
    std::shared_ptr<Adopter> adopter;
    const Text id = uid.empty() ? makeUid() : uid;
    if (hs.adoptable) {
        if (declaration.empty()) declaration = announced;
        adopter = std::make_shared<Adopter>(id, loaderInfo, objectUri);
        adopter->setClipType(orEmpty(announced));
    } else if (DeviceHelper::isIphone()) {
        adopter = std::make_shared<IOSAdopter>(id, loaderInfo, objectUri, field(inventoryInfo, "sku"));
    } else {
        return nullptr;
    }
    if (declaration.empty()) declaration = Text(kDefaultDeclaration);
    // Parent URI "p" and uid "adoptee3" give the context name "p::adoptee3".
    const Text name = parent->getContextUri() + "::" + id;
    return parent->createContext(name, declaration, {}, {adopter});
}

std::shared_ptr<SimpleAdopter> AdoptionUtil::adoptSimple(const ClipLoaderInfoPtr& loaderInfo, const Text& uid,
                                                         const Text& objectUri) {
    // There is no iPhone exception here, and a uid is drawn only once the clip has agreed.
    if (!loaderInfo || !handshake(*loaderInfo).adoptable) return nullptr;
    auto adopter = std::make_shared<SimpleAdopter>(uid.empty() ? makeUid() : uid, loaderInfo, orEmpty(objectUri));
    // No context will initialize this adopter, so it is done here before the caller gets it.
    adopter->initialize();
    return adopter;
}

}  // namespace kalvo
