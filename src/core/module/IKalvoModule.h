#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

class ICommandHost;

// The classes of a library's module members (its registry's memberClasses()), in order: the class
// list of a module whose declaration lists exactly its members.
inline std::vector<const ClassInfo*> memberClassList(std::span<const ClassInfo& (*const)()> members) {
    std::vector<const ClassInfo*> list;
    list.reserve(members.size());
    for (const auto classInfo : members) list.push_back(&classInfo());
    return list;
}

// The entry object of a feature module: what the module brings once it is there.
class IKalvoModule {
public:
    virtual ~IKalvoModule() = default;
    // The module's member classes (mediators, controllers, proxies).
    virtual std::vector<const ClassInfo*> getClassList() const = 0;
    virtual std::vector<Text> getResourceBundleDependencies() const { return {}; }
    virtual std::vector<std::pair<Text, std::shared_ptr<ICommandHost>>> getScriptingCommands() const { return {}; }
    virtual Text getRevision() const { return Text("0"); }
    // A class of the module's own by qualified name, or null.
    virtual const ClassInfo* getDefinitionByName(std::string_view name) const {
        for (const auto* c : getClassList())
            if (c->qualifiedName() == name) return c;
        return nullptr;
    }
};

// A module made of a fixed class list (what linked-in modules are).
class ClassListModule : public IKalvoModule {
public:
    explicit ClassListModule(std::vector<const ClassInfo*> classes, std::vector<Text> bundles = {})
        : classes_(std::move(classes)), bundles_(std::move(bundles)) {}
    std::vector<const ClassInfo*> getClassList() const override { return classes_; }
    std::vector<Text> getResourceBundleDependencies() const override { return bundles_; }

private:
    std::vector<const ClassInfo*> classes_;
    std::vector<Text> bundles_;
};

}  // namespace kalvo
