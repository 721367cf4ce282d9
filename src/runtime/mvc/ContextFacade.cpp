/*
 * Serves one context by handing most calls to the shared KalvoFacade, adding the context's own
 * name where an operation belongs to that context. The current state, named values, frame handlers
 * and terminateables are kept here. The context itself is held weakly, so methods that need it
 * lock it first and do nothing, or give an empty result, once it is gone. State changes take two
 * steps: setCurrentState only asks the context, while applyState records the state and raises the
 * events.
 */
#include "runtime/mvc/ContextFacade.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/KalvoFacade.h"
#include "runtime/mvc/Model.h"

namespace kalvo {

// The client is kept as a bare pointer, so it must outlive this facade; the context is held weakly
// and may go first.
ContextFacade::ContextFacade(std::weak_ptr<Context> context, KalvoFacade& client, Text name,
                             std::shared_ptr<IHttpHost> httpHost, Value stage, uint32_t logLevel)
    : context_(std::move(context)),
      client_(&client),
      name_(std::move(name)),
      httpHost_(std::move(httpHost)),
      stage_(std::move(stage)),
      logLevel_(logLevel) {}

ContextFacade::~ContextFacade() = default;

void ContextFacade::registerProxy(const std::shared_ptr<IProxy>& proxy) {
    client_->registerProxy(name_, proxy);
}
std::shared_ptr<IProxy> ContextFacade::retrieveProxy(const Text& name) {
    return client_->retrieveProxy(name_, name);
}
void ContextFacade::removeProxy(const Text& name) {
    client_->removeProxy(name_, name);
}
void ContextFacade::registerCommand(const Text& operation, std::shared_ptr<ICommandFactory> factory) {
    client_->registerCommand(name_, operation, std::move(factory));
}
void ContextFacade::removeCommand(const Text& operation, const ICommandFactory& factory) {
    client_->removeCommand(name_, operation, factory);
}
void ContextFacade::registerMediator(const std::shared_ptr<IControllerMediator>& mediator) {
    client_->registerMediator(name_, mediator);
}
std::shared_ptr<IControllerMediator> ContextFacade::retrieveMediator(const Text& name) {
    return client_->retrieveMediator(name_, name);
}
void ContextFacade::removeMediator(const Text& name) {
    client_->removeMediator(name_, name);
}

void ContextFacade::deleteContext() {
    client_->deleteContext(name_);
}

std::shared_ptr<IContextFacade> ContextFacade::createContext(
    const Text& name, const Text& baseName, const std::vector<std::shared_ptr<IProxy>>& dataMembers,
    const std::vector<std::shared_ptr<IControllerMediator>>& mediators) {
    return client_->createContext(name, baseName, dataMembers, mediators);
}

Text ContextFacade::getContextUri() const {
    // "com.kalvo::World" creates its per-instance contexts under "com.kalvo.world".
    const std::string_view n = name_.view();
    // The first separator decides, and a name without one is returned unchanged.
    const auto sep = n.find("::");
    if (sep == std::string_view::npos) return name_;
    std::string local(n.substr(sep + 2));
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    if (!local.empty()) local[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(local[0])));
    return Text(std::string(n.substr(0, sep)) + "." + local);
}

bool ContextFacade::contextExists(const Text& name) {
    return client_->contextExists(name);
}
bool ContextFacade::contextExistsInitialized(const Text& name) {
    return client_->contextExistsInitialized(name);
}
void ContextFacade::watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) {
    client_->watchContextInitialization(name, std::move(success), std::move(fault));
}
bool ContextFacade::instantiateContext(const Text& name) {
    return client_->getContextManager().loadAndInstantiateContext(name);
}
Text ContextFacade::getParameter(const Text& name) {
    return client_->getParameter(name);
}

// Does not touch currentState_ itself; without a live context the request is dropped.
void ContextFacade::setCurrentState(const Text& state) {
    if (auto c = context_.lock()) c->satisfyDependenciesAndChangeState(state);
}

// Raises events only on a real change. From no state to "a" come enter "a" and the relay event;
// from "a" to "b" come exit "a", enter "b" and the relay. The new state is stored before the first
// event, so even listeners of the exit event already read it from currentState().
void ContextFacade::applyState(const Text& state) {
    if (state == currentState_) return;
    const Text old = currentState_;
    currentState_ = state;
    if (!old.empty()) dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_EXIT_STATE, old));
    dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_ENTER_STATE, state));
    dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::RELAY, Text(KalvoVMEvent::CONTEXT_ENTER_STATE)));
}

