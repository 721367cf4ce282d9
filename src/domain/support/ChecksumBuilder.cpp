/*
 * Walks a value graph and folds it into a 32-bit total in which order counts. addUnknown chooses a
 * feed by the value's kind and passes objects to addObject; domain objects, forms and records call
 * back into the builder for their own fields. Each leaf ends in step, which updates total_, and
 * then in record, which appends to checksumValues and compares with expected_ when that was given.
 * path_ and secretDepth_ hold the state of the walk and are restored by destructors, so they stay
 * right when a feed throws.
 */
#include "domain/support/ChecksumBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "domain/support/Checksumable.h"
#include "domain/support/IDomainObject.h"
#include "domain/support/IEnum.h"
#include "domain/support/IForm.h"
#include "domain/support/Md5.h"
#include "platform/log/Log.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Computed unsigned because signed overflow is undefined in C++. From the start total 17, adding 1
// gives 17 * 37 + 1 = 630.
int32_t wrapMulAdd(int32_t total, int32_t add) {
    // Two's complement wrap-around, as the peer computes it.
    return static_cast<int32_t>(static_cast<uint32_t>(total) * 37u + static_cast<uint32_t>(add));
}

// Walks up the base chain, the class itself included, so a subclass of a message class matches
// too.
bool derivesFrom(const ClassInfo& cls, std::string_view qualifiedName) {
    for (const ClassInfo* c = &cls; c; c = c->base())
        if (c->qualifiedName() == qualifiedName) return true;
    return false;
}

}  // namespace

// Examples: 3.14159265 gives "3.14159", -2.5 gives "-2.5". The sign comes from x < 0, so negative
// zero gives "0", while -0.000001 gives "-0", its fraction being cut off entirely.
std::string checksumNumberText(double x) {
    if (std::isnan(x)) return "0";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    const double a = std::fabs(x);
    const double i = std::floor(a);
    const double k = std::floor((a - i) * 100000.0);
    std::string out;
    if (x < 0) out += '-';
    // Below 2^53 a whole double converts to uint64_t exactly and has at most 16 digits, so buf is
    // large enough.
    if (i < 9007199254740992.0) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(i));
        out.append(buf, res.ptr);
    } else {
        out += numberToString(i);  // the runtime's digits, exponent form from 1e21 on
    }
    if (k != 0) {
        char buf[8];
        // The zero padding keeps the digits at their decimal place: 1.05 has k = 5000, printed as
        // "05000" and trimmed to "05". Without it the result would read 1.5.
        std::snprintf(buf, sizeof buf, "%05d", static_cast<int>(k));
        std::string_view digits(buf);
        while (!digits.empty() && digits.back() == '0') digits.remove_suffix(1);
        out += '.';
        out += digits;
    }
    return out;
}

// A mismatch is only traced; the step is recorded all the same and the walk goes on. A step past
// the end of expected_ counts as a mismatch too, and its line leaves the server value blank.
void ChecksumBuilder::record(int32_t v, const Text* raw) {
    if (expected_ && (index_ >= expected_->size() || (*expected_)[index_] != v)) {
        std::string line = "Checksum value mismatch: client: " + std::to_string(v) + " server: ";
        if (index_ < expected_->size()) line += std::to_string((*expected_)[index_]);
        line += ", index: " + std::to_string(index_);
        // A secret's text never reaches a trace.
        if (secretDepth_ == 0) {
            line += ", raw: ";
            line += raw && !raw->isNull() ? raw->view() : std::string_view("null");
        }
        Log::instance().trace(Text(line));
    }
    checksumValues.push_back(v);
    ++index_;
}

// The cap is tested before anything changes, so a throw leaves total and record as they were after
// the last accepted step.
void ChecksumBuilder::step(int32_t add, int32_t recorded, const Text* raw) {
    if (index_ >= kMaxSteps) [[unlikely]]
        throw ChecksumLimitError(Text("checksum: more than " + std::to_string(kMaxSteps) + " steps"));
    total_ = wrapMulAdd(total_, add);
    record(recorded, raw);
}

void ChecksumBuilder::valueStep(int32_t v, const Text* raw) {
    step(v, v, raw);
}

