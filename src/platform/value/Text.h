#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/value/Utf8.h"
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define KALVO_TEXT_SINGLE_THREAD_FLAG 1
#endif

namespace kalvo::platform {

// Immutable, reference-counted UTF-8 text that may also be null (distinct from "").
// Copies never allocate; UTF-16 views are computed on demand because the wire and
// every key order of the system count UTF-16 code units.
class Text {
public:
    Text() noexcept = default;  // null
    Text(std::nullptr_t) noexcept {}
    Text(std::string_view s);
    Text(const char* s);
    Text(const std::string& s) : Text(std::string_view(s)) {}
    // Copies and moves run for every text a graph holds: forced inline like the value's own.
    [[gnu::always_inline]] Text(const Text& o) noexcept : rep_(o.rep_) { retain(); }
    [[gnu::always_inline]] Text(Text&& o) noexcept : rep_(o.rep_) { o.rep_ = nullptr; }
    [[gnu::always_inline]] Text& operator=(const Text& o) noexcept {
        if (rep_ != o.rep_) {
            o.retain();
            release();
            rep_ = o.rep_;
        }
        return *this;
    }
    [[gnu::always_inline]] Text& operator=(Text&& o) noexcept {
        if (this != &o) {
            release();
            rep_ = o.rep_;
            o.rep_ = nullptr;
        }
        return *this;
    }
    [[gnu::always_inline]] ~Text() { release(); }

    // Text from outside bytes that should be UTF-8: each maximal invalid subsequence (an overlong
    // form, an encoded surrogate, a value above U+10FFFF, a cut-off character) becomes U+FFFD, so
    // lengths, hashes, order and re-encoding all see the same valid text.
    static Text decodeUtf8(std::string_view bytes);
    // A lone surrogate becomes U+FFFD.
    static Text fromUtf16(std::u16string_view s);

    bool isNull() const noexcept { return rep_ == nullptr; }
    // The same shared characters (so equal): a cheap first test before comparing.
    bool sameAs(const Text& o) const noexcept { return rep_ != nullptr && rep_ == o.rep_; }
    // True for null and for "".
    bool empty() const noexcept { return rep_ == nullptr || rep_->size == 0; }
    std::size_t size() const noexcept { return rep_ ? rep_->size : 0; }
    const char* data() const noexcept { return rep_ ? rep_->chars() : ""; }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    int32_t utf16Length() const;
    std::u16string toUtf16() const;
    // The hash of the wire checksum and of hashed key lookups: h = 31*h + unit over UTF-16 units.
    int32_t hashUtf16() const;
    // Orders by UTF-16 code units, as every sort of keys of the system does.
    static int compareUtf16(const Text& a, const Text& b);

    friend bool operator==(const Text& a, const Text& b) noexcept;
    friend bool operator==(const Text& a, std::string_view b) noexcept { return !a.isNull() && a.view() == b; }
    friend bool operator==(const Text& a, const char* b) noexcept { return a == std::string_view(b); }
    friend Text operator+(const Text& a, std::string_view b);
    friend Text operator+(const Text& a, const Text& b) { return a + b.view(); }
    friend Text operator+(const Text& a, const char* b) { return a + std::string_view(b); }
    friend Text operator+(const Text& a, const std::string& b) { return a + std::string_view(b); }
    friend Text operator+(const std::string& a, const Text& b) { return std::string_view(a) + b; }
    friend Text operator+(std::string_view a, const Text& b);
    friend Text operator+(const char* a, const Text& b) { return std::string_view(a) + b; }

private:
    struct Rep {
        std::atomic<uint32_t> refs;
        uint32_t size;
        mutable int32_t utf16len;  // -1 until computed
        char* chars() { return reinterpret_cast<char*>(this + 1); }
        const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static Rep* allocate(std::size_t n);
    // While the process has one thread, no other can see the count: skip the locked instruction.
    static bool singleThreaded() noexcept {
#if KALVO_TEXT_SINGLE_THREAD_FLAG
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }
    [[gnu::always_inline]] void retain() const noexcept {
        if (!rep_) return;
        if (singleThreaded())
            rep_->refs.store(rep_->refs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        else
            rep_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    [[gnu::always_inline]] void release() noexcept {
        if (rep_) {
            bool last;
            if (singleThreaded()) {
                const uint32_t n = rep_->refs.load(std::memory_order_relaxed);
                rep_->refs.store(n - 1, std::memory_order_relaxed);
                last = n == 1;
            } else {
                last = rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1;
            }
            if (last) freeRep(rep_);
        }
        rep_ = nullptr;
    }
    static void freeRep(Rep* rep) noexcept;

    Rep* rep_ = nullptr;
};

// The UTF-16 units of UTF-8 text; each maximal invalid subsequence (of text that did not come
// through decodeUtf8) is one U+FFFD.
template <class F>
void forEachUtf16Unit(std::string_view s, F&& emit);

}  // namespace kalvo::platform

template <>
struct std::hash<kalvo::platform::Text> {
    std::size_t operator()(const kalvo::platform::Text& t) const noexcept {
        return std::hash<std::string_view>{}(t.view()) ^ (t.isNull() ? 0x9e3779b9u : 0u);
    }
};

namespace kalvo::platform {

template <class F>
void forEachUtf16Unit(std::string_view s, F&& emit) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        if (*p < 0x80) {
            emit(static_cast<char16_t>(*p));
            ++p;
            continue;
        }
        const Utf8Step step = decodeUtf8Step(p, end);
        p += step.length;
        char32_t c = step.codePoint;
        if (c >= 0x10000) {
            c -= 0x10000;
            emit(static_cast<char16_t>(0xD800 + (c >> 10)));
            emit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            emit(static_cast<char16_t>(c));
        }
    }
}

}  // namespace kalvo::platform
