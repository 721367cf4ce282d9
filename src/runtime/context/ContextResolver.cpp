#include "runtime/context/ContextResolver.h"

#include <chrono>
#include <utility>

#include "callproxy/CallProxy.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ServerLog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("ContextResolver");
}

int64_t clientMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ContextResolver::ContextResolver(Contexts::ResolveCallback callback, std::vector<Value> arguments,
                                 Contexts::ResolveFault fault, std::vector<Text> failed)
    : callback_(std::move(callback)),
      arguments_(std::move(arguments)),
      fault_(std::move(fault)),
      failedNames_(std::move(failed)),
      failed_(static_cast<int>(failedNames_.size())) {}

void ContextResolver::listenTo(const std::shared_ptr<ContextLoader>& loader) {
    ++open_;
    // The resolver lives as long as a loader it listens on can still call it.
    auto self = shared_from_this();
    const ContextLoader* key = loader.get();
    std::vector<Subscription> subs;
    subs.push_back(loader->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE), [self, key](Event& e) {
        if (auto* ev = dynamic_cast<KalvoVMEvent*>(&e)) self->contextCompleted(ev->trgName, key);
    }));
    subs.push_back(loader->addEventListener(Text(KalvoVMEvent::CONTEXT_FAILED), [self, key](Event& e) {
        if (auto* ev = dynamic_cast<KalvoVMEvent*>(&e)) self->contextFailed(ev->trgName, key);
    }));
    listening_.emplace_back(key, std::move(subs));
}

void ContextResolver::stopListening(const ContextLoader* loader) {
    // Dropping the subscriptions may release the last reference to this resolver.
    auto self = shared_from_this();
    std::vector<Subscription> dropped;
    for (auto it = listening_.begin(); it != listening_.end(); ++it) {
        if (it->first == loader) {
            dropped = std::move(it->second);
            listening_.erase(it);
            break;
        }
    }
}

void ContextResolver::contextCompleted(const Text& name, const ContextLoader* loader) {
    auto self = shared_from_this();
    stopListening(loader);
    --open_;
    for (auto& arg : arguments_) {
        if (arg.isText() && arg.asText() == name) {
            arg = Value(Contexts::available(name.view()));
            break;
        }
    }
    if (open_ == 0) finish();
}

void ContextResolver::contextFailed(const Text& name, const ContextLoader* loader) {
    auto self = shared_from_this();
    stopListening(loader);
    --open_;
    ++failed_;
    failedNames_.push_back(name);
    logger().debug("contextResolver received fault when receiving context " + name.str());
    if (open_ == 0) finish();
}

void ContextResolver::finish() {
    auto callback = std::move(callback_);
    callback_ = nullptr;
    auto fault = std::move(fault_);
    fault_ = nullptr;
    if (failed_ > 0 || !callback) {
        logger().debug("not executing closure because i could not resolve" + std::to_string(failed_) + " contexts ");
        arguments_.clear();
        if (failed_ > 0 && fault) fault(std::exchange(failedNames_, {}));
        return;
    }
    try {
        callback(arguments_);
    } catch (...) {
        trace(Text(platform::errorStackTrace(std::current_exception())));
        for (auto& arg : arguments_)
            if (arg.isText()) arg = Value(Contexts::available(arg.asText().view()));
        try {
            callback(arguments_);
        } catch (...) {
            auto error = std::current_exception();
            const std::string shortMessage = "ContextResolver::contextCompleted catched exception";
            std::string message = shortMessage + "\n";
            message += "class: " + toString().str() + "\n";
            message += "clientRuntime:" + std::to_string(clientMillis()) + "\n";
            message += "runtime: kalvo-client";
            message += "\n";
            for (std::size_t i = 0; i < arguments_.size(); ++i) {
                if (auto p = arguments_[i].as<CallProxy>()) {
                    message += std::to_string(i) + " : callproxy: " + p->contextName().str() + "\n";
                } else {
                    message += std::to_string(i) + " : something weird: " + toDisplayText(arguments_[i]).str() + "\n";
                }
            }
            message += "\n" + platform::errorMessage(error).str();
            message += "\n" + platform::errorStackTrace(error);
            ServerLog::instance().send(
                {Text(shortMessage), Text(message), Text("IllegalState.contextResolveException"), Text("Warning")});
            arguments_.clear();
            std::rethrow_exception(error);
        }
    }
    arguments_.clear();
}

Text ContextResolver::toString() const {
    return Text("[ContextResolver open=" + std::to_string(open_) + " failed=" + std::to_string(failed_) + "]");
}

}  // namespace kalvo