// A null still multiplies the total by 37, from 17 to 629, so it is not the same as feeding
// nothing. The recorded -1 tells it from false, which also adds 0 but records 0.
ChecksumBuilder& ChecksumBuilder::appendNull() {
    step(0, -1, nullptr);
    return *this;
}

// Moves the total just as a null step does; the recorded -2 is what tells the two apart.
ChecksumBuilder& ChecksumBuilder::appendUnknown() {
    step(0, -2, nullptr);
    return *this;
}

ChecksumBuilder& ChecksumBuilder::addBoolean(bool b) {
    valueStep(b ? 1 : 0, nullptr);
    return *this;
}

ChecksumBuilder& ChecksumBuilder::addString(const Text& s) {
    if (s.empty()) return appendNull();
    valueStep(s.hashUtf16(), &s);
    return *this;
}

ChecksumBuilder& ChecksumBuilder::addNumber(double x) {
    // Every number of a room goes through here: hash the ASCII text directly, and make a Text
    // only when a mismatch trace may need it.
    const std::string text = checksumNumberText(x);
    if (expected_) return addString(Text(text));
    uint32_t h = 0;
    // Must agree with Text::hashUtf16 on ASCII, or the checksum would depend on whether the peer's
    // values were given. The number 42 becomes "42" and gives 31 * 52 + 50 = 1662.
    for (char c : text) h = 31u * h + static_cast<unsigned char>(c);
    valueStep(static_cast<int32_t>(h), nullptr);
    return *this;
}

// Makes the same step as the plain number time() returns, so a NaN time is fed as "0".
ChecksumBuilder& ChecksumBuilder::addDate(const Date* d) {
    if (!d) return appendNull();
    return addNumber(d->time());
}

ChecksumBuilder& ChecksumBuilder::addMap(const Object* m) {
    if (!m) return appendNull();
    // Keys as texts, in UTF-16 code unit order; each key, then its value.
    std::vector<std::pair<Text, const Value*>> keyed;
    // Runs parallel to keyed: the original key is fed by its own kind, while its text in keyed
    // serves the sorting.
    std::vector<Value> keys;
    if (const auto* dict = dynamic_cast<const Dictionary*>(m)) {
        keys.reserve(dict->size());
        for (const auto& [k, v] : dict->entries()) {
            keys.push_back(k);
            keyed.emplace_back(toDisplayText(k), &v);
        }
    } else {
        for (const auto& [k, v] : m->members().entries()) {
            keys.emplace_back(k);
            keyed.emplace_back(k, &v);
        }
    }
    if (keyed.empty()) return appendNull();
    // Indexes are sorted instead of the entries, which keeps keys and keyed parallel. Keys with
    // the same text stay in entry order.
    std::vector<std::size_t> order(keyed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Text::compareUtf16(keyed[a].first, keyed[b].first) < 0;
    });
    for (std::size_t i : order) {
        // A map with b = true and a = null records 97, -1, 98, 1: the key "a", its null, the key
        // "b", its true.
        addUnknown(keys[i]);
        addUnknown(*keyed[i].second);
    }
    return *this;
}

// The length and the nesting make no step of their own: [1, [2]] feeds the same steps as [1, 2].
ChecksumBuilder& ChecksumBuilder::addArray(const Array* a) {
    if (!a || a->items().empty()) return appendNull();
    for (const auto& v : a->items()) addUnknown(v);
    return *this;
}

// The order of these fields is part of the checksum; swapping two lines changes the total.
ChecksumBuilder& ChecksumBuilder::addAbstractMessage(const Object* m) {
    if (!m) return appendNull();
    addUnknown(m->get("body"));
    addString(coerceText(m->get("messageId")));
    addString(coerceText(m->get("destination")));
    const Value headers = m->get("headers");
    // Headers that are not an object make one null step, as empty headers do.
    addMap(headers.isObject() ? headers.asObject().get() : nullptr);
    addNumber(toNumber(m->get("timestamp")));
    addNumber(toNumber(m->get("timeToLive")));
    return *this;
}

ChecksumBuilder& ChecksumBuilder::addAsyncMessage(const Object* m) {
    if (!m) return appendNull();
    addString(coerceText(m->get("correlationId")));
    return addAbstractMessage(m);
}

