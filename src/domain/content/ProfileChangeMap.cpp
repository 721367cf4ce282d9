/*
 * Applies each entry of a change map through the property setters of the profile's class and
 * collects the keys that took effect. Entries are independent: a refused one is logged and
 * skipped.
 */
#include "domain/content/ProfileChangeMap.h"

#include <exception>
#include <string>

#include "domain/Messages.gen.h"
#include "platform/log/Log.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.domain.MyProfileChangedMessage");
}

}  // namespace

std::vector<Text> ProfileChangeMap::apply(const MyProfileChangedMessage& message, Object& profile) {
    std::vector<Text> written;
    const auto& changes = message.changeMap();
    if (!changes) return written;
    const ClassInfo& cls = profile.classInfo();
    for (const auto& [key, value] : changes->members().entries()) {
        const PropertyInfo* p = cls.findProperty(key.view());
        // Transient properties are refused even when they have a setter, which keeps client-only
        // state out of reach of pushed keys.
        if (!p || !p->writable() || p->transient) {
            logger().warn("ignored profile change of {0}: " + std::string(cls.qualifiedName()) + " has no such field",
                          {Value(key)});
            continue;
        }
        // Catching per entry lets the remaining changes go through; the failed key is left out of
        // the result.
        try {
            p->setter(profile, value);
        } catch (const std::exception& e) {
            logger().warn("ignored profile change of {0}: {1}", {Value(key), Value(Text(e.what()))});
            continue;
        }
        written.push_back(key);
    }
    return written;
}

}  // namespace kalvo
