/*
 * Converts a Value to a number, a 32-bit integer, a boolean or text. Objects become numbers by way
 * of their toString text, which parseNumber then reads like any other text. Display text for
 * doubles comes from numberToString, which picks plain or exponent notation by magnitude.
 */
#include "platform/value/Coerce.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/value/Object.h"

namespace kalvo::platform {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

double parseNumber(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // Empty or all-blank text counts as zero, not as NaN.
    if (s.empty()) return 0;
    // from_chars does not accept the 0x prefix, so it is skipped by hand. A bare "0x" fails the
    // size test and ends as NaN in the decimal path.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        uint64_t v = 0;
        auto [p, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
        if (ec != std::errc() || p != s.data() + s.size()) return std::numeric_limits<double>::quiet_NaN();
        return static_cast<double>(v);
    }
    std::string_view body = s;
    bool neg = false;
    // from_chars rejects a leading plus, so the sign is taken off first and applied at the end.
    if (body.front() == '+' || body.front() == '-') {
        neg = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity") return neg ? -INFINITY : INFINITY;
    double d = 0;
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked
    // too: "12px" gives NaN instead of 12.
    if (ec != std::errc() || p != body.data() + body.size()) return std::numeric_limits<double>::quiet_NaN();
    return neg ? -d : d;
}

}  // namespace

double detail::toNumberOther(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            return std::numeric_limits<double>::quiet_NaN();
        case Value::Kind::Null:
            return 0;
        case Value::Kind::Bool:
            return v.asBool() ? 1 : 0;
        case Value::Kind::Int:
        case Value::Kind::Double:
            return v.asNumber();
        case Value::Kind::Text:
            return parseNumber(v.asText().view());
        case Value::Kind::Object:
            return parseNumber(v.asObject()->toString().view());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

int32_t toInt32(double d) {
    return static_cast<int32_t>(toUint32(d));
}

// Drops the fraction and wraps modulo 2^32, since casting an out-of-range double directly is
// undefined. fmod keeps the sign of its input, hence the correction: -1 becomes 4294967295, which
// toInt32 turns back into -1. NaN and the infinities give 0.
uint32_t toUint32(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

bool detail::toBooleanOther(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Bool:
            return v.asBool();
        case Value::Kind::Int:
            return v.asInt() != 0;
        case Value::Kind::Double:
            return v.asNumber() != 0 && !std::isnan(v.asNumber());
        case Value::Kind::Text:
            // Only the length counts, so "0" and "false" are both true.
            return !v.asText().empty();
        case Value::Kind::Object:
            return true;
        default:
            return false;
    }
}

std::string numberToString(double d) {
    if (std::isnan(d)) return "NaN";
    // Negative zero compares equal to 0 as well, so it prints without a sign.
    if (d == 0) return "0";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    const bool negative = d < 0;
    d = std::fabs(d);
    // Shortest round-trip digits, then the placement rules of the runtime's printer.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    auto e = sci.find('e');
    std::string mant = sci.substr(0, e);
    int exp = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    // k counts the digits and n places the point. For 1500 the scientific form is 1.5e+03, so
    // digits is "15", k is 2 and n is 4, and the first branch appends two zeros.
    int k = static_cast<int>(digits.size());
    int n = exp + 1;  // position of the decimal point relative to the digits
    std::string out;
    if (k <= n && n <= 21) {
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        // For 12.5 the digits are "125" and n is 2, so the point goes after "12".
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // For 0.00015 n is -3, so three zeros stand between the point and "15".
        out = "0." + std::string(-n, '0') + digits;
    } else {
        // Exponent form, for values from 1e21 up and below 1e-6: 1e21 has n = 22 and prints as
        // "1e+21", and 1e-7 has n = -6 and prints as "1e-7".
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += "e";
        out += (n - 1 >= 0 ? "+" : "-");
        out += std::to_string(std::abs(n - 1));
    }
    if (negative) out.insert(out.begin(), '-');
    return out;
}

Text toDisplayText(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            return Text("undefined");
        case Value::Kind::Null:
            return Text("null");
        case Value::Kind::Bool:
            return Text(v.asBool() ? "true" : "false");
        case Value::Kind::Int:
            return Text(std::to_string(v.asInt()));
        case Value::Kind::Double:
            return Text(numberToString(v.asNumber()));
        case Value::Kind::Text:
            return v.asText();
        case Value::Kind::Object:
            return v.asObject()->toString();
    }
    return Text("");
}

Text detail::coerceTextOther(const Value& v) {
    // Null and undefined give a default Text here, not the words "null" and "undefined" that
    // toDisplayText returns.
    if (v.isNullish()) return Text();
    return toDisplayText(v);
}

}  // namespace kalvo::platform
