#include "platform/value/Text.h"

#include <cstring>
#include <new>

#include "platform/value/NodePool.h"

namespace kalvo::platform {

Text::Rep* Text::allocate(std::size_t n) {
    void* mem = allocateNode(sizeof(Rep) + n + 1);
    auto* rep = new (mem) Rep{};
    rep->refs.store(1, std::memory_order_relaxed);
    rep->size = static_cast<uint32_t>(n);
    rep->utf16len = -1;
    rep->chars()[n] = '\0';
    return rep;
}

Text::Text(std::string_view s) : rep_(allocate(s.size())) {
    if (!s.empty()) std::memcpy(rep_->chars(), s.data(), s.size());
}

Text::Text(const char* s) {
    if (s == nullptr) return;
    *this = Text(std::string_view(s));
}

void Text::freeRep(Rep* rep) noexcept {
    const std::size_t bytes = sizeof(Rep) + rep->size + 1;
    rep->~Rep();
    freeNode(rep, bytes);
}

Text Text::decodeUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) [[likely]]
        return Text(bytes);
    return Text(repairUtf8(bytes));
}

Text Text::fromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, c);
    }
    return Text(out);
}

int32_t Text::utf16Length() const {
    if (!rep_) return 0;
    if (rep_->utf16len < 0) {
        int32_t n = 0;
        forEachUtf16Unit(view(), [&](char16_t) { ++n; });
        rep_->utf16len = n;
    }
    return rep_->utf16len;
}

std::u16string Text::toUtf16() const {
    std::u16string out;
    out.reserve(size());
    forEachUtf16Unit(view(), [&](char16_t u) { out += u; });
    return out;
}

int32_t Text::hashUtf16() const {
    uint32_t h = 0;
    forEachUtf16Unit(view(), [&](char16_t u) { h = 31u * h + u; });
    return static_cast<int32_t>(h);
}

int Text::compareUtf16(const Text& a, const Text& b) {
    // Byte order of UTF-8 equals code point order; it differs from UTF-16 unit order only
    // when a supplementary character meets one in U+E000..U+FFFF, so compare units.
    std::string_view x = a.view(), y = b.view();
    std::size_t common = 0;
    while (common < x.size() && common < y.size() && x[common] == y[common]) ++common;
    if (common == x.size() || common == y.size()) {
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }
    // Back up to the start of the differing character.
    while (common > 0 && (static_cast<unsigned char>(x[common]) & 0xC0) == 0x80) --common;
    std::u16string ux, uy;
    forEachUtf16Unit(x.substr(common), [&](char16_t u) { ux += u; });
    forEachUtf16Unit(y.substr(common), [&](char16_t u) { uy += u; });
    int c = ux.compare(uy);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool operator==(const Text& a, const Text& b) noexcept {
    if (a.rep_ == b.rep_) return true;
    if (a.isNull() || b.isNull()) return false;
    return a.view() == b.view();
}

Text operator+(const Text& a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a.view());
    s.append(b);
    return Text(s);
}

Text operator+(std::string_view a, const Text& b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a);
    s.append(b.view());
    return Text(s);
}

}  // namespace kalvo::platform
