#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>

#include "framework/creatorAvatar/threeDee/BuiltinAnimations.h"
#include "platform/events/EventDispatcher.h"
#include "platform/threed/Model.h"
#include "platform/value/Text.h"

namespace kalvo {

class IRenderConfig;
class ILineItem;
class AnimationDownload;
namespace platform {
class URLLoader;
}

// Loads one animation (a COLLADA animation file) from the best source there is: a test archive,
// the animation resource of the avatar's animation product, an archive at a path (a special
// dance, a pet's archive) or an archive built into the client. A download that is missing or
// malformed falls back to the built-in archive. Built models are kept for the whole runtime
// under a key of the configuration's sex and the product, the path or the action, so the next
// load of the same animation is served at once, inside `load`.
//
// Events: "complete" once `dae` holds the model; "animationLoadFailed" when the load ends
// without one (no source, no usable download and no built-in archive, a built-in archive that
// cannot be read), with the reason in failureReason(). A load from the cache or the built-in
// archive ends inside `load`; a download ends in a later turn.
class AnimationLoader : public platform::EventDispatcher {
public:
    static constexpr const char* LOAD_FAILED = "animationLoadFailed";
    using Cache = std::map<std::string, std::shared_ptr<platform::threed::Model>>;

    AnimationLoader(std::shared_ptr<IRenderConfig> renderConfig, uint32_t changeId);
    ~AnimationLoader() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The models built so far in this runtime, by cache key; never emptied.
    static Cache& DAE_CACHE();
    // The key a load with these arguments is kept under: the sex and the product's sku with a
    // line item, else the archive path, else the sex and the animation name with a built-in
    // archive; empty for none (the model is not kept). The test path never takes part.
    static std::string cacheKey(const IRenderConfig* renderConfig, const Text& animationName,
                                const std::shared_ptr<ILineItem>& lineItem, const Text& archivePath,
                                EmbeddedArchive builtin);

    // Starts the one load of this loader.
    void load(Text animationName, Text testPath = {}, std::shared_ptr<ILineItem> lineItem = nullptr,
              Text archivePath = {}, EmbeddedArchive builtin = {});

    const std::shared_ptr<platform::threed::Model>& dae() const { return dae_; }
    const std::shared_ptr<IRenderConfig>& renderConfig() const { return renderConfig_; }
    uint32_t changeId() const { return changeId_; }
    const Text& animationName() const { return animationName_; }
    bool isTestAnimation() const { return isTestAnimation_; }
    const std::string& failureReason() const { return failureReason_; }
    const std::string& key() const { return key_; }

    // Drops the model, the configuration, the path, the line item and the built-in archive;
    // nothing is sent afterwards.
    void dispose();

private:
    friend class AnimationDownload;
    void loadFromLineItem();
    void fetchArchive(const Text& path);
    void archiveArrived(const Text& path, const std::string& bytes);
    void resourceArrived(const std::string& bytes);
    void resourceFailed();
    void readArchive(std::span<const uint8_t> bytes, const std::string& reasonIfMalformed, bool fallbackOnFailure);
    bool build(const std::string& xml, std::string& failure);
    void fallback(const std::string& reason);
    void complete();
    void fail(const std::string& reason);

    std::shared_ptr<IRenderConfig> renderConfig_;
    uint32_t changeId_;
    Text animationName_;
    Text archivePath_;
    std::shared_ptr<ILineItem> lineItem_;
    EmbeddedArchive builtin_;
    std::string key_;
    bool isTestAnimation_ = false;
    std::shared_ptr<platform::threed::Model> dae_;
    std::string failureReason_;
    std::shared_ptr<platform::URLLoader> fetch_;
    std::shared_ptr<AnimationDownload> download_;
    bool started_ = false;
    bool disposed_ = false;
};

using AnimationLoaderPtr = std::shared_ptr<AnimationLoader>;

}  // namespace kalvo
