#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// The role interfaces of the wire classes and of their client subclasses.

// A resource the client's caches key by its identifier.
class IClientManageableResource {
public:
    virtual const Text& identifier() const = 0;
    virtual void setIdentifier(Text value) = 0;

protected:
    ~IClientManageableResource() = default;
};

// Fills the default values of a newly created object.
class IDefaultInitializer {
public:
    virtual void initDefaults() = 0;

protected:
    ~IDefaultInitializer() = default;
};

// The problems found, each a readable sentence; empty when valid.
class IValidateable {
public:
    virtual std::shared_ptr<Array> validate() = 0;

protected:
    ~IValidateable() = default;
};

// A configuration record of a room-model class.
class ICfgClass {
public:
    virtual ~ICfgClass() = default;
};

// Splits a room-model object into its configuration record and applies one back.
class IConfigSeperator {
public:
    virtual std::shared_ptr<Object> getConfig(std::shared_ptr<Object> cfg = nullptr) = 0;
    virtual void applyConfig(std::shared_ptr<Object> cfg, bool updateWeakConfigs = false) = 0;

protected:
    ~IConfigSeperator() = default;
};

// Makes the configuration of an item acquired from a product implemented by this object.
class IConfigFactory {
public:
    virtual Value createDefaultConfig() = 0;

protected:
    ~IConfigFactory() = default;
};

// Marks a kind of coin bundle whose formatted price always drops a zero fraction.
class ICoinsBundleNoComma {
public:
    virtual ~ICoinsBundleNoComma() = default;
};

}  // namespace kalvo
