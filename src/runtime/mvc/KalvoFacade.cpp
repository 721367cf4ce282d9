/*
 * Forwards calls made by context name to the model, view, controller or context manager, and
 * builds and tears down those four parts. The base class holds them but leaves them null; the
 * derived constructor fills them, the manager first because the others keep a reference to it.
 * Teardown runs the other way, with the manager shut down before any registry goes.
 */
#include "runtime/mvc/KalvoFacade.h"

#include <random>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/ContextFacade.h"
#include "runtime/mvc/Model.h"

namespace kalvo {

Facade::Facade() {
    Runtime::current().claim<Facade>(this, "Facade Singleton already constructed!");
}

Facade::~Facade() {
    // Members are disposed before the registries they live in go away.
    if (manager_) manager_->shutdown();
    controller_.reset();
    view_.reset();
    model_.reset();
    manager_.reset();
    Runtime::current().release<Facade>(this);
}

void Facade::registerProxy(const Text& context, const std::shared_ptr<IProxy>& proxy) {
    model_->registerProxy(context, proxy);
}
std::shared_ptr<IProxy> Facade::retrieveProxy(const Text& context, const Text& name) {
    return model_->retrieveProxy(context, name);
}
// The null check makes removal a no-op once the model is gone, as late in teardown. With a model
// present, an unknown context or name throws.
void Facade::removeProxy(const Text& context, const Text& name) {
    if (model_) model_->removeProxy(context, name);
}
void Facade::registerCommand(const Text& context, const Text& operation, std::shared_ptr<ICommandFactory> f) {
    controller_->registerCommand(context, operation, std::move(f));
}
void Facade::registerMediator(const Text& context, const std::shared_ptr<IControllerMediator>& mediator) {
    if (view_) view_->registerMediator(context, mediator);
}
// A null result can mean that there is no view, no live context, no such name, or a member of that
// name that is not a mediator.
std::shared_ptr<IControllerMediator> Facade::retrieveMediator(const Text& context, const Text& name) {
    return view_ ? view_->retrieveMediator(context, name) : nullptr;
}
void Facade::removeMediator(const Text& context, const Text& name) {
    if (view_) view_->removeMediator(context, name);
}
void Facade::removeCommand(const Text& context, const Text& operation, const ICommandFactory& f) {
    if (controller_) controller_->removeCommand(context, operation, f);
}

// Mediators go before data members, so a mediator's dispose can still look up the data of its
// context. The context itself is collected last; for a name that is not live the view throws, and
// gcContext is not reached.
void Facade::deleteContext(const Text& context) {
    if (view_) view_->deleteContext(context);
    if (model_) model_->deleteContext(context);
    if (controller_) controller_->deleteContext(context);
    manager_->gcContext(context);
}

// The name is checked before anything is built. With "chat" live, a second createContext("chat")
// throws "context chat already exists" and leaves the first untouched.
std::shared_ptr<IContextFacade> Facade::createContext(
    const Text& name, const Text& baseName, const std::vector<std::shared_ptr<IProxy>>& dataMembers,
    const std::vector<std::shared_ptr<IControllerMediator>>& mediators) {
    if (manager_->findLive(name.view())) throw Error("context " + name + " already exists");
    auto c = manager_->createContext(name, baseName, dataMembers, mediators);
    manager_->instantiateContext(name);
    return std::static_pointer_cast<IContextFacade>(c->facade());
}

bool Facade::contextExists(const Text& name) {
    return manager_->contextExists(name.view());
}
bool Facade::contextExistsInitialized(const Text& name) {
    return manager_->contextExistsInitialized(name.view());
}
bool Facade::loadContext(const Text& name) {
    return manager_->loadAndInstantiateContext(name);
}
void Facade::watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) {
    manager_->watchContextInitialization(name, std::move(success), std::move(fault));
}

KalvoFacade::KalvoFacade(std::shared_ptr<ILaunchParameters> parameters, Value stage, uint32_t defaultLogLevel)
    : parameters_(std::move(parameters)) {
    // The manager receives this facade while the registries are still null, so its constructor
    // cannot register members through it.
    manager_ = std::make_unique<ContextManager>(*this, std::move(stage), defaultLogLevel);
    contexts_ = std::make_unique<Contexts>(*manager_);
    model_ = std::make_unique<Model>(*manager_);
    view_ = std::make_unique<View>(*manager_);
    controller_ = std::make_unique<Controller>(*manager_, *view_);
    std::random_device device;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    playerHash_ = Text(numberToString(unit(device)));
    // Claimed last, so getInstance() throws until every part above is in place.
    Runtime::current().claim<KalvoFacade>(this, "Facade Singleton already constructed!");
}

// Shutting down here lets members end while contexts_ and getParameter still work: in the base
// destructor this class's fields are gone and getParameter is pure virtual. The base destructor
// calls shutdown again on the same manager.
KalvoFacade::~KalvoFacade() {
    if (manager_) manager_->shutdown();
    Runtime::current().release<KalvoFacade>(this);
}

KalvoFacade& KalvoFacade::getInstance() {
    auto* f = Runtime::current().instance<KalvoFacade>();
    if (!f) throw Error("KalvoFacade is not created yet");
    return *f;
}

// The first source that answers wins: playerHash cannot be overridden, then come the environment
// field, the overrides and the launch parameters. With environment "test" and an override "live"
// for the same name the result is "test"; with the field empty it is "live". An override counts by
// being in the map, even if its text is empty.
Text KalvoFacade::getParameter(const Text& name) {
    if (name == "playerHash") return desktop_ ? Text(kDesktopPlayerHash) : playerHash_;
    if (name == "environment" && !environment.empty()) return environment;
    if (auto it = parameterOverrides.find(name.str()); it != parameterOverrides.end()) return it->second;
    if (parameters_) {
        Text p = parameters_->parameter(name.view());
        if (!p.isNull()) return p;
    }
    return Text();
}

}  // namespace kalvo
