#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/external/FirebaseBridge.h"

namespace kalvo::testing {

// A web-view bridge that records what the client asks of the web view and lets a test answer
// virality data requests. Made with std::make_shared; it becomes the runtime's bridge.
class RecordingFirebaseBridge : public FirebaseBridge {
public:
    struct Call {
        std::string operation;
        std::string page;  // the address for openUrl and openPayment
        std::shared_ptr<const FirebaseWebDimensions> dimensions;
        std::vector<Value> values;
    };

    std::vector<Call> calls;
    // The answers of getVirality by page name; a page without one is never answered.
    std::map<std::string, Value> viralityAnswers;
    int tearDowns = 0;

    void show(std::shared_ptr<const FirebaseWebDimensions> dimensions) override {
        calls.push_back({"show", {}, std::move(dimensions), {}});
    }
    void openPayment(const Text& address, std::shared_ptr<const FirebaseWebDimensions> dimensions) override {
        calls.push_back({"openPayment", address.str(), std::move(dimensions), {}});
    }
    void openUrl(const Text& address) override { calls.push_back({"openUrl", address.str(), nullptr, {}}); }
    void openVirality(const Text& page, std::shared_ptr<const FirebaseWebDimensions> dimensions,
                      Args values = {}) override {
        calls.push_back({"openVirality", page.str(), std::move(dimensions), {values.begin(), values.end()}});
    }
    void getVirality(const Text& page, Callback callback) override {
        calls.push_back({"getVirality", page.str(), nullptr, {}});
        auto answer = viralityAnswers.find(page.str());
        if (answer != viralityAnswers.end() && callback) callback(answer->second);
    }
    void hide() override { calls.push_back({"hide", {}, nullptr, {}}); }

protected:
    void onTearDown(bool) override { ++tearDowns; }
};

}  // namespace kalvo::testing
