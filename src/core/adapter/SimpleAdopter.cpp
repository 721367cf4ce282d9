/*
 * Runs an adopted clip from start to disposal by exchanging messages over the shared channel of
 * its loader info. initialize waits for the context if need be, then start subscribes to the
 * clip's requests, publishes the "adoptee" value and sends "initialize". From then on requests
 * come in through handleRequest, while commands, locale changes and relayed keys go out through
 * send. dispose undoes this in an order that lets the clip still talk to the client while it shuts
 * down. Stage, logger, alerts and locale bundles come from the shared AdoptionUtil.
 */
#include "core/adapter/SimpleAdopter.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/adapter/AdoptionUtil.h"
#include "core/adapter/ILocaleBundles.h"
#include "core/adapter/KalvoVMBridgeRequest.h"
#include "core/adapter/QName.h"
#include "core/features/FeatureHost.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/LogLevel.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

constexpr std::string_view kDebugPrivilege = "SHOW_DEBUG_INFO";
constexpr uint32_t kInputsEnableAndTime = 9;  // HLObjectAction ENABLE | TIME

// Quotes texts so that an alert shows the text "2" and the number 2 differently.
std::string renderArgument(const Value& v) {
    if (v.isNull()) return "null";
    if (v.isUndefined()) return "undefined";
    if (v.isText()) return v.asText().empty() ? "\"\"" : "\"" + v.asText().str() + "\"";
    return platform::toDisplayText(v).str();
}

// No user context, no user data and a failed lookup all count as lacking the privilege, so a
// failed lookup does not break the command being reported.
bool userMaySeeDebugInfo() {
    try {
        auto user = Contexts::available(contexts::User);
        if (!user) return false;
        auto data = user->getProperty("authUser").as<IUserData>();
        return data && data->hasPrivilege(Text(kDebugPrivilege));
    } catch (...) {
        AdoptionUtil::getInstance().logger().debug("no user to check the debug privilege: " +
                                                   platform::errorMessage(std::current_exception()).str());
        return false;  // no user, no alert
    }
}

// "server.inputs" of the object's descriptor; 0 when absent.
uint32_t serverInputs(const Value& descriptor) {
    // Each level is tested because the descriptor is untyped and may lack "rewards" or its inputs.
    const auto& d = descriptor.asObject();
    if (!d) return 0;
    const auto rewards = d->get("rewards").asObject();
    if (!rewards || !rewards->has("server.inputs")) return 0;
    return platform::toUint32(rewards->get("server.inputs"));
}

}  // namespace

SimpleAdopter::SimpleAdopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri)
    : uid_(std::move(uid)),
      info_(std::move(loaderInfo)),
      objectUri_(objectUri.isNull() ? Text("") : std::move(objectUri)) {}

SimpleAdopter::~SimpleAdopter() = default;

void SimpleAdopter::kalvo_internal::setStage(const StagePtr& stage) {
    AdoptionUtil::getInstance().setStage(stage);
}
StagePtr SimpleAdopter::kalvo_internal::stage() {
    return AdoptionUtil::getInstance().stage();
}

// A context that is already complete will not announce it again for this member, so the clip is
// started directly; otherwise the start hangs on the completion event. Without a facade nothing is
// subscribed, and a call after the start does nothing.
void SimpleAdopter::initialize() {
    auto f = facade();
    if (!f || initialized_) return;
    if (f->initialized()) {
        start();
        return;
    }
    completeSub_ = f->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE), weakly(&SimpleAdopter::start));
}

