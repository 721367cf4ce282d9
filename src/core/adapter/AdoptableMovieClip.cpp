/*
 * Runs the clip's half of the bridge to its client over a shared event channel. connect() waits
 * for the register event, its handler then waits for initialize, and only that one opens the
 * command, callback, keyboard and resource listeners. Commands enter through onCommand, which
 * looks up a handler in methods_; handlers given a path walk it with step(), starting at the clip.
 * Requests go the other way through request(), which reads the answer from its own message once
 * dispatch returns. Freezing centres on takeSnapshot(), which waits for a parent and usable
 * bounds, then swaps the live clip for a bitmap.
 */
#include "core/adapter/AdoptableMovieClip.h"

#include <cmath>

#include "core/adapter/AdopterLogger.h"
#include "core/adapter/KalvoVMBridgeRequest.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

using platform::toBoolean;
using platform::toDisplayText;

// Display properties that clip paths reach by name; the display list offers them as
// accessors, so each name is mapped here.
bool readDisplayProperty(DisplayObject& o, std::string_view name, Value& out) {
    // The two frame counters are tried last and only on a MovieClip; on another display object
    // those names count as unknown. The mc of that condition stays in scope for the branches after
    // it.
    if (name == "x")
        out = Value(o.x());
    else if (name == "y")
        out = Value(o.y());
    else if (name == "visible")
        out = Value(o.visible());
    else if (name == "alpha")
        out = Value(o.alpha());
    else if (name == "rotation")
        out = Value(o.rotation());
    else if (name == "scaleX")
        out = Value(o.scaleX());
    else if (name == "scaleY")
        out = Value(o.scaleY());
    else if (name == "width")
        out = Value(o.width());
    else if (name == "height")
        out = Value(o.height());
    else if (name == "name")
        out = Value(o.name());
    else if (auto* mc = dynamic_cast<MovieClip*>(&o); mc && name == "currentFrame")
        out = Value(mc->currentFrame());
    else if (mc && name == "totalFrames")
        out = Value(mc->totalFrames());
    else
        return false;
    return true;
}

// Returns false for a name it does not handle, which lets setProp store the value as a plain
// member instead. The frame counters can be read but have no branch here.
bool writeDisplayProperty(DisplayObject& o, std::string_view name, const Value& v) {
    if (name == "x")
        o.setX(platform::toNumber(v));
    else if (name == "y")
        o.setY(platform::toNumber(v));
    else if (name == "visible")
        o.setVisible(toBoolean(v));
    else if (name == "alpha")
        o.setAlpha(platform::toNumber(v));
    else if (name == "rotation")
        o.setRotation(platform::toNumber(v));
    else if (name == "scaleX")
        o.setScaleX(platform::toNumber(v));
    else if (name == "scaleY")
        o.setScaleY(platform::toNumber(v));
    else if (name == "width")
        o.setWidth(platform::toNumber(v));
    else if (name == "height")
        o.setHeight(platform::toNumber(v));
    else if (name == "name")
        o.setName(platform::coerceText(v));
    else
        return false;
    return true;
}

// One step of a path: a member of the object, a display child of that name, a display property.
bool step(const Value& from, std::string_view segment, Value& out) {
    // The order decides which meaning of a name wins: a member hides a child of that name, and a
    // child hides a display property. A child named "x" is therefore reached before the x
    // coordinate.
    const auto& o = from.asObject();
    // An empty segment, as in "a..b", fails here instead of matching something without a name.
    if (!o || segment.empty()) return false;
    if (o->has(segment)) {
        out = o->get(segment);
        return true;
    }
    auto* display = dynamic_cast<DisplayObject*>(o.get());
    if (!display) return false;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(display)) {
        if (auto child = container->getChildByName(segment)) {
            out = Value(child);
            return true;
        }
    }
    return readDisplayProperty(*display, segment, out);
}

// Keeps empty parts: "a.b" gives "a" and "b", "a." gives "a" and "", and "" gives a single "". The
// parts are views into path, so the text behind it must outlive them.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Text is passed on as text, even if it looks like a number: "5" goes to the text overload, 5 to
// the integer one.
void gotoFrame(MovieClip& clip, const Value& frame, bool play) {
    if (frame.isText()) {
        if (play)
            clip.gotoAndPlay(frame.asText().view());
        else
            clip.gotoAndStop(frame.asText().view());
        return;
    }
    const int n = platform::toInt32(frame);
    if (play)
        clip.gotoAndPlay(n);
    else
        clip.gotoAndStop(n);
}

