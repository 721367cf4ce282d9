#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PageHost.h"

namespace kalvo::testing {

// A page host that records what the client asks of the page and lets a test play the page.
class RecordingPageHost : public PageHost {
public:
    struct Call {
        std::string function;
        std::vector<Value> args;
    };
    struct Navigation {
        std::string url;
        std::string window;
    };

    bool pageAvailable = true;
    // What a page function does; by default it answers undefined.
    std::function<Value(const Call&)> onCall;

    std::vector<Call> calls;
    std::vector<Navigation> navigations;
    int closeWindowCalls = 0;

    bool available() const override { return pageAvailable; }
    Value call(std::string_view function, Args args) override;
    Subscription addCallback(Text name, std::function<Value(Args)> callback) override;
    bool navigateToUrl(std::string_view url, std::string_view window) override;
    void closeWindow() override { ++closeWindowCalls; }

    // The page calls a callback the client offered; throws when none is offered under the name.
    Value fire(const std::string& name, std::vector<Value> args = {});
    bool hasCallback(const std::string& name) const { return callbacks_->count(name) > 0; }

private:
    std::shared_ptr<std::map<std::string, std::function<Value(Args)>>> callbacks_ =
        std::make_shared<std::map<std::string, std::function<Value(Args)>>>();
};

}  // namespace kalvo::testing
