#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/module/IKalvoModule.h"
#include "core/queue/Queue.h"
#include "runtime/context/Context.h"

namespace kalvo {

class KalvoModuleManager;

// The modules a client build carries, by module file name ("chat.swf"): feature code is linked
// in, never loaded from the network, so "loading" a module means its turn in the module queue
// and then making its entry object.
class ModuleCatalog {
public:
    using Factory = std::function<std::shared_ptr<IKalvoModule>()>;
    static ModuleCatalog& instance();  // of the current runtime
    void add(const Text& fileName, Factory factory);
    const Factory* find(std::string_view fileName) const;

private:
    std::unordered_map<std::string, Factory> factories_;
};

// One module: where it is fetched from, its state, and its entry object once attached.
class KalvoModule : public std::enable_shared_from_this<KalvoModule> {
public:
    KalvoModule(Text name, Text url) : name_(std::move(name)), url_(std::move(url)) {}
    const Text& name() const { return name_; }
    const Text& url() const { return url_; }
    bool ready() const { return entry_ != nullptr; }
    Text moduleRevision() const { return entry_ ? entry_->getRevision() : Text("0"); }
    bool hasDefinition(std::string_view name) const { return getDefinitionByName(name) != nullptr; }
    const ClassInfo* getDefinitionByName(std::string_view name) const {
        return entry_ ? entry_->getDefinitionByName(name) : nullptr;
    }
    const std::shared_ptr<IKalvoModule>& entry() const { return entry_; }
    void attach(std::shared_ptr<IKalvoModule> entry) { entry_ = std::move(entry); }

    // Completes once the module is registered, or fails with it: what contexts that need it
    // wait on. A wait started after the module is gone never completes.
    ContextWait collector();
    void complete();
    void fail();

private:
    Text name_;
    Text url_;
    std::shared_ptr<IKalvoModule> entry_;
    std::vector<std::function<void(bool)>> waiting_;
};

struct ModuleDescriptor {
    Text name;
    std::shared_ptr<KalvoModule> module;
};

// Loads feature modules, one at a time through a queue of its own with one slot, each at most
// once; answers whether a module is ready and finds classes across all of them.
class KalvoModuleManager : public std::enable_shared_from_this<KalvoModuleManager> {
public:
    static constexpr std::string_view kBuiltin = "builtin";
    KalvoModuleManager();
    ~KalvoModuleManager();
    KalvoModuleManager(const KalvoModuleManager&) = delete;
    KalvoModuleManager& operator=(const KalvoModuleManager&) = delete;

    static KalvoModuleManager& getInstance();

    ContextWait loadModule(const Text& name, std::function<void()> callback = nullptr);
    bool getModuleStatus(std::string_view name) const;
    void registerModule(std::shared_ptr<IKalvoModule> entry, const Text& name);
    // A module whose code is in the client: ready at once.
    void addBuiltinModule(const Text& name, std::shared_ptr<IKalvoModule> entry);
    const ClassInfo* getDefinitionByName(std::string_view name) const;
    const std::vector<ModuleDescriptor>& getModulesCollection();
    std::vector<Text> getModuleRevisionCollection() const;
    std::shared_ptr<KalvoModule> module(std::string_view name) const;

    // Where a module file is fetched from (the versioned paths plug in here); the name by default.
    using Locator = std::function<Text(const Text& name)>;
    void setLocator(Locator locator) { locator_ = std::move(locator); }
    // Makes the context manager ask this manager for the modules of declarations.
    void attachTo(ContextManager& manager);
    // The module's arrival (called by its queued loader).
    void moduleArrived(const Text& name);
    void moduleFailed(const Text& name, const Text& reason);
    const std::shared_ptr<Queue>& queue() const { return queue_; }

private:
    void showLoader(const Text& name, bool show);

    std::unordered_map<std::string, std::shared_ptr<KalvoModule>> modules_;
    std::vector<std::string> order_;
    std::unordered_map<std::string, std::function<void()>> callbacks_;
    std::shared_ptr<Queue> queue_;
    std::vector<ModuleDescriptor> list_;
    bool listMade_ = false;
    Locator locator_;
};

}  // namespace kalvo
