#pragma once

#include "domain/room/RoomObjects.api.h"

namespace kalvo {

// The part kinds that stand alone. The six part fields belong to the product definition and never
// go into a record; each kind's record carries only its per-placement values. A record takes a
// value back only when it is set: an object that is not none, a number neither 0 nor NaN.

// Seat and sleep parts: empty records; any record applies and changes nothing.
class World2AvatarContainerPartConfigSplit : public virtual IWorld2Part {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

class World2AvatarSleepContainerPartConfigSplit : public virtual IWorld2Part {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

// The image part's record carries its resource: a user-image object may move the picture out.
class World2ConstraintPartConfigSplit : public virtual IWorld2Part {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    // A record of another kind fails before anything changes.
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

// Advertising and toolbox parts: adConfig, maxWidth, maxHeight, each in a record of its own kind.
class World2AdPartConfigSplit : public virtual IWorld2AdPart {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

class World2ToolboxPartConfigSplit : public virtual IWorld2AdPart {
public:
    std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) override;
    void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) override;
};

}  // namespace kalvo
