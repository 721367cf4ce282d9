/*
 * Lays out up to five bundles in a row of teasers, sorted by coins, with one preselected and a
 * badge on the best deal. A new list is sorted, measured for its highest price per coin, and then
 * spread over the fixed slots. A choice in one slot is announced by this view as its own event,
 * and the other slots are deselected.
 */
#include "module/billingV2/view/TeaserView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "domain/Shared.gen.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BestDealTeaser.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::billing {

namespace {

// The coins of a list element; none for an element that is no bundle or whose coins are not a
// number: those go last.
std::optional<double> coinsOf(const Value& item) {
    auto* bundle = item.asPtr<CoinsBundleAbstract>();
    if (!bundle) return std::nullopt;
    if (auto* sms = dynamic_cast<const CoinsBundleSMS*>(bundle); sms && !sms->coinsKnown) return std::nullopt;
    const double coins = bundle->coins();
    if (std::isnan(coins)) return std::nullopt;
    return coins;
}

// Orders the list by coins, ascending; equal coins keep their order. The list itself takes the
// order (and announces it) only when it changed.
void sortByCoins(ArrayCollection& bundles) {
    // Sorts a copy, so the list itself is written at most once.
    ValueList items = bundles.items();
    std::stable_sort(items.begin(), items.end(), [](const Value& a, const Value& b) {
        const auto ca = coinsOf(a), cb = coinsOf(b);
        // Entries without a known amount go behind those with one and count as equal among
        // themselves, which keeps the ordering valid for the sort. Amounts 500, unknown, 100
        // become 100, 500, unknown.
        if (!ca || !cb) return ca.has_value() && !cb.has_value();
        return *ca < *cb;
    });
    bool same = true;
    for (std::size_t i = 0; i < items.size() && same; ++i) same = strictEquals(items[i], bundles.getItemAt(i));
    if (!same) bundles.setSource(std::make_shared<Array>(std::move(items)));
}

// Only such bundles take part in the price comparison; the check also keeps pricePerCoin and the
// discount from dividing by zero.
bool counts(const CoinsBundleAbstract& bundle) {
    return bundle.coins() > 0 && bundle.price() > 0;
}

double pricePerCoin(const CoinsBundleAbstract& bundle) {
    return static_cast<double>(bundle.price()) / bundle.coins();
}

}  // namespace

TeaserView::TeaserView() {
    // The slots are made here and not in createChildren, so that a list can be set before the
    // children exist.
    for (std::size_t i = 0; i < SLOTS; ++i) {
        auto teaser = std::make_shared<PaymentTeaser>();
        teaser->setName(Text("teaser" + std::to_string(i)));
        teaser->move(static_cast<double>(i) * (PaymentTeaser::WIDTH + GAP), 30);
        teaser->setVisible(false);
        teasers_[i] = teaser;
    }
}

TeaserView::~TeaserView() = default;

void TeaserView::createChildren() {
    platform::Canvas::createChildren();
    if (selectHintLabel_) return;
    for (const auto& teaser : teasers_) addChild(teaser);
    selectHintLabel_ = std::make_shared<platform::Label>();
    selectHintLabel_->setName(Text("selectHintLabel"));
    selectHintLabel_->setSelectable(false);
    selectHintLabel_->setText(texts::billing::bundleSelectDescription);
    addChild(selectHintLabel_);
    secondLine_ = std::make_shared<platform::Label>();
    secondLine_->setName(Text("secondLine"));
    secondLine_->setSelectable(false);
    secondLine_->setY(30 + PaymentTeaser::HEIGHT + GAP);
    addChild(secondLine_);
}

void TeaserView::setPaymentProvider(std::shared_ptr<PaymentProvider> provider) {
    if (provider == paymentProvider_) return;
    // The old provider is moved out first, so that listeners get both values while the getter
    // already returns the new one.
    auto old = std::move(paymentProvider_);
    paymentProvider_ = std::move(provider);
    dispatchPropertyChange(Text("paymentProvider"), Value(std::static_pointer_cast<Object>(old)),
                           Value(std::static_pointer_cast<Object>(paymentProvider_)));
}

