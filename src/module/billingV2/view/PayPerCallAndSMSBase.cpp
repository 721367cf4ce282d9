/*
 * Gives the payment pages their common behaviour: a timed hint state, a country chooser made of a
 * flag button and a drop-down tile, and helpers to compare names and find the user's country. A
 * page that wants the chooser calls createCountryChooser and addCountriesCanvas before it hands
 * over its countries. A click in the tile then arrives at the virtual countryChosen, after which
 * the tile closes. Leaving the stage stops the timer, leaves the hint state and closes the tile.
 * Questions about the user go to a host that is held weakly and may be gone.
 */
#include "module/billingV2/view/PayPerCallAndSMSBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "module/billingV2/view/IBillingViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::billing {

namespace {

// Handles the Latin and Cyrillic ranges below and returns other characters unchanged. It works on
// single UTF-16 units, so the length of the text never changes.
char16_t lowerCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    // Latin-1 capitals (not the multiplication sign).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    // Latin Extended-A: capital and small letters alternate.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) return static_cast<char16_t>(c + 1);
    // In these two ranges the capitals have the odd codes: Ł (0x141) becomes ł (0x142).
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return static_cast<char16_t>(c + 1);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
    // This Cyrillic block lies further from its small letters than the main alphabet: Ё (0x401)
    // becomes ё (0x451).
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

// Knows small letters only, so the character has to go through lowerCase first.
char16_t plainVowel(char16_t c) {
    switch (c) {
        case u'á':
        case u'à':
        case u'ä':
            return u'a';
        case u'é':
        case u'è':
            return u'e';
        case u'í':
        case u'ì':
            return u'i';
        case u'ó':
        case u'ò':
        case u'ö':
            return u'o';
        case u'ú':
        case u'ù':
        case u'ü':
            return u'u';
        default:
            return c;
    }
}

bool known(const Text& country) {
    return !country.isNull() && !country.empty() && country != "UNKNOWN";
}

}  // namespace

PayPerCallAndSMSBase::PayPerCallAndSMSBase() {
    // The state is registered with no content of its own; a page has to show its hint itself when
    // the state changes.
    addState(platform::State{Text(REOPEN_STATE), Text(), {}});
    removedFromStage_ = addEventListener(Text(Event::REMOVED_FROM_STAGE), [this](Event& e) {
        // Only the removal of the page itself counts, not an event with another target.
        if (e.target() == this) handleRemovedFromStage(e);
    });
}

PayPerCallAndSMSBase::~PayPerCallAndSMSBase() = default;

void PayPerCallAndSMSBase::setBundleCollection(std::shared_ptr<ArrayCollection> bundles) {
    // Compares the pointers: a list whose content changed but which is the same object sends no
    // event.
    if (bundles == bundleCollection_) return;
    auto old = std::move(bundleCollection_);
    bundleCollection_ = std::move(bundles);
    dispatchPropertyChange(
        Text("bundleCollection"), old ? Value(std::static_pointer_cast<Object>(old)) : Value::null(),
        bundleCollection_ ? Value(std::static_pointer_cast<Object>(bundleCollection_)) : Value::null());
}

void PayPerCallAndSMSBase::removeReopenState() {
    if (currentState() == REOPEN_STATE) setCurrentState(Text());
    reopenStateTimeout_.reset();
}

void PayPerCallAndSMSBase::enterReopenState() {
    setCurrentState(Text(REOPEN_STATE));
    // A repeated pay action while the hint shows does not prolong it.
    if (reopenStateTimeout_.pending()) return;
    // A press at 0 s and another at 6 s still end the hint at 10 s. The callback is a virtual
    // method, so a page's own removeReopenState runs when the time is up.
    reopenStateTimeout_ = platform::EventLoop::current().setTimeout(
        REOPEN_HINT_MS, weakly(this, &PayPerCallAndSMSBase::removeReopenState));
}

void PayPerCallAndSMSBase::handleRemovedFromStage(Event&) {
    reopenStateTimeout_.reset();
    removeReopenState();
    closeCountries();
}

// --- the country chooser

void PayPerCallAndSMSBase::createCountryChooser() {
    if (flagButton_) return;
    pickCountryLabel_ = std::make_shared<platform::Label>();
    pickCountryLabel_->setName(Text("pickCountryLabel"));
    pickCountryLabel_->setText(texts::billing::countrySelect);
    pickCountryLabel_->move(0, 0);
    addChild(pickCountryLabel_);
    flagButton_ = std::make_shared<CountryChooserButton>();
    flagButton_->setName(Text("flagButton"));
    flagButton_->move(160, 0);
    chooserListeners_.push_back(flagButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                              weakly(this, &PayPerCallAndSMSBase::toggleCountries)));
    addChild(flagButton_);
}

