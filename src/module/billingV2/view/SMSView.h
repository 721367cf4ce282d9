#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/billingV2/view/CountryChooserButton.h"
#include "module/billingV2/view/CountryTile.h"
#include "module/billingV2/view/PayPerCallAndSMSBase.h"
#include "module/billingV2/view/ReopenHintCanvas.h"
#include "module/billingV2/view/SMSDetailBox.h"
#include "module/billingV2/view/TeaserView.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::billing {

class CoinsBundleSMS;
class MCountry;

// The page of paying by SMS: a country from the flag button's tile, one of its bundles from the
// teasers, and continue: a bundle with a provider link asks to open it ("doPayment" with a fresh
// SMS provider on that link) and shows the reopen hint; a short-number bundle shows what to
// send where ("detailState"). A bundle of "OTHER" shows "moPayState".
class SMSView : public PayPerCallAndSMSBase {
public:
    static constexpr const char* DETAIL_STATE = "detailState";
    static constexpr const char* MO_PAY_STATE = "moPayState";
    static constexpr const char* OTHER = "OTHER";

    SMSView();
    ~SMSView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The SMS bundles of every country, keyed by country code.
    const std::shared_ptr<ArrayCollection>& bundleCollectionSMS() const { return bundleCollectionSMS_; }
    void setBundleCollectionSMS(std::shared_ptr<ArrayCollection> bundles);
    const std::vector<std::shared_ptr<MCountry>>& countries() const { return countries_; }
    const std::shared_ptr<MCountry>& selectedCountry() const { return selectedCountry_; }
    void setSelectedCountry(std::shared_ptr<MCountry> country);
    const std::shared_ptr<CoinsBundleSMS>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<CoinsBundleSMS> bundle);
    int32_t profileId() const { return profileId_; }

    // "moPayState" with a selected bundle of "OTHER", else the base state.
    void resetState();
    // The continue button's and the hint's action; nothing without a selected bundle.
    void pay();
    void removeReopenState() override;

    const TeaserViewPtr& teaserView() const { return teaserView_; }
    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& continueButton() const { return continueButton_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return backButton_; }

protected:
    void createChildren() override;
    void countryChosen(const std::shared_ptr<MCountry>& country) override;

private:
    void buildCountries();
    void showSelectedCountry();
    // The state outside the instructions and the hint: "moPayState" for an "OTHER" bundle and
    // for a country without bundles, else the base state.
    Text restingState() const;
    void bundleSelected(Event& e);
    void stateShown();
    void listen();

    std::shared_ptr<ArrayCollection> bundleCollectionSMS_;
    std::vector<std::shared_ptr<MCountry>> countries_;
    std::shared_ptr<MCountry> selectedCountry_;
    std::shared_ptr<CoinsBundleSMS> selectedBundle_;
    int32_t profileId_ = 0;

    TeaserViewPtr teaserView_;
    std::shared_ptr<uikit::Button> continueButton_;
    std::shared_ptr<uikit::Button> backButton_;
    SMSDetailBoxPtr detailBox_;
    std::shared_ptr<platform::Canvas> detailBoxMoPAy_;
    std::shared_ptr<PatchedText> moPayText_;
    ReopenHintCanvasPtr reopenHint_;
    Subscription teaserListener_;
    std::vector<Subscription> listeners_;
};

using SMSViewPtr = std::shared_ptr<SMSView>;

}  // namespace kalvo::billing