// Null or an empty list clears the view. Otherwise the given list itself is put in order, which
// its other holders see too.
void TeaserView::setBundleCollection(std::shared_ptr<ArrayCollection> bundles) {
    // The per-country groups of the SMS and pay-per-call methods are no bundles: keep what shows.
    if (bundles && bundles->length() > 0 && !bundles->getItemAt(0).asPtr<CoinsBundleAbstract>()) return;
    // Subscribes once, at the first list that finds this view owned by a shared pointer, and
    // before the preselection below so that it is heard. Each handler gets its slot index.
    if (listeners_.empty() && platform::weakOf(this).lock()) {
        for (std::size_t i = 0; i < SLOTS; ++i)
            listeners_.push_back(teasers_[i]->addEventListener(Text(PaymentEvent::BUNDLE_SELECTED),
                                                               weakly(this, &TeaserView::teaserSelected, i)));
    }
    if (bundles) sortByCoins(*bundles);
    // Slots are reused, so each is emptied first; a shorter list would otherwise leave old
    // bundles, marks or the badge behind.
    for (const auto& teaser : teasers_) {
        teaser->setVisible(false);
        teaser->setIsSelected(false);
        teaser->setExtraTeaser(nullptr);
    }
    bundleCollection_ = std::move(bundles);
    bestDeal_ = -1;
    if (!bundleCollection_) return;

    // The base is the highest price per coin in the whole list, including bundles beyond the fifth
    // slot.
    double base = 0;
    bool hasBase = false;
    for (const Value& item : bundleCollection_->items())
        if (auto* bundle = item.asPtr<CoinsBundleAbstract>(); bundle && counts(*bundle)) {
            base = hasBase ? std::max(base, pricePerCoin(*bundle)) : pricePerCoin(*bundle);
            hasBase = true;
        }

    // The first five bundles by coins fill the slots; more have no place.
    std::size_t shown = 0;
    int32_t bestDiscount = 0;
    for (const Value& item : bundleCollection_->items()) {
        if (shown == SLOTS) break;
        auto bundle = item.as<CoinsBundleAbstract>();
        if (!bundle) continue;
        const auto& teaser = teasers_[shown];
        teaser->setVisible(true);
        teaser->setData(bundle);
        // The percentage says how many more coins the same money buys than at the base price. With
        // 100 coins for 200, 250 for 400 and 500 for 500 the prices per coin are 2, 1.6 and 1, so
        // the base is 2 and the discounts are 0, 25 and 100. Bundles without a usable price keep
        // 0.
        int32_t discount = 0;
        if (hasBase && counts(*bundle))
            discount = static_cast<int32_t>(std::floor(100 * (base / pricePerCoin(*bundle) - 1) + 0.5));
        teaser->setDiscountPercent(discount);
        // Ties go to the smaller bundle.
        if (shown == 0 || discount > bestDiscount) {
            bestDeal_ = static_cast<int>(shown);
            bestDiscount = discount;
        }
        ++shown;
    }
    if (shown == 0) {
        bestDeal_ = -1;
        return;
    }
    // A single bundle has nothing to be compared with, so it gets the selection but no badge.
    if (shown == 1) {
        bestDeal_ = -1;
        teasers_[0]->setIsSelected(true);
        return;
    }
    // With two or more bundles the second one is preselected, whichever is the best deal.
    teasers_[1]->setIsSelected(true);
    auto badge = std::make_shared<BestDealTeaser>();
    badge->move(BestDealTeaser::X, BestDealTeaser::Y);
    // The index is valid here: the first filled slot has set it to 0, and it stays there if no
    // discount is higher.
    teasers_[static_cast<std::size_t>(bestDeal_)]->setExtraTeaser(badge);
}

// Passes the choice on without a provider, then marks the chosen slot and clears the others, so
// that one selection remains.
void TeaserView::teaserSelected(std::size_t slot, Event& e) {
    auto* chosen = dynamic_cast<PaymentEvent*>(&e);
    if (!chosen) return;
    dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::BUNDLE_SELECTED), nullptr, chosen->coinsBundle()));
    for (std::size_t i = 0; i < SLOTS; ++i) teasers_[i]->setIsSelected(i == slot);
}

}  // namespace kalvo::billing
