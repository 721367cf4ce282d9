#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "EmailService": "sendMail" (receiver, subject, message, profile id) is kept,
// byte for byte, and answered null; "log" (record) takes every client log record.
class EmailService {
public:
    static constexpr const char* destination = "EmailService";

    struct Mail {
        std::string receiver;  // the ReceiverType value ("Badprofile", ...)
        std::string subject;
        std::string message;
        int32_t profileId = 0;
        int32_t sender = 0;  // the calling session's profile id
    };

    explicit EmailService(TestWorld& world);

    // The mails sent, in order of arrival.
    std::vector<Mail> mails() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Mail> mails;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
