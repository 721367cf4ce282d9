#pragma once

#include <memory>

#include "framework/creatorAvatar/threeDee/DAELoadedEvent.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

class ResourceRefImpl;
namespace platform {
class URLLoader;
}

// Fetches one component's mesh resource under a mesh key and builds its model: the container
// by the first bytes ("CH" and zlib, "<" and text, else a ZIP with a ".dae" entry). Sends
// "daeLoaded" with the model, or "daeLoadFailed" when the load ends without one (no resource,
// a failed fetch, no COLLADA entry, a document that cannot be read), always in a later turn.
// Made with make(), which starts the fetch.
class DaeLoader : public platform::EventDispatcher {
public:
    static std::shared_ptr<DaeLoader> make(std::shared_ptr<AvatarComponent> component, Text meshType,
                                           Text daeToDelete = {}, bool useBuiltinAnimations = false);
    DaeLoader(std::shared_ptr<AvatarComponent> component, Text meshType, Text daeToDelete, bool useBuiltinAnimations);
    ~DaeLoader() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarComponent>& avatarComponent() const { return component_; }
    const std::shared_ptr<AvatarMesh>& mesh() const { return mesh_; }
    const Text& meshType() const { return meshType_; }
    // The component type's value.
    const Text& acType() const { return acType_; }
    // The mesh resource's name: the map's key.
    const Text& meshId() const { return meshId_; }
    const Text& daeToDelete() const { return daeToDelete_; }
    void setDaeToDelete(Text key) { daeToDelete_ = std::move(key); }
    bool useBuiltinAnimations() const { return useBuiltinAnimations_; }

    // Stops listening to the fetch; nothing more is sent.
    void dispose();

private:
    void start();
    void arrived(const std::string& bytes);
    void fail(const std::string& reason);
    void send(std::shared_ptr<DAELoadedEvent> event);

    std::shared_ptr<AvatarComponent> component_;
    std::shared_ptr<AvatarMesh> mesh_;
    Text meshType_;
    Text acType_;
    Text meshId_;
    Text daeToDelete_;
    bool useBuiltinAnimations_;
    std::shared_ptr<ResourceRefImpl> resource_;
    std::shared_ptr<platform::URLLoader> loader_;
    bool disposed_ = false;
};

using DaeLoaderPtr = std::shared_ptr<DaeLoader>;

}  // namespace kalvo