void PayPerCallAndSMSBase::addCountriesCanvas() {
    if (countriesCanvas_) return;
    countriesCanvas_ = std::make_shared<platform::Canvas>();
    countriesCanvas_->setName(Text("countriesCanvas"));
    countriesCanvas_->setStyleName(Text("smsPaymentBox"));
    countriesCanvas_->move(0, 24);
    countriesCanvas_->setVisible(false);
    countryTile_ = std::make_shared<CountryTile>();
    countryTile_->setName(Text("countryTile"));
    countryTile_->move(4, 4);
    chooserListeners_.push_back(countryTile_->addEventListener(Text(CountryTile::COUNTRY_CLICKED),
                                                               weakly(this, &PayPerCallAndSMSBase::countryClicked)));
    countriesCanvas_->addChild(countryTile_);
    addChild(countriesCanvas_);
}

void PayPerCallAndSMSBase::setCountryList(std::vector<std::shared_ptr<MCountry>> countries) {
    // Without a tile the list is dropped, so a page that gets its countries early has to pass them
    // again once the tile exists.
    if (!countryTile_) return;
    // Must be worked out before the list is moved away below. 20 countries give 20 / 9 = 2.2,
    // rounded up to 3 columns, and a width of 3 * 170 + 8 = 518. The 8 is the tile's offset of 4
    // on both sides. An empty list still gets one column.
    const auto columns = std::max<double>(1, std::ceil(countries.size() / double(CountryTile::ROWS)));
    countryTile_->setCountryList(std::move(countries));
    countriesCanvas_->setWidth(columns * CountryTile::BUTTON_WIDTH + 8);
    countriesCanvas_->setHeight(CountryTile::ROWS * CountryTile::BUTTON_HEIGHT + 8);
}

void PayPerCallAndSMSBase::showCountryOnFlag(const Text& countryCode) {
    if (flagButton_) flagButton_->setCountryCode(countryCode);
}

void PayPerCallAndSMSBase::closeCountries() {
    if (countriesCanvas_) countriesCanvas_->setVisible(false);
    if (flagButton_) flagButton_->setIsOpen(false);
}

void PayPerCallAndSMSBase::toggleCountries() {
    if (!countriesCanvas_) return;
    countriesCanvas_->setVisible(!countriesCanvas_->visible());
    // The button copies the canvas's real visibility, so the two cannot drift apart.
    flagButton_->setIsOpen(countriesCanvas_->visible());
}

void PayPerCallAndSMSBase::countryClicked(Event& e) {
    auto* clicked = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!clicked) return;
    // Data that is no country chooses nothing, but the tile closes all the same.
    if (auto country = clicked->data.as<MCountry>()) countryChosen(country);
    closeCountries();
}

void PayPerCallAndSMSBase::countryChosen(const std::shared_ptr<MCountry>&) {}

Text PayPerCallAndSMSBase::replaceDiacritics(const Text& text) {
    // Null stays null and does not become an empty text.
    if (text.isNull()) return text;
    std::u16string s = text.toUtf16();
    // The order matters: Ä first becomes ä, and only then a.
    for (auto& c : s) c = plainVowel(lowerCase(c));
    return Text::fromUtf16(s);
}

int PayPerCallAndSMSBase::sortText(const Text& a, const Text& b) {
    // "Österreich" is compared as "osterreich" and so sorts before "Polen"; unfolded, its ö would
    // come after z. The result is then cut down to its sign.
    const int order = Text::compareUtf16(replaceDiacritics(a), replaceDiacritics(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

Text PayPerCallAndSMSBase::getUserCountry(const std::shared_ptr<IUserData>& user, std::string_view fallback) {
    if (user)
        if (auto profile = user->profile()) {
            // A current country of "UNKNOWN" with a home country of "DE" gives "DE".
            if (known(profile->currentCountry())) return profile->currentCountry();
            if (known(profile->country())) return profile->country();
        }
    return Text(fallback);
}

std::shared_ptr<IUserData> PayPerCallAndSMSBase::authUser() const {
    // The lock keeps the host alive for the length of the call.
    auto host = host_.lock();
    return host ? host->authUser() : nullptr;
}

Text PayPerCallAndSMSBase::affiliate() const {
    auto host = host_.lock();
    return host ? host->affiliate() : Text();
}

}  // namespace kalvo::billing
