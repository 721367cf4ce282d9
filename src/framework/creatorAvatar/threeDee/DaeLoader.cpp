/*
 * Turns one mesh resource of an avatar component into a model and reports the result as an event.
 * The constructor resolves the resource, start() requests its bytes, and arrived() unpacks them,
 * parses the COLLADA text and builds the model. Failures met on the way go through fail(), and
 * both outcomes leave through send(), which dispatches on a later turn of the event loop. After
 * dispose() no event is sent.
 */
#include "framework/creatorAvatar/threeDee/DaeLoader.h"

#include <span>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/AppearanceRules.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/threed/MeshContainer.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.threeDee::DaeLoader");
    return log;
}

}  // namespace

std::shared_ptr<DaeLoader> DaeLoader::make(std::shared_ptr<AvatarComponent> component, Text meshType, Text daeToDelete,
                                           bool useBuiltinAnimations) {
    auto loader = std::make_shared<DaeLoader>(std::move(component), std::move(meshType), std::move(daeToDelete),
                                              useBuiltinAnimations);
    // Kept out of the constructor because start() needs weak and shared pointers to this object,
    // which exist only once a shared_ptr owns it.
    loader->start();
    return loader;
}

DaeLoader::DaeLoader(std::shared_ptr<AvatarComponent> component, Text meshType, Text daeToDelete,
                     bool useBuiltinAnimations)
    : component_(std::move(component)),
      meshType_(std::move(meshType)),
      daeToDelete_(std::move(daeToDelete)),
      useBuiltinAnimations_(useBuiltinAnimations) {
    // Each step of the lookup depends on the one before. Where a link is missing, resource_ stays
    // null and the constructor still succeeds; start() then reports the failure as an event.
    if (!component_) return;
    if (component_->type()) acType_ = component_->type()->val();
    if (auto ref = component_->mesh()) mesh_ = AppearanceRules::referencedObject(*ref).as<AvatarMesh>();
    if (mesh_ && mesh_->meshResources())
        if (const Value* v = mesh_->meshResources()->members().find(meshType_.view()))
            resource_ = v->as<ResourceRefImpl>();
    if (resource_) meshId_ = resource_->uri();
}

DaeLoader::~DaeLoader() = default;

void DaeLoader::start() {
    if (!resource_) {
        fail("no mesh resource under " + meshType_.str());
        return;
    }
    // A strong pointer in the listeners would form a cycle, since loader_ holds the URLLoader and
    // that holds its listeners.
    auto weak = weakOf(this);
    // A plain loader of the reference's own, outside the shared loading queue.
    auto factory = [weak] {
        auto loader = std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
        // The body may be an archive, so it has to arrive as raw bytes.
        loader->dataFormat = platform::URLLoaderDataFormat::Binary;
        // Registered for the loader's whole life: they reach this loader only weakly.
        loader
            ->addEventListener(Text(platform::Event::COMPLETE),
                               platform::weaklyGuarded(
                                   weak, [](DaeLoader& s) { return !s.disposed_ && s.loader_; },
                                   [](DaeLoader* self) { self->arrived(self->loader_->bytes()); }))
            .detach();
        // This guard does not ask for loader_, because the error text comes from the event itself,
        // whereas completion reads its bytes through loader_.
        loader
            ->addEventListener(Text(platform::IOErrorEvent::IO_ERROR),
                               platform::weaklyGuarded(
                                   weak, [](DaeLoader& s) { return !s.disposed_; },
                                   [](DaeLoader* self, platform::Event& e) {
                                       const std::string error = static_cast<platform::IOErrorEvent&>(e).text.str();
                                       logger()->debug("ZIPERROR " + error);
                                       self->fail("the mesh resource could not be fetched: " + error);
                                   }))
            .detach();
        return loader;
    };
    // Registers this object with the resource under the same pointer that dispose() later uses to
    // disassociate it.
    loader_ = resource_->getLoader<platform::URLLoader>(shared_from_this(), 0, nullptr, factory);
    if (!loader_) fail("no loader for " + meshId_.str());
}

// The span only borrows the loader's bytes, so they must outlive the read. No text in the
// container or a ColladaError from the parser ends in fail(); otherwise a model is sent.
void DaeLoader::arrived(const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto container = platform::threed::MeshContainer::read(std::span<const uint8_t>(data, bytes.size()));
    if (!container.text) {
        // Only an archive without a model in it is also shown as an error text, and only if an
        // error manager is available. The failure event follows in either case.
        if (container.kind == platform::threed::MeshContainer::Kind::Archive) {
            const std::string text =
                "Mesh " + (mesh_ ? mesh_->id().str() : std::string()) + " has no valid zip file (dae missing in zip)";
            if (auto errors = Contexts::available(contexts::ErrorManager))
                errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG, Text(text));
        }
        fail(container.failure);
        return;
    }
    std::shared_ptr<platform::threed::ColladaDocument> document;
    try {
        document = platform::threed::ColladaDocument::parse(*container.text);
    } catch (const platform::threed::ColladaError& e) {
        logger()->debug(std::string("\tERROR LOADING COLLADA FILE ") + e.what());
        fail(e.what());
        return;
    }
    auto dae = std::make_shared<KalvoDAE>(document, component_, meshType_, useBuiltinAnimations_);
    // Set before sending, so listeners find the same name on the model as in the event's meshId.
    dae->fileName = meshId_;
    send(std::make_shared<DAELoadedEvent>(Text(DAELoadedEvent::DAE_LOADED), dae, meshId_, daeToDelete_));
}

void DaeLoader::fail(const std::string& reason) {
    send(std::make_shared<DAELoadedEvent>(Text(DAELoadedEvent::DAE_LOAD_FAILED), nullptr, meshId_, daeToDelete_,
                                          Text(reason)));
}

void DaeLoader::send(std::shared_ptr<DAELoadedEvent> event) {
    // Never inside the call that started the load: its caller listens only afterwards.
    auto weak = weakOf(this);
    // With an unknown mesh type, for example, start() fails while make() is still running; the
    // queued event reaches listeners added after make() returns. The closure keeps the event alive
    // but not this object, so the event is dropped if the object is gone or disposed by then.
    platform::EventLoop::current().later(platform::weaklyGuarded(
        weak, [](DaeLoader& s) { return !s.disposed_; }, [event](DaeLoader* self) { self->dispatchEvent(event); }));
}

// Repeated calls do nothing. The flag is set first, so a callback arriving during the teardown is
// already ignored. It must run while a shared_ptr still owns the object, as shared_from_this()
// would throw in the destructor.
void DaeLoader::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (resource_) resource_->disassociateObjectAndLoader(shared_from_this());
    loader_.reset();
    mesh_.reset();
}

}  // namespace kalvo
