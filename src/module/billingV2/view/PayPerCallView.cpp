/*
 * Runs the pay-by-phone page, from a list of bundle containers down to one payable bundle. The
 * received containers become the countries of the chooser; choosing a country gives its bundles to
 * the teasers, and the selected bundle decides the texts, the view state and the ID to enter.
 * Paying either opens the provider's page, with the reopen hint shown meanwhile, or switches to
 * the detail box with number, price and ID. Data may arrive before the children exist, so
 * createChildren ends by showing whatever is already held. Visibility is decided in one place,
 * stateShown, which follows the current state.
 */
#include "module/billingV2/view/PayPerCallView.h"

#include <algorithm>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentProviderList.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "module/billingV2/view/BundleKinds.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/Trazer.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {

std::shared_ptr<uikit::Button> makeButton(const char* name, const Text& label, double x, double y) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(name));
    button->setStyleName(Text("bigGreenButton"));
    button->setLabel(label);
    button->move(x, y);
    return button;
}

std::shared_ptr<PatchedText> makeText(const char* name, double width, double x, double y) {
    auto text = std::make_shared<PatchedText>();
    text->setName(Text(name));
    text->setSelectable(false);
    text->setWidth(width);
    text->move(x, y);
    return text;
}

// Null when the item is not a container, which is how a list that belongs to another payment
// method is recognised.
std::shared_ptr<ListContainer> containerAt(const ArrayCollection& list, std::size_t i) {
    return list.getItemAt(i).as<ListContainer>();
}

// A null list, an index past the end and an item of another type all give null, so callers need
// one check only.
std::shared_ptr<CoinsBundlePayByCall> bundleAt(const ArrayCollection* list, std::size_t i) {
    return list && i < list->length() ? list->getItemAt(i).as<CoinsBundlePayByCall>() : nullptr;
}

// "{0}" replaced by the argument wherever it stands.
std::string withArgument(std::string pattern, const std::string& argument) {
    // The search goes on behind the inserted argument, so a "{0}" inside the argument is not
    // replaced again and the loop ends. "{0} or {0}" with "5" gives "5 or 5".
    for (auto at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + argument.size()))
        pattern.replace(at, 3, argument);
    return pattern;
}

std::string textOr(const Text& text) {
    return text.isNull() ? std::string() : text.str();
}

// The provider of a bundle paid on its provider's page, or none for the other kinds.
const char* providerPageMethod(const CoinsBundlePayByCall& bundle) {
    // CoinsBundleKanzaloo is not among these kinds, despite a name close to
    // CoinsBundleKanzarooByCall; pay handles it through the detail box.
    if (dynamic_cast<const CoinsBundleDaoPay*>(&bundle)) return PaymentMethods::DAOPAY;
    if (dynamic_cast<const CoinsBundleMopayByCall*>(&bundle)) return PaymentMethods::MOPAY;
    if (dynamic_cast<const CoinsBundleKanzarooByCall*>(&bundle)) return PaymentMethods::KANZAROO;
    return nullptr;
}

}  // namespace

PayPerCallView::PayPerCallView() : teaserView_(std::make_shared<TeaserView>()) {
    teaserView_->setName(Text("teaserView"));
    // These come on top of the hint state that the base constructor adds. They carry no changes
    // themselves; stateShown gives them their effect.
    for (const char* state : {PAY_PER_DAO_STATE, DETAIL_STATE}) addState(platform::State{Text(state), Text(), {}});
}

PayPerCallView::~PayPerCallView() = default;

// Called when the children are made and at each choice of a country; the active check keeps it to
// one subscription. Nothing is subscribed while no shared pointer to the page can be had.
void PayPerCallView::listen() {
    // Bundles may come before the children: the page must hear the teasers' preselection.
    if (!teaserListener_.active() && platform::weakOf(this).lock())
        teaserListener_ = teaserView_->addEventListener(Text(PaymentEvent::BUNDLE_SELECTED),
                                                        weakly(this, &PayPerCallView::bundleSelected));
}

