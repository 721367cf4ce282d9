/*
 * Makes linked-in feature modules available on request, one at a time. The first request for a
 * name records the module, shows the loader and puts an item into a one-slot queue; on a later
 * loop turn that item looks in the catalog and reports arrival or failure. Arrival makes the entry
 * object, registers its classes and commands, attaches it, then runs the stored callback and
 * releases the waiting contexts. Failure drops the record before the waiters hear of it. The
 * record map and the order list change together, and lookups rely on that.
 */
#include "core/module/KalvoModuleManager.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/scripting/ScriptHost.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/TimeLog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.module.KalvoModuleManager");
}

// The revision of the client library itself.
constexpr std::string_view kLibraryRevision = "0";

// One module file's turn in the module queue. The module's code is linked in: its turn ends on
// a later turn of the loop, when the entry object is made.
class KalvoModuleQueuedLoader : public IQueueItem {
public:
    KalvoModuleQueuedLoader(std::weak_ptr<KalvoModuleManager> manager, Text name, Text url)
        : manager_(std::move(manager)), name_(std::move(name)), url_(std::move(url)) {}
    double queueStartTime() const override { return start_; }
    void setQueueStartTime(double ms) override { start_ = ms; }
    int32_t queuePriority() const override { return 0; }
    void setQueuePriority(int32_t) override {}
    Text getQueueId() override { return url_; }
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override {
        std::weak_ptr<IQueue> weakQueue = queue;
        Text name = name_;
        IQueueItem* self = this;  // the queue holds its active item
        // The turn captures the queue and manager weakly, so a pending load keeps neither alive.
        // The slot is given back only after arrival or failure has been handled, so the next
        // module starts after this one is settled.
        platform::EventLoop::current().later([weakQueue, manager = manager_, name, self] {
            auto q = weakQueue.lock();
            auto m = manager.lock();
            if (!q || !m) return;
            if (ModuleCatalog::instance().find(name.view()))
                m->moduleArrived(name);
            else
                m->moduleFailed(name, Text("this client carries no module " + name.str()));
            q->finishQueueItem(*self);
        });
    }

private:
    std::weak_ptr<KalvoModuleManager> manager_;
    Text name_;
    Text url_;
    double start_ = 0;
};

}  // namespace

ModuleCatalog& ModuleCatalog::instance() {
    return platform::perRuntime<ModuleCatalog>();
}

void ModuleCatalog::add(const Text& fileName, Factory factory) {
    factories_[fileName.str()] = std::move(factory);
}

const ModuleCatalog::Factory* ModuleCatalog::find(std::string_view fileName) const {
    // The pointer leads into the map: adding other names leaves it valid, while adding the same
    // name again replaces the factory behind it.
    auto it = factories_.find(std::string(fileName));
    return it == factories_.end() ? nullptr : &it->second;
}

ContextWait KalvoModule::collector() {
    // Readiness is checked when the returned wait is started, not when it is made, so a wait
    // started after attachment finishes at once.
    return weakly(this, [](KalvoModule* self, std::function<void(bool)> done) {
        if (self->ready()) {
            done(true);
            return;
        }
        self->waiting_.push_back(std::move(done));
    });
}

void KalvoModule::complete() {
    // The list is emptied before the callbacks run, so one that starts another wait cannot disturb
    // this loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(true);
}

void KalvoModule::fail() {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(false);
}

KalvoModuleManager::KalvoModuleManager() : queue_(std::make_shared<Queue>(1)) {
    Runtime::current().claim<KalvoModuleManager>(this, "trying to reinstantiate KalvoModuleManager");
    ScriptHost::getInstance().registerCommand(
        Text("addComponent"), std::make_shared<FunctionCommand>([](const std::shared_ptr<IContextFacade>& f, Args a) {
            // The first argument names the class and the rest are passed on: with ("A", 1, 2) the
            // class is "A" and the arguments are 1 and 2. A call without arguments passes an empty
            // name.
            const Text cls = a.empty() ? Text() : coerceText(a[0]);
            return ScriptHost::getInstance().addComponent(f, cls, a.size() > 1 ? a.subspan(1) : Args());
        }));
}

