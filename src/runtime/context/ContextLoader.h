#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class ContextManager;

// What waiting parties listen on while a context is brought up: "contextComplete" when it is
// initialized, "contextFailed" when no definition could be produced or the context could not be
// brought up (a module it needs failed). A loader with a manager produces the definition of a
// name that has none; one without is a mere completion signal. A failed loader starts again when
// it is asked to load once more: a later attempt may succeed.
class ContextLoader : public EventDispatcher {
public:
    ContextLoader(std::weak_ptr<ContextManager> manager, Text name)
        : manager_(std::move(manager)), name_(std::move(name)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& contextName() const { return name_; }
    void setContextName(Text name) { name_ = std::move(name); }
    // Null once the manager is gone: the loader then produces nothing.
    ContextManager* contextManager() const { return manager_.lock().get(); }
    void setContextManager(std::weak_ptr<ContextManager> m) { manager_ = std::move(m); }

    // Starts producing the definition (once, until it fails).
    void loadContext();
    // The last attempt failed and none has started since.
    bool hasFailed() const { return failed_; }
    bool loaderFinishedSyncronous() const { return finishedSync_; }
    bool definitionArrived() const { return arrived_; }

    // Called by the manager when the definition has been handed over.
    void definitionHandedOver();
    // Runs once the definition has been handed over (at once when it already was).
    void whenDefinitionArrives(std::function<void()> fn);
    // No definition can be made: tells the listeners of "contextFailed".
    void fail();

private:
    std::weak_ptr<ContextManager> manager_;
    Text name_;
    bool started_ = false;
    bool loading_ = false;
    bool finishedSync_ = false;
    bool arrived_ = false;
    bool failed_ = false;
    std::vector<std::function<void()>> onArrival_;
};

}  // namespace kalvo
