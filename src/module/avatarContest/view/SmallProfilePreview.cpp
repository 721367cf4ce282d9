/*
 * Shows a profile picture by id in two stages: the setter only records the id, and the next commit
 * asks the profile host for the profile and hands it to the image. If the profile is still
 * loading, the host throws and the same lookup runs again when it arrives; until then the image
 * keeps what it showed.
 */
#include "module/avatarContest/view/SmallProfilePreview.h"

#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.api.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

SmallProfilePreview::SmallProfilePreview() : BackgroundContainer(Text("brightToDarkGradient1")) {
    setName(Text("smallProfilePreview"));
    setWidth(SIZE);
    setHeight(SIZE);
    picture_ = std::make_shared<ProfileImage>();
    picture_->setName(Text("profileImage"));
}

void SmallProfilePreview::setProfileId(int32_t id) {
    if (id == profileId_) return;
    profileId_ = id;
    profileIdChanged_ = true;
    invalidateProperties();
    dispatchEvent(std::make_shared<platform::Event>(Text("propertyChange")));
}

void SmallProfilePreview::createChildren() {
    BackgroundContainer::createChildren();
    addChild(picture_);
}

void SmallProfilePreview::commitProperties() {
    BackgroundContainer::commitProperties();
    if (!profileIdChanged_) return;
    profileIdChanged_ = false;
    showProfileOf(profileId_);
}

void SmallProfilePreview::showProfileOf(int32_t id) {
    auto host = ProfileHost::getInstance();
    // An id of 0 or below, or no host, empties the picture, so setting 0 is the way to clear the
    // frame.
    if (!host || id <= 0) {
        picture_->setProfileInfo(nullptr);
        return;
    }
    try {
        picture_->setProfileInfo(host->getBaseProfileInfo(id, true));
    } catch (const ItemPendingError& pending) {
        // Shown only while the id is still the one asked for: a later id wins.
        auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        // The delivered value is ignored and the host asked again. A failed load does nothing, so
        // the former picture stays.
        wait.addResponder(makeResponder(platform::weaklyGuarded(
                                            weak, [id](SmallProfilePreview& s) { return s.profileId_ == id; },
                                            [id](SmallProfilePreview* self, const Value&) { self->showProfileOf(id); }),
                                        [](const Value&) {}));
    }
}

void SmallProfilePreview::updateDisplayList(double w, double h) {
    BackgroundContainer::updateDisplayList(w, h);
    // One unit of frame remains on each side: 1 + 30 + 1 = 32.
    picture_->move(1, 1);
    picture_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
}

}  // namespace kalvo
