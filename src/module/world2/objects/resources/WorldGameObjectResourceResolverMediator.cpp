/*
 * Loads a placed game's class library and configuration on demand, on top of the attribute
 * handling of its base class. Both getters throw until resource() returns something; after that
 * they answer from memory, or start a load and throw a pending error. The load's COMPLETE or
 * IO_ERROR listener stores the outcome and answers the responders gathered on that error. Each
 * class name has a pending error of its own, while all callers of the configuration share one.
 */
#include "module/world2/objects/resources/WorldGameObjectResourceResolverMediator.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/loader/LoaderSettings.h"
#include "core/loader/QueuedURLLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/content/IllegalOperationError.h"
#include "module/world2/objects/World2InteractivePartImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "platform/value/XmlDocument.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

namespace {

// Deeper documents are refused rather than walked.
constexpr int kMaxJsonDepth = 256;

// The root comes in at depth 0 and each container adds one, so a value inside 256 nested arrays is
// still converted and one inside 257 throws. The limit bounds the recursion, and with it the stack
// a document can use up.
Value valueOf(const nlohmann::json& json, int depth) {
    if (depth > kMaxJsonDepth) throw Error("the configuration is nested too deeply");
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            return Value::null();
        case nlohmann::json::value_t::boolean:
            return Value(json.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: {
            // Going through double gives signed and unsigned numbers one range check: 5 becomes an
            // int32, 3000000000 stays a double. Integers beyond 2^53 may be rounded.
            const double d = json.get<double>();
            if (d >= INT32_MIN && d <= INT32_MAX) return Value(static_cast<int32_t>(d));
            return Value(d);
        }
        case nlohmann::json::value_t::number_float:
            return Value(json.get<double>());
        case nlohmann::json::value_t::string:
            return Value(Text(json.get<std::string>()));
        case nlohmann::json::value_t::array: {
            auto list = makeArray();
            for (const auto& item : json) list->push(valueOf(item, depth + 1));
            return Value(list);
        }
        case nlohmann::json::value_t::object: {
            auto object = makeObject();
            // nlohmann::json keeps its keys sorted, so properties are set in key order and not in
            // the order of the text.
            for (const auto& [key, item] : json.items()) object->set(Text(key), valueOf(item, depth + 1));
            return Value(object);
        }
        default:
            return Value();
    }
}

// Null stands for three cases alike: no reference, a reference of another implementation, and one
// without content. Callers therefore need a single test.
std::shared_ptr<ResourceRefImpl> withContent(const std::shared_ptr<ResourceRef>& ref) {
    auto impl = std::dynamic_pointer_cast<ResourceRefImpl>(ref);
    return impl && impl->hasContent() ? impl : nullptr;
}

}  // namespace

const Logger& WorldGameObjectResourceResolverMediator::log() const {
    return *Log::instance().getLogger("com.kalvo.world2.objects.resources.WorldGameObjectResourceResolverMediator");
}

// The base class creates its request from this class and names it to the cache, so the two always
// agree.
const ClassInfo& WorldGameObjectResourceResolverMediator::resourceClassInfo() const {
    return GameObjectResource::classInfoStatic();
}

// The base class asks for LOCALIZED; a game's references must be resolved too before their content
// can be loaded.
std::shared_ptr<PrimeType> WorldGameObjectResourceResolverMediator::primeTypeValue() const {
    return PrimeType::LOCALIZED_AND_RESOLVED;
}

// Null while there is no resource or when it is of another class, so callers test it before they
// reach for classLibrary() or config().
std::shared_ptr<GameObjectResource> WorldGameObjectResourceResolverMediator::gameResource() const {
    return std::dynamic_pointer_cast<GameObjectResource>(resource());
}

void WorldGameObjectResourceResolverMediator::initialize() {
    log().info("initialize");
    WorldGenericResourceResolveMediator::initialize();
    // May be null if the GUI manager is not available at this moment. It is not asked for again,
    // and the indicator methods then send their events only.
    gui_ = Contexts::available(GUI_MANAGER);
}

void WorldGameObjectResourceResolverMediator::dispose() {
    log().info("dispose");
    // Set first, so that libraryLoaded and configLoaded return at once if the teardown below sets
    // off a callback.
    disposed_ = true;
    // The reference is reached through the resource, so this has to come before the base class's
    // dispose, which lets go of its resources. The owner must be the same object that getLoader
    // was given.
    if (auto ref = gameResource() ? withContent(gameResource()->classLibrary()) : nullptr; ref && libraryOwner_)
        ref->disassociateObjectAndLoader(libraryOwner_);
    configEvents_.clear();
    if (configLoader_) configLoader_->close();
    WorldGenericResourceResolveMediator::dispose();
    libraryDomain_.reset();
    libraryNames_.clear();
    libraryOwner_.reset();
    pendingDefinitions_.clear();
    config_ = Value();
    configLoader_.reset();
    gui_.reset();
}

