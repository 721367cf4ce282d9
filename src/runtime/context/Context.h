#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "runtime/context/ContextDeclaration.h"

namespace kalvo {

class CallProxy;
class ContextFacade;
class ContextLoader;
class ContextManager;

// Something a context waits for before it can enter a state: start it with the callback to run
// once it is over, with true when what it waited for is there and false when it failed (a module
// that could not be loaded, a context that failed).
using ContextWait = std::function<void(std::function<void(bool loaded)> done)>;

// One named context: its declaration and chain of bases, its members, its facade, its state.
class Context : public std::enable_shared_from_this<Context> {
public:
    Context(Text name, Text baseName, std::shared_ptr<ContextDeclaration> declaration);
    ~Context();

    const Text& contextName() const { return contextName_; }
    const Text& baseContextName() const { return baseContextName_; }
    bool isInitialized() const { return initialized_; }
    bool derived = false;
    bool inactive = false;
    double instantiationTime = 0;

    const std::shared_ptr<ContextDeclaration>& declaration() const { return declaration_; }
    std::weak_ptr<ContextManager> contextManager;  // empty once the manager is gone
    std::shared_ptr<ContextLoader> contextLoader;

    // The members by name, in the order they were added.
    using MemberList = std::vector<std::pair<Text, std::shared_ptr<Object>>>;
    const MemberList& members() const { return members_; }
    std::shared_ptr<Object> member(std::string_view name) const;
    void addMember(Text name, std::shared_ptr<Object> member);
    bool removeMember(std::string_view name);

    const std::shared_ptr<ContextFacade>& facade() const { return facade_; }
    void setFacade(std::shared_ptr<ContextFacade> facade);
    // Made on first request with the context's facade.
    std::shared_ptr<CallProxy> callProxy();
    bool hasCallProxy() const { return callProxy_ != nullptr; }

    void bootstrap();
    bool satisfyDependenciesAndChangeState(const Text& state);
    std::vector<ContextWait> resolveDependencies(std::string_view state);
    void uninitalize();

    // The declaration chain, this context first; taken when bootstrapped.
    const std::vector<std::shared_ptr<Context>>& chain() const { return chain_; }

    // Runs the scripts the declaration chain gives for a relayed event in the current state.
    void runScripts(const Text& event);

private:
    void applyDependencies(std::string_view state);

    Text contextName_;
    Text baseContextName_;
    std::shared_ptr<ContextDeclaration> declaration_;
    bool initialized_ = false;
    MemberList members_;
    std::shared_ptr<ContextFacade> facade_;
    std::shared_ptr<CallProxy> callProxy_;
    std::vector<std::shared_ptr<Context>> chain_;
    Subscription relay_;
};

// Calls target once every wait has reported done (at once for none). When one of them fails,
// target is never called; failed is, once, at the first failure.
void whenAllDone(std::vector<ContextWait> waits, std::function<void()> target, std::function<void()> failed = nullptr);

}  // namespace kalvo
