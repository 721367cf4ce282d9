/*
 * Splits the handling of a context's members into three registries, for data members, mediators
 * and commands, and puts one facade in front of them. Registry calls take the context name first,
 * so one registry object can serve many contexts. The facade repeats these calls and adds
 * creating, loading and watching contexts and reading parameters.
 */
#pragma once

#include <memory>
#include <vector>

#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IControllerMediator.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

// Only shared_ptrs and references to it appear below, so a forward declaration is enough; code
// that calls a factory needs the full type.
class ICommandFactory;

// The registries of members, by context name.
class IModel {
public:
    virtual ~IModel() = default;
    virtual void registerProxy(const Text& context, const std::shared_ptr<IProxy>& proxy) = 0;
    virtual std::shared_ptr<IProxy> retrieveProxy(const Text& context, const Text& name) = 0;
    virtual void removeProxy(const Text& context, const Text& name) = 0;
    // Clears only this registry's share of the context; the facade's deleteContext goes through
    // all three registries.
    virtual void deleteContext(const Text& context) = 0;
};

class IView {
public:
    virtual ~IView() = default;
    virtual void registerMediator(const Text& context, const std::shared_ptr<IControllerMediator>& mediator) = 0;
    virtual std::shared_ptr<IControllerMediator> retrieveMediator(const Text& context, const Text& name) = 0;
    virtual void removeMediator(const Text& context, const Text& name) = 0;
    virtual void deleteContext(const Text& context) = 0;
};

class IController {
public:
    virtual ~IController() = default;
    virtual void registerCommand(const Text& context, const Text& operation, std::shared_ptr<ICommandFactory> f) = 0;
    // The factory is shared on registration but passed by reference on removal, so the caller has
    // to keep hold of the factory it registered.
    virtual void removeCommand(const Text& context, const Text& operation, const ICommandFactory& f) = 0;
    virtual void deleteContext(const Text& context) = 0;
};

class IFacade {
public:
    virtual ~IFacade() = default;
    virtual void registerProxy(const Text& context, const std::shared_ptr<IProxy>& proxy) = 0;
    virtual std::shared_ptr<IProxy> retrieveProxy(const Text& context, const Text& name) = 0;
    virtual void removeProxy(const Text& context, const Text& name) = 0;
    virtual void registerCommand(const Text& context, const Text& operation, std::shared_ptr<ICommandFactory> f) = 0;
    virtual void registerMediator(const Text& context, const std::shared_ptr<IControllerMediator>& mediator) = 0;
    virtual std::shared_ptr<IControllerMediator> retrieveMediator(const Text& context, const Text& name) = 0;
    virtual void removeMediator(const Text& context, const Text& name) = 0;
    virtual void removeCommand(const Text& context, const Text& operation, const ICommandFactory& f) = 0;
    virtual void deleteContext(const Text& context) = 0;
    // Default arguments follow the static type of the call, not the override. Facade repeats the
    // same defaults, and the two lists have to stay in step.
    virtual std::shared_ptr<IContextFacade> createContext(
        const Text& name, const Text& baseName = Text(), const std::vector<std::shared_ptr<IProxy>>& dataMembers = {},
        const std::vector<std::shared_ptr<IControllerMediator>>& mediators = {}) = 0;
    virtual bool contextExists(const Text& name) = 0;
    virtual bool contextExistsInitialized(const Text& name) = 0;
    virtual bool loadContext(const Text& name) = 0;
    virtual void watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) = 0;
    virtual Text getParameter(const Text& name) = 0;
};

}  // namespace kalvo
