#pragma once

#include <memory>
#include <unordered_map>

#include "runtime/mvc/IFacade.h"

namespace kalvo {

class ContextManager;
class Contexts;
class Model;
class View;
class Controller;
class Queue;

// The launch parameters that the hosting application hands over.
class ILaunchParameters {
public:
    virtual ~ILaunchParameters() = default;
    // A null text when the parameter is absent.
    virtual Text parameter(std::string_view name) const = 0;
};

// The one client facade: the context manager with its registry, and the model, view and
// controller that add, find and remove members by context name.
class Facade : public IFacade {
public:
    Facade();
    ~Facade() override;

    void registerProxy(const Text& context, const std::shared_ptr<IProxy>& proxy) override;
    std::shared_ptr<IProxy> retrieveProxy(const Text& context, const Text& name) override;
    void removeProxy(const Text& context, const Text& name) override;
    void registerCommand(const Text& context, const Text& operation, std::shared_ptr<ICommandFactory> f) override;
    void registerMediator(const Text& context, const std::shared_ptr<IControllerMediator>& mediator) override;
    std::shared_ptr<IControllerMediator> retrieveMediator(const Text& context, const Text& name) override;
    void removeMediator(const Text& context, const Text& name) override;
    void removeCommand(const Text& context, const Text& operation, const ICommandFactory& f) override;
    void deleteContext(const Text& context) override;
    std::shared_ptr<IContextFacade> createContext(
        const Text& name, const Text& baseName = Text(), const std::vector<std::shared_ptr<IProxy>>& dataMembers = {},
        const std::vector<std::shared_ptr<IControllerMediator>>& mediators = {}) override;
    bool contextExists(const Text& name) override;
    bool contextExistsInitialized(const Text& name) override;
    bool loadContext(const Text& name) override;
    void watchContextInitialization(const Text& name, ContextCallback success, ContextCallback fault) override;

    ContextManager& getContextManager() const { return *manager_; }

protected:
    std::unique_ptr<ContextManager> manager_;
    std::unique_ptr<Model> model_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Controller> controller_;
};

class KalvoFacade : public Facade {
public:
    KalvoFacade(std::shared_ptr<ILaunchParameters> parameters, Value stage, uint32_t defaultLogLevel);
    ~KalvoFacade() override;
    static KalvoFacade& getInstance();

    Contexts& contexts() const { return *contexts_; }
    Text getParameter(const Text& name) override;

    // Whether the client runs as an installed desktop application (its playerHash is fixed).
    void setDesktopApplication(bool on) { desktop_ = on; }
    static constexpr std::string_view kDesktopPlayerHash = "desktop-application";
    // A random number in [0, 1) as text, drawn once per client.
    const Text& playerHash() const { return playerHash_; }

    std::shared_ptr<Queue> loadingQueue;

    // Framework-internal.
    Text environment;
    std::unordered_map<std::string, Text> parameterOverrides;

private:
    std::shared_ptr<ILaunchParameters> parameters_;
    std::unique_ptr<Contexts> contexts_;
    Text playerHash_;
    bool desktop_ = false;
};

}  // namespace kalvo