void PayPerCallView::createChildren() {
    PayPerCallAndSMSBase::createChildren();
    // The continue button stands for the whole set of children, so a second call adds nothing.
    if (continueButton_) return;
    createCountryChooser();
    teaserView_->move(0, 30);
    addChild(teaserView_);
    listen();

    additionalInfo_ = makeText("additionalInfo", 420, 0, 250);
    addChild(additionalInfo_);
    daoText_ = makeText("daoText", 420, 0, 275);
    daoText_->setHtmlText(texts::toolbar::billing_daoPayDescr());
    addChild(daoText_);
    continueButton_ = makeButton("continueButton", texts::billing::continueText(), 440, 300);
    listeners_.push_back(
        continueButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &PayPerCallView::pay)));
    addChild(continueButton_);

    // The details of a bundle paid by calling with an ID: number, price, and the ID to enter.
    detailBox_ = std::make_shared<platform::Canvas>();
    detailBox_->setName(Text("detailBox"));
    detailBox_->setStyleName(Text("smsPaymentBox"));
    detailBox_->setWidth(560);
    detailBox_->setHeight(110);
    // The box reaches from y 235 to 345, so the second button and the hint, both at 350, start
    // right below it.
    detailBox_->move(0, 235);
    numberText_ = makeText("numberText", 400, 10, 10);
    detailBox_->addChild(numberText_);
    priceText_ = makeText("priceText", 400, 10, 32);
    detailBox_->addChild(priceText_);
    sendToCanvas_ = std::make_shared<platform::Canvas>();
    sendToCanvas_->setName(Text("sendToCanvas"));
    sendToCanvas_->move(10, 54);
    sendToLabel_ = makeText("sendToLabel", 400, 0, 0);
    sendToCanvas_->addChild(sendToLabel_);
    detailBox_->addChild(sendToCanvas_);
    enterIDCanvas_ = std::make_shared<platform::Canvas>();
    enterIDCanvas_->setName(Text("enterIDCanvas"));
    enterIDCanvas_->move(10, 76);
    idText_ = makeText("idText", 200, 0, 0);
    idText_->setText(texts::toolbar::billing_enterID);
    enterIDCanvas_->addChild(idText_);
    idToSendLabel_ = makeText("idToSendLabel", 180, 210, 0);
    enterIDCanvas_->addChild(idToSendLabel_);
    detailBox_->addChild(enterIDCanvas_);
    noAboImage_ = std::make_shared<ResourceImage>();
    noAboImage_->setName(Text("noAboImage"));
    noAboImage_->setSource(
        texts::resources().getObject(Text(texts::billing::BUNDLE), Text(texts::billing::keys::noAboStar)));
    noAboImage_->move(480, 4);
    detailBox_->addChild(noAboImage_);
    spacer_ = std::make_shared<platform::UIComponent>();
    spacer_->setName(Text("spacer"));
    spacer_->setWidth(10);
    spacer_->setHeight(10);
    detailBox_->addChild(spacer_);
    addChild(detailBox_);
    secondPayButton_ = makeButton("secondPayButton", texts::billing::continueText(), 440, 350);
    listeners_.push_back(
        secondPayButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &PayPerCallView::pay)));
    addChild(secondPayButton_);

    reopenHint_ = std::make_shared<ReopenHintCanvas>();
    reopenHint_->setName(Text("reopenHint"));
    reopenHint_->move(0, 350);
    listeners_.push_back(
        reopenHint_->addEventListener(Text(ReopenHintCanvas::REOPEN), weakly(this, &PayPerCallView::pay)));
    addChild(reopenHint_);
    // Comes after the other children so that the open tile lies over the teasers and the detail
    // box.
    addCountriesCanvas();

    listeners_.push_back(
        addEventListener(Text(StateChangeEvent::CURRENT_STATE_CHANGE), weakly(this, &PayPerCallView::stateShown)));
    // The state may have been set before the listener existed, so the first display is asked for
    // directly. The method uses the buttons, the detail box and the hint unchecked and must not
    // run before they are made.
    stateShown();
    // Countries built earlier were dropped by the base because there was no tile yet; they are
    // handed over again here, and the flag and texts follow for the same reason.
    setCountryList({countries_.begin(), countries_.end()});
    showCountryOnFlag(selectedCountry_ ? selectedCountry_->countryCode : Text(""));
    showBundleTexts();
}

// --- countries

void PayPerCallView::setBundleCollectionPayPerCall(const std::shared_ptr<ArrayCollection>& bundles) {
    // The bundles of another method: the page keeps what it has.
    if (bundles && bundles->length() > 0 && !containerAt(*bundles, 0)) return;
    // Compares with the list as it was received, since the page's own list is a reversed copy and
    // never the same object.
    if (bundles == received_) return;
    received_ = bundles;
    // The model holds the containers reversed; the page works in the server's order on a list
    // of its own, so every visit shows the countries alike.
    if (bundles) {
        // Containers held as C, B, A become A, B, C. Only the outer list is copied: the containers
        // and their bundles stay shared with the model.
        ValueList containers(bundles->items().rbegin(), bundles->items().rend());
        bundleCollectionPayPerCall_ = std::make_shared<ArrayCollection>(std::move(containers));
    } else {
        bundleCollectionPayPerCall_.reset();
    }
    buildCountries();
}

