/*
 * Moves a pet clip between a drawn placeholder and its real look. A new directory from the profile
 * raises shadow_ and is then handed to the base class. setMc only notes that a look arrived, and
 * applyActionDisplayData ends the shadow after the base class has applied it. A failed file ends
 * the wait too, but leaves the placeholder standing.
 */
#include "module/world2/avatar/view/PetAvatarMc.h"

#include "domain/profile/PetProfile.gen.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"

namespace kalvo {

// The base class is built before pet_, so it gets a copy of the pointer and only the member takes
// it by move.
PetAvatarMc::PetAvatarMc(std::shared_ptr<World2PetAvatarImplImpl> pet, std::shared_ptr<Queue> loadingQueue)
    : BaseAvatarMC(pet, std::move(loadingQueue)), pet_(std::move(pet)) {
    setQueuePriority(kQueuePriority);
    // Pet looks live in their owners' directories, written by clients.
    setSwfCheckUp(true);
    if (pet_) setProfileId(pet_->profileId());
    placed_ = addEventListener(Text(Event::ADDED), [this](Event& e) {
        if (e.target() == this && shadow_) showShadowFigure();
    });
}

PetAvatarMc::~PetAvatarMc() = default;

// Setting the same profile again keeps the listener but still compares the directory. A null
// profile ends the listening and leaves the clip's present directory as it is.
void PetAvatarMc::setBaseProfileInfo(std::shared_ptr<BasePetProfile> info) {
    if (info != baseProfileInfo_) {
        dirListener_.reset();
        baseProfileInfo_ = std::move(info);
        // The profile cache and the look repair change the directory in place.
        if (baseProfileInfo_)
            dirListener_ =
                baseProfileInfo_->addEventListener(Text("avatarDirChanged"), [this](Event&) { applyDirectory(); });
    }
    applyDirectory();
}

void PetAvatarMc::applyDirectory() {
    if (!baseProfileInfo_) return;
    const Text& dir = baseProfileInfo_->avatarDir();
    if (dir.isNull() || dir.empty() || dir == avatarDir()) return;
    // Must come before setAvatarDir: setMc notes a look only while shadow_ is set.
    startShadow();
    setAvatarDir(dir);
}

void PetAvatarMc::startShadow() {
    shadow_ = true;
    lookShown_ = false;
    if (parentRaw()) showShadowFigure();
}

void PetAvatarMc::showShadowFigure() {
    if (mc() || shadowFigure_) return;
    auto figure = std::make_shared<Shape>();
    Graphics& g = figure->graphics();
    // A grey lump on a shadow, drawn upward from the feet.
    g.beginFill(0x000000, 0.25);
    g.drawEllipse(-kShadowWidth / 2, -5, kShadowWidth, 10);
    g.endFill();
    g.beginFill(0x808080, 0.6);
    // With width 36 and height 30 the body spans x from -14.4 to 14.4 and y from -30 to 0.
    g.drawEllipse(-kShadowWidth * 0.4, -kShadowHeight, kShadowWidth * 0.8, kShadowHeight);
    g.endFill();
    shadowFigure_ = figure;
    mcContainer().addChildAt(figure, 0);
    setMcHeight(kShadowHeight);
    buildFrontier();
}

void PetAvatarMc::removeShadowFigure() {
    if (!shadowFigure_) return;
    auto figure = std::move(shadowFigure_);
    shadowFigure_.reset();
    if (auto parent = figure->parent()) parent->removeChild(figure);
}

void PetAvatarMc::stopShadow() {
    // Done even when shadow_ is already down, because swfIOError clears the flag and leaves the
    // figure.
    removeShadowFigure();
    if (!shadow_) return;
    shadow_ = false;
    runAfterShadow();
}

void PetAvatarMc::setMc(MovieClipPtr value) {
    if (value && shadow_) lookShown_ = true;
    BaseAvatarMC::setMc(std::move(value));
}

void PetAvatarMc::applyActionDisplayData(bool fileChanged) {
    BaseAvatarMC::applyActionDisplayData(fileChanged);
    if (lookShown_) {
        lookShown_ = false;
        stopShadow();
    }
}

std::string PetAvatarMc::filesFolder() const {
    std::string folder = avatarDir().str();
    // A directory that already names the files' folder is taken as it is.
    constexpr std::string_view kSwf = "/swf";
    // "pets/7" becomes "pets/7/swf", while "pets/7/swf" stays. The size test comes first because
    // the subtraction would wrap on a shorter text.
    if (folder.size() < kSwf.size() || folder.compare(folder.size() - kSwf.size(), kSwf.size(), kSwf) != 0)
        folder += kSwf;
    return folder;
}

void PetAvatarMc::swfIOError(const std::string& url) {
    BaseAvatarMC::swfIOError(url);
    // A missing look keeps the placeholder; what waited for the look runs now.
    if (!shadow_ || avatarDir().isNull() || url.rfind(avatarDir().str() + "/", 0) != 0) return;
    shadow_ = false;
    runAfterShadow();
}

void PetAvatarMc::dispose() {
    placed_.reset();
    dirListener_.reset();
    baseProfileInfo_.reset();
    removeShadowFigure();
    BaseAvatarMC::dispose();
}

}  // namespace kalvo
