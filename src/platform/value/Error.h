#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

// The base of every error the client raises: a text and the stack where it was made,
// captured once (symbolised only when asked for).
class Error : public std::exception {
public:
    explicit Error(Text message);
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
    ~Error() override = default;

    const char* what() const noexcept override { return message_.data(); }
    const Text& message() const noexcept { return message_; }
    void setMessage(Text m) { message_ = std::move(m); }
    // The message followed by one line per frame.
    std::string stackTrace() const;

private:
    Text message_;
    std::shared_ptr<const std::vector<void*>> frames_;
};

// An error carried as a value: what error arguments (logException, fault events) hold.
class ErrorObject : public Object {
public:
    explicit ErrorObject(std::exception_ptr e) : error_(std::move(e)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::exception_ptr& error() const { return error_; }
    [[noreturn]] void rethrow() const { std::rethrow_exception(error_); }
    // The message of the carried error ("unknown error" for a foreign exception).
    Text message() const;
    std::string stackTrace() const;
    Text toString() const override { return message(); }

private:
    std::exception_ptr error_;
};

// The message of any caught exception.
Text errorMessage(const std::exception_ptr& e);
std::string errorStackTrace(const std::exception_ptr& e);
Value errorValue(std::exception_ptr e);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Error;
using platform::ErrorObject;
}  // namespace kalvo
