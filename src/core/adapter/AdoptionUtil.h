#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "callproxy/Contexts.gen.h"
#include "core/adapter/ClipAccessPolicy.h"
#include "core/adapter/ClipLoaderInfo.h"
#include "platform/display/Stage.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

class IContextFacade;
class IMediator;
class ILocaleBundles;
class SimpleAdopter;

// Recognises content clips that answer the handshake and adopts them: into a child context of
// their own, into an existing context (a room object's), or without a context. One per runtime,
// made on first use; it also keeps what adopters of the runtime share (the stage, the locale
// bundles, the access rules for clips, where debug alerts go).
class AdoptionUtil {
public:
    static constexpr std::string_view kDefaultDeclaration = contexts::Adopter;
    // What alerts show: text at a LogLevel (the alert mask applies on the way).
    using AlertHandler = std::function<void(uint32_t level, const Text& text)>;

    AdoptionUtil();
    static AdoptionUtil& getInstance();

    // Registers an adopter in facade's context (which must be initialized) and returns it;
    // null when the clip is not adoptable. inventoryInfo gives the object URI ("uri") and the
    // SKU ("sku").
    std::shared_ptr<IMediator> adoptIntoContext(const std::shared_ptr<IContextFacade>& facade,
                                                const ClipLoaderInfoPtr& loaderInfo, const Text& uid = Text(),
                                                const std::shared_ptr<Object>& inventoryInfo = nullptr);
    // A child context "<parent uri>::<uid>" extending the caller's declaration, else the clip's,
    // else "com.kalvo::Adopter", with the adopter as its first member; null when not adoptable.
    std::shared_ptr<IContextFacade> adopt(const std::shared_ptr<IContextFacade>& parent,
                                          const ClipLoaderInfoPtr& loaderInfo, const Text& declarationName = Text(),
                                          const Text& uid = Text(),
                                          const std::shared_ptr<Object>& inventoryInfo = nullptr);
    // An adopter in no context (so it never starts the clip); null when not adoptable.
    std::shared_ptr<SimpleAdopter> adoptSimple(const ClipLoaderInfoPtr& loaderInfo, const Text& uid = Text(),
                                               const Text& objectUri = Text());

    // A new uid, unique in this runtime.
    Text makeUid();

    ClipAccessPolicy& accessPolicy() { return policy_; }
    void setAlertHandler(AlertHandler handler) { alert_ = std::move(handler); }
    void showAlert(uint32_t level, const Text& text) const;
    void setLocaleBundles(std::shared_ptr<ILocaleBundles> bundles) { bundles_ = std::move(bundles); }
    const std::shared_ptr<ILocaleBundles>& localeBundles() const { return bundles_; }
    void setStage(const StagePtr& stage) { stage_ = stage; }
    StagePtr stage() const { return stage_.lock(); }
    const IKalvoLogger& logger() const { return *logger_; }

private:
    struct Handshake {
        bool adoptable = false;
        Value announced;
    };
    static Handshake handshake(const ClipLoaderInfo& info);

    std::shared_ptr<IKalvoLogger> logger_;
    uint64_t nextUid_ = 0;
    ClipAccessPolicy policy_;
    AlertHandler alert_;
    std::shared_ptr<ILocaleBundles> bundles_;
    std::weak_ptr<Stage> stage_;
};

}  // namespace kalvo