// A command sent with too few arguments sees undefined for the rest, not a read past the end.
Value arg(Args args, std::size_t i) {
    return i < args.size() ? args[i] : Value();
}

// Null and undefined become "", so a command without a path addresses the clip itself, and a
// request without an answer gives empty text.
Text textOf(const Value& v) {
    return v.isNullish() ? Text("") : toDisplayText(v);
}

}  // namespace

// Fills the table from which onCommand picks handlers by name. The lambdas hold a bare this,
// because a shared pointer to the clip inside its own member would keep it alive for good. A
// behaviour can replace an entry with defineMethod.
AdoptableMovieClip::AdoptableMovieClip() {
    methods_["targetGotoAndStop"] = [this](Args a) {
        targetGotoAndStop(textOf(arg(a, 0)), arg(a, 1));
        return Value();
    };
    methods_["targetGotoAndPlay"] = [this](Args a) {
        targetGotoAndPlay(textOf(arg(a, 0)), arg(a, 1));
        return Value();
    };
    methods_["targetStop"] = [this](Args a) {
        targetStop(textOf(arg(a, 0)));
        return Value();
    };
    methods_["targetPlay"] = [this](Args a) {
        targetPlay(textOf(arg(a, 0)));
        return Value();
    };
    methods_["setProp"] = [this](Args a) {
        setProp(textOf(arg(a, 0)), arg(a, 1));
        return Value();
    };
    // Together with stopAnimations this shows the two kinds of entry: getProp hands its result
    // back to the client, while the handlers that return Value() only report that they ran.
    methods_["getProp"] = [this](Args a) { return getProp(textOf(arg(a, 0))); };
    methods_["stopAnimations"] = [this](Args a) {
        stopAnimations(toBoolean(arg(a, 0)));
        return Value();
    };
}

AdoptableMovieClip::~AdoptableMovieClip() {
    cancelDelayedStop();
}

// The caller has to keep the returned Subscription: resetting it is how the handshake steps below
// stop listening. The weak pointer goes in twice, once to guard the call and once as the owner of
// the registration.
template <class Fn>
Subscription AdoptableMovieClip::listen(const char* kind, Fn fn) {
    // Held weakly: the channel outlives the clip, and must not keep it alive.
    auto weak = weakOf(this);
    return channel_->addEventListener(Text(kind), weakly(weak, fn), std::weak_ptr<void>(weak));
}

// Both checks come before any change, so a refused call leaves the clip as it was. Only the
// register event is listened for at this point; the later steps open one after another. The clip
// must already be held by a shared_ptr, since listen() takes a weak pointer to it.
void AdoptableMovieClip::connect(std::shared_ptr<EventDispatcher> sharedEvents) {
    if (channel_) throw Error("the clip is already connected to its channel");
    if (!sharedEvents) throw Error("a clip needs its shared event channel");
    channel_ = std::move(sharedEvents);
    registerSub_ = listen(KalvoVMBridgeRequest::REGISTER, &AdoptableMovieClip::onRegister);
}

void AdoptableMovieClip::onRegister(Event& e) {
    // Dropping the subscription first makes registration a one-time step: a second register event
    // finds no handler here.
    registerSub_.reset();
    // An unset type is answered as undefined, not as empty text.
    KalvoVMBridgeRequest::writeReturnValue(e, type_.empty() ? Value() : Value(type_));
    e.preventDefault();
    registered_ = true;
    // Listening for initialize starts only now, so an initialize event sent before registration
    // has no effect.
    initializeSub_ = listen(KalvoVMBridgeRequest::INITIALIZE, &AdoptableMovieClip::onInitialize);
}

void AdoptableMovieClip::onInitialize(Event& e) {
    initializeSub_.reset();
    auto weak = weakOf(this);
    startedSubs_.push_back(channel_->addEventListener(Text(KalvoVMBridgeRequest::RESOURCES_CHANGED),
                                                      weakly(this, &AdoptableMovieClip::resourcesChanged),
                                                      std::weak_ptr<void>(weak)));
    startedSubs_.push_back(listen(KalvoVMBridgeRequest::MARSHALL_KEYBOARD_EVENT, &AdoptableMovieClip::onKeyboard));
    startedSubs_.push_back(listen(KalvoVMBridgeRequest::CALL_CLIENT, &AdoptableMovieClip::onCallClient));
    startedSubs_.push_back(listen(KalvoVMBridgeRequest::UNMARSHALL_COMMAND, &AdoptableMovieClip::onCommand));
    // The client passes the id as the first argument. It is stored before initialize() runs, so a
    // behaviour's override can already read id().
    id_ = textOf(KalvoVMBridgeRequest::marshal(e)->argument(0));
    disposeSub_ = channel_->addEventListener(Text(KalvoVMBridgeRequest::DISPOSE),
                                             weakly(this, &AdoptableMovieClip::onDispose), std::weak_ptr<void>(weak));
    // Comes last, so that commands, callbacks and a dispose event sent while the behaviour is
    // starting already find their listeners.
    initialize();
}

