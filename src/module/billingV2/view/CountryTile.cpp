/*
 * Turns a list of countries into flag buttons laid out in columns and reports a click on one as a
 * single event carrying its country. A new list replaces the buttons, their click subscriptions
 * and the stored countries together, so the three vectors always match by index. The holder of the
 * tile listens to the tile and needs no access to the buttons.
 */
#include "module/billingV2/view/CountryTile.h"

#include "module/billingV2/model/PaymentRecords.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::billing {

SMSCountryListButton::SMSCountryListButton() {
    setStyleName(Text("SMSCountryListButton"));
    setStyle(Text("textAlign"), Value(Text("left")));
    setButtonMode(true);
    setUseHandCursor(true);
}

void SMSCountryListButton::setCountryData(std::shared_ptr<MCountry> country) {
    countryData_ = std::move(country);
    // A null country clears the icon and empties the label, so a reused button shows nothing of
    // its last country.
    setIcon(countryData_ ? flagPicture(countryData_->countryCode) : Value::null());
    setLabel(countryData_ ? countryData_->countryName : Text(""));
}

CountryTile::CountryTile() = default;
CountryTile::~CountryTile() = default;

void CountryTile::setCountryList(std::vector<std::shared_ptr<MCountry>> countries) {
    listeners_.clear();
    for (const auto& button : buttons_) removeChild(button);
    buttons_.clear();
    countryList_ = std::move(countries);
    // With 9 rows, entry 10 lands in column 10 / 9 = 1 and row 10 % 9 = 1, at x 170 and y 24.
    for (std::size_t i = 0; i < countryList_.size(); ++i) {
        auto button = std::make_shared<SMSCountryListButton>();
        button->setCountryData(countryList_[i]);
        button->setWidth(BUTTON_WIDTH);
        button->setHeight(BUTTON_HEIGHT);
        // Filled column by column.
        button->move(static_cast<double>(i / ROWS) * BUTTON_WIDTH, static_cast<double>(i % ROWS) * BUTTON_HEIGHT);
        // The handler holds its country by shared pointer but the tile weakly, so a button does
        // not keep its tile alive.
        listeners_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK),
            [tell = platform::weakly(platform::weakOf(this), [country = countryList_[i]](CountryTile* tile) {
                 tile->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                     Text(COUNTRY_CLICKED), Value(std::static_pointer_cast<Object>(country))));
             })](Event& e) mutable {
                // The click ends here, even once the tile is gone: whoever holds the tile hears the country instead.
                e.stopPropagation();
                tell();
            }));
        addChild(button);
        buttons_.push_back(std::move(button));
    }
}

}  // namespace kalvo::billing
