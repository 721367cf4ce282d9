#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The strategies of the persistable kinds, by type name, per runtime. A later registration of a
// type replaces the earlier one; nothing is ever unregistered.
class PersistenceUtil {
public:
    PersistenceUtil() = delete;

    static void registerPersistenceStrategy(std::shared_ptr<IPersistenceStrategy> strategy);
    // The strategy registered for the type, or null.
    static std::shared_ptr<IPersistenceStrategy> getPersistenceStrategy(std::string_view type);
    // Forwards to the type's strategy; a type without one changes nothing.
    static void applyProductAttributes(const std::shared_ptr<Object>& attributes, std::string_view type,
                                       const std::shared_ptr<Object>& persistable);
};

}  // namespace kalvo