void AdoptableMovieClip::onDispose() {
    registerSub_.reset();
    dispose();
}

void AdoptableMovieClip::initialize() {
    dispatchEvent(std::make_shared<Event>(Text("initialized")));
}

// An override should call this base method, or a pending timer or snapshot wait could still freeze
// the clip after its disposal.
void AdoptableMovieClip::dispose() {
    cancelDelayedStop();
    endSnapshotSteps();
}

void AdoptableMovieClip::onCommand(Event& e) {
    const auto copy = KalvoVMBridgeRequest::marshal(e);
    // An unknown name leaves the event untouched, with neither counter raised, so the sender can
    // tell "no such method" from a failure.
    const Method* method = findMethod(copy->method.view());
    if (!method) return;
    try {
        // The handler's result is written before the counter goes up, and both sit inside the try:
        // an event arriving with successCount 2 leaves with 3 only if the answer was stored too.
        Value result = (*method)(Args(copy->arguments->items()));
        KalvoVMBridgeRequest::writeReturnValue(e, std::move(result));
        e.set(Text("successCount"), Value::fromUint(platform::toUint32(e.get("successCount")) + 1));
    } catch (...) {
        // Reported to the client only; nothing is logged in the clip.
        e.set(Text("failValue"), platform::errorValue(std::current_exception()));
        e.set(Text("failCount"), Value::fromUint(platform::toUint32(e.get("failCount")) + 1));
    }
}

// An unknown name is ignored, as in onCommand, but nothing is caught or counted here: an exception
// from the callback passes on to whoever dispatched the event.
void AdoptableMovieClip::onCallClient(Event& e) {
    const auto copy = KalvoVMBridgeRequest::marshal(e);
    auto it = callbacks_.find(copy->method.str());
    if (it == callbacks_.end() || !it->second) return;
    KalvoVMBridgeRequest::writeReturnValue(e, it->second->call(Args(copy->arguments->items())));
}

void AdoptableMovieClip::onKeyboard(Event& e) {
    // An argument that is not a KeyboardEvent is dropped. Otherwise a new event with the same
    // type, codes and modifier keys is dispatched on the clip, and the client's own event stays
    // unchanged.
    auto original = KalvoVMBridgeRequest::marshal(e)->argument(0).as<KeyboardEvent>();
    if (!original) return;
    auto relayed = std::make_shared<KeyboardEvent>(original->type());
    relayed->charCode = original->charCode;
    relayed->keyCode = original->keyCode;
    relayed->ctrlKey = original->ctrlKey;
    relayed->altKey = original->altKey;
    relayed->shiftKey = original->shiftKey;
    dispatchEvent(relayed);
}

// An entry holding an empty function counts as missing, so the result can be called without a
// further test. It points into methods_: adding other names leaves it valid, but redefining the
// same name replaces the function behind it.
const AdoptableMovieClip::Method* AdoptableMovieClip::findMethod(std::string_view name) const {
    auto it = methods_.find(std::string(name));
    return it == methods_.end() || !it->second ? nullptr : &it->second;
}

void AdoptableMovieClip::defineMethod(std::string name, Method method) {
    methods_[std::move(name)] = std::move(method);
}

// A null callback removes the entry, after which onCallClient ignores that name.
void AdoptableMovieClip::setCallback(std::string name, std::shared_ptr<Function> callback) {
    if (callback)
        callbacks_[std::move(name)] = std::move(callback);
    else
        callbacks_.erase(name);
}

// --- requests

