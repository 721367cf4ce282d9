#include "runtime/context/ContextDeclarationFile.h"

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/Zlib.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// The file's records are dynamic typed objects: their fields travel as dynamic members.
template <const std::string_view& Alias>
class DeclarationRecord : public Object {
public:
    static const ClassInfo& classInfoStatic() {
        static const std::string name = "com.kalvo.core.context::" + std::string(Alias.substr(Alias.rfind('.') + 1));
        static const ClassInfo info(
            {.qualifiedName = name,
             .alias = Alias,
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<DeclarationRecord>()); },
             .dynamic = true});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

using DeclarationObject = DeclarationRecord<declaration_aliases::kDeclaration>;
using StateObject = DeclarationRecord<declaration_aliases::kState>;
using DependencyObject = DeclarationRecord<declaration_aliases::kDependency>;

// The values of a list, an observable list or a map.
ValueList valuesOf(const Value& v) {
    if (auto a = v.as<Array>()) {
        ValueList out = a->items();
        for (const auto& [k, item] : a->members().entries()) out.push_back(item);
        return out;
    }
    if (auto c = v.as<ArrayCollection>()) return c->items();
    ValueList out;
    if (auto o = v.asObject())
        for (const auto& [k, item] : o->members().entries()) out.push_back(item);
    return out;
}

std::vector<std::pair<Text, Value>> entriesOf(const Value& v) {
    std::vector<std::pair<Text, Value>> out;
    if (auto o = v.asObject())
        for (const auto& e : o->members().entries()) out.push_back(e);
    return out;
}

std::shared_ptr<ContextDeclaration> toDeclaration(const Object& record) {
    auto d = std::make_shared<ContextDeclaration>();
    d->name = coerceText(record.get("name"));
    d->extendedName = coerceText(record.get("extendedName"));
    for (const auto& m : valuesOf(record.get("modules"))) d->modules.push_back(coerceText(m));
    for (const auto& [stateName, stateValue] : entriesOf(record.get("states"))) {
        ContextStateRecord state;
        auto s = stateValue.asObject();
        if (!s) continue;
        for (const auto& [key, dep] : entriesOf(s->get("dependencies"))) {
            // Only dependency descriptions name contexts; other values are ignored.
            if (auto desc = dep.as<DependencyObject>())
                state.dependencies.emplace_back(key, coerceText(desc->get("context")));
        }
        for (const auto& [key, v] : entriesOf(s->get("bundles"))) state.bundles.push_back(key);
        for (const auto& [key, v] : entriesOf(s->get("propBundles"))) state.propBundles.push_back(key);
        for (const auto& [event, script] : entriesOf(s->get("handler"))) state.handlers.emplace_back(event, script);
        d->states.emplace_back(stateName, std::move(state));
    }
    return d;
}

Value toRecord(const ContextDeclaration& d) {
    auto record = std::make_shared<DeclarationObject>();
    record->set("name", Value(d.name));
    record->set("extendedName", Value(d.extendedName));
    auto modules = makeArray();
    for (const auto& m : d.modules) modules->push(Value(m));
    record->set("modules", Value(modules));
    auto states = makeObject();
    for (const auto& [name, s] : d.states) {
        auto state = std::make_shared<StateObject>();
        auto deps = makeObject();
        for (const auto& [key, ctx] : s.dependencies) {
            auto desc = std::make_shared<DependencyObject>();
            desc->set("context", Value(ctx));
            deps->set(key, Value(desc));
        }
        auto bundles = makeObject();
        for (const auto& b : s.bundles) bundles->set(b, Value(true));
        auto propBundles = makeObject();
        for (const auto& b : s.propBundles) propBundles->set(b, Value(true));
        auto handler = makeObject();
        for (const auto& [event, script] : s.handlers) handler->set(event, script);
        state->set("dependencies", Value(deps));
        state->set("bundles", Value(bundles));
        state->set("propBundles", Value(propBundles));
        state->set("handler", Value(handler));
        states->set(name, Value(state));
    }
    record->set("states", Value(states));
    return Value(record);
}

}  // namespace

void registerDeclarationClasses(ClassRegistry& classes) {
    classes.registerAlias(declaration_aliases::kDeclaration, DeclarationObject::classInfoStatic());
    classes.registerAlias(declaration_aliases::kState, StateObject::classInfoStatic());
    classes.registerAlias(declaration_aliases::kDependency, DependencyObject::classInfoStatic());
}

DeclarationFile readDeclarationFile(std::span<const uint8_t> bytes, const ClassRegistry& classes) {
    const std::vector<uint8_t> raw = zlibInflate(bytes, kDeclarationFileInflateLimit);
    platform::Amf3Reader reader(raw, classes);
    const Value collection = reader.readValueSharedTables();
    // Declarations and their scripts are trees: a value that contains itself is a damaged file,
    // and its graph would never be freed.
    if (reader.sawCycle()) {
        reader.abandonTables();
        throw Error(Text("declaration file holds a value that contains itself"));
    }
    reader.resetTables();
    DeclarationFile file;
    for (const auto& v : valuesOf(collection)) {
        auto record = v.as<DeclarationObject>();
        if (!record) throw Error(Text("declaration file holds something that is not a context declaration"));
        file.declarations.push_back(toDeclaration(*record));
    }
    if (reader.bytesAvailable() >= 4) file.scriptsVersion = Text(std::to_string(reader.readInt()));
    return file;
}

std::vector<uint8_t> writeDeclarationFile(const DeclarationFile& file, const ClassRegistry& classes,
                                          bool withScriptsVersion) {
    auto list = makeArray();
    for (const auto& d : file.declarations) list->push(toRecord(*d));
    platform::Amf3Writer writer(classes);
    writer.writeValue(Value(list));
    if (withScriptsVersion) writer.writeInt(toInt32(Value(file.scriptsVersion)));
    return zlibDeflate(writer.bytes());
}

}  // namespace kalvo
