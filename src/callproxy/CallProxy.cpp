/*
 * Routes calls and property accesses made by name on a context to the members and commands
 * registered there. Registration fills three tables: receivers by operation name, one owner per
 * property name, and the member and interface pairs already entered. A receiver list is never
 * edited in place: each change swaps in a new copy, so a call can walk its own snapshot while
 * receivers come and go, and a flag shared by all copies of an entry tells the walk what was
 * removed. Members and the facade are held weakly, so each use locks them first and copes with
 * their absence.
 */
#include "callproxy/CallProxy.h"

#include <algorithm>
#include <mutex>

#include "callproxy/Contexts.gen.h"
#include "callproxy/SilentNames.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

bool isSilentCallName(std::string_view name) {
    for (auto s : kSilentCallNames)
        if (s == name) return true;
    return false;
}

namespace {

const Logger& classLogger() {
    return *Log::instance().getLogger("com.kalvo.callproxy.CallProxy");
}

}  // namespace

CallProxy::CallProxy(std::shared_ptr<IContextFacade> facade) : facade_(facade) {}

CallProxy::~CallProxy() = default;

// Runs every receiver in order of registration, even after one has thrown. The result is that of
// the last one to succeed; if any threw, the last exception is rethrown at the end instead. With
// receivers that return 1, throw and return 3, all three run and the caller gets the exception,
// not 3.
Value CallProxy::call(std::string_view name, Args args) {
    auto it = receivers_.find(name);
    if (it == receivers_.end()) {
        if (!isSilentCallName(name)) {
            trace("Warning: calling not registered function '" + std::string(name) + "' on context '" +
                  contextName().str() + "'");
        }
        return Value();
    }
    // Receivers may register, remove or delete their own context while we walk: walk the
    // snapshot, keep the proxy alive, and skip entries removed meanwhile.
    const EntryList list = it->second;
    const auto self = shared_from_this();
    Value result;
    std::exception_ptr remembered;
    for (const Entry& e : *list) {
        // The flag is shared with the entry's copies in newer lists, so a removal made by an
        // earlier receiver is seen here. Receivers added during the walk are not in this snapshot
        // and run from the next call on.
        if (e.removed && *e.removed) continue;
        if (e.factory) {
            // Making the command or handing it the facade is not guarded: such a failure ends the call.
            std::shared_ptr<ICommand> command = e.factory->create();
            command->setFacade(facade_.lock());
            try {
                result = command->execute(args);
            } catch (...) {
                remembered = std::current_exception();
                reportError(name, e, remembered);
            }
            continue;
        }
        std::shared_ptr<Object> member = e.member.lock();
        // The entry does not keep its member alive; a member that is gone is passed over, and the
        // lock holds a living one until its call ends.
        if (!member) continue;
        try {
            // target is the interface pointer worked out once at registration. Without it, or
            // without invokeOn, the operation is invoked on the member itself.
            result = e.target && e.op->invokeOn ? e.op->invokeOn(e.target, args) : e.op->invoke(*member, args);
        } catch (const ItemPendingError&) {
            remembered = std::current_exception();
        } catch (...) {
            remembered = std::current_exception();
            reportError(name, e, remembered);
        }
    }
    if (remembered) std::rethrow_exception(remembered);
    return result;
}

// Goes to the developer logger's context when that is available, else to this class's own logger.
// It is called from inside a catch block in the walk, so it must let no exception out.
void CallProxy::reportError(std::string_view name, const Entry& e, const std::exception_ptr& error) {
    try {
        std::string text = "in callproxy " + contextName().str() + " calling " + std::string(name);
        if (e.factory) {
            text += " on command  catched (this might not be an error):";
        } else {
            auto member = e.member.lock();
            // A member that is gone, or is no mediator, gives a null pointer here and an empty
            // name in the text.
            auto* mediator = dynamic_cast<IControllerMediator*>(member.get());
            text += " on mediator " + (mediator ? mediator->getMediatorName().str() : std::string()) +
                    " catched (this might not be an error):";
        }
        if (auto logger = Contexts::available(contexts::DeveloperLogger)) {
            const Value args[] = {Value(Text(text)), platform::errorValue(error)};
            logger->call("logException", Args(args));
        } else {
            classLogger().debug(platform::errorStackTrace(error));
        }
    } catch (...) {
        // Reporting must never stop the walk.
        classLogger().debug(platform::errorStackTrace(std::current_exception()));
    }
}

