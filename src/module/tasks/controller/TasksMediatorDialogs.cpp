#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/versioning/Versions.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/tasks/Rewards.texts.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/view/DialogReactivation.h"
#include "module/tasks/view/PetLevelUpModalDialog.h"
#include "module/tasks/view/ProgressionDialog.h"
#include "platform/events/Event.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

constexpr const char* kEnergy = "energy";

// What each kind of reward shows: its picture in "reactivationRewards/" and its amount's texts,
// for many and for a single one. A gift of energy shows as energy; any other gift shows its product.
struct RewardKind {
    std::string_view type;
    const char* picture;
    texts::TextRef<1> amount;
    texts::TextRef<1> single;
};
constexpr RewardKind kRewardKinds[] = {
    {RewardType::COINS_VALUE, "coins", texts::toolbar::amount_coins, texts::toolbar::amount_coins_1},
    {RewardType::DIMES_VALUE, "dimes", texts::toolbar::amount_dimes, texts::toolbar::amount_dimes_1},
    {RewardType::FAME_POINTS_VALUE, "famepoints", texts::toolbar::amount_famepoints,
     texts::toolbar::amount_famepoints_1},
    {RewardType::HOME_VALUE_VALUE, "homevalue", texts::toolbar::amount_homevalue, texts::toolbar::amount_homevalue_1},
    {RewardType::SOCIAL_POINTS_VALUE, "socialpoints", texts::toolbar::amount_socialpoints,
     texts::toolbar::amount_socialpoints_1},
    {RewardType::VIP_STATUS_VALUE, "vipstatus", texts::toolbar::amount_vip, texts::toolbar::amount_vip_1},
    {RewardType::FUNCTIONAL_ITEM_VALUE, kEnergy, texts::toolbar::amount_energy, texts::toolbar::amount_energy_1},
};

std::string_view kindOf(const Reward& reward) {
    return reward.type() ? reward.type()->val().view() : std::string_view();
}

std::string_view skuOf(const Reward& reward) {
    return reward.sku().isNull() ? std::string_view() : reward.sku().view();
}

// A gift whose picture and title come from its product.
bool isProductGift(const Reward& reward) {
    return kindOf(reward) == RewardType::GIFT_VALUE && !skuOf(reward).empty() && skuOf(reward) != kEnergy;
}

// The amount's text, or for a single one the text for one when the bundle has it.
template <std::size_t N, class... P>
Text amountText(const texts::TextRef<N>& many, const texts::TextRef<N>& one, double amount, const P&... more) {
    if (amount == 1)
        if (const Text single = one(amount, more...); !single.isNull()) return single;
    return many(amount, more...);
}

std::string faultText(const Value& fault) {
    if (auto event = fault.as<platform::FaultEvent>(); event && event->fault) return event->fault->faultString.str();
    return platform::toDisplayText(fault).str();
}

}  // namespace

// The tasks window closes before a dialog shows. Only a window that was asked to open can be on
// screen, so nothing is asked of it otherwise.
void TasksMediator::closeTasksWindow() {
    if (isOpenTaskDialogOpen_) closeOpenTasks();
}

// --- pet level-up

void TasksMediator::showPetLevelUpBubble(int32_t level, int32_t oldLevel, Text petId, Text petClass) {
    closeTasksWindow();
    auto dialog =
        std::make_shared<PetLevelUpModalDialog>(level, level - oldLevel, std::move(petId), std::move(petClass));
    // Its OK button takes it off the stack again, also once this member is gone.
    dialog->setOnClose([](const std::shared_ptr<platform::IFlexDisplayObject>& shown) {
        if (auto stack = Contexts::available(contexts::GuiManager)) stack->as<IGuiManager>().removeModalDialog(shown);
    });
    if (auto shell = gui()) shell->addModalDialog(dialog);
}

// --- sharing

void TasksMediator::shareDialog(const std::weak_ptr<ProgressionDialog>& weak) {
    auto dialog = weak.lock();
    if (!dialog) return;
    const bool levelUp = dialog->kind() == ProgressionDialog::Kind::LevelUp;
    // Without an active social network there is nothing to post to; the dialog closes all the same.
    auto strategy = SocialNetworkUtils::getPostStrategy(levelUp ? WallPostType::LEVEL_UP : WallPostType::PRESTIGE_UP,
                                                        Text(std::to_string(dialog->level())));
    if (strategy) {
        const std::string abbr = SocialNetworkUtils::socialNetworkInternalAbbr().str();
        const std::string name = levelUp ? "levelUp" : "prestigeUp";
        strategy->imageId = dialog->pic();
        strategy->analyticsTrackPage = Text("/Client/" + abbr + (levelUp ? "POST/LevelUp" : "POST/PrestigeUp"));
        strategy->analyticsTrackingPath = Text("/js/" + abbr + (levelUp ? "Post/levelup_" : "Post/prestigeup_") + abbr);
        strategy->analyticsTrackGenlogAction = TrackUserActionType::VIRAL_HOOK_CLICK;
        strategy->analyticsTrackGenlogObject = Text(name);
        strategy->analyticsTrackGenlogFunnelMeta = Text(name);
        auto parameters = std::make_shared<Object>();
        parameters->set("level", Value(dialog->level()));
        strategy->startPosting(parameters);
    }
    dialog->close();
}

// --- reactivation

