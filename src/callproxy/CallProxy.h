#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/InterfaceDesc.h"
#include "platform/events/Event.h"
#include "platform/value/Object.h"

namespace kalvo {

class IContextFacade;
class ICommand;

// Makes a new command for each call of the operation name it is registered under.
class ICommandFactory {
public:
    virtual ~ICommandFactory() = default;
    virtual std::shared_ptr<ICommand> create() = 0;
};

// The hook through which a dynamic proxy reports a member access (kind 1 call, 2 read, 3 write).
class IProxyListener {
public:
    virtual ~IProxyListener() = default;
    virtual Value methodExecuted(uint32_t kind, Text name, Args arguments, const Value& superMethod) = 0;
};

struct PropertyInfoRecord {
    Text name;
    Text access;
};

// The only handle that code outside a context has on it: every call is dispatched by its
// operation name to the receivers registered in the context, every property access to the one
// member that registered the property.
class CallProxy : public Object, public IProxyListener {
public:
    explicit CallProxy(std::shared_ptr<IContextFacade> facade);
    ~CallProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Name dispatch: every receiver of the name, in registration order; the last result wins.
    Value call(std::string_view name, Args args);
    Value call(std::string_view name, std::initializer_list<Value> args) {
        return call(name, Args(args.begin(), args.size()));
    }
    Value getProperty(std::string_view name);
    void setProperty(std::string_view name, const Value& value);

    Value methodExecuted(uint32_t kind, Text name, Args arguments, const Value& superMethod) override;
    bool dispatchEvent(const EventPtr& event);
    Text contextName() const;
    bool initialized() const;
    bool hasMethod(std::string_view qualifiedName) const;
    bool hasMethodName(std::string_view name) const;
    std::shared_ptr<IContextFacade> facade() const { return facade_.lock(); }

    // A typed view of this proxy: I::Stub forwards each operation with all declared arguments.
    template <class I>
    typename I::Stub as() {
        return typename I::Stub(std::static_pointer_cast<CallProxy>(shared_from_this()));
    }

    // Framework-internal registration, used by the member registry only.
    struct kalvo_internal {
        static void addInterface(CallProxy& p, const std::shared_ptr<Object>& member, const InterfaceDesc& i);
        static void removeInterface(CallProxy& p, const Object& member, const InterfaceDesc& i);
        static void removeMediator(CallProxy& p, const Object& member);
        static void registerCommand(CallProxy& p, std::string_view name, std::shared_ptr<ICommandFactory> f);
        static void removeCommand(CallProxy& p, std::string_view name, const ICommandFactory& f);
    };

    // The class-wide caches of interface descriptions, filled on first use.
    static const std::vector<PropertyInfoRecord>& propertiesOf(const InterfaceDesc& i);

    void unlink() override;

private:
    struct Entry {
        std::weak_ptr<Object> member;  // member entry
        Object* memberKey = nullptr;   // identity of the member, valid while it is registered
        const InterfaceDesc* via = nullptr;
        const OpDesc* op = nullptr;
        void* target = nullptr;                    // the member cast to `via`, made once at registration
        std::shared_ptr<ICommandFactory> factory;  // command entry
        std::shared_ptr<bool> removed;             // set when the entry leaves the list, so running walks skip it
    };
    using EntryList = std::shared_ptr<const std::vector<Entry>>;
    struct PropOwner {
        std::weak_ptr<Object> member;
        Object* memberKey = nullptr;
        const InterfaceDesc* via = nullptr;
        const PropDesc* prop = nullptr;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    void eraseEntries(const std::function<bool(const Entry&)>& match);
    void reportError(std::string_view name, const Entry& e, const std::exception_ptr& error);

    std::weak_ptr<IContextFacade> facade_;
    std::unordered_map<std::string, EntryList, Hash, std::equal_to<>> receivers_;
    std::unordered_map<std::string, PropOwner, Hash, std::equal_to<>> props_;
    std::set<std::pair<const Object*, const InterfaceDesc*>> registered_;
};

using CallProxyPtr = std::shared_ptr<CallProxy>;

}  // namespace kalvo