void PayPerCallView::buildCountries() {
    countries_.clear();
    if (!bundleCollectionPayPerCall_ || bundleCollectionPayPerCall_->length() == 0) {
        // An empty list clears the tile too, so no country without bundles can be clicked.
        setCountryList({});
        // The country stays chosen, but no bundle of a list no longer held stays payable.
        if (selectedCountry_) setSelectedCountry(selectedCountry_);
        return;
    }
    // With OTHER in place of the default "US", a user whose country is not known is matched to the
    // entry for other countries, if there is one.
    const Text userCountry = getUserCountry(authUser(), OTHER);
    std::shared_ptr<PayPerCallCountry> other;
    std::shared_ptr<MCountry> matched;
    for (std::size_t i = 0; i < bundleCollectionPayPerCall_->length(); ++i) {
        auto container = containerAt(*bundleCollectionPayPerCall_, i);
        const auto list = container ? container->list() : nullptr;
        auto first = bundleAt(list.get(), 0);
        // A container that is empty, or whose first item is no bundle of this kind, gives no
        // country.
        if (!first) continue;
        // Every bundle of the other countries' container carries "OTHER", so the container is
        // found by its country whichever bundle the teasers put first.
        if (first->countryCode() == OTHER_COUNTRIES_CODE)
            for (std::size_t b = 0; b < list->length(); ++b)
                if (auto bundle = bundleAt(list.get(), b)) bundle->setCountryCode(Text(OTHER));
        // Read after the codes were rewritten above, so the container of the other countries
        // already yields OTHER here.
        const Text code = first->countryCode();
        // The name is looked up by a key made from the code: "DE" asks for "CountryDE".
        auto country = std::make_shared<PayPerCallCountry>(
            code, findText(texts::toolbar::BUNDLE, "Country" + textOr(code)), first);
        if (code == OTHER)
            other = country;
        else
            countries_.push_back(country);
        // Checked for OTHER as well, which is what makes the fallback above work. Should two
        // containers carry the user's country, the later one is taken.
        if (code == userCountry) matched = country;
    }
    // Held back during the loop so that the entry for other countries stands last, wherever its
    // container was.
    if (other) countries_.push_back(other);
    setCountryList({countries_.begin(), countries_.end()});
    // The user's own country wins even over one chosen before. Without a match an earlier choice
    // stays, and only a page with no choice yet takes OTHER or else the first country.
    if (matched) {
        setSelectedCountry(matched);
    } else if (!selectedCountry_) {
        if (other)
            setSelectedCountry(other);
        else if (!countries_.empty())
            setSelectedCountry(countries_.front());
    } else {
        // The country chosen before stays; it shows its bundles of the new list, never the old.
        setSelectedCountry(selectedCountry_);
    }
}

// Moves the whole page to one country: flag, teasers, selected bundle, closed tile. It is also
// called with the country already chosen, to fetch that country's bundles from a new list. A null
// country, or one the list does not have, leaves the teasers without a list and nothing selected.
void PayPerCallView::setSelectedCountry(std::shared_ptr<MCountry> country) {
    selectedCountry_ = std::move(country);
    showCountryOnFlag(selectedCountry_ ? selectedCountry_->countryCode : Text(""));
    std::shared_ptr<ArrayCollection> list;
    if (selectedCountry_ && bundleCollectionPayPerCall_)
        for (std::size_t i = 0; i < bundleCollectionPayPerCall_->length() && !list; ++i) {
            auto container = containerAt(*bundleCollectionPayPerCall_, i);
            const auto bundles = container ? container->list() : nullptr;
            for (std::size_t b = 0; bundles && b < bundles->length(); ++b)
                if (auto bundle = bundleAt(bundles.get(), b);
                    bundle && bundle->countryCode() == selectedCountry_->countryCode) {
                    // The break ends the inner loop, and the set list ends the outer one. Any
                    // bundle of a container may match, not just the first.
                    list = bundles;
                    break;
                }
        }
    // The teasers order the list itself by coins and announce the bundle they preselect.
    setBundleCollection(list);
    // Has to come before the teasers get their list, or their preselection would go unheard.
    listen();
    teaserView_->setBundleCollection(list);
    // Comes after the teasers on purpose: they have put the list in order by now, which
    // bundleForCountry relies on, and this choice replaces the one they announced.
    setSelectedBundle(selectedCountry_ ? bundleForCountry(selectedCountry_->countryCode) : nullptr);
    closeCountries();
}

