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
// "validateEmail" (address) answers true unless the address has no "@" with text on both sides or
// was refused with refuseAddress; every address asked about is kept.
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
    // validateEmail answers false for this address from now on.
    void refuseAddress(const std::string& address);
    // The addresses validateEmail was asked about, in order.
    std::vector<std::string> validations() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Mail> mails;
        std::vector<std::string> refused, validations;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
