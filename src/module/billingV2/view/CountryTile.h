#pragma once

#include <memory>
#include <vector>

#include "module/billingV2/view/CountryChooserButton.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::billing {

class MCountry;

// One country of the tile: its flag from the flag pictures as icon and its name as label.
class SMSCountryListButton : public uikit::Button {
public:
    SMSCountryListButton();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MCountry>& countryData() const { return countryData_; }
    void setCountryData(std::shared_ptr<MCountry> country);

private:
    std::shared_ptr<MCountry> countryData_;
};

// The countries of a payment page as buttons in columns; a click on one fires "countryClicked"
// (a KalvoVMDataEvent with the country, not bubbling).
class CountryTile : public platform::Canvas {
public:
    static constexpr const char* COUNTRY_CLICKED = "countryClicked";
    static constexpr double BUTTON_WIDTH = 170;
    static constexpr double BUTTON_HEIGHT = 24;
    static constexpr int ROWS = 9;

    CountryTile();
    ~CountryTile() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<std::shared_ptr<MCountry>>& countryList() const { return countryList_; }
    // Replaces every button by one per entry, in list order.
    void setCountryList(std::vector<std::shared_ptr<MCountry>> countries);
    const std::vector<std::shared_ptr<SMSCountryListButton>>& buttons() const { return buttons_; }

private:
    std::vector<std::shared_ptr<MCountry>> countryList_;
    std::vector<std::shared_ptr<SMSCountryListButton>> buttons_;
    std::vector<Subscription> listeners_;
};

using CountryTilePtr = std::shared_ptr<CountryTile>;

}  // namespace kalvo::billing