// Reached directly or from the completion event, so the preconditions are tested again here.
// Without loader info or a shared channel the clip is not started and initialized() stays false.
void SimpleAdopter::start() {
    auto f = facade();
    if (!f || initialized_ || !info_ || !info_->sharedEvents) return;
    completeSub_.reset();
    auto weak = weakSelf<SimpleAdopter>();
    bundles_ = AdoptionUtil::getInstance().localeBundles();
    if (bundles_) {
        bundlesSub_ = bundles_->addEventListener(
            Text(ILocaleBundles::CHANGE),
            weakly(&SimpleAdopter::send, KalvoVMBridgeRequest::RESOURCES_CHANGED, Text(), ValueList{}, true, false));
    }
    // Before "initialize": the clip's start hook may already ask for things.
    requestSub_ = info_->sharedEvents->addEventListener(
        Text(KalvoVMBridgeRequest::CALL_SERVER), platform::weakly(weak, [](SimpleAdopter* self, Event& e) {
            try {
                self->handleRequest(e);
            } catch (...) {
                // A request the client cannot answer leaves the answer empty; the clip's dispatch goes on.
                AdoptionUtil::getInstance().logger().warn("request of clip " + self->uid_.str() + " failed: " +
                                                          platform::errorMessage(std::current_exception()).str());
            }
        }));
    // Set before "initialize" goes out, so the value is in place while the clip's start code runs.
    // The content itself is published only if the clip allows its parent access; otherwise the
    // loader stands in for it.
    f->setValue(Text("adoptee"), Value(info_->childAllowsParent ? info_->content : info_->loader));
    auto name = QName::parse(f->getContext().view());
    send(KalvoVMBridgeRequest::INITIALIZE, Text(), {Value(name)}, false, true);
    auto stage = kalvo_internal::stage();
    // Access granted in either direction is enough to leave the relay out.
    if (stage && !info_->childAllowsParent && !info_->parentAllowsChild) {
        for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
            keySubs_.push_back(stage->addEventListener(Text(type), weakly(&SimpleAdopter::relayKey), true));
        }
    }
    // Requests the clip makes while handling "initialize" therefore arrive with initialized()
    // still false. Since send catches a clip's exception, this point is reached, and started()
    // runs, even if the clip failed to start.
    initialized_ = true;
    started();
}

bool SimpleAdopter::keyRelayAllowed() const {
    // Keys go to a foreign clip only while the user works in it: the focus must be the clip's
    // loader (or something of the loader outside the clip, which the keys would not reach on
    // their own), so typing into the client's fields (passwords, chat) never reaches the clip.
    // With the focus inside the clip, the keys reach it without a relay.
    auto stage = kalvo_internal::stage();
    if (!stage || !info_ || !info_->loader) return false;
    const InteractiveObject* focus = stage->focus();
    if (!focus) return false;
    if (focus == info_->loader.get()) return true;
    auto* loader = dynamic_cast<DisplayObjectContainer*>(info_->loader.get());
    auto* content = dynamic_cast<DisplayObjectContainer*>(info_->content.get());
    // The content need not be a container, so it is compared directly before its children are
    // searched.
    const bool inContent = focus == info_->content.get() || (content && content->contains(focus));
    return loader && loader->contains(focus) && !inContent;
}

void SimpleAdopter::relayKey(Event& e) {
    auto* key = dynamic_cast<KeyboardEvent*>(&e);
    if (!key || !keyRelayAllowed()) return;
    // Keys the clip dispatches itself (the relayed ones among them) pass the stage too.
    auto* content = dynamic_cast<DisplayObjectContainer*>(info_->content.get());
    const auto* target = dynamic_cast<const DisplayObject*>(e.target());
    // Sending such a key again could make the clip dispatch it once more, so the relay would feed
    // itself.
    if (target && (target == info_->content.get() || (content && content->contains(target)))) return;
    send(KalvoVMBridgeRequest::MARSHALL_KEYBOARD_EVENT, Text(),
         {Value(std::static_pointer_cast<Event>(key->shared_from_this()))}, true, true);
}

// Before the start there is only the wait for the context to cancel. Afterwards the hook and the
// "dispose" message come first, while the request subscription is still alive, so the clip can
// make its last requests as it shuts down. Clearing initialized_ at the end allows a later
// initialize to start the clip again.
void SimpleAdopter::dispose() {
    if (!initialized_) {
        completeSub_.reset();
        return;
    }
    stopping();
    send(KalvoVMBridgeRequest::DISPOSE, Text(), {}, false, true);
    bundlesSub_.reset();
    requestSub_.reset();
    keySubs_.clear();
    bundles_.reset();
    if (auto f = facade()) f->setValue(Text("adoptee"), Value());
    initialized_ = false;
}

void SimpleAdopter::handleRequest(Event&) {}