KalvoModuleManager::~KalvoModuleManager() {
    Runtime::current().release<KalvoModuleManager>(this);
}

KalvoModuleManager& KalvoModuleManager::getInstance() {
    return platform::perRuntime<KalvoModuleManager>();
}

std::shared_ptr<KalvoModule> KalvoModuleManager::module(std::string_view name) const {
    auto it = modules_.find(std::string(name));
    return it == modules_.end() ? nullptr : it->second;
}

ContextWait KalvoModuleManager::loadModule(const Text& name, std::function<void()> callback) {
    // A name already recorded is never queued again: the new caller joins the waiters of the
    // existing record. The callback map therefore holds at most the first caller's callback for a
    // name.
    if (auto known = module(name.view())) {
        if (callback) callback();
        return known->collector();
    }
    TimeLog::log("load module " + name.str());
    showLoader(name, true);
    if (callback) callbacks_[name.str()] = std::move(callback);
    // The locator affects only the address, which serves as the queue id; the catalog is still
    // searched by name.
    const Text url = locator_ ? locator_(name) : name;
    auto m = std::make_shared<KalvoModule>(name, url);
    modules_[name.str()] = m;
    order_.push_back(name.str());
    queue_->add(std::make_shared<KalvoModuleQueuedLoader>(weakOf(this), name, url));
    if (listMade_) list_.push_back({name, m});
    return m->collector();
}

