/*
 * Makes the booth's views and answers their questions to the client. The chooser and the picture
 * panel get this object as their host, together with the lists, colour or picture area of the
 * window. Their calls come back through the host methods, which look up the needed context at each
 * call and do without it when it is absent.
 */
#include "module/snapshot/BoothPanels.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/utils/ProfileOpeningOptions.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/snapshot/SnapshotWindow.h"
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/curtains/CurtainSources.h"
#include "module/snapshot/picture/TakePictureComponent.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo::snapshot {

std::shared_ptr<platform::UIComponent> BoothPanels::makeCurtainView(const Value& img, SnapshotWindow&) {
    auto curtain = img.as<CurtainImage>();
    if (!curtain) return nullptr;
    auto view = std::make_shared<CurtainImageComponent>();
    view->setImg(std::move(curtain));
    return view;
}

// Compares the curtain object itself, not its contents: an equal but separate CurtainImage counts
// as another picture.
bool BoothPanels::showsPicture(const platform::UIComponent& view, const Value& img) const {
    const auto* curtainView = dynamic_cast<const CurtainImageComponent*>(&view);
    auto curtain = img.as<CurtainImage>();
    return curtainView && curtain && curtainView->img() == curtain;
}

std::shared_ptr<platform::UIComponent> BoothPanels::makeCurtainChooser(SnapshotWindow& window) {
    auto chooser = std::make_shared<ChangeCurtainsComponent>();
    // The chooser gets a weak pointer, so it does not own its host. It is empty unless a
    // shared_ptr owns this object.
    chooser->setHost(weak_from_this());
    chooser->setBackgrounds(window.backgrounds());
    chooser->setForegrounds(window.foregrounds());
    chooser->setCurrentColor(window.bkgColor());
    return chooser;
}

std::shared_ptr<platform::UIComponent> BoothPanels::makePicturePanel(SnapshotWindow& window) {
    auto panel = std::make_shared<TakePictureComponent>();
    panel->setHost(weak_from_this());
    panel->setTarget(window.picContent());
    return panel;
}

bool BoothPanels::canShareImage() {
    // The has test comes first, so a missing share context answers false and get is not reached.
    return Contexts::has(contexts::Share) && Contexts::get(contexts::Share)->as<IIncentivation>().canShareImage();
}

void BoothPanels::shareImage(const std::shared_ptr<platform::BitmapData>& picture) {
    if (auto proxy = Contexts::available(contexts::Share)) proxy->as<IIncentivation>().shareImage(picture);
}

void BoothPanels::addToAlbum(Value data) {
    if (auto bus = Contexts::available(contexts::WorldBus))
        bus->as<IProfile2Controller>().showProfile(0, Text(), nullptr, Text(ProfileOpeningOptions::OPEN_PHOTOS),
                                                   std::move(data));
}

// The result has two levels: an optional holding a null pointer means no VIP status, an empty
// optional means not known yet. Callers must test the optional before the pointer.
std::optional<std::shared_ptr<VipStatus>> BoothPanels::ownVipStatus() {
    int32_t id = 0;
    if (auto users = Contexts::available(contexts::User))
        if (auto user = users->as<IUserHost>().authUser()) id = user->profileId();
    // The id stays 0 without a user context or a signed-on user, and then no profile is looked up.
    if (id <= 0) return nullptr;
    try {
        auto base = ProfileHost::getInstance()->getBaseProfileInfo(id);
        return base ? base->vipStatus() : nullptr;
    } catch (const platform::ItemPendingError&) {
        // The profile is still pending, so the caller can ask again later.
        return std::nullopt;
    }
}

void BoothPanels::tell(const Text& text) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO, text);
}

void BoothPanels::loadGivenCurtains(std::shared_ptr<platform::ArrayCollection> backgrounds,
                                    std::shared_ptr<platform::ArrayCollection> foregrounds) {
    // The backgrounds are copied here and moved only in the next call, since both calls work on
    // the same list.
    CurtainSources::loadCatalogue(backgrounds, std::move(foregrounds));
    CurtainSources::loadOwnVipBackground(std::move(backgrounds));
}

}  // namespace kalvo::snapshot