// The answer is read from the very message that was dispatched, so a receiver has to write it
// during the dispatch. An undefined result can mean no channel, an exception in the clip, or
// simply no answer.
Value SimpleAdopter::send(const char* kind, const Text& method, ValueList arguments, bool cancelable, bool quiet) {
    if (!info_ || !info_->sharedEvents) return Value();
    const auto args = makeArray(arguments);
    auto message = std::make_shared<KalvoVMBridgeRequest>(Text(kind), method, args, Value(), false, cancelable);
    try {
        info_->sharedEvents->dispatchEvent(message);
    } catch (...) {
        // A clip's failure stays in the clip.
        AdoptionUtil::getInstance().logger().warn("clip " + uid_.str() + " failed on " + std::string(kind) + ": " +
                                                  platform::errorMessage(std::current_exception()).str());
        return Value();
    }
    // One success silences the alert: 1 failure and 0 successes raise it, 2 failures and 1 success
    // do not, and neither do 0 and 0, when nobody reported. The privilege check stands last
    // because it has to look up the user.
    if (!quiet && message->failCount > 0 && message->successCount == 0 && userMaySeeDebugInfo()) {
        AdoptionUtil::getInstance().showAlert(LogLevel::ERROR,
                                              alertText(method, Args(arguments), message->failValue, objectUri_));
    }
    return message->returnvalue;
}

// For setProp with "door.open" and the number 2 the first line reads: when executing
// setProp("door.open",2) on adoptee:
Text SimpleAdopter::alertText(const Text& command, Args arguments, const Value& failValue, const Text& objectUri) {
    std::string args;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) args += ",";
        args += renderArgument(arguments[i]);
    }
    return Text("when executing " + command.str() + "(" + args + ") on adoptee:\n" +
                platform::toDisplayText(failValue).str() + "\n(" + objectUri.str() + ")");
}

// The command name travels as the message's method and the operands keep the order of the
// parameters, so the receiver finds the path at argument 0 and the frame at 1.
void SimpleAdopter::targetGotoAndStop(const Text& targetPath, const Value& frame, bool quiet) {
    send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("targetGotoAndStop"), {Value(targetPath), frame}, true, quiet);
}

void SimpleAdopter::targetGotoAndPlay(const Text& targetPath, const Value& frame, bool quiet) {
    send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("targetGotoAndPlay"), {Value(targetPath), frame}, true, quiet);
}

void SimpleAdopter::targetStop(const Text& targetPath) {
    send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("targetStop"), {Value(targetPath)}, true);
}

void SimpleAdopter::targetPlay(const Text& targetPath) {
    send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("targetPlay"), {Value(targetPath)}, true);
}

void SimpleAdopter::setProp(const Text& path, const Value& value) {
    send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("setProp"), {Value(path), value}, true);
}

// A failed read is not told apart from a property without a value: an exception in the clip gives
// undefined here too.
Value SimpleAdopter::getProp(const Text& path) {
    return send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("getProp"), {Value(path)}, true);
}

// The lookup only decides whether the freeze is delayed; the command is sent whatever its outcome.
void SimpleAdopter::stopAnimationsIfMobile(const Text& sku) {
    if (!features::on(features::reducedAnimations)) return;
    bool delayed = false;
    try {
        Value descriptor;
        if (auto pool = Contexts::available(contexts::HLONeedsPool))
            descriptor = pool->call("getHLObjectDescriptor", {Value(sku)});
        // Only exactly 9 freezes at once: inputs of 1 or 8 give a delay, and so does 0, which also
        // stands for a missing pool or descriptor. The handlers below choose the opposite, no
        // delay, when the lookup throws.
        delayed = serverInputs(descriptor) != kInputsEnableAndTime;
    } catch (const ItemPendingError&) {
        delayed = false;  // not known yet: freeze at once
    } catch (...) {
        AdoptionUtil::getInstance().logger().warn("no object descriptor for " + sku.str() + ": " +
                                                  platform::errorMessage(std::current_exception()).str());
        delayed = false;
    }
    send(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, Text("stopAnimations"), {Value(delayed)}, true);
}

// Acts on the display object instead of sending a command, so it also works for a clip whose own
// code does not run.
void SimpleAdopter::hide() {
    if (info_ && info_->content) info_->content->setVisible(false);
}

void SimpleAdopter::hideOnIOSIfNeeded() {
    // The flag is false unless set from outside or by a subclass, as IOSAdopter does in its
    // constructor.
    if (hideOnIos) hide();
}

}  // namespace kalvo