void KalvoModuleManager::moduleArrived(const Text& arrived) {
    // Automated builds name their files "x-automated.swf"; the module was asked for as "x.swf".
    std::string name = arrived.str();
    const std::string suffix = "-automated";
    auto dot = name.rfind('.');
    // For "chat-automated.swf" the dot is at 14 and the suffix has 10 characters, so the
    // comparison starts at 4, matches, and the erase leaves "chat.swf". The size test keeps the
    // unsigned subtraction from wrapping when the part before the dot is shorter than the suffix.
    if (dot != std::string::npos && dot >= suffix.size() &&
        name.compare(dot - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(dot - suffix.size(), suffix.size());
    TimeLog::log("loaded module " + name);
    const auto* factory = ModuleCatalog::instance().find(arrived.view());
    if (!factory) factory = ModuleCatalog::instance().find(name);
    if (!factory) {
        moduleFailed(Text(name), Text("no module " + name));
        return;
    }
    registerModule((*factory)(), Text(name));
}

void KalvoModuleManager::moduleFailed(const Text& name, const Text& reason) {
    logger().error("module " + name.str() + " could not be loaded: " + reason.str());
    showLoader(name, false);
    // The module is forgotten, so that a later need of it loads it again; the contexts waiting
    // for it fail, and whoever resolves them hears of it.
    auto failed = module(name.view());
    if (!failed) return;
    // Every trace goes before the waiters are told, so a waiter that asks for the module again
    // gets a new record and a new queue turn. The local pointer keeps the old record alive until
    // then.
    modules_.erase(name.str());
    std::erase(order_, name.str());
    std::erase_if(list_, [&](const ModuleDescriptor& d) { return d.module == failed; });
    callbacks_.erase(name.str());
    failed->fail();
}

void KalvoModuleManager::registerModule(std::shared_ptr<IKalvoModule> entry, const Text& name) {
    auto m = module(name.view());
    if (!m) {
        m = std::make_shared<KalvoModule>(name, name);
        modules_[name.str()] = m;
        order_.push_back(name.str());
    }
    // The module's classes become creatable by name, and its commands known to scripts.
    auto& classes = Runtime::current().classes();
    // Classes and commands are registered before the entry is attached, because attaching makes
    // the module ready and others may then create its classes by name.
    for (const auto* cls : entry->getClassList())
        if (cls) classes.registerClass(*cls);
    for (auto& [commandName, command] : entry->getScriptingCommands())
        ScriptHost::getInstance().registerCommand(commandName, command);
    m->attach(std::move(entry));
    showLoader(name, false);
    if (auto it = callbacks_.find(name.str()); it != callbacks_.end()) {
        // The callback is taken out of the map before it runs, since it may request further
        // modules and so change the map. It runs ahead of the waiting contexts.
        auto cb = std::move(it->second);
        callbacks_.erase(it);
        cb();
    }
    m->complete();
}

void KalvoModuleManager::addBuiltinModule(const Text& name, std::shared_ptr<IKalvoModule> entry) {
    // The first record under a name wins, even one that is still loading.
    if (module(name.view())) return;
    auto m = std::make_shared<KalvoModule>(name, name);
    modules_[name.str()] = m;
    order_.push_back(name.str());
    auto& classes = Runtime::current().classes();
    for (const auto* cls : entry->getClassList())
        if (cls) classes.registerClass(*cls);
    m->attach(std::move(entry));
    if (listMade_) list_.push_back({name, m});
}

bool KalvoModuleManager::getModuleStatus(std::string_view name) const {
    auto m = module(name);
    return m && m->ready();
}

const ClassInfo* KalvoModuleManager::getDefinitionByName(std::string_view name) const {
    if (const auto* own = Runtime::current().classes().findClass(name)) return own;
    // Modules are searched in the order they were recorded, so the earliest one wins when two know
    // the same name. Modules without an entry answer null and are passed over.
    for (const auto& n : order_)
        if (const auto* c = modules_.at(n)->getDefinitionByName(name)) return c;
    return nullptr;
}

const std::vector<ModuleDescriptor>& KalvoModuleManager::getModulesCollection() {
    if (!listMade_) {
        // The list is built on the first call only; from then on loading appends to it and a
        // failed load removes its entry, so a reference obtained earlier shows those changes.
        listMade_ = true;
        for (const auto& n : order_) list_.push_back({Text(n), modules_.at(n)});
    }
    return list_;
}

std::vector<Text> KalvoModuleManager::getModuleRevisionCollection() const {
    std::vector<Text> out;
    // A module not yet attached is listed with revision 0, as in "chat.swf : 0".
    for (const auto& n : order_) out.push_back(Text(n + " : " + modules_.at(n)->moduleRevision().str()));
    out.push_back(Text("kalvovm-lib : " + std::string(kLibraryRevision)));
    return out;
}

void KalvoModuleManager::attachTo(ContextManager& manager) {
    // The context manager may outlive this manager: then no module is ready, and none loads.
    auto weak = weakOf(this);
    manager.setModuleLoader(
        {weakly(weak, [](KalvoModuleManager* self, const Text& file) { return self->getModuleStatus(file.view()); }),
         [weak](const Text& file) -> ContextWait {
             // A gone manager answers with a wait that never ends, not an empty one.
             if (auto self = weak.lock()) return self->loadModule(file);
             return [](std::function<void(bool)>) {};
         }});
}

void KalvoModuleManager::showLoader(const Text& name, bool show) {
    // The loading indicator is optional: without the GUI manager loading goes on silently.
    try {
        // Registration and failure handling both call this before they answer the waiters, so an
        // exception escaping from here would leave those waiters hanging.
        if (auto gui = Contexts::available(contexts::GuiManager))
            gui->call(show ? "showModuleLoader" : "hideModuleLoader", {Value(Text("module " + name.str()))});
    } catch (...) {
        logger().debug(show ? "module loader of {0} not shown: {1}" : "module loader of {0} not hidden: {1}",
                       {Value(name), Value(platform::errorMessage(std::current_exception()))});
    }
}

}  // namespace kalvo
