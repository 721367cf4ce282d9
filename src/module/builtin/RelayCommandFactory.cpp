#include "module/builtin/RelayCommandFactory.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/ICommand.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.builtin.RelayCommandFactory");
}

// One relayed call: the targets as they were when the call began, each context once, in the
// order of their first registration. A context that is gone by then is skipped; a target that
// fails does not keep the others from hearing the call, and the first failure is raised after.
class RelayCommand : public Object, public ICommand {
public:
    RelayCommand(Text name, std::vector<Text> contexts) : name_(std::move(name)), contexts_(std::move(contexts)) {}
    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) override { facade_ = std::move(facade); }

    Value execute(Args args) override {
        std::exception_ptr first;
        for (const Text& context : contexts_) {
            auto live = Contexts::getInstance().manager().findLive(context.view());
            auto proxy = live ? live->callProxy() : nullptr;
            if (!proxy) {
                logger().debug("relay of " + name_.str() + " skips " + context.str() + ": the context is gone");
                continue;
            }
            try {
                proxy->call(name_.view(), args);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
        return Value();
    }

private:
    Text name_;
    std::vector<Text> contexts_;
    std::shared_ptr<IContextFacade> facade_;
};

}  // namespace

void RelayCommandFactory::registerTarget(Text contextName, Value extra) {
    targets_.push_back({std::move(contextName), std::move(extra)});
}

void RelayCommandFactory::unregisterTarget(const Text& contextName, const Value& extra) {
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [&](const Target& t) { return t.context == contextName && strictEquals(t.extra, extra); });
    if (it != targets_.end()) targets_.erase(it);
}

std::shared_ptr<ICommand> RelayCommandFactory::create() {
    std::vector<Text> contexts;
    for (const Target& t : targets_)
        if (std::find(contexts.begin(), contexts.end(), t.context) == contexts.end()) contexts.push_back(t.context);
    return std::make_shared<RelayCommand>(name_, std::move(contexts));
}

}  // namespace kalvo
