#pragma once

#include <memory>
#include <vector>

#include "module/billingV2/view/CountryChooserButton.h"
#include "module/billingV2/view/CountryTile.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class IUserData;
}

namespace kalvo::billing {

class IBillingViewHost;
class MCountry;

// What every payment page shares: the bundles it shows, the view state "reopenState" in which
// it offers to open the provider page again for REOPEN_HINT_MS, and the country helpers of the
// pages that choose a country.
class PayPerCallAndSMSBase : public platform::Canvas {
public:
    static constexpr const char* REOPEN_STATE = "reopenState";
    static constexpr int64_t REOPEN_HINT_MS = 10000;

    PayPerCallAndSMSBase();
    ~PayPerCallAndSMSBase() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& bundleCollection() const { return bundleCollection_; }
    virtual void setBundleCollection(std::shared_ptr<ArrayCollection> bundles);

    // Back to the base state; the reopen timer counts as no longer pending either way.
    virtual void removeReopenState();
    bool reopenTimerPending() const { return reopenStateTimeout_.pending(); }

    // Lower-cases the text and folds the 13 accented vowels á é í ó ú à è ì ò ù ä ü ö to plain ones;
    // other letters (ß, ñ, ç, å, ...) stay.
    static Text replaceDiacritics(const Text& text);
    // The order of two country names, folded as above and compared by UTF-16 code units: -1, 0 or 1.
    static int sortText(const Text& a, const Text& b);
    // The user's payment country: the current country, else the home country (each unless unset
    // or "UNKNOWN"), else the fallback (also without a user).
    static Text getUserCountry(const std::shared_ptr<IUserData>& user, std::string_view fallback = "US");

    // Who answers the page's questions about the user: the window that made it passes its host on.
    void setHost(std::weak_ptr<const IBillingViewHost> host) { host_ = std::move(host); }

    // The country chooser of the pages that choose a country; null until such a page made it.
    const std::shared_ptr<platform::Label>& pickCountryLabel() const { return pickCountryLabel_; }

protected:
    // The signed-on user and the client's edition, from the host; null without one.
    std::shared_ptr<IUserData> authUser() const;
    Text affiliate() const;
    // The chooser's label and flag button at the top of the page; the flag button opens and
    // closes the tile.
    void createCountryChooser();
    // The tile of countries, hidden, over every child added before it.
    void addCountriesCanvas();
    void setCountryList(std::vector<std::shared_ptr<MCountry>> countries);
    void showCountryOnFlag(const Text& countryCode);
    void closeCountries();
    // A country clicked in the tile; the tile closes after.
    virtual void countryChosen(const std::shared_ptr<MCountry>& country);

    // Enters "reopenState" and, unless a timer is pending, starts the one that leaves it.
    void enterReopenState();
    // The page left the screen: no timer stays pending, the hint goes and the tile closes.
    virtual void handleRemovedFromStage(Event& e);

private:
    std::weak_ptr<const IBillingViewHost> host_;
    void toggleCountries();
    void countryClicked(Event& e);

    std::shared_ptr<ArrayCollection> bundleCollection_;
    platform::PendingTimer reopenStateTimeout_;
    Subscription removedFromStage_;
    std::shared_ptr<platform::Label> pickCountryLabel_;
    CountryChooserButtonPtr flagButton_;
    std::shared_ptr<platform::Canvas> countriesCanvas_;
    CountryTilePtr countryTile_;
    std::vector<Subscription> chooserListeners_;
};

}  // namespace kalvo::billing
