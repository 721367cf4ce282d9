#pragma once

#include "runtime/mvc/IFacade.h"

namespace kalvo {

class ContextManager;

// The registry of data members; one per client.
class Model : public IModel {
public:
    explicit Model(ContextManager& manager);
    ~Model() override;
    void registerProxy(const Text& context, const std::shared_ptr<IProxy>& proxy) override;
    std::shared_ptr<IProxy> retrieveProxy(const Text& context, const Text& name) override;
    void removeProxy(const Text& context, const Text& name) override;
    void deleteContext(const Text& context) override;

private:
    ContextManager& manager_;
};

// The registry of mediators and controllers; registers their interests on the call proxy.
class View : public IView {
public:
    explicit View(ContextManager& manager);
    ~View() override;
    void registerMediator(const Text& context, const std::shared_ptr<IControllerMediator>& mediator) override;
    std::shared_ptr<IControllerMediator> retrieveMediator(const Text& context, const Text& name) override;
    void removeMediator(const Text& context, const Text& name) override;
    void deleteContext(const Text& context) override;

private:
    ContextManager& manager_;
};

// The registry of command entries, which live on the call proxy.
class Controller : public IController {
public:
    Controller(ContextManager& manager, View& view);
    ~Controller() override;
    void registerCommand(const Text& context, const Text& operation, std::shared_ptr<ICommandFactory> f) override;
    void removeCommand(const Text& context, const Text& operation, const ICommandFactory& f) override;
    void deleteContext(const Text& context) override;

private:
    ContextManager& manager_;
};

// Reports an error caught in a member to the developer exception log, or to the trace.
void reportMemberError(const std::string& text, const std::exception_ptr& error);

}  // namespace kalvo