// Trimming also removes the "\r" of CRLF line ends, and it happens before the "#" test, so an
// indented comment is passed over as well. The text " Foo\r\n  # x\n\nBar" gives Bar and Foo; a
// name listed twice counts once.
std::set<std::string> WorldGameObjectResourceResolverMediator::libraryNames(std::string_view text) {
    std::set<std::string> names;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        if (!line.empty() && line.front() != '#') names.emplace(line);
    }
    return names;
}

// A name has to pass two tests: the library file lists it, and the runtime's registry knows it. A
// registered class that the file does not list gives null.
const ClassInfo* WorldGameObjectResourceResolverMediator::definition(const std::string& name) const {
    if (!libraryNames_.count(name)) return nullptr;
    return runtime().classes().findClass(name);
}

// Callers asking for the same name share one error and so one list of responders. The returned
// reference points into a vector and is only good until the next new name is added; the callers
// here throw it at once, which copies it.
ItemPendingError& WorldGameObjectResourceResolverMediator::pendingOf(const std::string& name) {
    for (auto& [waiting, error] : pendingDefinitions_)
        if (waiting == name) return error;
    pendingDefinitions_.emplace_back(
        name, ObjectPoolManager::getItemPendingError(Text("definiton: " + name + " is pending.")));
    return pendingDefinitions_.back().second;
}

// The first part that adopts into the object context decides. If its sprite has no loader with
// both content and context the result is null, and later parts are not tried.
std::shared_ptr<ApplicationDomain> WorldGameObjectResourceResolverMediator::adoptedDomain() const {
    auto object = composites::objectOf(facade());
    const auto& parts = object ? object->children() : nullptr;
    if (!parts) return nullptr;
    for (const Value& item : parts->items()) {
        auto part = item.as<World2Part>();
        if (!part || !part->adoptIntoObjectContext()) continue;
        std::shared_ptr<DisplayObject> display;
        if (auto generic = std::dynamic_pointer_cast<World2PartImpl>(part))
            display = generic->viewComponent();
        else if (auto interactive = std::dynamic_pointer_cast<World2InteractivePartImpl>(part))
            display = interactive->viewComponent();
        else
            log().warn("part type {0} not supported", {Value(Text(part->classInfo().qualifiedName()))});
        // An unsupported part type leaves display null, which makes sprite and loader null in turn
        // and ends in the null return.
        auto sprite = std::dynamic_pointer_cast<World2PartSprite>(display);
        const auto& loader = sprite ? sprite->loader() : nullptr;
        if (loader && loader->content() && loader->context()) return loader->context()->applicationDomain;
        return nullptr;
    }
    return nullptr;
}

// Works through three states: a loaded library answers or throws a plain Error, a running load
// throws the name's pending error, and otherwise the load is started and the same kind of pending
// error thrown. Callers who add a responder to that error are answered from libraryLoaded.
Value WorldGameObjectResourceResolverMediator::getDefinitionByName(Text name) {
    log().debug("getDefinitionByName {0}", {Value(name)});
    if (!resource()) throw IllegalOperationError(Text(NOT_LOCALIZED_TEXT));
    const std::string key = name.str();
    // The domain doubles as the "loaded" mark. It is set only on success, so after a failed load
    // the next call starts another one.
    if (libraryDomain_) {
        const ClassInfo* cls = definition(key);
        if (!cls) throw Error("definiton " + name + " missing in class library");
        return classValue(*cls);
    }
    if (libraryLoading_) {
        log().debug("class library is pending");
        throw pendingOf(key);
    }
    auto ref = withContent(gameResource() ? gameResource()->classLibrary() : nullptr);
    if (!ref) throw Error(Text("class library missing."));
    log().debug("class library not loaded yet. Load library now.");
    libraryLoading_ = true;
    auto domain = adoptedDomain();
    if (!domain) {
        log().error("part sprite loader object not initialized");
        // Taken back so that a later call can try again once the part's sprite has its content;
        // otherwise every later caller would wait for a load that never began.
        libraryLoading_ = false;
        throw Error(Text("missing application domain for class library"));
    }
    // Used for the log line only; the load is the same in both cases.
    const bool remote = LoaderSettings::get().sandboxType == SandboxType::Remote;
    log().debug("sandboxType: {0}", {Value(Text(remote ? "remote" : "application"))});
    // The library is data: it is fetched through the shared queue as text, never run; the domain
    // it goes to is kept for the definitions it answers.
    libraryOwner_ = composites::objectOf(facade());
    auto loader = libraryOwner_ ? ref->getLoader<QueuedURLLoader>(libraryOwner_, 0) : nullptr;
    if (loader) {
        // The listeners hold this object weakly, so a running load does not keep it alive and a
        // late event finds null. The loader is captured as a raw pointer because a shared one
        // inside its own listener would form a cycle.
        std::weak_ptr<Object> weak = shared_from_this();
        auto self = [weak] { return std::static_pointer_cast<WorldGameObjectResourceResolverMediator>(weak.lock()); };
        QueuedURLLoader* raw = loader.get();
        libraryEvents_.clear();
        libraryEvents_.push_back(loader->addEventListener(Text(Event::COMPLETE), [self, raw](Event&) {
            if (auto s = self()) s->libraryLoaded(true, raw->text().str());
        }));
        libraryEvents_.push_back(loader->addEventListener(Text(IOErrorEvent::IO_ERROR), [self](Event& e) {
            if (auto s = self()) s->libraryLoaded(false, static_cast<IOErrorEvent&>(e).text.str());
        }));
        // Parked here until the outcome is known: success moves it to libraryDomain_, failure
        // drops it.
        pendingDomain_ = domain;
        showIndicator(CLASS_LIBRARY);
    }
    throw pendingOf(key);
}