TasksMediator::RewardEntry TasksMediator::rewardEntry(
    const Reward& reward, const std::map<std::string, std::shared_ptr<IProduct>>* products) {
    RewardEntry entry;
    const std::string_view kind = kindOf(reward);
    const double amount = reward.amount();
    if (kind == RewardType::GIFT_VALUE && skuOf(reward) != kEnergy) {
        // A gift whose product is not known (no SKU, a failed lookup, a product the shop did not
        // return) shows neither picture nor title.
        std::shared_ptr<IProduct> product;
        if (products && !skuOf(reward).empty())
            if (auto found = products->find(std::string(skuOf(reward))); found != products->end())
                product = found->second;
        if (product)
            if (auto image = ProductRules::image(*product)) entry.pic = image->publicUrl();
        if (products && isProductGift(reward))
            entry.dimension = skuOf(reward).starts_with("FI") ? kFunctionalItemPicture : kGiftPicture;
        const Value title = ProductUtils::getAttributeValue(product.get(), "title", Value(Text("")));
        // A product without a title names none.
        const Text name = platform::coerceText(title);
        entry.rewardText = amountText(texts::toolbar::amount_gift, texts::toolbar::amount_gift_1, amount,
                                      name.isNull() ? Text("") : name);
        return entry;
    }
    const RewardKind* found = nullptr;
    if (kind == RewardType::GIFT_VALUE) found = &kRewardKinds[std::size(kRewardKinds) - 1];  // a gift of energy
    for (const auto& k : kRewardKinds)
        if (k.type == kind) found = &k;
    if (!found) return entry;
    entry.pic = Text(Versions::getVersionedResourcePath(std::string("reactivationRewards/") + found->picture + ".png"));
    entry.rewardText = amountText(found->amount, found->single, amount);
    return entry;
}

void TasksMediator::showReactivationPopup(std::shared_ptr<ArrayCollection> list) {
    closeTasksWindow();
    std::vector<std::shared_ptr<Reward>> rewards;
    if (list)
        for (const auto& item : list->items())
            if (auto reward = item.as<Reward>()) rewards.push_back(reward);
    if (rewards.empty()) return;
    auto skus = std::make_shared<Array>();
    for (const auto& reward : rewards)
        if (isProductGift(*reward)) skus->push(Value(reward->sku()));
    if (skus->length() == 0) {
        showReactivation(rewards, nullptr);
        return;
    }
    auto shop = remote<ShopService>();
    if (!shop) {
        reactivationLookupFailed(rewards, Value(Text("no shop service")));
        return;
    }
    shop->getProductsBySku(
        responder(&TasksMediator::reactivationProducts, &TasksMediator::reactivationLookupFailed, rewards), skus);
}

void TasksMediator::reactivationProducts(const std::vector<std::shared_ptr<Reward>>& rewards, const Value& answer) {
    const Value result = platform::resultOf(answer);
    ValueList items;
    if (auto collection = result.as<ArrayCollection>())
        items = collection->items();
    else if (auto array = result.as<Array>())
        items = array->items();
    std::map<std::string, std::shared_ptr<IProduct>> products;
    for (const auto& item : items)
        if (auto product = std::dynamic_pointer_cast<IProduct>(item.asObject()); product && !product->sku().isNull())
            products[product->sku().str()] = product;
    showReactivation(rewards, &products);
}

// The claimed rewards are the user's all the same: the dialog still shows them, the gifts without
// picture or title.
void TasksMediator::reactivationLookupFailed(const std::vector<std::shared_ptr<Reward>>& rewards, const Value& fault) {
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    if (user && user->hasPrivilege(Text("SHOW_DEBUG_INFO")))
        if (auto errors = available<IErrorManager>(contexts::ErrorManager))
            errors->showErrorText(ErrorLevel::WARNING, Text(faultText(fault)), Text("skuLookupFault in BuySku"));
    showReactivation(rewards, nullptr);
}

void TasksMediator::showReactivation(const std::vector<std::shared_ptr<Reward>>& rewards,
                                     const std::map<std::string, std::shared_ptr<IProduct>>* products) {
    auto dialog = std::make_shared<DialogReactivation>();
    if (products) dialog->dimensions.emplace();
    for (const auto& reward : rewards) {
        RewardEntry entry = rewardEntry(*reward, products);
        // A kind of reward that the dialog does not know has nothing to show.
        if (entry.pic.isNull() && entry.rewardText.isNull()) continue;
        dialog->pics.push_back(entry.pic);
        dialog->rewardTexts.push_back(entry.rewardText);
        if (products) dialog->dimensions->push_back(entry.dimension);
    }
    reactivationListeners_[dialog.get()] =
        dialog->addEventListener(Text(DialogReactivation::CLOSE),
                                 weakly(&TasksMediator::reactivationClosed, std::weak_ptr<DialogReactivation>(dialog)));
    if (auto shell = gui()) shell->addModalDialog(dialog, false, false, false, true);
}

// As a level-up closes: the dialog leaves the modal stack and no level-up shows any more.
void TasksMediator::reactivationClosed(const std::weak_ptr<DialogReactivation>& weak) {
    auto dialog = weak.lock();
    if (!dialog) return;
    reactivationListeners_.erase(dialog.get());
    if (auto shell = gui()) shell->removeModalDialog(dialog);
    isLevelUpVisible_ = false;
}

}  // namespace kalvo
