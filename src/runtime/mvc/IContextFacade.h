#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/value/Object.h"
#include "runtime/mvc/IControllerMediator.h"
#include "runtime/mvc/IProxy.h"
#include "runtime/mvc/ITerminateable.h"

namespace kalvo {

class CallProxy;
class Contexts;
class ICommandFactory;
class IHttpHost;
class Queue;

using ContextCallback = std::function<void(const EventPtr&)>;

// The per-context facade every member holds: its window on its own context and on the rest
// of the client. It is also a bag of named values (the call proxies of the context's
// dependencies, members by name, values that scripts and members set) and the dispatcher of
// the context's lifecycle events.
class IContextFacade : public platform::EventDispatcher {
public:
    virtual void registerProxy(const std::shared_ptr<IProxy>& proxy) = 0;
    virtual std::shared_ptr<IProxy> retrieveProxy(const Text& name) = 0;
    virtual void removeProxy(const Text& name) = 0;
    virtual void registerCommand(const Text& operation, std::shared_ptr<ICommandFactory> factory) = 0;
    virtual void removeCommand(const Text& operation, const ICommandFactory& factory) = 0;
    virtual void registerMediator(const std::shared_ptr<IControllerMediator>& mediator) = 0;
    virtual std::shared_ptr<IControllerMediator> retrieveMediator(const Text& name) = 0;
    virtual void removeMediator(const Text& name) = 0;

    virtual void deleteContext() = 0;
    virtual std::shared_ptr<IContextFacade> createContext(
        const Text& name, const Text& baseName = Text(), const std::vector<std::shared_ptr<IProxy>>& dataMembers = {},
        const std::vector<std::shared_ptr<IControllerMediator>>& mediators = {}) = 0;
    virtual Text getContext() const = 0;
    virtual Text getContextUri() const = 0;
    virtual bool contextExists(const Text& name) = 0;
    virtual bool contextExistsInitialized(const Text& name) = 0;
    virtual void watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) = 0;
    virtual bool instantiateContext(const Text& name) = 0;
    virtual Text getParameter(const Text& name) = 0;

    virtual std::shared_ptr<IHttpHost> httpHost() const = 0;
    virtual bool initialized() const = 0;
    virtual Text currentState() const = 0;
    virtual void setCurrentState(const Text& state) = 0;
    virtual uint32_t logLevel() const = 0;
    virtual std::shared_ptr<Queue> loadingQueue() const = 0;
    virtual Text affiliate() const = 0;
    virtual std::shared_ptr<Array> availableLanguages() const = 0;
    virtual Contexts& contexts() const = 0;
    virtual std::shared_ptr<CallProxy> callProxy() const = 0;
    Text contextName() const { return getContext(); }

    virtual Subscription registerEnterFrameHandler(std::function<void()> handler) = 0;
    virtual void addTerminateable(const std::shared_ptr<ITerminateable>& object) = 0;
    virtual void removeTerminateable(const ITerminateable& object) = 0;

    // The bag of named values; a member's name reads as that member.
    virtual bool hasOwnProperty(std::string_view name) const = 0;
    virtual Value getValue(std::string_view name) const = 0;
    virtual void setValue(const Text& name, Value value) = 0;
};

}  // namespace kalvo
