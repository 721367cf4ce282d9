/*
 * Adds, finds and removes members by context name without storing any of them: members live in the
 * Context that the manager finds, and interests and commands on that context's call proxy. Data
 * members and mediators share one set of names per context, so either kind blocks a name for the
 * other. Changes to a context that is not live throw, while lookups return null. Errors thrown by
 * a member's dispose are reported and do not stop its removal.
 */
#include "runtime/mvc/Model.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ContextFacade.h"

namespace kalvo {

namespace {

std::shared_ptr<Context> requireContext(ContextManager& manager, const Text& context) {
    auto c = manager.findLive(context.view());
    if (!c) throw Error("context " + context + " does not exist");
    return c;
}

// Callers read the facade again after initialize. If the member was removed meanwhile, its facade
// is null and nothing is announced.
void announceMember(const std::shared_ptr<IContextFacade>& facade, const Text& name) {
    if (facade) facade->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_MEMBER_ADDED, name));
}

}  // namespace

// Tries the developer logger first and returns if it took the error. If that context is
// unavailable or the call throws, the trace gets the error with its stack, so a failing logger
// does not hide the member's error or throw into the caller's cleanup.
void reportMemberError(const std::string& text, const std::exception_ptr& error) {
    try {
        if (auto logger = Contexts::available(contexts::DeveloperLogger)) {
            const Value args[] = {Value(Text(text)), platform::errorValue(error)};
            logger->call("logException", Args(args));
            return;
        }
    } catch (...) {
        // The developer log could not take it: the trace below still shows the member's error.
        trace(Text("developer log failed for " + text + ": " + platform::errorMessage(std::current_exception()).str()));
    }
    trace(Text(text + "\n" + platform::errorStackTrace(error)));
}

Model::Model(ContextManager& manager) : manager_(manager) {
    Runtime::current().claim<Model>(this, "Model Singleton already constructed!");
}
Model::~Model() {
    Runtime::current().release<Model>(this);
}

// The member is stored and given its facade before initialize runs, so initialize can already use
// its context and be found by name. The name is read once and serves as the key from then on.
void Model::registerProxy(const Text& context, const std::shared_ptr<IProxy>& proxy) {
    auto c = requireContext(manager_, context);
    const Text name = proxy->getProxyName();
    if (c->member(name.view())) throw Error("Proxy " + name + " already exists in " + context);
    c->addMember(name, std::dynamic_pointer_cast<Object>(proxy));
    proxy->setFacade(std::static_pointer_cast<IContextFacade>(c->facade()));
    try {
        proxy->initialize();
    } catch (...) {
        // A data member that fails to start stays registered; the caller is not disturbed.
        reportMemberError("intialize proxy " + name.str() + " (" + context.str() + ")", std::current_exception());
    }
    announceMember(proxy->facade(), name);
}

// Null covers a context that is not live, an unknown name, and a name held by a member that is not
// a data member.
std::shared_ptr<IProxy> Model::retrieveProxy(const Text& context, const Text& name) {
    auto c = manager_.findLive(context.view());
    if (!c) return nullptr;
    return std::dynamic_pointer_cast<IProxy>(c->member(name.view()));
}

void Model::removeProxy(const Text& context, const Text& name) {
    auto c = requireContext(manager_, context);
    auto proxy = std::dynamic_pointer_cast<IProxy>(c->member(name.view()));
    if (!proxy) throw Error("Proxy " + name + " does not exist in " + context);
    // dispose runs while the facade is still set, so the member can reach its context for its last
    // work. The local shared_ptr keeps it alive until this method returns.
    try {
        proxy->dispose();
    } catch (...) {
        reportMemberError("disposing proxy " + name.str() + " (" + context.str() + ")", std::current_exception());
    }
    proxy->setFacade(nullptr);
    c->removeMember(name.view());
}

// Names are collected first because removeProxy changes the map being walked. Each is looked up
// again before removal, since one member's dispose may remove another: with a and b listed, if a's
// dispose removes b, b is skipped instead of raising "does not exist".
void Model::deleteContext(const Text& context) {
    auto c = requireContext(manager_, context);
    std::vector<Text> names;
    for (const auto& [name, member] : c->members())
        if (std::dynamic_pointer_cast<IProxy>(member)) names.push_back(name);
    for (const auto& n : names)
        if (c->member(n.view())) removeProxy(context, n);
}

View::View(ContextManager& manager) : manager_(manager) {
    Runtime::current().claim<View>(this, "View Singleton already constructed!");
}
View::~View() {
    Runtime::current().release<View>(this);
}