// An unknown name is no error here, unlike in setProperty: the caller gets a function that makes
// the call when invoked. The name is looked up only then, so an operation registered in the
// meantime is found.
Value CallProxy::getProperty(std::string_view name) {
    auto it = props_.find(name);
    if (it == props_.end()) {
        // Reading an operation's name gives a callable bound to this proxy.
        auto weak = weakOf(this);
        // The function may outlive the view passed in, so it keeps its own copy of the name; it
        // refers to the proxy weakly and does not keep it alive.
        std::string op(name);
        return Value(std::make_shared<Function>(
            weakly(weak, [op](CallProxy* self, Args args) -> Value { return self->call(op, args); }), Text(name)));
    }
    const PropOwner& owner = it->second;
    if (owner.prop->access == Access::WriteOnly) throw Error("property " + std::string(name) + " can only be set");
    auto member = owner.member.lock();
    // An owner that is gone, or a property without a getter, reads as an empty value.
    if (!member || !owner.prop->get) return Value();
    return owner.prop->get(*member);
}

// An unknown or read-only name throws, but a write to an owner that no longer exists is dropped
// without a word.
void CallProxy::setProperty(std::string_view name, const Value& value) {
    auto it = props_.find(name);
    if (it == props_.end()) throw Error("property " + std::string(name) + " does not exist in context");
    const PropOwner& owner = it->second;
    if (owner.prop->access == Access::ReadOnly) throw Error("property " + std::string(name) + " can only be read");
    auto member = owner.member.lock();
    if (!member || !owner.prop->set) return;
    owner.prop->set(*member, value);
}

// Turns a dynamic access into the matching method: kind 1 is a call, 2 a read, 3 a write. A write
// without arguments sets an empty value, and other kinds do nothing.
Value CallProxy::methodExecuted(uint32_t kind, Text name, Args arguments, const Value&) {
    switch (kind) {
        case 1:
            return call(name.view(), arguments);
        case 2:
            return getProperty(name.view());
        case 3:
            setProperty(name.view(), arguments.empty() ? Value() : arguments[0]);
            return Value();
        default:
            return Value();
    }
}

bool CallProxy::dispatchEvent(const EventPtr& event) {
    auto f = facade_.lock();
    return f ? f->dispatchEvent(event) : false;
}

Text CallProxy::contextName() const {
    auto f = facade_.lock();
    return f ? f->getContext() : Text();
}

bool CallProxy::initialized() const {
    auto f = facade_.lock();
    return f && f->initialized();
}

// Stays true once a name has been registered, until unlink: removing its last receiver leaves an
// empty list. A call to such a name returns an empty value without the warning.
bool CallProxy::hasMethod(std::string_view qualifiedName) const {
    return receivers_.count(qualifiedName) > 0;
}
bool CallProxy::hasMethodName(std::string_view name) const {
    return receivers_.count(name) > 0;
}

const std::vector<PropertyInfoRecord>& CallProxy::propertiesOf(const InterfaceDesc& i) {
    // Descriptors are static, so the cache is process-wide and never cleared.
    static std::mutex mutex;
    static std::unordered_map<const InterfaceDesc*, std::vector<PropertyInfoRecord>> cache;
    // Held while the list is filled, so no other thread sees half of it. The reference returned
    // stays valid after unlocking, because an unordered_map does not move its elements and none is
    // erased.
    std::lock_guard lock(mutex);
    auto [it, inserted] = cache.try_emplace(&i);
    if (inserted) {
        // Lists the interface's own properties only, not those of its bases.
        for (const auto& p : i.props) it->second.push_back({Text(p.name), Text(accessText(p.access))});
    }
    return it->second;
}

// The interfaces a registration enters, bases before the interfaces that extend them. An
// interface reached twice (a diamond), or already registered for this member, is entered once:
// otherwise the member would run twice per call and the shared base's properties would clash.
static void closureOf(const InterfaceDesc& i, std::vector<const InterfaceDesc*>& out) {
    // If D extends B and C, and both extend A, the order is A, B, C, D; A is not added again on
    // the way through C.
    for (const auto* b : i.bases) closureOf(*b, out);
    if (std::find(out.begin(), out.end(), &i) == out.end()) out.push_back(&i);
}

