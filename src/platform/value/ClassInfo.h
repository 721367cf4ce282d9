#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::platform {

// One reflective property of a class, in declaration order.
struct PropertyInfo {
    std::string_view name;
    std::string_view type;  // the declared type's name, "any" for untyped
    bool transient = false;
    Value (*getter)(const Object&) = nullptr;         // null: write-only
    void (*setter)(Object&, const Value&) = nullptr;  // null: read-only

    bool readable() const { return getter != nullptr; }
    bool writable() const { return setter != nullptr; }
};

// The one reflection record of a class: what AMF3, the checksum, deep copy, walkers,
// scripts and the generic factory read.
class ClassInfo {
public:
    using Factory = std::shared_ptr<Object> (*)();
    // Construction with constructor arguments (what creation by name with a list uses).
    using Constructor = std::shared_ptr<Object> (*)(Args arguments);

    struct Init {
        std::string_view qualifiedName = {};  // "com.kalvo.domain::P2D"; bare for classes outside a package
        std::string_view alias = {};          // declared alias; empty for none
        const ClassInfo* base = nullptr;
        Factory factory = nullptr;  // null: not constructible by name
        std::span<const PropertyInfo> properties = {};
        bool dynamic = false;  // keeps members it does not declare
        bool externalizable = false;
        Constructor construct = nullptr;  // null: only the no-argument factory
    };

    explicit ClassInfo(const Init& init);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    std::string_view qualifiedName() const { return qualifiedName_; }
    // The name after "::" (or the whole name outside a package).
    std::string_view simpleName() const;
    std::string_view declaredAlias() const { return alias_; }
    const ClassInfo* base() const { return base_; }
    Factory factory() const { return factory_; }
    bool dynamic() const { return dynamic_; }
    bool externalizable() const { return externalizable_; }
    std::span<const PropertyInfo> ownProperties() const { return properties_; }
    // Base class first, then each class's own, in declaration order.
    const std::vector<const PropertyInfo*>& allProperties() const;
    const PropertyInfo* findProperty(std::string_view name) const;
    bool isSubclassOf(const ClassInfo& other) const;  // true for the class itself

    std::shared_ptr<Object> create() const;
    // With arguments: the constructor when the class has one; without any, the factory.
    std::shared_ptr<Object> create(Args arguments) const;

private:
    std::string_view qualifiedName_;
    std::string_view alias_;
    const ClassInfo* base_;
    Factory factory_;
    std::span<const PropertyInfo> properties_;
    bool dynamic_;
    bool externalizable_;
    Constructor construct_;
    mutable std::once_flag once_;
    mutable std::vector<const PropertyInfo*> all_;
};

// Bindings that change at run time: classes by name, alias to latest class, class to last alias.
class ClassRegistry {
public:
    void registerClass(const ClassInfo& cls);
    const ClassInfo* findClass(std::string_view qualifiedName) const;
    // Reading takes the latest class bound to an alias; writing the alias last registered for a class.
    void registerAlias(std::string_view alias, const ClassInfo& cls);
    const ClassInfo* classForAlias(std::string_view alias) const;
    // Empty when the class (and none of its registered bindings) has an alias.
    std::string_view aliasForClass(const ClassInfo& cls) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const ClassInfo*, Hash, std::equal_to<>> byName_;
    std::unordered_map<std::string, const ClassInfo*, Hash, std::equal_to<>> byAlias_;
    std::unordered_map<const ClassInfo*, std::string> aliasOf_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ClassInfo;
using platform::ClassRegistry;
using platform::PropertyInfo;
}  // namespace kalvo
