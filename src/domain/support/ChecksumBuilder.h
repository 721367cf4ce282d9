#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/amf/Amf3Marker.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Date.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// A walk that went past the builder's depth or step cap: the checksum cannot be trusted, and the
// caller treats it as a checksum that does not match.
class ChecksumLimitError : public Error {
public:
    using Error::Error;
};

// The 32-bit content checksum that the client and the server compute over wire objects:
// start 17, times 37 per step with 32-bit wrap-around; texts by the UTF-16 hash, numbers and
// dates as text, byte arrays by their MD5 text, maps by sorted keys. Every step's value is
// recorded in checksumValues; given the peer's values, each difference is traced.
//
// Received graphs may hold cycles and much sharing: a value already on the walk's path makes an
// unknown step instead of being entered again, while a shared value elsewhere is fed at each place
// (as the peer feeds it). Nesting deeper than kMaxDepth, or more than kMaxSteps steps, throws
// ChecksumLimitError.
class ChecksumBuilder {
public:
    static constexpr std::size_t kMaxDepth = platform::kAmfDefaultMaxDepth;  // as deep as the decoder nests
    static constexpr std::size_t kMaxSteps = std::size_t{1} << 20;

    ChecksumBuilder() = default;
    explicit ChecksumBuilder(std::vector<int32_t> expectedValues) : expected_(std::move(expectedValues)) {}
    ChecksumBuilder(const ChecksumBuilder&) = delete;
    ChecksumBuilder& operator=(const ChecksumBuilder&) = delete;

    ChecksumBuilder& addBoolean(bool b);
    // A null step for null and ""; else the text's hash.
    ChecksumBuilder& addString(const Text& s);
    ChecksumBuilder& addNumber(double x);
    ChecksumBuilder& addDate(const Date* d);
    // Plain objects by their members, dictionaries by their entries; null or empty: a null step.
    ChecksumBuilder& addMap(const Object* m);
    // The general entry: decides by the value's kind at run time. An unknown kind makes an
    // unknown step and then throws "Unknown object type: " + its qualified class name.
    ChecksumBuilder& addUnknown(const Value& x);
    ChecksumBuilder& addArray(const Array* a);
    ChecksumBuilder& addAsyncMessage(const Object* m);
    ChecksumBuilder& addAbstractMessage(const Object* m);
    ChecksumBuilder& appendNull();
    ChecksumBuilder& appendUnknown();
    // As addUnknown, for a secret (a password): the trace of a mismatch names the step's position
    // and values, never its text.
    ChecksumBuilder& addSecret(const Value& x);

    int32_t checksum() const { return total_; }

    // The value of every step, in order.
    std::vector<int32_t> checksumValues;

private:
    void valueStep(int32_t v, const Text* raw);
    // Every step: the step cap, the total (add is 0 for null and unknown steps), the record.
    void step(int32_t add, int32_t recorded, const Text* raw);
    void record(int32_t v, const Text* raw);
    ChecksumBuilder& addObject(const Object& o);
    void addErrorMessage(const Object& m);
    void addByteArray(const ByteArray& b);

    int32_t total_ = 17;
    std::size_t index_ = 0;
    std::optional<std::vector<int32_t>> expected_;
    int secretDepth_ = 0;
    std::vector<const Object*> path_;  // the objects being fed, outermost first
};

// The text a number is fed as: NaN "0"; the integer part as the runtime prints it, then up to
// five fraction digits, truncated, trailing zeros dropped.
std::string checksumNumberText(double x);

// The remoting message classes that the checksum feeds by their fields, most specific first.
inline constexpr std::string_view kChecksumErrorMessageClass = "mx.messaging.messages::ErrorMessage";
inline constexpr std::string_view kChecksumAsyncMessageClass = "mx.messaging.messages::AsyncMessage";
inline constexpr std::string_view kChecksumAbstractMessageClass = "mx.messaging.messages::AbstractMessage";

}  // namespace kalvo
