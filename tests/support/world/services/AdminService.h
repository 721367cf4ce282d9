#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "AdminService", what a moderator's profile window asks: "updateProfile"
// (form, profile id) and "deleteProfilePhoto" (profile id), each kept and answered null.
class AdminService {
public:
    static constexpr const char* destination = "AdminService";

    struct Request {
        std::string operation;
        int32_t profileId = 0;  // the profile acted on
        Value form;             // the form of "updateProfile", else undefined
        int32_t caller = 0;
    };

    explicit AdminService(TestWorld& world);

    std::vector<Request> requests() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Request> requests;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