void CallProxy::kalvo_internal::addInterface(CallProxy& proxy, const std::shared_ptr<Object>& member,
                                             const InterfaceDesc& i) {
    std::vector<const InterfaceDesc*> closure;
    closureOf(i, closure);
    std::erase_if(closure, [&](const InterfaceDesc* d) { return proxy.registered_.count({member.get(), d}) > 0; });
    // A property can have one owner per context. Check everything first, so a refused
    // registration leaves no half-registered member behind.
    std::vector<std::string_view> names;
    for (const auto* d : closure) {
        for (const auto& p : d->props) {
            if (p.name == "prototype") continue;
            // props_ finds a clash with an owner already in the context, names one between two
            // interfaces of this same registration.
            if (proxy.props_.count(p.name) || std::find(names.begin(), names.end(), p.name) != names.end())
                throw Error("trying to reregister accessor " + std::string(p.name));
            names.push_back(p.name);
        }
    }
    for (const auto* d : closure) {
        proxy.registered_.insert({member.get(), d});
        // One flag for all operations of this member and interface pair, as they are removed
        // together.
        auto token = std::make_shared<bool>(false);
        void* target = d->cast ? d->cast(*member) : nullptr;
        for (const auto& op : d->ops) {
            auto& slot = proxy.receivers_[std::string(op.name)];
            // Copied, not extended in place: a walk under way still reads the old list.
            auto next = slot ? std::make_shared<std::vector<Entry>>(*slot) : std::make_shared<std::vector<Entry>>();
            // Points at the descriptor's own operation, so descriptors must outlive the proxy.
            next->push_back(Entry{member, member.get(), d, &op, target, nullptr, token});
            slot = std::move(next);
        }
        for (const auto& p : d->props) {
            if (p.name == "prototype") continue;
            proxy.props_.emplace(std::string(p.name), PropOwner{member, member.get(), d, &p});
        }
    }
}

// match is asked up to twice per entry, so it must answer the same each time and have no side
// effects. Lists without a match are left as they are, uncopied.
void CallProxy::eraseEntries(const std::function<bool(const Entry&)>& match) {
    for (auto& [name, list] : receivers_) {
        bool any = false;
        for (const auto& e : *list) any |= match(e);
        if (!any) continue;
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(list->size());
        for (const auto& e : *list) {
            if (match(e)) {
                if (e.removed) *e.removed = true;
            } else {
                next->push_back(e);
            }
        }
        list = std::move(next);  // the name keeps its (possibly empty) list
    }
}

// Takes out only what was entered for exactly this interface. Bases entered along with it stay
// until they are removed themselves or the whole mediator is.
void CallProxy::kalvo_internal::removeInterface(CallProxy& proxy, const Object& member, const InterfaceDesc& i) {
    proxy.eraseEntries([&](const Entry& e) { return !e.factory && e.memberKey == &member && e.via == &i; });
    proxy.registered_.erase({&member, &i});
    std::erase_if(proxy.props_, [&](const auto& kv) { return kv.second.memberKey == &member && kv.second.via == &i; });
}

// Members are compared by address, not through the weak reference, so this also works once that
// reference has expired.
void CallProxy::kalvo_internal::removeMediator(CallProxy& proxy, const Object& member) {
    proxy.eraseEntries([&](const Entry& e) { return !e.factory && e.memberKey == &member; });
    std::erase_if(proxy.registered_, [&](const auto& r) { return r.first == &member; });
    std::erase_if(proxy.props_, [&](const auto& kv) { return kv.second.memberKey == &member; });
}

void CallProxy::kalvo_internal::registerCommand(CallProxy& proxy, std::string_view name,
                                                std::shared_ptr<ICommandFactory> factory) {
    auto& slot = proxy.receivers_[std::string(name)];
    auto next = slot ? std::make_shared<std::vector<Entry>>(*slot) : std::make_shared<std::vector<Entry>>();
    // A set factory is what marks an entry as a command; the member fields stay empty. Registering
    // the same factory twice makes it run twice per call.
    next->push_back(Entry{{}, nullptr, nullptr, nullptr, nullptr, std::move(factory), std::make_shared<bool>(false)});
    slot = std::move(next);
}

void CallProxy::kalvo_internal::removeCommand(CallProxy& proxy, std::string_view name, const ICommandFactory& f) {
    auto it = proxy.receivers_.find(name);
    if (it == proxy.receivers_.end()) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const auto& e : *it->second) {
        // Every entry of this factory under the name goes, and other receivers keep their order.
        // Member entries have no factory and so never match.
        if (e.factory.get() == &f) {
            *e.removed = true;
        } else {
            next->push_back(e);
        }
    }
    it->second = std::move(next);
}

void CallProxy::unlink() {
    // Factories are owned by the entries, so this lets go of them, except those a running call
    // still holds in its snapshot.
    receivers_.clear();
    props_.clear();
    registered_.clear();
    Object::unlink();
}

}  // namespace kalvo