// Picks the bundle to start with: the second of the country's list, or the only one. Three bundles
// give index 1, a single bundle gives itself. The country is judged by the first bundle alone, and
// null means that no container starts with this code.
std::shared_ptr<CoinsBundlePayByCall> PayPerCallView::bundleForCountry(const Text& code) const {
    if (!bundleCollectionPayPerCall_) return nullptr;
    for (std::size_t i = 0; i < bundleCollectionPayPerCall_->length(); ++i) {
        auto container = containerAt(*bundleCollectionPayPerCall_, i);
        const auto list = container ? container->list() : nullptr;
        auto first = bundleAt(list.get(), 0);
        if (!first || first->countryCode() != code) continue;
        return list->length() > 1 ? bundleAt(list.get(), 1) : first;
    }
    return nullptr;
}

void PayPerCallView::countryChosen(const std::shared_ptr<MCountry>& country) {
    setSelectedCountry(country);
}

// --- bundles and state

void PayPerCallView::bundleSelected(Event& e) {
    auto* chosen = dynamic_cast<PaymentEvent*>(&e);
    if (!chosen) return;
    // A bundle of another kind becomes null here and clears the selection, while the event below
    // still carries the bundle as it came.
    setSelectedBundle(std::dynamic_pointer_cast<CoinsBundlePayByCall>(chosen->coinsBundle()));
    dispatchEvent(
        std::make_shared<PaymentEvent>(Text(PaymentEvent::BUNDLE_SELECTED), nullptr, chosen->coinsBundle(), false));
}

// The choices of the teasers and of the country both end here. The bundle is stored first because
// the texts and the state are both worked out from it. Selecting the same bundle again runs
// through all of it once more.
void PayPerCallView::setSelectedBundle(std::shared_ptr<CoinsBundlePayByCall> bundle) {
    selectedBundle_ = std::move(bundle);
    showBundleTexts();
    reevaluateState();
}

// Brings the state in line with the selected bundle. The call to the base version is deliberate:
// this class's own removeReopenState calls back into this method and would run it a second time,
// nested.
void PayPerCallView::reevaluateState() {
    // Leaving the hint this way cancels its timer too, so an old timer never ends a new hint.
    if (currentState() == REOPEN_STATE) PayPerCallAndSMSBase::removeReopenState();
    // Any kind but CoinsBundleDaoPay, and no bundle at all, leads to the base state, so a new
    // choice also closes an open detail box.
    setCurrentState(dynamic_cast<const CoinsBundleDaoPay*>(selectedBundle_.get()) ? Text(PAY_PER_DAO_STATE) : Text());
    getIDToSend(selectedBundle_);
}

// Two kinds need an ID. For CoinsBundleMit it is built on the spot: profile 12345 gives "12345#",
// and no user gives "0#". For CoinsBundleKanzaloo it has to be requested, and the old ID is
// emptied first so that it does not show beside the new bundle while the reply is on its way.
// Other kinds, and null, leave the ID as it is.
void PayPerCallView::getIDToSend(const std::shared_ptr<CoinsBundlePayByCall>& bundle) {
    if (dynamic_cast<const CoinsBundleMit*>(bundle.get())) {
        auto user = authUser();
        setIdToSend(Text(std::to_string(user ? user->profileId() : 0) + "#"));
    } else if (dynamic_cast<const CoinsBundleKanzaloo*>(bundle.get())) {
        setIdToSend(Text(""));
        requestPin(bundle);
    }
}

void PayPerCallView::requestPin(const std::shared_ptr<CoinsBundlePayByCall>& bundle) {
    // The bundle travels with the request because pinArrived needs the same object to tell whether
    // the reply still fits the selection.
    dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::PIN_REQUESTED), nullptr, bundle, true));
}

void PayPerCallView::pinFailed(const Value& info) {
    // Only the fault's own words: a PIN never reaches a trace.
    Text message("PIN request failed");
    // Information that is no fault event, or has no fault in it, leaves the general message in
    // place.
    if (auto fault = info.as<FaultEvent>(); fault && fault->fault) message = fault->fault->faultString;
    Trazer::traze(Value(std::static_pointer_cast<Object>(shared_from_this())), {Value(message)});
}

