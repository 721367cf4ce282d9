#include "support/RecordingPageHost.h"

namespace kalvo::testing {

Value RecordingPageHost::call(std::string_view function, Args args) {
    if (!pageAvailable) throw Error(Text("no page"));
    calls.push_back({std::string(function), std::vector<Value>(args.begin(), args.end())});
    return onCall ? onCall(calls.back()) : Value();
}

Subscription RecordingPageHost::addCallback(Text name, std::function<Value(Args)> callback) {
    (*callbacks_)[name.str()] = std::move(callback);
    std::weak_ptr<std::map<std::string, std::function<Value(Args)>>> weak = callbacks_;
    return Subscription([weak, key = name.str()] {
        if (auto map = weak.lock()) map->erase(key);
    });
}

bool RecordingPageHost::navigateToUrl(std::string_view url, std::string_view window) {
    // The fake takes what the client hands it, so tests see whether the client itself refused.
    navigations.push_back({std::string(url), std::string(window)});
    return true;
}

Value RecordingPageHost::fire(const std::string& name, std::vector<Value> args) {
    auto it = callbacks_->find(name);
    if (it == callbacks_->end()) throw Error(Text("no callback " + name));
    // A callback may withdraw itself while it runs: it is called from a copy.
    const auto callback = it->second;
    return callback(args);
}

}  // namespace kalvo::testing