// Goes from the most derived fields to the common ones: its own five, then correlationId through
// addAsyncMessage, then the rest through addAbstractMessage.
void ChecksumBuilder::addErrorMessage(const Object& m) {
    addString(coerceText(m.get("faultCode")));
    addString(coerceText(m.get("faultString")));
    addString(coerceText(m.get("faultDetail")));
    addUnknown(m.get("rootCause"));
    const Value extended = m.get("extendedData");
    addMap(extended.isObject() ? extended.asObject().get() : nullptr);
    addAsyncMessage(&m);
}

// Makes one step whatever the length, from the hash of the digest's text.
void ChecksumBuilder::addByteArray(const ByteArray& b) {
    if (b.bytes().empty()) {
        appendNull();
        return;
    }
    addString(Text(md5Hex(b.view())));
}

// Elements of arrays and maps come back through here, so the cycle and depth checks cover nested
// values. A map m whose member self is m records the hash of "self" and then -2.
ChecksumBuilder& ChecksumBuilder::addUnknown(const Value& x) {
    switch (x.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null:
            return appendNull();
        case Value::Kind::Text:
            return addString(x.asText());
        case Value::Kind::Int:
        case Value::Kind::Double:
            return addNumber(x.asNumber());
        case Value::Kind::Bool:
            return addBoolean(x.asBool());
        case Value::Kind::Object:
            break;
    }
    const Object* o = x.asObject().get();
    if (!o) return appendNull();
    // A cycle: the value is being fed further out on this path.
    if (std::find(path_.begin(), path_.end(), o) != path_.end()) return appendUnknown();
    if (path_.size() >= kMaxDepth) [[unlikely]]
        throw ChecksumLimitError(Text("checksum: values nested deeper than " + std::to_string(kMaxDepth)));
    path_.push_back(o);
    // Pops on each way out, exceptions included. An entry left behind would make a later use of a
    // shared object look like a cycle.
    struct Leave {
        std::vector<const Object*>& path;
        ~Leave() { path.pop_back(); }
    } leave{path_};
    return addObject(*o);
}

ChecksumBuilder& ChecksumBuilder::addObject(const Object& object) {
    const Object* o = &object;
    // The first matching kind decides: the most specific comes first.
    if (const auto* d = dynamic_cast<const IDomainObject*>(o)) return d->buildChecksum(*this);
    if (const auto* e = dynamic_cast<const IEnum*>(o)) return addString(e->val());
    if (const auto* f = dynamic_cast<const IForm*>(o)) return f->buildChecksum(*this);
    if (const auto* b = dynamic_cast<const ByteArray*>(o)) {
        addByteArray(*b);
        return *this;
    }
    const ClassInfo& cls = o->classInfo();
    // derivesFrom accepts subclasses, so testing a base class first would catch the derived
    // message and leave out its own fields.
    if (derivesFrom(cls, kChecksumErrorMessageClass)) {
        addErrorMessage(*o);
        return *this;
    }
    if (derivesFrom(cls, kChecksumAsyncMessageClass)) return addAsyncMessage(o);
    if (derivesFrom(cls, kChecksumAbstractMessageClass)) return addAbstractMessage(o);
    // A collection by its underlying list, whatever its view shows.
    if (const auto* c = dynamic_cast<const ArrayCollection*>(o)) return addArray(c->source().get());
    if (const auto* a = dynamic_cast<const Array*>(o)) return addArray(a);
    if (dynamic_cast<const Dictionary*>(o)) return addMap(o);
    if (const auto* d = dynamic_cast<const Date*>(o)) return addDate(d);
    if (const auto* c = dynamic_cast<const Checksumable*>(o)) {
        c->addChecksum(*this);
        return *this;
    }
    // Compares the class record itself, so only a plain Object is fed by its members here; a
    // subclass that no test above caught is unknown.
    if (&cls == &Object::classInfoStatic()) return addMap(o);
    appendUnknown();
    throw Error(Text("Unknown object type: " + std::string(cls.qualifiedName())));
}

// A depth count rather than a flag: when one secret is fed inside another, the end of the inner
// one must not uncover the rest of the outer.
ChecksumBuilder& ChecksumBuilder::addSecret(const Value& x) {
    struct Secret {
        int& depth;
        explicit Secret(int& d) : depth(d) { ++depth; }
        ~Secret() { --depth; }
    } secret(secretDepth_);
    return addUnknown(x);
}

}  // namespace kalvo