Value AdoptableMovieClip::request(const char* method, ValueList arguments) {
    // Before connect() each request gives undefined, which the wrappers below turn into "" or
    // false.
    if (!channel_) return Value();
    auto message = std::make_shared<KalvoVMBridgeRequest>(Text(KalvoVMBridgeRequest::CALL_SERVER), Text(method),
                                                          makeArray(std::move(arguments)));
    try {
        channel_->dispatchEvent(message);
    } catch (...) {
        // The client's side failed: the clip gets an empty answer, as when nobody listens.
        cliplib::TraceLogger(Text("AdoptableMovieClip"))
            .warn(Text("request " + std::string(method) +
                       " failed: " + platform::errorMessage(std::current_exception()).str()));
        return Value();
    }
    // Dispatch is synchronous, so a listener has written its answer by now. If nobody answered or
    // the client refused, the field still holds its initial value.
    return message->returnvalue;
}

void AdoptableMovieClip::dispatchContextEvent(const Text& contextName, const EventPtr& event) {
    request(KalvoVMBridgeRequest::METHOD_DISPATCH_EVENT_IN_CONTEXT, {Value(contextName), Value(event)});
}

// A missing argument array travels as null, and the client then calls the method with no
// arguments.
Value AdoptableMovieClip::callMethodInContext(const Text& contextName, const Text& methodName,
                                              std::shared_ptr<Array> arguments) {
    return request(KalvoVMBridgeRequest::METHOD_CALL_METHOD_IN_CONTEXT,
                   {Value(contextName), Value(methodName), arguments ? Value(arguments) : Value::null()});
}

void AdoptableMovieClip::setProperty(const Text& name, const Value& value) {
    request(KalvoVMBridgeRequest::METHOD_SET_PROPERTY, {Value(name), value});
}

Text AdoptableMovieClip::currentLanguage() {
    return textOf(request(KalvoVMBridgeRequest::METHOD_GET_CURRENT_LANGUAGE, {}));
}

Text AdoptableMovieClip::affiliate() {
    return textOf(request(KalvoVMBridgeRequest::METHOD_GET_AFFILIATE, {}));
}

// A text the client cannot find comes back as "", the same as a text that really is empty.
Text AdoptableMovieClip::getResourceString(const Text& bundle, const Text& key, const Value& parameters,
                                           const Value& locale) {
    return textOf(
        request(KalvoVMBridgeRequest::METHOD_GET_RESOURCE_STRING, {Value(bundle), Value(key), parameters, locale}));
}

// The locale is the third argument here but the fourth in getResourceString, where the parameters
// come before it. The client reads both by position.
Value AdoptableMovieClip::getResourceObject(const Text& bundle, const Text& key, const Value& locale) {
    return request(KalvoVMBridgeRequest::METHOD_GET_RESOURCE_OBJECT, {Value(bundle), Value(key), locale});
}

void AdoptableMovieClip::addContextEventListener(const Text& type, const std::shared_ptr<Function>& listener,
                                                 bool useCapture, int priority, bool useWeakReference) {
    // The client reads these by index, so the order is part of the protocol: capture at 2,
    // priority at 3, weak reference at 4.
    request(KalvoVMBridgeRequest::METHOD_ADD_CONTEXT_EVENT_LISTENER,
            {Value(type), Value(listener), Value(useCapture), Value(priority), Value(useWeakReference)});
}

// Type, listener and phase must all equal those given when adding; a listener added for the
// capture phase stays if useCapture is false here.
void AdoptableMovieClip::removeContextEventListener(const Text& type, const std::shared_ptr<Function>& listener,
                                                    bool useCapture) {
    request(KalvoVMBridgeRequest::METHOD_REMOVE_CONTEXT_EVENT_LISTENER,
            {Value(type), Value(listener), Value(useCapture)});
}

// An unanswered request reads as false here and in the two calls below, so false can also mean
// that no client was listening.
bool AdoptableMovieClip::contextExists(const Text& contextName) {
    return toBoolean(request(KalvoVMBridgeRequest::METHOD_CONTEXT_EXISTS, {Value(contextName)}));
}

bool AdoptableMovieClip::contextExistsInitialized(const Text& contextName) {
    return toBoolean(request(KalvoVMBridgeRequest::METHOD_CONTEXT_EXISTS_INITIALIZED, {Value(contextName)}));
}

bool AdoptableMovieClip::loadContext(const Text& contextName) {
    return toBoolean(request(KalvoVMBridgeRequest::METHOD_LOAD_CONTEXT, {Value(contextName)}));
}

