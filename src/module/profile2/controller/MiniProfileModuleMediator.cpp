/*
 * Fills a mini profile tab with text entries, one for each row of a small field table.
 * initialize() finds the shown profile through the window's ProfileProxy2 and the profile cache,
 * and gives every entry the same profile and the same editing right. The entries are kept in
 * entries_ as well as in the view, so that dispose() can close each of them.
 */
#include "module/profile2/controller/MiniProfileModuleMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/UserProfileData.h"
#include "domain/forms/Forms.gen.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/MiniProfileEntryEditableRichText.h"
#include "platform/ui/containers/Box.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

MiniProfileModuleMediator::MiniProfileModuleMediator(std::string_view name, bool own)
    : ProfileModuleMediator(name, texts::prfile::tab_miniProfile), own_(own) {}

MiniProfileModuleMediator::~MiniProfileModuleMediator() = default;

std::shared_ptr<platform::UIComponent> MiniProfileModuleMediator::getViewComponent() {
    if (!view_) {
        view_ = std::make_shared<platform::VBox>();
        view_->setName(getMediatorName());
        view_->setPercentWidth(100);
    }
    return view_;
}

void MiniProfileModuleMediator::initialize() {
    getViewComponent();
    auto context = facade();
    auto model =
        context ? std::dynamic_pointer_cast<ProfileProxy2>(context->retrieveProxy(Text(ProfileProxy2::NAME))) : nullptr;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    // Without the proxy or the cache the tab stays an empty box, as the entries are only made
    // further down.
    if (!model || !cache) return;
    auto bundle = cache->getUserProfileData(model->profileId, context);
    // The profile may be null, either for want of a bundle or because the read fell back to
    // nullptr; the entries are made all the same.
    auto profile = bundle ? readOr([&] { return bundle->profileInfo(); }, nullptr) : nullptr;
    // Pairs the property an entry displays with the form class that belongs to it; a further text
    // would need one more row here.
    const std::pair<const char*, MiniProfileEntryEditableRichText::FormClass> fields[] = {
        {"aboutMe", MiniProfileEntryEditableRichText::formClassOf<ProfileAboutMeForm>()},
        {"filmAndMusic", MiniProfileEntryEditableRichText::formClassOf<ProfileMyMusicAndMyFilmsForm>()},
        {"flirtInfo", MiniProfileEntryEditableRichText::formClassOf<ProfileFlirtInformationForm>()},
    };
    for (const auto& [field, form] : fields) {
        auto entry = std::make_shared<MiniProfileEntryEditableRichText>();
        entry->formClass = form;
        entry->setDisplayedProperty(Text(field));
        entry->setHasEditingRights(own_);
        entry->setProfileInfo(profile);
        view_->addChild(entry);
        entries_.push_back(entry);
    }
}

void MiniProfileModuleMediator::dispose() {
    for (const auto& entry : entries_) entry->close();
    entries_.clear();
}

}  // namespace kalvo
