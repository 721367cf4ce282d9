#pragma once

#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

class ContextLoader;

// One waiting resolve: the callback, the arguments (a proxy once known, the name until then)
// and the counts of names still open and of names that failed, with the names that failed for
// the fault.
class ContextResolver : public std::enable_shared_from_this<ContextResolver> {
public:
    ContextResolver(Contexts::ResolveCallback callback, std::vector<Value> arguments,
                    Contexts::ResolveFault fault = nullptr, std::vector<Text> failed = {});
    void listenTo(const std::shared_ptr<ContextLoader>& loader);
    int open() const { return open_; }
    Text toString() const;

private:
    void contextCompleted(const Text& name, const ContextLoader* loader);
    void contextFailed(const Text& name, const ContextLoader* loader);
    void stopListening(const ContextLoader* loader);
    void finish();

    Contexts::ResolveCallback callback_;
    std::vector<Value> arguments_;
    Contexts::ResolveFault fault_;
    std::vector<Text> failedNames_;
    int open_ = 0;
    int failed_ = 0;
    std::vector<std::pair<const ContextLoader*, std::vector<Subscription>>> listening_;
};

}  // namespace kalvo
