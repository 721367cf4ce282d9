/*
 * Builds the surroundings in which the apps' VIP dialog is tested: a client on a small stage, a
 * signed-on user and a GUI manager that keeps dialogs on that stage. User data, base profile and
 * record are shared objects, so a test changes the status or the balance in place while the client
 * runs. Dialog calls go to the same log as the client's own, which lets a test count them. The
 * store provider is installed globally and taken out again when a test ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/loader/LoaderSettings.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "platform/display/MouseEvent.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingStore.h"

namespace kalvo::premiumMembership::testing {

using kalvo::testing::RecordingStore;

// Collects the events of one type that reach a dispatcher, in order.
struct Heard {
    // The listener writes through this, so the object has to stay at its address while it is
    // subscribed. The very event is kept, not a copy, which requires that it is already owned by a
    // shared pointer when it is dispatched.
    Heard(platform::EventDispatcher& source, const char* type) {
        subscription =
            source.addEventListener(Text(type), [this](Event& e) { events.push_back(e.shared_from_this()); });
    }
    // A copy would hear nothing of its own, since the listener knows only the first object's
    // address. Deleting these also takes away the implicit moves.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    std::vector<std::shared_ptr<Object>> events;
    // Declared after the vector and therefore destroyed before it.
    Subscription subscription;
};

// The modal layer of the GUI manager on the test stage: dialogs really go on and off the stage,
// each call recorded; the stage size it reports is the device screen's.
class DialogLayer : public ControllerMediator, public Recording<IGuiManager> {
public:
    DialogLayer(platform::Stage& stage, std::shared_ptr<CallLog> log) : stage_(stage), log_(std::move(log)) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The four flags are ignored. A dialog that is no DisplayObject is still logged but never
    // reaches the stage.
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        log_->append("addModalDialog");
        if (auto shown = std::dynamic_pointer_cast<DisplayObject>(dialog)) stage_.addChild(shown);
    }
    // Logged even when the dialog is not on the stage, so the log counts requests and not actual
    // removals.
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        log_->append("removeModalDialog");
        if (auto shown = std::dynamic_pointer_cast<DisplayObject>(dialog); shown && shown->parent())
            shown->parent()->removeChild(shown);
    }
    double stageWidth() override { return screenWidth; }
    double stageHeight() override { return screenHeight; }

    // Independent of the 360 by 640 stage that the client is built on.
    double screenWidth = 1080;
    double screenHeight = 2340;

private:
    // Held by reference: the stage has to outlive this layer.
    platform::Stage& stage_;
    std::shared_ptr<CallLog> log_;
};

// A client under test on a stage, the signed-on user (profile 4711, VIP status
// NONE, on a Linux desktop), the modal layer of the GUI manager and the "world", "billing" and "toolbar" texts the VIP
// dialog of the apps reads.
class AppsTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4711;

    // The members, the client included, are built before this body runs. The user therefore has to
    // be complete before it is handed to the client below, and the contexts a test adds later find
    // everything in place.
    AppsTest() {
        LoaderSettings::get().operatingSystem = "Linux 6.1";
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        base->setProfileId(static_cast<uint32_t>(kOwnId));
        base->setVipStatus(VipStatus::NONE);
        profile->setBaseProfileInfo(base);
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        client.user(std::make_shared<UserData>(record))
            .shell(gui)
            .texts("world", {{"mobileVipGoldBundle_12", "1 year"},
                             {"mobileVipGoldBundle_1", "1 month"},
                             {"mobileVipGoldBundle_X", "{0} months"},
                             {"mobileVipBundlePricePerMonth", "{0} per month"},
                             {"mobileVipBundleSaving", "Save {0}%"},
                             {"cancelConfirmationButton", "Manage"},
                             {"mobileStore_ios", "App Store"},
                             {"mobileStore_google", "Google Play"}})
            .texts("toolbar",
                   {{"currencySeperator", ","}, {"amountText_coins", "Coins"}, {"amountText_coins_one", "Coin"}});
    }
    // The provider is global, so a store left installed would still be there for the next test.
    ~AppsTest() override { billing::MobileBillingProvider::install(nullptr); }

    // Compares by text and yields null for a name that is not in the list, so a misspelt status in
    // a test sets a null status.
    static std::shared_ptr<VipStatus> status(std::string_view value) {
        for (const auto& s :
             {VipStatus::NONE, VipStatus::VIP, VipStatus::GOLD_VIP, VipStatus::HIDDEN, VipStatus::HIDDEN_GOLD})
            if (s->val().view() == value) return s;
        return nullptr;
    }
    void setOwnStatus(std::string_view value) { base->setVipStatus(status(value)); }

    // A store offer: months, price in hundredths, the store's price text, coins and saving.
    static std::shared_ptr<SubscriptionBundleAir> offer(int32_t months, double price, const char* shown = "",
                                                        double saving = 0, bool active = false, int32_t coins = 100) {
        // For example, offer(12, 6000, "60,00 €", 0.5) has the shop id "gold_12". The id comes
        // from the months alone, so two offers of equal length share it.
        auto b = std::make_shared<SubscriptionBundleAir>();
        b->shopID = Text("gold_" + std::to_string(months));
        b->durationMonth = months;
        b->price = price;
        b->mobilePrice = Text(shown);
        b->currencySymbol = Text("€");
        b->saving = saving;
        b->active = active;
        b->coins = coins;
        return b;
    }
    // Dispatched straight to the target, so neither its position nor its layout matters.
    static void click(platform::EventDispatcher& target) {
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }
    // Returned so that a test can fill in offers and answer purchases. The tests install it before
    // they start the dialog's context.
    std::shared_ptr<RecordingStore> installStore() {
        auto store = std::make_shared<RecordingStore>();
        billing::MobileBillingProvider::install(store);
        return store;
    }

    // Has to stay ahead of log and gui, whose initialisers read from it.
    kalvo::testing::ClientUnderTest client{kalvo::testing::ClientUnderTest::OnStage{360, 640}};
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<CallLog> log = client.log();
    std::shared_ptr<DialogLayer> gui = std::make_shared<DialogLayer>(client.ui().stage(), log);
};

}  // namespace kalvo::premiumMembership::testing
