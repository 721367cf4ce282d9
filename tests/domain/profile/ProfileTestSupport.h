#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/IDomainObject.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/ClassInfo.h"

namespace kalvo::profiletest {

// The registry a decoder of server answers uses: built-in classes and every wire alias.
inline const ClassRegistry& wireRegistry() {
    static ClassRegistry registry;
    static const bool filled =
        (registerBuiltinClasses(registry), DefaultClassMappings::registerDefaultClassMappings(registry), true);
    (void)filled;
    return registry;
}

// AMF3 bytes written by hand, as a server writes them (never by the project's own encoder).
class Amf3Bytes {
public:
    Amf3Bytes& raw(std::initializer_list<int> xs) {
        for (int x : xs) b_.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    // A string name or value body (inline, shorter than 64 bytes).
    Amf3Bytes& str(std::string_view s) {
        b_.push_back(static_cast<uint8_t>(s.size() << 1 | 1));
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    Amf3Bytes& text(std::string_view s) { return raw({0x06}).str(s); }
    Amf3Bytes& integer(int small) { return raw({0x04, small}); }  // 0..127
    Amf3Bytes& number(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        b_.push_back(0x05);
        for (int i = 7; i >= 0; --i) b_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    Amf3Bytes& boolean(bool v) { return raw({v ? 0x03 : 0x02}); }
    Amf3Bytes& null() { return raw({0x01}); }
    // A typed object with inline traits and the sealed member names; the values follow.
    Amf3Bytes& object(std::string_view alias, std::initializer_list<std::string_view> sealed) {
        b_.push_back(0x0A);
        b_.push_back(static_cast<uint8_t>(sealed.size() << 4 | 0x03));
        str(alias);
        for (auto name : sealed) str(name);
        return *this;
    }
    // An enumeration value: a typed object with the one member val.
    Amf3Bytes& enumValue(std::string_view alias, std::string_view val) { return object(alias, {"val"}).text(val); }

    Value decode() const { return decodeAmf3(b_, wireRegistry()); }

private:
    std::vector<uint8_t> b_;
};

// The step values an object feeds into a checksum.
inline std::vector<int32_t> feeds(const IDomainObject& o) {
    ChecksumBuilder b;
    o.buildChecksum(b);
    return b.checksumValues;
}

// The step values of the given values fed one by one, as the expected order states them.
inline std::vector<int32_t> feedsOf(std::initializer_list<Value> values) {
    ChecksumBuilder b;
    for (const Value& v : values) b.addUnknown(v);
    return b.checksumValues;
}

// Records every event of the given types: type, and for property-change events the property.
struct EventLog {
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<PropertyChangeEvent>> changes;
    std::vector<Subscription> subs;

    template <class Source>
    void listen(Source& source, std::initializer_list<std::string_view> types) {
        for (auto type : types) {
            subs.push_back(source.addEventListener(Text(type), [this](Event& e) {
                std::string entry = e.type().str();
                if (auto* pce = dynamic_cast<PropertyChangeEvent*>(&e)) {
                    entry += ":" + pce->property().str();
                    changes.push_back(std::static_pointer_cast<PropertyChangeEvent>(pce->clone()));
                }
                seen.push_back(entry);
            }));
        }
    }
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

}  // namespace kalvo::profiletest