void AdoptableMovieClip::watchContextInitialization(const Text& contextName,
                                                    const std::shared_ptr<Function>& onComplete,
                                                    const std::shared_ptr<Function>& onFailure) {
    // Either callback may be left out; it is sent as null and skipped when the context answers.
    request(KalvoVMBridgeRequest::METHOD_WATCH_CONTEXT_INITIALIZATION,
            {Value(contextName), onComplete ? Value(onComplete) : Value::null(),
             onFailure ? Value(onFailure) : Value::null()});
}

std::shared_ptr<cliplib::IKalvoLogger> AdoptableMovieClip::getLogger(const Text& category, const Value& prefix) {
    Value answer = request(KalvoVMBridgeRequest::METHOD_GET_LOGGER, {Value(category), prefix});
    // The prefix reaches only the client's logger; the fallback TraceLogger knows just the
    // category.
    if (answer.isObject()) return std::make_shared<cliplib::AdopterLogger>(answer, category);
    return std::make_shared<cliplib::TraceLogger>(category);
}

// --- commands

Value AdoptableMovieClip::resolvePath(std::string_view path) {
    // Needs a clip already owned by a shared_ptr, so paths cannot be resolved from a behaviour's
    // constructor.
    Value current(std::static_pointer_cast<AdoptableMovieClip>(shared_from_this()));
    // Without this exit "" would be split into one empty segment, which step() refuses, and the
    // clip could not be addressed.
    if (path.empty()) return current;
    for (std::string_view segment : split(path)) {
        // A separate value is needed because step() still refers to the object in its input while
        // it writes its output.
        Value next;
        if (!step(current, segment, next)) return Value();
        current = std::move(next);
    }
    return current;
}

// A path that is missing or leads to something other than a MovieClip is passed over without an
// error, so onCommand counts it as a success. The other three target commands do the same.
void AdoptableMovieClip::targetGotoAndStop(const Text& path, const Value& frame) {
    if (auto clip = resolvePath(path.view()).as<MovieClip>()) gotoFrame(*clip, frame, false);
}

void AdoptableMovieClip::targetGotoAndPlay(const Text& path, const Value& frame) {
    if (auto clip = resolvePath(path.view()).as<MovieClip>()) gotoFrame(*clip, frame, true);
}

void AdoptableMovieClip::targetStop(const Text& path) {
    if (auto clip = resolvePath(path.view()).as<MovieClip>()) clip->stop();
}

void AdoptableMovieClip::targetPlay(const Text& path) {
    if (auto clip = resolvePath(path.view()).as<MovieClip>()) clip->play();
}

// Walks all segments but the last and writes the last on the object reached. For "a.b.x" it steps
// to a, then to b, and sets x there; for "x" the loop does not run and the clip itself is written.
// Unlike the target commands it throws on a broken path, which onCommand reports as a failure.
void AdoptableMovieClip::setProp(const Text& path, const Value& value) {
    if (path.empty()) throw Error("target empty cannot setProp");
    auto segments = split(path.view());
    Value current(std::static_pointer_cast<AdoptableMovieClip>(shared_from_this()));
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        Value next;
        if (!step(current, segments[i], next)) {
            throw Error("cannot find target " + std::string(segments[i]) + " in path " + path.str());
        }
        current = std::move(next);
    }
    const std::string_view last = segments.back();
    const auto& target = current.asObject();
    // Catches a walk that ended on a plain value, such as a number, and a path with a trailing
    // dot, whose last segment is "".
    if (!target || last.empty()) throw Error("cannot find target " + std::string(last) + " in path " + path.str());
    // A member the object already has takes precedence over a display property of the same name,
    // as in step(). Names the display writer does not know fall through and become members.
    if (auto* display = dynamic_cast<DisplayObject*>(target.get()); display && !target->has(last)) {
        if (writeDisplayProperty(*display, last, value)) return;
    }
    target->set(Text(last), value);
}

Value AdoptableMovieClip::getProp(const Text& path) {
    return resolvePath(path.view());
}

// --- still picture

void AdoptableMovieClip::cancelDelayedStop() {
    delayedStop_.reset();
}

void AdoptableMovieClip::endSnapshotSteps() {
    addedToStageSub_.reset();
    enterFrameSub_.reset();
}

// Leaves the clip's own visibility alone; a caller that wants the live clip back must show it
// itself.
void AdoptableMovieClip::removeSnapshot() {
    if (!snapshotContainer_) return;
    if (auto parent = snapshotContainer_->parent()) parent->removeChild(snapshotContainer_.get());
    snapshotContainer_.reset();
}

