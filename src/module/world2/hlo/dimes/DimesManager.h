#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class DimesAlertWindow;
class DimesBundleWindow;
class DimesExchangeWindow;
class KalvoWindow;
class SortedFunctionalItemsForDimesExchange;

// The member "DimesManager" of "com.kalvo.world2::DimesManager": opens the exchange of
// functional items into dimes, the dime bundles bought with coins and the VIP alert, one dialog
// at a time; talks to the shop and accounting services; and takes the user to the exchange room.
class DimesManager : public ControllerMediator, public IDimesManager {
public:
    static constexpr std::string_view NAME = "DimesManager";
    static constexpr int32_t DIMES_FIX_RATE = 100;
    static constexpr std::string_view ROOMS_BUNDLE = "rooms";
    static constexpr std::string_view TEEN_ROOM_KEY = "Dimex -18: 02_DimesTeen";
    static constexpr std::string_view ADULT_ROOM_KEY = "Dimes +18: 01_Dimes";
    static constexpr std::string_view VIP_ONLY = "IllegalArgument.VipOnly";
    static constexpr std::string_view EXCHANGE_RATE = "IllegalArgument.ExchangeRate";

    DimesManager();
    ~DimesManager() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IDimesManager::desc}; }
    void initialize() override;
    void dispose() override;

    void addExcludedExchangeFIs(Text skus) override;
    void aquireDimes(Text functionalItemSku) override;
    void aquireBundles() override;

    // Whether the room is the exchange room: "1-3029-0" or "1-3206-0-0", alone or followed by "-".
    static bool isDimexRoom(std::string_view roomId);

    // --- state, for tests
    const std::shared_ptr<DimesExchangeWindow>& exchangeWindow() const { return exchangeWindow_; }
    const std::shared_ptr<DimesBundleWindow>& bundleWindow() const { return bundleWindow_; }
    const std::shared_ptr<DimesAlertWindow>& alertWindow() const { return alertWindow_; }
    const std::shared_ptr<SortedFunctionalItemsForDimesExchange>& exchangeRates() const { return exchangeRates_; }
    const Text& currentFi() const { return currentFi_; }

private:
    // Bound as weakly() binds, and doing nothing once the manager is disposed.
    template <class Method, class... Bound>
    auto live(Method method, Bound&&... bound) const {
        return platform::weaklyGuarded(
            weakSelf<DimesManager>(), [](DimesManager& self) { return !self.disposed_; }, method,
            std::forward<Bound>(bound)...);
    }
    // A service answer to `onResult` (with `bound...` first), a fault to onFault; neither after dispose.
    template <class Method, class... Bound>
    std::shared_ptr<IResponder> answer(Method onResult, Bound&&... bound) const {
        return makeResponder(live(onResult, std::forward<Bound>(bound)...), live(&DimesManager::onFault));
    }
    bool hasDialog() const { return exchangeWindow_ || bundleWindow_ || alertWindow_; }
    void menuArrived(const Value& answer);
    void exchangeLoadFailed();
    void ratesLoaded();
    void exchangeFromBar(Event& event);
    void buyFromBar(Event& event);
    void bundlesArrived(const Value& answer);
    void dimesBought(const Value& answer);
    void loadExchange();
    void waitForInventory();
    void openExchangeWindow();
    void closeExchangeWindow();
    void exchange(int32_t amount);
    void exchanged(const Text& sku, int32_t amount, const Value& answer);
    void exchangeFaulted(const Value& fault);
    void buyFaulted(const Value& fault);
    void requestBundles();
    void openBundleWindow();
    void closeBundleWindow();
    void buyBundle(int32_t coins, const Text& bundleId);
    void openAlertWindow();
    void closeAlertWindow();
    void gotoDimexRoom();
    void onFault(const Value& fault);
    bool buyDimesEnabled() const;

    Text userIsVIP_;
    bool vipSeen_ = false;
    std::shared_ptr<SortedFunctionalItemsForDimesExchange> exchangeRates_;
    std::shared_ptr<Array> dimesBundles_;
    std::vector<std::string> exchangeFIsBlackList_;
    Text currentFi_;
    bool disposed_ = false;
    // An exchange window is being prepared (menu, inventory or rates on their way).
    bool exchangeLoading_ = false;
    bool bundlesLoading_ = false;
    // An exchange or a bundle purchase is on its way to the server.
    bool exchangePending_ = false;
    bool buyPending_ = false;

    std::shared_ptr<DimesExchangeWindow> exchangeWindow_;
    std::shared_ptr<DimesBundleWindow> bundleWindow_;
    std::shared_ptr<DimesAlertWindow> alertWindow_;
    std::vector<Subscription> exchangeListeners_;
    std::vector<Subscription> bundleListeners_;
    std::vector<Subscription> alertListeners_;
    Subscription ratesLoaded_;
};

}  // namespace kalvo
