/*
 * Describes classes at run time and finds them by name or alias. Each ClassInfo points to its
 * base, and property lookup and subclass tests follow that chain. ClassRegistry stores plain
 * pointers to the records, so a record must outlive the registry it is entered in.
 */
#include "platform/value/ClassInfo.h"

#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

ClassInfo::ClassInfo(const Init& init)
    : qualifiedName_(init.qualifiedName),
      alias_(init.alias),
      base_(init.base),
      factory_(init.factory),
      properties_(init.properties),
      dynamic_(init.dynamic),
      externalizable_(init.externalizable),
      construct_(init.construct) {}

std::string_view ClassInfo::simpleName() const {
    auto pos = qualifiedName_.rfind("::");
    return pos == std::string_view::npos ? qualifiedName_ : qualifiedName_.substr(pos + 2);
}

const std::vector<const PropertyInfo*>& ClassInfo::allProperties() const {
    // Built on first use, once even with several threads, and the base builds its own list first
    // through its own flag. The returned reference stays valid because all_ does not change
    // afterwards.
    std::call_once(once_, [this] {
        if (base_) all_ = base_->allProperties();
        for (const auto& p : properties_) {
            // A subclass that redeclares a property replaces it in place.
            bool replaced = false;
            for (auto& q : all_) {
                if (q->name == p.name) {
                    // With a base of a, b and a subclass declaring b, c, the result is a, the
                    // subclass's b, then c.
                    q = &p;
                    replaced = true;
                }
            }
            if (!replaced) all_.push_back(&p);
        }
    });
    return all_;
}

const PropertyInfo* ClassInfo::findProperty(std::string_view name) const {
    for (const auto* p : allProperties())
        if (p->name == name) return p;
    return nullptr;
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    // Classes are compared by address, so two records with the same name count as different
    // classes.
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

std::shared_ptr<Object> ClassInfo::create() const {
    if (!factory_) throw Error(Text("class " + std::string(qualifiedName_) + " cannot be created by name"));
    return factory_();
}

std::shared_ptr<Object> ClassInfo::create(Args arguments) const {
    // The constructor, when there is one, also receives an empty argument list; the factory serves
    // only classes without one.
    if (construct_) return construct_(arguments);
    if (arguments.empty()) return create();
    throw Error(Text("Argument count mismatch on " + std::string(qualifiedName_) + ". Expected 0, got " +
                     std::to_string(arguments.size()) + "."));
}

void ClassRegistry::registerClass(const ClassInfo& cls) {
    byName_[std::string(cls.qualifiedName())] = &cls;
}

const ClassInfo* ClassRegistry::findClass(std::string_view qualifiedName) const {
    auto it = byName_.find(qualifiedName);
    return it == byName_.end() ? nullptr : it->second;
}

// Later bindings overwrite earlier ones, but old aliases of a class still resolve. After
// registering "a" and then "b" for one class, classForAlias finds it under both, while
// aliasForClass returns "b".
void ClassRegistry::registerAlias(std::string_view alias, const ClassInfo& cls) {
    byAlias_[std::string(alias)] = &cls;
    aliasOf_[&cls] = std::string(alias);
    registerClass(cls);
}

const ClassInfo* ClassRegistry::classForAlias(std::string_view alias) const {
    auto it = byAlias_.find(alias);
    return it == byAlias_.end() ? nullptr : it->second;
}

std::string_view ClassRegistry::aliasForClass(const ClassInfo& cls) const {
    auto it = aliasOf_.find(&cls);
    // The view points into the stored string, so registering another alias for this class can
    // invalidate it.
    return it == aliasOf_.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace kalvo::platform
