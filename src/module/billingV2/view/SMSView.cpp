/*
 * Keeps country, bundle list, selected bundle and view state of the SMS page in step. A new
 * country or a new collection goes through showSelectedCountry, which finds the country's list,
 * drops the old bundle and gives the list to the teasers; their choice comes back through
 * bundleSelected. Paying either shows the send instructions or sends out a payment event and shows
 * the reopen hint. The visibility of the parts follows from the current state alone, in
 * stateShown.
 */
#include "module/billingV2/view/SMSView.h"

#include <algorithm>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentCountryModel.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentProviderList.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {

bool hasText(const Text& text) {
    return !text.isNull() && !text.empty();
}

std::shared_ptr<uikit::Button> makeButton(const char* name, const char* style, const Text& label, double x, double y) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(name));
    button->setStyleName(Text(style));
    button->setLabel(label);
    button->move(x, y);
    return button;
}

}  // namespace

SMSView::SMSView() : teaserView_(std::make_shared<TeaserView>()) {
    teaserView_->setName(Text("teaserView"));
    // Only the named states are added here; the base state is the empty name, which the back
    // button sets.
    for (const char* state : {DETAIL_STATE, MO_PAY_STATE}) addState(platform::State{Text(state), Text(), {}});
}

SMSView::~SMSView() = default;

// Subscribes at most once, and only when a shared pointer already owns the page, since the handler
// refers to it weakly. That is not yet so in the constructor, so createChildren and
// showSelectedCountry both call this and the first one that can subscribes.
void SMSView::listen() {
    if (!teaserListener_.active() && platform::weakOf(this).lock())
        teaserListener_ =
            teaserView_->addEventListener(Text(PaymentEvent::BUNDLE_SELECTED), weakly(this, &SMSView::bundleSelected));
}

void SMSView::createChildren() {
    PayPerCallAndSMSBase::createChildren();
    if (continueButton_) return;
    if (auto user = authUser()) profileId_ = user->profileId();

    createCountryChooser();

    teaserView_->move(0, 30);
    addChild(teaserView_);
    listen();
    // Continue and back share one position, as do the teasers and the detail box; stateShown shows
    // only one of each pair.
    continueButton_ = makeButton("continueButton", "bigGreenButton", texts::billing::continueText(), 440, 300);
    listeners_.push_back(
        continueButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &SMSView::pay)));
    addChild(continueButton_);

    detailBox_ = std::make_shared<SMSDetailBox>();
    detailBox_->setName(Text("detailBox"));
    detailBox_->setWidth(560);
    detailBox_->setHeight(170);
    detailBox_->move(0, 30);
    addChild(detailBox_);
    backButton_ = makeButton("backButton", "bigGreenButton", texts::billing::back(), 440, 300);
    // Goes back to the base state without touching the selected bundle, so continue can open the
    // same instructions again.
    listeners_.push_back(backButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(platform::weakOf(this), [](SMSView* page, Event&) { page->setCurrentState(Text()); })));
    addChild(backButton_);

    detailBoxMoPAy_ = std::make_shared<platform::Canvas>();
    detailBoxMoPAy_->setName(Text("detailBoxMoPAy"));
    detailBoxMoPAy_->setStyleName(Text("smsPaymentBox"));
    detailBoxMoPAy_->setWidth(560);
    detailBoxMoPAy_->move(0, 250);
    moPayText_ = std::make_shared<PatchedText>();
    moPayText_->setName(Text("moPayText"));
    moPayText_->setSelectable(false);
    moPayText_->setWidth(540);
    moPayText_->setHtmlText(texts::billing::OTHER_smsRow());
    detailBoxMoPAy_->addChild(moPayText_);
    addChild(detailBoxMoPAy_);

    reopenHint_ = std::make_shared<ReopenHintCanvas>();
    reopenHint_->setName(Text("reopenHint"));
    reopenHint_->move(0, 350);
    listeners_.push_back(reopenHint_->addEventListener(Text(ReopenHintCanvas::REOPEN), weakly(this, &SMSView::pay)));
    addChild(reopenHint_);

    addCountriesCanvas();

    // Must come after all children are built, because stateShown uses them without null checks.
    // The direct call sets the first visibility, which no state change would announce.
    listeners_.push_back(
        addEventListener(Text(StateChangeEvent::CURRENT_STATE_CHANGE), weakly(this, &SMSView::stateShown)));
    stateShown();
    // Comes last because it selects a country, which fills the detail box and can change the
    // state.
    buildCountries();
}

// Builds the country list anew and preselects the user's own country, or "OTHER" when that country
// is not in the list.
void SMSView::buildCountries() {
    const Text userCountry = getUserCountry(authUser());
    const Text edition = affiliate();
    std::shared_ptr<MCountry> preselected;
    countries_.clear();
    for (std::string_view code : PaymentCountryModel::countriesSmsAvailable()) {
        // This country is left out for one affiliate; a user from there then starts with "OTHER".
        if (code == "TR" && edition == "fenlo") continue;
        auto country =
            std::make_shared<MCountry>(Text(code), findText(texts::toolbar::BUNDLE, "Country" + std::string(code)));
        if (userCountry == code) preselected = country;
        countries_.push_back(std::move(country));
    }
    // Sorted by the displayed name, not by code. "OTHER" is added after the sort so that it stays
    // at the end, where the fallback below takes it with back().
    std::stable_sort(countries_.begin(), countries_.end(),
                     [](const auto& a, const auto& b) { return sortText(a->countryName, b->countryName) < 0; });
    countries_.push_back(std::make_shared<MCountry>(Text(OTHER), texts::toolbar::CountryOTHER()));
    if (!preselected) preselected = countries_.back();
    setCountryList(countries_);
    setSelectedCountry(preselected);
}

