/*
 * Answers the requests a clip sends to its client. handleRequest() picks a branch by method name,
 * reads the arguments by position, checks the access policy where another context is touched, and
 * writes any result back into the same message. Callbacks handed over by the clip are kept with
 * the value clip_ had at that moment; stopping() raises it, so relays and watches that arrive
 * later are dropped.
 */
#include "core/adapter/Adopter.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/adapter/AdoptionUtil.h"
#include "core/adapter/ClipLoggerObject.h"
#include "core/adapter/ILocaleBundles.h"
#include "core/adapter/KalvoVMBridgeRequest.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

using R = KalvoVMBridgeRequest;

// Lets the branches below treat a missing name and an empty one alike.
Text textOf(const Value& v) {
    return v.isNullish() ? Text("") : platform::toDisplayText(v);
}

}  // namespace

Adopter::Adopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri)
    : SimpleAdopter(std::move(uid), std::move(loaderInfo), std::move(objectUri)) {}

Adopter::~Adopter() = default;

// The clip's own context is open to it without asking the policy. Elsewhere the policy decides by
// clip type, context and the name of the operation or event.
bool Adopter::mayReach(const Text& context, std::string_view name) const {
    auto f = facade();
    if (f && context == f->getContext()) return true;
    return AdoptionUtil::getInstance().accessPolicy().allows(clipType_.view(), context.view(), name);
}

// Judges the context as a whole, for loading and watching, where no member name is involved.
bool Adopter::mayLoad(const Text& context) const {
    auto f = facade();
    if (f && context == f->getContext()) return true;
    return AdoptionUtil::getInstance().accessPolicy().allowsContext(clipType_.view(), context.view());
}

// Only logs. The request gets no answer, so the clip sees the same as when nobody listens.
// Returning void lets the branches end with "return refuse(...)".
void Adopter::refuse(std::string_view method, const Text& context, std::string_view name) const {
    AdoptionUtil::getInstance().logger().warn("refused " + std::string(method) + " " + std::string(name) + " on " +
                                              context.str() + " for clip " + uid().str() + " of type " +
                                              clipType_.str());
}

// A null function is normal here: a watch callback the clip left out, or a weakly held listener
// that is gone. Exceptions stop here, so a failing clip callback does not disturb the client code
// that triggered it.
void Adopter::callClip(const std::shared_ptr<Function>& fn, const Value& argument, const Text& uid) {
    if (!fn) return;
    try {
        const Value args[] = {argument};
        fn->call(Args(args));
    } catch (...) {
        AdoptionUtil::getInstance().logger().warn("a callback of clip " + uid.str() +
                                                  " failed: " + platform::errorMessage(std::current_exception()).str());
    }
}