void WorldGameObjectResourceResolverMediator::libraryLoaded(bool ok, const std::string& text) {
    if (disposed_) return;
    libraryLoading_ = false;
    // The association ends on either outcome, since from here on only the text is needed.
    if (auto ref = gameResource() ? withContent(gameResource()->classLibrary()) : nullptr; ref && libraryOwner_)
        ref->disassociateObjectAndLoader(libraryOwner_);
    if (ok) {
        log().debug("game class library load complete handler");
        libraryNames_ = libraryNames(text);
        libraryDomain_ = std::move(pendingDomain_);
    } else {
        log().info("game class library load error {0}", {Value(Text(text))});
    }
    pendingDomain_.reset();
    hideIndicator(CLASS_LIBRARY);
    log().debug("updatePendingDefinitions {0}", {Value(ok)});
    // Emptied before anyone is answered, because a responder may call getDefinitionByName again.
    // After a failed load that starts a new one, whose waiting entries must not mix with those
    // being answered here.
    auto waiting = std::move(pendingDefinitions_);
    pendingDefinitions_.clear();
    for (auto& [name, error] : waiting) {
        // The responders are copied out and the shared state cleared before the error goes back to
        // the pool, so it carries no old callers into its next use.
        const auto responders = error.responders();
        error.state()->responders.clear();
        ObjectPoolManager::releaseItemPendingError(error);
        // Each name is judged separately. With A listed and registered and B not listed, a
        // successful load gives A's callers the class and B's a fault; a failed load gives a fault
        // to both.
        const ClassInfo* cls = ok ? definition(name) : nullptr;
        for (const auto& responder : responders) {
            if (!responder) continue;
            if (cls)
                responder->result(resolverResult(classValue(*cls)));
            else if (ok)
                responder->fault(
                    resolverFault(Text("definition.error"), Text("definiton " + name + " missing in class library")));
            else
                responder->fault(resolverFault(Text("definition.error"), Text("error accessing definition " + name)));
        }
    }
}

// Unlike the class library, the configuration is never fetched a second time after an outcome is
// in. A failed transfer leaves config_ undefined with configLoaded_ set, so later calls end in
// "config missing"; text that could not be decoded leaves an empty object, which later calls
// return.
Value WorldGameObjectResourceResolverMediator::getConfig() {
    log().debug("getConfig");
    if (!resource()) throw IllegalOperationError(Text(NOT_LOCALIZED_TEXT));
    if (configLoaded_ && !config_.isUndefined()) return config_;
    if (configLoading_) {
        log().debug("config is pending.");
        throw *configPending_;
    }
    auto ref = withContent(gameResource() ? gameResource()->config() : nullptr);
    auto owner = composites::objectOf(facade());
    if (!ref || configLoaded_ || !owner) throw Error(Text("config missing"));
    log().debug("config not loaded yet. Load it now");
    configLoading_ = true;
    // One error serves all callers until the outcome arrives, since there is only one thing to
    // wait for.
    if (!configPending_) configPending_ = ObjectPoolManager::getItemPendingError(Text("game config is pending"));
    // A plain text loader, outside the shared queue: it loads once the public URL is known.
    configLoader_ = ref->getLoader<URLLoader>(owner, 0);
    if (configLoader_) {
        std::weak_ptr<Object> weak = shared_from_this();
        auto self = [weak] { return std::static_pointer_cast<WorldGameObjectResourceResolverMediator>(weak.lock()); };
        URLLoader* raw = configLoader_.get();
        configEvents_.clear();
        configEvents_.push_back(configLoader_->addEventListener(Text(Event::COMPLETE), [self, raw](Event&) {
            if (auto s = self()) s->configLoaded(true, raw->text());
        }));
        configEvents_.push_back(configLoader_->addEventListener(Text(IOErrorEvent::IO_ERROR), [self](Event& e) {
            if (auto s = self()) s->configLoaded(false, static_cast<IOErrorEvent&>(e).text);
        }));
    }
    showIndicator(CONFIG);
    throw *configPending_;
}

