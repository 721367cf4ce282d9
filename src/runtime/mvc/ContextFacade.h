#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

class Context;
class KalvoFacade;

// The per-context facade: the Model, View and Controller operations for one context, its
// lifecycle events and its bag of named values.
class ContextFacade : public IContextFacade {
public:
    ContextFacade(std::weak_ptr<Context> context, KalvoFacade& client, Text name, std::shared_ptr<IHttpHost> httpHost,
                  Value stage, uint32_t logLevel);
    ~ContextFacade() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void registerProxy(const std::shared_ptr<IProxy>& proxy) override;
    std::shared_ptr<IProxy> retrieveProxy(const Text& name) override;
    void removeProxy(const Text& name) override;
    void registerCommand(const Text& operation, std::shared_ptr<ICommandFactory> factory) override;
    void removeCommand(const Text& operation, const ICommandFactory& factory) override;
    void registerMediator(const std::shared_ptr<IControllerMediator>& mediator) override;
    std::shared_ptr<IControllerMediator> retrieveMediator(const Text& name) override;
    void removeMediator(const Text& name) override;

    void deleteContext() override;
    std::shared_ptr<IContextFacade> createContext(
        const Text& name, const Text& baseName = Text(), const std::vector<std::shared_ptr<IProxy>>& dataMembers = {},
        const std::vector<std::shared_ptr<IControllerMediator>>& mediators = {}) override;
    Text getContext() const override { return name_; }
    Text getContextUri() const override;
    bool contextExists(const Text& name) override;
    bool contextExistsInitialized(const Text& name) override;
    void watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) override;
    bool instantiateContext(const Text& name) override;
    Text getParameter(const Text& name) override;

    std::shared_ptr<IHttpHost> httpHost() const override { return httpHost_; }
    bool initialized() const override { return initialized_; }
    Text currentState() const override { return currentState_; }
    void setCurrentState(const Text& state) override;
    uint32_t logLevel() const override { return logLevel_; }
    void setLogLevel(uint32_t level) { logLevel_ = level; }
    std::shared_ptr<Queue> loadingQueue() const override;
    Text affiliate() const override;
    std::shared_ptr<Array> availableLanguages() const override;
    Contexts& contexts() const override;
    std::shared_ptr<CallProxy> callProxy() const override;

    Subscription registerEnterFrameHandler(std::function<void()> handler) override;
    void addTerminateable(const std::shared_ptr<ITerminateable>& object) override;
    void removeTerminateable(const ITerminateable& object) override;

    bool hasOwnProperty(std::string_view name) const override;
    Value getValue(std::string_view name) const override;
    void setValue(const Text& name, Value value) override;

    // Framework-internal: the context and the manager drive these.
    void markInitialized(bool on) { initialized_ = on; }
    // Sets the state and raises "exitState" for the old one and "enterState" for the new one.
    void applyState(const Text& state);
    void clearContext() { context_.reset(); }
    std::shared_ptr<Context> context() const { return context_.lock(); }
    // Runs the frame handlers once; the loop's frame tick drives it while handlers are registered.
    void runEnterFrame();
    // Ends the facade: terminates what was added, drops values, handlers and listeners.
    void dispose();

private:
    std::weak_ptr<Context> context_;
    KalvoFacade* client_;
    Text name_;
    std::shared_ptr<IHttpHost> httpHost_;
    Value stage_;
    uint32_t logLevel_;
    bool initialized_ = false;
    Text currentState_;
    std::vector<std::pair<int, std::function<void()>>> frameHandlers_;
    int nextFrameId_ = 0;
    Subscription frameTick_;  // the loop's frame tick, held while handlers are registered
    std::vector<std::shared_ptr<ITerminateable>> terminateables_;
};

}  // namespace kalvo
