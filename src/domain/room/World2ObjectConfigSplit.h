#pragma once

#include "domain/room/RoomObjects.api.h"

namespace kalvo {

class World2ObjectCfg;

// The steps an object kind adds to the split of the generic object: its own record type and its
// own fields. The generic object has none; kinds override these through a mixin of their own.
class World2ObjectKindConfig {
public:
    virtual ~World2ObjectKindConfig() = default;
    // A new record of the kind's type, for getConfig without a record.
    virtual std::shared_ptr<World2ObjectCfg> newConfigRecord() const;
    // Writes the kind's fields into the record, before the generic fields.
    virtual void writeKindConfig(const std::shared_ptr<World2ObjectCfg>& record) const;
    // Applies the kind's fields after the generic ones; a record of another kind fails here.
    virtual void applyKindConfig(const std::shared_ptr<World2ObjectCfg>& record);
};

// The configuration split of a room object: uid, type, tooltip, the object's own property map
// (shared with the record) and the records of its parts by index.
class World2ObjectConfigSplit : public virtual IWorld2Object, public virtual World2ObjectKindConfig {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    // In order: uid, type (weak only), the parts by index (a failing part is traced and skipped),
    // tooltip, properties (weak only, any map, an empty one too). Empty or absent values in the
    // record leave the object's own.
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

}  // namespace kalvo