void PayPerCallView::pinArrived(const std::shared_ptr<CoinsBundlePayByCall>& bundle, const Value& reply) {
    // A PIN for a bundle no longer selected is of no use.
    if (bundle != selectedBundle_) return;
    const Value answer = platform::resultOf(reply);
    const Text pin = answer.isNull() || answer.isUndefined() ? Text() : coerceText(answer);
    // A reply without a usable PIN changes nothing, so the ID stays empty as getIDToSend left it.
    if (pin.isNull() || pin == NO_PIN) return;
    setIdToSend(pin);
}

void PayPerCallView::setIdToSend(Text id) {
    // An unchanged ID sends no change event.
    if (id == idToSend_) return;
    const Text old = idToSend_;
    idToSend_ = std::move(id);
    // The label may not exist yet; showBundleTexts fills it in from idToSend_ once the children
    // are made.
    if (idToSendLabel_) idToSendLabel_->setText(idToSend_);
    dispatchPropertyChange(Text("idToSend"), Value(old), Value(idToSend_));
}

Text PayPerCallView::getAdditionalInfoText(const std::shared_ptr<CoinsBundlePayByCall>& bundle) {
    // Without a country code no text key can be formed. The null result is turned into an empty
    // text by showBundleTexts.
    if (!bundle || bundle->countryCode().isNull() || bundle->countryCode().empty()) return Text();
    const Text price = formattedPrice(bundle->currencyCode(), bundle->price(), false);
    // For "DE" the pattern is the text "billing_phoneAdditionalDescr_DE", with the formatted price
    // put in for "{0}". A null pattern or price counts as an empty string.
    return Text(withArgument(
        textOr(findText(texts::toolbar::BUNDLE, "billing_phoneAdditionalDescr_" + bundle->countryCode().str())),
        textOr(price)));
}

// Serves both continue buttons and the button of the hint, so asking for the provider page again
// is simply paying again for the bundle still selected.
void PayPerCallView::pay() {
    if (!selectedBundle_) return;
    if (const char* method = providerPageMethod(*selectedBundle_)) {
        // The hint state is entered before the provider is looked up, so it does not depend on the
        // lookup. A press from the hint itself finds the timer running and does not restart it.
        enterReopenState();
        std::shared_ptr<ICommonLinkInfo> links;
        if (auto user = authUser()) links = user->commonLinkInfo();
        auto provider = PaymentProviderList(links).getPaymentProvider(method);
        if (!provider) return;
        dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), provider, selectedBundle_, true));
    } else if (dynamic_cast<const CoinsBundleKanzaloo*>(selectedBundle_.get())) {
        // This kind is paid by calling, so no payment event is sent; the page shows the number and
        // the PIN to enter.
        setCurrentState(Text(DETAIL_STATE));
    }
}

// The base version ends in the base state, which is wrong for a CoinsBundleDaoPay; the second step
// restores the state that suits the bundle. This runs when the hint's time is up and when the page
// leaves the stage.
void PayPerCallView::removeReopenState() {
    PayPerCallAndSMSBase::removeReopenState();
    reevaluateState();
}

// --- what shows

void PayPerCallView::showBundleTexts() {
    // Bundles can be selected before the children exist. The text fields are made together, so one
    // check covers them, and createChildren calls this again at its end.
    if (!additionalInfo_) return;
    const Text info = getAdditionalInfoText(selectedBundle_);
    additionalInfo_->setHtmlText(info.isNull() ? Text("") : info);
    const Text code = selectedBundle_ ? selectedBundle_->countryCode() : Text();
    // The number is looked up by country, for instance "billing_phoneNumber_DE". It is used twice:
    // alone, and inside the "send to" text below.
    const std::string number =
        code.isNull() ? std::string() : textOr(findText(texts::toolbar::BUNDLE, "billing_phoneNumber_" + code.str()));
    numberText_->setText(Text(number));
    priceText_->setText(
        selectedBundle_ ? formattedPrice(selectedBundle_->currencyCode(), selectedBundle_->price(), false) : Text(""));
    sendToLabel_->setText(Text(withArgument(textOr(texts::billing::sendTo()), number)));
    idToSendLabel_->setText(idToSend_);
}

// Shows and hides the parts for the current state and leaves their texts alone. The detail state
// swaps the first continue button for the box and the second button; the hint and the DAO text
// appear in their own states only.
void PayPerCallView::stateShown() {
    const Text state = currentState();
    const bool detail = state == DETAIL_STATE;
    continueButton_->setVisible(!detail);
    detailBox_->setVisible(detail);
    secondPayButton_->setVisible(detail);
    daoText_->setVisible(state == PAY_PER_DAO_STATE);
    reopenHint_->setVisible(state == REOPEN_STATE);
}

}  // namespace kalvo::billing