void View::registerMediator(const Text& context, const std::shared_ptr<IControllerMediator>& mediator) {
    auto c = requireContext(manager_, context);
    const Text name = mediator->getMediatorName();
    if (c->member(name.view())) throw Error("Mediator " + name + " already exists in " + context);
    // The call proxy files its entries under this Object pointer, so the same pointer is needed to
    // take them out again.
    auto object = std::dynamic_pointer_cast<Object>(mediator);
    if (!object) throw Error("feactoring error");
    c->addMember(name, object);
    auto proxy = c->callProxy();
    try {
        // Interests are registered before initialize. Without a call proxy the list is still
        // walked, so a null entry is refused either way. An entry refused halfway, say the third,
        // also undoes the first two.
        for (const InterfaceDesc* interest : mediator->listNotificationInterests()) {
            if (!interest) throw Error("feactoring error");
            if (proxy) CallProxy::kalvo_internal::addInterface(*proxy, object, *interest);
        }
    } catch (...) {
        // A refused registration leaves nothing behind: no entries, no member without a facade.
        if (proxy) CallProxy::kalvo_internal::removeMediator(*proxy, *object);
        c->removeMember(name.view());
        throw;
    }
    mediator->setFacade(std::static_pointer_cast<IContextFacade>(c->facade()));
    // Unlike a data member's, a mediator's failure to start is passed on to the caller after being
    // reported. The mediator keeps its name, interests and facade, and no event announces it.
    try {
        mediator->initialize();
    } catch (...) {
        reportMemberError("initialize mediator " + name.str() + " (" + context.str() + ")", std::current_exception());
        throw;
    }
    announceMember(mediator->facade(), name);
}

std::shared_ptr<IControllerMediator> View::retrieveMediator(const Text& context, const Text& name) {
    auto c = manager_.findLive(context.view());
    if (!c) return nullptr;
    return std::dynamic_pointer_cast<IControllerMediator>(c->member(name.view()));
}

// Interests come off the call proxy before dispose, so no new call is routed to a mediator that is
// shutting down.
void View::removeMediator(const Text& context, const Text& name) {
    auto c = requireContext(manager_, context);
    auto object = c->member(name.view());
    auto mediator = std::dynamic_pointer_cast<IControllerMediator>(object);
    if (!mediator) throw Error("Mediator " + name + " does not exist in " + context);
    if (c->hasCallProxy()) CallProxy::kalvo_internal::removeMediator(*c->callProxy(), *object);
    try {
        mediator->dispose();
    } catch (...) {
        reportMemberError("disposing mediator " + name.str() + " (" + context.str() + ")", std::current_exception());
    }
    // dispose may have changed what the name refers to. Comparing pointers leaves a different
    // member now under that name in place; the local reference keeps the old object alive, so its
    // address cannot be reused.
    if (c->member(name.view()) == object) {
        mediator->setFacade(nullptr);
        c->removeMember(name.view());
    }
}

// Takes only mediators and leaves data members to Model. As there, names are copied first and
// checked again, because dispose can change the context.
void View::deleteContext(const Text& context) {
    auto c = requireContext(manager_, context);
    std::vector<Text> names;
    for (const auto& [name, member] : c->members())
        if (std::dynamic_pointer_cast<IControllerMediator>(member)) names.push_back(name);
    for (const auto& n : names)
        if (c->member(n.view())) removeMediator(context, n);
}

Controller::Controller(ContextManager& manager, View&) : manager_(manager) {
    Runtime::current().claim<Controller>(this, "Controller Singleton already constructed!");
}
Controller::~Controller() {
    Runtime::current().release<Controller>(this);
}

// A context that is not live throws, but one without a call proxy drops the command silently.
void Controller::registerCommand(const Text& context, const Text& operation, std::shared_ptr<ICommandFactory> f) {
    auto c = requireContext(manager_, context);
    if (auto proxy = c->callProxy()) CallProxy::kalvo_internal::registerCommand(*proxy, operation.view(), std::move(f));
}

void Controller::removeCommand(const Text& context, const Text& operation, const ICommandFactory& f) {
    auto c = requireContext(manager_, context);
    if (c->hasCallProxy()) CallProxy::kalvo_internal::removeCommand(*c->callProxy(), operation.view(), f);
}

// Nothing to clear: this class keeps no command entries of its own.
void Controller::deleteContext(const Text&) {}

}  // namespace kalvo