std::shared_ptr<Queue> ContextFacade::loadingQueue() const {
    return client_->loadingQueue;
}
Text ContextFacade::affiliate() const {
    return client_->getParameter(Text("affiliate"));
}

// Splits the comma-separated "languages" parameter into a new array. Empty items are dropped but
// spaces are not trimmed: "en,,de" gives "en" and "de".
std::shared_ptr<Array> ContextFacade::availableLanguages() const {
    auto list = makeArray();
    const Text languages = client_->getParameter(Text("languages"));
    std::string_view rest = languages.view();
    while (!rest.empty()) {
        auto comma = rest.find(',');
        // Without a further comma this takes the whole rest, since substr accepts npos as its
        // length; the loop then ends below.
        auto item = rest.substr(0, comma);
        if (!item.empty()) list->push(Value(Text(item)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return list;
}

Contexts& ContextFacade::contexts() const {
    return client_->contexts();
}

std::shared_ptr<CallProxy> ContextFacade::callProxy() const {
    auto c = context_.lock();
    return c ? c->callProxy() : nullptr;
}

// Adds a handler and returns the subscription that removes it again. Handlers are told apart by a
// running id, because std::function objects cannot be compared with each other.
Subscription ContextFacade::registerEnterFrameHandler(std::function<void()> handler) {
    const int id = nextFrameId_++;
    frameHandlers_.emplace_back(id, std::move(handler));
    // The subscription gets only a weak reference, so holding it does not keep the facade alive.
    auto weak = weakOf(this);
    if (!frameTick_.active()) {
        // With no current runtime the handler is still stored, but no tick starts; the next
        // registration tries again.
        if (auto* runtime = Runtime::currentOrNull())
            frameTick_ = EventLoop::of(*runtime).onFrame(weakly(this, &ContextFacade::runEnterFrame));
    }
    return Subscription(weakly(weak, [id](ContextFacade* self) {
        std::erase_if(self->frameHandlers_, [id](const auto& p) { return p.first == id; });
        // No tick for a facade without handlers.
        if (self->frameHandlers_.empty()) self->frameTick_.reset();
    }));
}

void ContextFacade::runEnterFrame() {
    // Works on a copy, because a handler may register or remove handlers while it runs, which
    // would invalidate iterators into the live vector.
    auto handlers = frameHandlers_;
    for (auto& [id, fn] : handlers) {
        // A handler removed by an earlier one in the same round is skipped; one added during the
        // round first runs in the next.
        const bool stillThere = std::any_of(frameHandlers_.begin(), frameHandlers_.end(),
                                            [id = id](const auto& p) { return p.first == id; });
        if (stillThere && fn) fn();
    }
}

// Keeps each object once, so that dispose does not terminate it twice. The list shares ownership
// until the object is removed or the facade disposed.
void ContextFacade::addTerminateable(const std::shared_ptr<ITerminateable>& object) {
    if (std::find(terminateables_.begin(), terminateables_.end(), object) == terminateables_.end())
        terminateables_.push_back(object);
}

void ContextFacade::removeTerminateable(const ITerminateable& object) {
    // Matches by address, not by equality; an unknown object changes nothing.
    std::erase_if(terminateables_, [&](const auto& t) { return t.get() == &object; });
}

// Looks in the same places as getValue: the bag first, then the members of the context while it
// lives.
bool ContextFacade::hasOwnProperty(std::string_view name) const {
    if (members().find(name)) return true;
    auto c = context_.lock();
    return c && c->member(name) != nullptr;
}

Value ContextFacade::getValue(std::string_view name) const {
    // A value in the bag hides a context member of the same name.
    if (const Value* v = members().find(name)) return *v;
    if (auto c = context_.lock())
        if (auto m = c->member(name)) return Value(m);
    return Value();
}

void ContextFacade::setValue(const Text& name, Value value) {
    members().set(name, std::move(value));
}

// Terminates the added objects first, while the values, frame handlers and listeners are still in
// place, and only then drops those.
void ContextFacade::dispose() {
    // Moving the list into a local lets terminate() call removeTerminateable without disturbing
    // the loop.
    auto terminate = std::move(terminateables_);
    terminateables_.clear();
    for (auto& t : terminate) {
        try {
            // Each object has its own try block, so one that throws is reported and the others are
            // still terminated.
            t->terminate();
        } catch (...) {
            reportMemberError("terminating in " + name_.str(), std::current_exception());
        }
    }
    frameHandlers_.clear();
    frameTick_.reset();
    members().clear();
    removeAllEventListeners();
}

}  // namespace kalvo