void WorldGameObjectResourceResolverMediator::configLoaded(bool ok, const Text& text) {
    // The second test lets one outcome through per load; a further event would find configLoading_
    // false and stop here.
    if (disposed_ || !configLoading_) return;
    configLoading_ = false;
    // Set on failure too, which is what keeps getConfig from loading again.
    configLoaded_ = true;
    if (!ok) {
        log().info("config load error {0}", {Value(text)});
        hideIndicator(CONFIG);
        answerConfigCallers(false);
        return;
    }
    log().debug("config load complete");
    hideIndicator(CONFIG);
    bool parsed = true;
    // The first five characters alone decide the format. XML without a declaration, or with a
    // blank before it, goes to the JSON parser and ends as a failed decoding.
    if (text.view().rfind("<?xml", 0) == 0) {
        pugi::xml_document document;
        // pugixml only checks that the document is well formed; the value kept is built from the
        // original text.
        const auto result = document.load_buffer(text.data(), text.view().size());
        if (result) {
            log().info("config xml \n{0}", {Value(text)});
            config_ = Value(std::make_shared<XmlDocument>(text));
        } else {
            // A declaration without a well-formed document is answered as a failed decoding.
            log().warn("loaded config is a xml or json file \n {0}", {Value(Text(result.description()))});
            config_ = Value(makeObject());
            parsed = false;
        }
    } else {
        try {
            config_ = valueOf(nlohmann::json::parse(text.view()), 0);
            log().info("config json object \n{0}", {config_});
        } catch (const std::exception& e) {
            log().warn("loaded config is a xml or json file \n {0}", {Value(Text(e.what()))});
            // From here on config_ is no longer undefined: callers already waiting get a fault,
            // while a later getConfig returns this empty object.
            config_ = Value(makeObject());
            parsed = false;
        }
    }
    answerConfigCallers(parsed);
}

// Expects config_ to be final, as it is the payload on success. The pending error is emptied,
// released and reset before the first responder runs, so one that calls getConfig again sees the
// finished state.
void WorldGameObjectResourceResolverMediator::answerConfigCallers(bool ok) {
    log().debug("updatePendingConfig {0}", {Value(ok)});
    if (!configPending_) return;
    const auto responders = configPending_->responders();
    configPending_->state()->responders.clear();
    ObjectPoolManager::releaseItemPendingError(*configPending_);
    configPending_.reset();
    for (const auto& responder : responders) {
        if (!responder) continue;
        if (ok)
            responder->result(resolverResult(config_));
        else
            responder->fault(resolverFault(Text("config.error"), "config for item " + identifier() + " error"));
    }
}

// Sends two events of the same type, for example "startLoading_config": first one that listeners
// can prevent, then a relay that goes out whatever they decided. Preventing the first suppresses
// only the GUI loader.
void WorldGameObjectResourceResolverMediator::showIndicator(std::string_view kind) {
    auto context = facade();
    if (!context) return;
    const std::string type = "startLoading_" + std::string(kind);
    const bool proceed = context->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(type), Value(), false, true));
    context->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text(type)));
    if (!proceed || !gui_) return;
    gui_->as<IGuiManager>().showModuleLoader(Text("world game object " + std::string(kind)));
    // Remembered only when the loader was really shown, so that hideIndicator makes exactly one
    // matching hide call.
    shownIndicators_.emplace(kind);
}

// The stop events go out even if no loader was shown, so listeners that saw the start also hear of
// the end.
void WorldGameObjectResourceResolverMediator::hideIndicator(std::string_view kind) {
    auto context = facade();
    if (!context) return;
    const std::string type = "stopLoading_" + std::string(kind);
    context->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(type), Value(), false, true));
    context->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text(type)));
    // Only an indicator this resolver showed is counted down: a prevented start showed none.
    if (!shownIndicators_.erase(std::string(kind)) || !gui_) return;
    gui_->as<IGuiManager>().hideModuleLoader(Text("world game object " + std::string(kind)));
}

}  // namespace kalvo