void Adopter::handleRequest(Event& message) {
    auto f = facade();
    // Without a facade there is no context to act for, and the request stays unanswered.
    if (!f) return;
    const auto request = R::marshal(message);
    const std::string_view method = request->method.view();
    auto answer = [&message](Value v) { R::writeReturnValue(message, std::move(v)); };
    auto arg = [&request](std::size_t i) { return request->argument(i); };

    if (method == R::METHOD_DISPATCH_EVENT_IN_CONTEXT) {
        const Text context = textOf(arg(0));
        auto event = arg(1).as<Event>();
        if (!event) return;
        // The event's type serves as the name the policy is asked about, as the operation does for
        // a method call.
        if (!mayReach(context, event->type().view())) return refuse(method, context, event->type().view());
        Contexts::get(context.view())->dispatchEvent(event);
    } else if (method == R::METHOD_CALL_METHOD_IN_CONTEXT) {
        const Text context = textOf(arg(0));
        const Text operation = textOf(arg(1));
        if (!mayReach(context, operation.view())) return refuse(method, context, operation.view());
        auto list = arg(2).as<Array>();
        // Used when the third argument is null or not an array. It is a named local so that the
        // argument view stays valid during the call.
        const ValueList none;
        answer(Contexts::get(context.view())->call(operation.view(), Args(list ? list->items() : none)));
    } else if (method == R::METHOD_SET_PROPERTY) {
        const Text key = textOf(arg(0));
        // Members, dependency proxies and values of other members are not the clip's to replace.
        if (key.empty() || key == "adoptee" || (f->hasOwnProperty(key.view()) && !ownKeys_.count(key.str())))
            return refuse(method, f->getContext(), key.view());
        // The key is recorded after the value is set, which lets the clip change it later: a first
        // "score" passes because the facade has none, a second because ownKeys_ holds it.
        f->setValue(key, arg(1));
        ownKeys_.insert(key.str());
    } else if (method == R::METHOD_GET_CURRENT_LANGUAGE) {
        if (auto resources = Contexts::available(contexts::ResourceManager))
            answer(Value(textOf(resources->getProperty("currentLanguage"))));
    } else if (method == R::METHOD_GET_AFFILIATE) {
        answer(Value(textOf(Value(f->affiliate()))));
    } else if (method == R::METHOD_GET_RESOURCE_STRING) {
        if (const auto& bundles = AdoptionUtil::getInstance().localeBundles()) {
            Text text = bundles->getString(textOf(arg(0)), textOf(arg(1)), arg(2), arg(3));
            // A text that was not found is left unanswered; the clip's getResourceString turns
            // that into "".
            if (!text.isNull()) answer(Value(text));
        }
    } else if (method == R::METHOD_GET_RESOURCE_OBJECT) {
        if (const auto& bundles = AdoptionUtil::getInstance().localeBundles())
            answer(bundles->getObject(textOf(arg(0)), textOf(arg(1)), arg(2)));
    } else if (method == R::METHOD_ADD_CONTEXT_EVENT_LISTENER) {
        const Text type = textOf(arg(0));
        auto listener = arg(1).as<Function>();
        // A registration without a type or a callable listener is ignored without a log entry.
        if (type.empty() || !listener) return;
        const bool capture = platform::toBoolean(arg(2));
        const bool weakRef = platform::toBoolean(arg(4));
        // One registration per listener, type and phase, as the dispatcher keeps them.
        std::erase_if(listeners_, [&](const ContextListener& l) {
            return l.type == type && l.listener == listener.get() && l.capture == capture;
        });
        // Both pointers are bound, but the strong one is null for a weak registration, so that the
        // entry does not keep the clip's function alive. relayContextEvent then falls back to the
        // weak one.
        std::weak_ptr<Function> weakFn = listener;
        std::shared_ptr<Function> strongFn = weakRef ? nullptr : listener;
        auto sub = f->addEventListener(type, weakly(&Adopter::relayContextEvent, clip_, weakFn, strongFn), capture,
                                       platform::toInt32(arg(3)));
        // The raw listener pointer serves only for comparison. The entry owns the subscription, so
        // erasing the entry also ends the listening.
        listeners_.push_back({type, listener.get(), capture, std::move(sub)});
    } else if (method == R::METHOD_REMOVE_CONTEXT_EVENT_LISTENER) {
        const Text type = textOf(arg(0));
        auto listener = arg(1).as<Function>();
        const bool capture = platform::toBoolean(arg(2));
        // Nothing happens if no entry has the same type, function and phase.
        std::erase_if(listeners_, [&](const ContextListener& l) {
            return l.type == type && l.listener == listener.get() && l.capture == capture;
        });
    } else if (method == R::METHOD_CONTEXT_EXISTS) {
        answer(Value(f->contextExists(textOf(arg(0)))));
    } else if (method == R::METHOD_CONTEXT_EXISTS_INITIALIZED) {
        answer(Value(f->contextExistsInitialized(textOf(arg(0)))));
    } else if (method == R::METHOD_LOAD_CONTEXT) {
        const Text context = textOf(arg(0));
        // There is no member name to report, hence the empty text.
        if (!mayLoad(context)) return refuse(method, context, "");
        answer(Value(Contexts::load(context.view())));
    } else if (method == R::METHOD_WATCH_CONTEXT_INITIALIZATION) {
        const Text context = textOf(arg(0));
        if (!mayLoad(context)) return refuse(method, context, "");
        auto onComplete = arg(1).as<Function>();
        auto onFailure = arg(2).as<Function>();
        // A clip gone before the context answers is not called.
        Contexts::watch(context.view(), weakly(&Adopter::answerWatch, clip_, onComplete),
                        weakly(&Adopter::answerWatch, clip_, onFailure));
    } else if (method == R::METHOD_GET_LOGGER) {
        const Value prefix = arg(1);
        // A missing prefix becomes empty text before it reaches the logger lookup.
        const std::string prefixText = prefix.isNullish() ? std::string() : platform::toDisplayText(prefix).str();
        answer(Value(std::make_shared<ClipLoggerObject>(
            LogUtil::getLoggerForAdoptableMovieClip(textOf(arg(0)).view(), prefixText))));
    }
}

void Adopter::stopping() {
    // The clip is about to be unloaded: nothing in the client may call into it afterwards.
    listeners_.clear();
    // Clearing listeners_ does not cover pending watches, which are not kept there. A watch made
    // while clip_ was 3 finds 4 when its context answers, and is dropped.
    ++clip_;
}

// The number is compared before the function is touched, so an event already on its way when the
// clip stops does not enter it.
void Adopter::relayContextEvent(std::uint64_t clip, const std::weak_ptr<Function>& weakFn,
                                const std::shared_ptr<Function>& strongFn, Event& event) {
    if (clip != clip_) return;
    callClip(strongFn ? strongFn : weakFn.lock(), Value(std::static_pointer_cast<Event>(event.shared_from_this())),
             uid());
}

// Serves success and failure alike; handleRequest binds the matching function for each outcome.
void Adopter::answerWatch(std::uint64_t clip, const std::shared_ptr<Function>& fn, const EventPtr& event) {
    if (clip == clip_) callClip(fn, Value(event), uid());
}

}  // namespace kalvo