void SMSView::setBundleCollectionSMS(std::shared_ptr<ArrayCollection> bundles) {
    if (bundles == bundleCollectionSMS_) return;
    bundleCollectionSMS_ = std::move(bundles);
    showSelectedCountry();
}

// May be null: the flag then gets an empty code and the page no bundle list. Also works before the
// children exist, when there is no detail box to tell.
void SMSView::setSelectedCountry(std::shared_ptr<MCountry> country) {
    selectedCountry_ = std::move(country);
    showCountryOnFlag(selectedCountry_ ? selectedCountry_->countryCode : Text(""));
    if (detailBox_) detailBox_->setSmsCountry(selectedCountry_);
    showSelectedCountry();
}

// The order of steps matters: the base gets the list first because restingState reads it, and the
// teasers get it last because their preselection comes back as a new selected bundle, which the
// reset in between would otherwise wipe out.
void SMSView::showSelectedCountry() {
    std::shared_ptr<ArrayCollection> list;
    // Another method's bundles are not keyed by country: they hold no country's list.
    auto keyed = std::dynamic_pointer_cast<DictionaryCollection>(bundleCollectionSMS_);
    if (selectedCountry_ && keyed && keyed->length() > 0)
        if (auto entry = keyed->itemByKey(Value(selectedCountry_->countryCode)).as<CountryBundles>())
            list = entry->bundles;
    // With an unchanged list the selected bundle and the current state are kept.
    if (list == bundleCollection()) return;
    setBundleCollection(list);
    listen();
    // Another country's bundle is not for sale here: only what this country's teasers preselect
    // (or nothing, for a country without bundles) is paid on continue.
    if (selectedBundle_) {
        // Cleared before removeReopenState, which asks restingState for the next state and would
        // otherwise still go by the old country's bundle.
        selectedBundle_.reset();
        if (detailBox_) detailBox_->setCurrentBundle(nullptr);
        removeReopenState();
    }
    setCurrentState(restingState());
    teaserView_->setBundleCollection(list);
}

// A selected bundle decides alone; the list counts only without one. An empty collection means
// that nothing has arrived yet, and then the base state is used instead of the notice.
Text SMSView::restingState() const {
    if (selectedBundle_) return selectedBundle_->isOtherCountry ? Text(MO_PAY_STATE) : Text();
    // A country whose bundles have arrived and hold none: the notice that SMS is not available.
    auto keyed = std::dynamic_pointer_cast<DictionaryCollection>(bundleCollectionSMS_);
    const bool loaded = selectedCountry_ && keyed && keyed->length() > 0;
    const auto list = bundleCollection();
    return loaded && (!list || list->length() == 0) ? Text(MO_PAY_STATE) : Text();
}

// Stores the bundle first, so that listeners of the event sent on already find it as
// selectedBundle. A bundle of another type clears the selection, but the event still carries it.
void SMSView::bundleSelected(Event& e) {
    auto* chosen = dynamic_cast<PaymentEvent*>(&e);
    if (!chosen) return;
    setSelectedBundle(std::dynamic_pointer_cast<CoinsBundleSMS>(chosen->coinsBundle()));
    dispatchEvent(
        std::make_shared<PaymentEvent>(Text(PaymentEvent::BUNDLE_SELECTED), nullptr, chosen->coinsBundle(), false));
}

// Announcing the same bundle again changes nothing, so an open hint or instruction stays. A
// different one, or null, closes both.
void SMSView::setSelectedBundle(std::shared_ptr<CoinsBundleSMS> bundle) {
    if (bundle == selectedBundle_) return;
    selectedBundle_ = std::move(bundle);
    if (detailBox_) detailBox_->setCurrentBundle(selectedBundle_);
    removeReopenState();
    setCurrentState(restingState());
}

// removeReopenState changes the state only when the hint is showing; the second call also leaves
// the send instructions.
void SMSView::resetState() {
    removeReopenState();
    setCurrentState(restingState());
}

// A bundle without a link needs no provider: the user sends the message by hand, so only the
// instructions are shown. With a link, the provider gets it before the event goes out, so
// listeners find it there.
void SMSView::pay() {
    if (!selectedBundle_) return;
    if (!hasText(selectedBundle_->linkToOpen)) {
        setCurrentState(Text(DETAIL_STATE));
        return;
    }
    enterReopenState();
    std::shared_ptr<ICommonLinkInfo> links;
    if (auto user = authUser()) links = user->commonLinkInfo();
    auto provider = PaymentProviderList(links).getPaymentProvider(PaymentMethods::SMS);
    if (!provider) return;
    // The link as the locale wrote it: the controller resolves it where it opens it.
    provider->setPaymentURL(selectedBundle_->linkToOpen);
    dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), provider, selectedBundle_, true));
}

// The state is read before the base call, which may change it. Only the hint gives way to the
// resting state; the send instructions stay open.
void SMSView::removeReopenState() {
    const bool inHint = currentState() == REOPEN_STATE;
    PayPerCallAndSMSBase::removeReopenState();
    if (inHint) setCurrentState(restingState());
}

void SMSView::countryChosen(const std::shared_ptr<MCountry>& country) {
    setSelectedCountry(country);
}

// Only "detailState" replaces the teasers and the continue button. In "moPayState" and the reopen
// state they stay visible, with the notice or the hint added.
void SMSView::stateShown() {
    const Text state = currentState();
    const bool detail = state == DETAIL_STATE;
    teaserView_->setVisible(!detail);
    continueButton_->setVisible(!detail);
    detailBox_->setVisible(detail);
    backButton_->setVisible(detail);
    detailBoxMoPAy_->setVisible(state == MO_PAY_STATE);
    reopenHint_->setVisible(state == REOPEN_STATE);
}

}  // namespace kalvo::billing
