#include "module/world2/avatar/view/World2AvatarMC.h"

#include "domain/profile/BaseProfile.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "platform/display/Shape.h"

namespace kalvo {

World2AvatarMC::World2AvatarMC(std::shared_ptr<World2AvatarImpl> avatar, std::shared_ptr<Queue> loadingQueue)
    : BaseAvatarMC(avatar, std::move(loadingQueue)), avatar_(std::move(avatar)) {
    setQueuePriority(kQueuePriority);
    // The files come from users' own directories.
    setSwfCheckUp(true);
    if (avatar_) setProfileId(avatar_->profileId());
    // The placeholder needs the clip owned, so it is drawn once the clip is placed.
    placed_ = addEventListener(Text(Event::ADDED), [this](Event& e) {
        if (e.target() == this && shadow_) showShadowFigure();
    });
}

World2AvatarMC::~World2AvatarMC() = default;

void World2AvatarMC::setBaseProfileInfo(std::shared_ptr<BaseProfileInfo> info) {
    if (info == baseProfileInfo_) {
        applyProfile();
        return;
    }
    dirListener_.reset();
    skuListener_.reset();
    baseProfileInfo_ = std::move(info);
    if (baseProfileInfo_) {
        // The profile cache refreshes a cached profile in place.
        dirListener_ = baseProfileInfo_->addEventListener(Text("avatarDirChanged"), [this](Event&) { applyProfile(); });
        skuListener_ =
            baseProfileInfo_->addEventListener(Text("appearanceEffectSkuChanged"), [this](Event&) { applyProfile(); });
    }
    applyProfile();
}

void World2AvatarMC::applyProfile() {
    if (!baseProfileInfo_) return;
    const Text& dir = baseProfileInfo_->avatarDir();
    if (!dir.isNull() && !dir.empty() && dir != avatarDir()) {
        // The new look is not there yet: what follows the shadow waits for it.
        startShadow();
        setAvatarDir(dir);
    }
    setAppearanceEffectSku(baseProfileInfo_->appearanceEffectSku());
}

void World2AvatarMC::startShadow() {
    shadow_ = true;
    lookShown_ = false;
    if (parentRaw()) showShadowFigure();
}

void World2AvatarMC::showShadowFigure() {
    if (mc() || shadowFigure_) return;
    auto figure = std::make_shared<Shape>();
    Graphics& g = figure->graphics();
    // A grey silhouette: the feet's shadow, a body and a head, drawn upward from the feet.
    g.beginFill(0x000000, 0.25);
    g.drawEllipse(-kShadowWidth / 2, -6, kShadowWidth, 12);
    g.endFill();
    g.beginFill(0x808080, 0.6);
    g.drawRoundRect(-kShadowWidth / 4, -kShadowHeight * 0.7, kShadowWidth / 2, kShadowHeight * 0.7, 12, 12);
    g.drawCircle(0, -kShadowHeight * 0.82, kShadowWidth * 0.2);
    g.endFill();
    shadowFigure_ = figure;
    mcContainer().addChildAt(figure, 0);
    setMcHeight(kShadowHeight);
    // The room sorts the avatar by its front line from the start.
    buildFrontier();
}

void World2AvatarMC::removeShadowFigure() {
    if (!shadowFigure_) return;
    auto figure = std::move(shadowFigure_);
    shadowFigure_.reset();
    if (auto parent = figure->parent()) parent->removeChild(figure);
}

std::shared_ptr<Shape> World2AvatarMC::shadowFigure() const {
    return shadowFigure_;
}

void World2AvatarMC::stopShadow() {
    removeShadowFigure();
    if (!shadow_) return;
    shadow_ = false;
    runAfterShadow();
}

void World2AvatarMC::setMc(MovieClipPtr value) {
    // Only the files of the present directory are ever shown.
    if (value && shadow_) lookShown_ = true;
    BaseAvatarMC::setMc(std::move(value));
}

void World2AvatarMC::applyActionDisplayData(bool fileChanged) {
    BaseAvatarMC::applyActionDisplayData(fileChanged);
    // Ended only once the animation stands in its holder with its direction: the held call may
    // put a manipulation container around it.
    if (lookShown_) {
        lookShown_ = false;
        stopShadow();
    }
}

void World2AvatarMC::swfIOError(const std::string& url) {
    BaseAvatarMC::swfIOError(url);
    if (!shadow_ || avatarDir().isNull() || url.rfind(avatarDir().str() + "/", 0) != 0) return;
    shadow_ = false;
    runAfterShadow();
}

void World2AvatarMC::dispose() {
    placed_.reset();
    dirListener_.reset();
    skuListener_.reset();
    removeShadowFigure();
    BaseAvatarMC::dispose();
}

}  // namespace kalvo
