/*
 * Captures raw return addresses when an error is made and turns them into text only on request.
 * The free functions accept an exception_ptr of any type and rethrow it locally to learn what it
 * holds; ErrorObject uses them for its own text.
 */
#include "platform/value/Error.h"

#include <execinfo.h>

#include <cstdlib>

namespace kalvo::platform {

Error::Error(Text message) : message_(std::move(message)) {
    void* buf[48];
    // At most 48 frames are taken, so 47 remain after the skip; copies of the error share them.
    int n = ::backtrace(buf, 48);
    // Skip this constructor's own frame.
    frames_ = std::make_shared<const std::vector<void*>>(buf + (n > 1 ? 1 : 0), buf + n);
}

std::string Error::stackTrace() const {
    std::string out = "Error: " + message_.str();
    if (!frames_ || frames_->empty()) return out;
    char** names = ::backtrace_symbols(const_cast<void* const*>(frames_->data()), static_cast<int>(frames_->size()));
    for (std::size_t i = 0; i < frames_->size(); ++i) {
        out += "\n\tat ";
        out += names ? names[i] : "?";
    }
    // The names and their pointer array are one malloc block, so a single free releases both; null
    // is allowed.
    std::free(names);
    return out;
}

Text ErrorObject::message() const {
    return errorMessage(error_);
}
std::string ErrorObject::stackTrace() const {
    return errorStackTrace(error_);
}

Text errorMessage(const std::exception_ptr& e) {
    if (!e) return Text("");
    try {
        std::rethrow_exception(e);
    } catch (const Error& err) {
        return err.message();
    } catch (const std::exception& ex) {
        return Text(ex.what());
    } catch (...) {
        return Text("unknown error");
    }
}

std::string errorStackTrace(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        // Error is caught before its base std::exception, otherwise its frames would be left out.
        std::rethrow_exception(e);
    } catch (const Error& err) {
        return err.stackTrace();
    } catch (const std::exception& ex) {
        return std::string("Error: ") + ex.what();
    } catch (...) {
        return "Error: unknown error";
    }
}

Value errorValue(std::exception_ptr e) {
    return Value(std::make_shared<ErrorObject>(std::move(e)));
}

}  // namespace kalvo::platform