// The first call, and any call that is not delayed, freezes at once. A later delayed call takes
// away the picture and shows the live clip until the timer freezes it again. The timer is armed in
// each case, so even an immediate stop is followed by a fresh picture five seconds later.
void AdoptableMovieClip::stopAnimations(bool delayed) {
    if (!delayed || firstStop_) {
        stopNow();
    } else if (snapshotContainer_) {
        removeSnapshot();
        setVisible(true);
    }
    // A new call restarts the wait: with calls at 0 and 3000 ms, the delayed stop comes at 8000
    // ms, not at 5000.
    cancelDelayedStop();
    auto weak = weakOf(this);
    delayedStop_ = EventLoop::current().setTimeout(kDelayedStopMs, weakly(weak, &AdoptableMovieClip::delayedStop));
    firstStop_ = false;
}

void AdoptableMovieClip::delayedStop() {
    delayedStop_ = {};
    stopNow();
}

void AdoptableMovieClip::stopNow() {
    // Value tweens of the descendants would be ended here; the platform has no tween engine yet.
    endSnapshotSteps();
    retries_ = 0;
    takeSnapshot();
}

void AdoptableMovieClip::takeSnapshot() {
    auto weak = weakOf(this);
    auto parent = this->parent();
    // The picture is placed in the clip's parent, so without one the work waits until the clip is
    // added to the stage. The target check passes over such events coming from a descendant.
    if (!parent) {
        addedToStageSub_ =
            addEventListener(Text(Event::ADDED_TO_STAGE), weakly(weak, [](AdoptableMovieClip* self, Event& e) {
                                 if (e.target() == self) self->takeSnapshot();
                             }));
        return;
    }
    const Rectangle bounds = getBounds(this);
    // Rounded down to whole pixels: a width of 100.7 gives 100 columns, and 0.6 gives 0, which
    // fails the check below.
    const double w = std::floor(bounds.width);
    const double h = std::floor(bounds.height);
    // Bounds under one pixel give no picture either: a bitmap needs whole pixels.
    const bool fits = bounds.width != 0 && bounds.height != 0 && bounds.width < 8192 && bounds.height < 8192 &&
                      bounds.width * bounds.height < 16777216 && w >= 1 && h >= 1;
    // Each side may pass while the area does not: 5000 by 4000 is 20000000 and is refused, 8000 by
    // 2000 is 16000000 and fits. The limits themselves are excluded, so 4096 by 4096 is refused as
    // well.
    if (!fits) {
        ++retries_;
        // Bounds may still change as the clip plays, so it tries again on the next frame. Failures
        // one to four wait for another frame; the fifth gives up and leaves the clip as it is.
        if (retries_ < kSnapshotAttempts) {
            enterFrameSub_ =
                addEventListener(Text(Event::ENTER_FRAME), weakly(weak, [](AdoptableMovieClip* self, Event&) {
                                     // Each wait covers one frame; takeSnapshot() subscribes again
                                     // if the bounds still do not fit.
                                     self->enterFrameSub_.reset();
                                     self->takeSnapshot();
                                 }));
        }
        return;
    }
    retries_ = 0;
    auto pixels = std::make_shared<BitmapData>(static_cast<int>(w), static_cast<int>(h), true, 0x00000000);
    Matrix shift;
    // Moves the top left corner of the bounds to pixel 0,0: with bounds.x at -20, tx is 20 and
    // content left of the clip's origin is not cut off.
    shift.tx = -bounds.x;
    shift.ty = -bounds.y;
    // The clip may be hidden behind an earlier picture; it is drawn as it looks live.
    const bool wasVisible = visible();
    setVisible(true);
    try {
        pixels->draw(*this, shift);
    } catch (...) {
        // A failed draw must not leave a clip showing that was hidden behind its earlier picture.
        setVisible(wasVisible);
        throw;
    }
    auto bitmap = std::make_shared<Bitmap>(pixels);
    // Undoes the shift in the parent's coordinates: a clip at x 100 with bounds.x at -20 gets its
    // bitmap at 80.
    bitmap->setX(x() + bounds.x);
    bitmap->setY(y() + bounds.y);
    // The old picture goes only after the new one is drawn, so a failing draw leaves it in place.
    removeSnapshot();
    auto container = std::make_shared<Sprite>();
    container->addChild(bitmap);
    parent->addChild(container);
    snapshotContainer_ = container;
    // Hidden last, once the picture is in the parent. The clip stays in the display list, so
    // stopAnimations can show it again.
    setVisible(false);
}

}  // namespace kalvo
