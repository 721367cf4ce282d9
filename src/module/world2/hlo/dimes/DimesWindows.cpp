#include "domain/WorldServices.gen.h"
#include "module/world2/hlo/dimes/DimesAlertWindow.h"
#include "module/world2/hlo/dimes/DimesBundleWindow.h"
#include "module/world2/hlo/dimes/DimesConvertBar.h"
#include "module/world2/hlo/dimes/DimesExchangeWindow.h"
#include "module/world2/hlo/dimes/SortedFunctionalItemsForDimesExchange.h"
#include "platform/events/Event.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

void dispatchFrom(platform::UIComponent& component, const char* type) {
    component.dispatchEvent(std::make_shared<Event>(Text(type)));
}

int32_t intMember(const Value& object, std::string_view name) {
    auto o = object.asObject();
    const Value* v = o ? o->members().find(name) : nullptr;
    return v ? toInt32(*v) : 0;
}

}  // namespace

void DimesConvertBar::convert() {
    dispatchEvent(std::make_shared<Event>(Text(CONVERT_DIMES), true));
}

// --- exchange window

DimesExchangeWindow::DimesExchangeWindow() : bar_(std::make_shared<DimesConvertBar>()) {
    setAutomationName(Text("DimesExchangeWindow"));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

DimesExchangeWindow::~DimesExchangeWindow() = default;

void DimesExchangeWindow::setAllRates(std::shared_ptr<SortedFunctionalItemsForDimesExchange> rates) {
    allRates_ = std::move(rates);
    setFku(fku_);
}

void DimesExchangeWindow::setDimes(int32_t dimes) {
    dimes_ = dimes;
}

void DimesExchangeWindow::setFku(Text sku) {
    if ((sku.isNull() || sku.empty()) && allRates_ && !allRates_->sortedItems().empty())
        sku = Text(SortedFunctionalItemsForDimesExchange::skuOf(*allRates_->sortedItems().front()));
    fku_ = std::move(sku);
    updateFiCountBySku(true);
}

int32_t DimesExchangeWindow::exchangeRate() const {
    return allRates_ && !fku_.isNull() ? allRates_->rateOf(fku_.str()) : 0;
}

void DimesExchangeWindow::openConfirmationWindow(int32_t dimes) {
    confirmedDimes_ = dimes;
}

void DimesExchangeWindow::updateFiCountBySku(bool) {
    if (!allRates_ || fku_.isNull()) {
        fiCount_ = 0;
        return;
    }
    allRates_->refreshAmount(fku_.str());
    fiCount_ = allRates_->amountOf(fku_.str());
}

void DimesExchangeWindow::openAlertWindow() {
    rateAlertShown_ = true;
}

void DimesExchangeWindow::exchange(int32_t amount) {
    // Taken in once the window is owned: a child needs its parent's shared ownership.
    if (!bar_->parent()) addChild(bar_);
    bar_->coins = amount;
    bar_->convert();
}

void DimesExchangeWindow::requestBundles() {
    dispatchFrom(*this, OPEN_BUNDLE_WINDOW);
}

void DimesExchangeWindow::requestDimexRoom() {
    dispatchFrom(*this, GOTO_DIMEX_ROOM);
}

// --- bundle window

DimesBundleWindow::DimesBundleWindow() {
    setAutomationName(Text("DimesBundleWindow"));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

DimesBundleWindow::~DimesBundleWindow() = default;

void DimesBundleWindow::setDimesBundle(std::shared_ptr<Array> bundles) {
    for (const auto& bar : bars_) removeChild(bar);
    bars_.clear();
    dimesBundle_ = std::move(bundles);
    if (!dimesBundle_) return;
    for (const Value& bundle : dimesBundle_->items()) {
        auto bar = std::make_shared<DimesConvertBar>();
        if (auto typed = bundle.as<DimesExchangeBundle>()) {
            bar->coins = typed->coins();
            bar->bundleId = typed->bundleId();
        } else {
            bar->coins = intMember(bundle, "coins");
            auto o = bundle.asObject();
            const Value* id = o ? o->members().find("bundleId") : nullptr;
            bar->bundleId = id ? coerceText(*id) : Text();
        }
        addChild(bar);
        bars_.push_back(bar);
    }
}

void DimesBundleWindow::openConfirmationWindow(int32_t value) {
    confirmedValue_ = value;
}

void DimesBundleWindow::buy(std::size_t index) {
    if (index < bars_.size()) bars_[index]->convert();
}

void DimesBundleWindow::confirm() {
    dispatchFrom(*this, CONFIRM_BUY);
}

void DimesBundleWindow::requestExchange() {
    dispatchFrom(*this, GOTO_EXCHANGE);
}

// --- alert

DimesAlertWindow::DimesAlertWindow() {
    setAutomationName(Text("DimesAlertWindow"));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

}  // namespace kalvo
