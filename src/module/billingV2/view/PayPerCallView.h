#pragma once

#include <memory>
#include <vector>

#include "module/billingV2/view/PayPerCallAndSMSBase.h"
#include "module/billingV2/view/ReopenHintCanvas.h"
#include "module/billingV2/view/TeaserView.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {
class CoinsBundlePayByCall;
class ListContainer;
}  // namespace kalvo

namespace kalvo::billing {

class MCountry;
class PayPerCallCountry;

// The page of paying by phone. The server groups the bundles by country (one ListContainer per
// country; "CX" stands for the other countries and becomes "OTHER"); the user picks a country
// in the flag button's tile and a bundle from the teasers. What paying does follows the bundle's
// kind: a DaoPay, MoPay or Kanzaroo bundle opens the provider's page ("doPayment", bubbling) and
// shows the reopen hint; a Kanzaloo bundle shows the details with a PIN the server issues when
// the bundle is selected ("detailState"); a Mit bundle is paid by calling with the profile id
// and "#".
class PayPerCallView : public PayPerCallAndSMSBase {
public:
    static constexpr const char* PAY_PER_DAO_STATE = "payPerDao";
    static constexpr const char* DETAIL_STATE = "detailState";
    static constexpr const char* OTHER = "OTHER";
    // The server's code of the other countries' container.
    static constexpr const char* OTHER_COUNTRIES_CODE = "CX";
    // The PIN reply that means none was issued.
    static constexpr const char* NO_PIN = "-1";

    PayPerCallView();
    ~PayPerCallView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The model's bundles of the method. A list of another method's bundles is ignored; a new
    // list of per-country containers is held in the server's order and the countries are built
    // anew from it.
    const std::shared_ptr<ArrayCollection>& bundleCollectionPayPerCall() const { return bundleCollectionPayPerCall_; }
    void setBundleCollectionPayPerCall(const std::shared_ptr<ArrayCollection>& bundles);
    const std::vector<std::shared_ptr<PayPerCallCountry>>& countries() const { return countries_; }
    const std::shared_ptr<MCountry>& selectedCountry() const { return selectedCountry_; }
    // Every assignment, of the country already selected too, shows that country's bundles.
    void setSelectedCountry(std::shared_ptr<MCountry> country);
    const std::shared_ptr<CoinsBundlePayByCall>& selectedBundle() const { return selectedBundle_; }
    // Every assignment re-evaluates the state.
    void setSelectedBundle(std::shared_ptr<CoinsBundlePayByCall> bundle);
    // The ID the user calls with: "<profile id>#" for a Mit bundle, the server's PIN for a
    // Kanzaloo bundle (empty while none is known).
    const Text& idToSend() const { return idToSend_; }

    // "payPerDao" for a DaoPay bundle, else the base state; then the ID to send.
    void reevaluateState();
    void getIDToSend(const std::shared_ptr<CoinsBundlePayByCall>& bundle);
    // The toolbar's "billing_phoneAdditionalDescr_" text of the bundle's country with its price;
    // null without a bundle or country.
    static Text getAdditionalInfoText(const std::shared_ptr<CoinsBundlePayByCall>& bundle);
    // The pay buttons' and the hint's action; nothing for a bundle of another kind or none.
    void pay();
    void removeReopenState() override;
    // The server's answer to the PIN the page asked for ("pinRequested"): shown only while its
    // bundle is still the selected one; a fault is traced in its own words and changes nothing.
    void pinArrived(const std::shared_ptr<CoinsBundlePayByCall>& bundle, const Value& reply);
    void pinFailed(const Value& info);

    const TeaserViewPtr& teaserView() const { return teaserView_; }
    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& continueButton() const { return continueButton_; }
    const std::shared_ptr<PatchedText>& daoText() const { return daoText_; }
    const std::shared_ptr<uikit::Button>& secondPayButton() const { return secondPayButton_; }

protected:
    void createChildren() override;
    void countryChosen(const std::shared_ptr<MCountry>& country) override;

private:
    void buildCountries();
    std::shared_ptr<CoinsBundlePayByCall> bundleForCountry(const Text& code) const;
    void bundleSelected(Event& e);
    void requestPin(const std::shared_ptr<CoinsBundlePayByCall>& bundle);
    void setIdToSend(Text id);
    void showBundleTexts();
    void stateShown();
    void listen();

    std::shared_ptr<ArrayCollection> received_;
    std::shared_ptr<ArrayCollection> bundleCollectionPayPerCall_;
    std::vector<std::shared_ptr<PayPerCallCountry>> countries_;
    std::shared_ptr<MCountry> selectedCountry_;
    std::shared_ptr<CoinsBundlePayByCall> selectedBundle_;
    Text idToSend_ = Text("");

    TeaserViewPtr teaserView_;
    std::shared_ptr<uikit::Button> continueButton_;
    std::shared_ptr<platform::Canvas> detailBox_;
    std::shared_ptr<PatchedText> numberText_;
    std::shared_ptr<PatchedText> priceText_;
    std::shared_ptr<platform::Canvas> sendToCanvas_;
    std::shared_ptr<PatchedText> sendToLabel_;
    std::shared_ptr<platform::Canvas> enterIDCanvas_;
    std::shared_ptr<PatchedText> idText_;
    std::shared_ptr<PatchedText> idToSendLabel_;
    std::shared_ptr<ResourceImage> noAboImage_;
    std::shared_ptr<PatchedText> additionalInfo_;
    std::shared_ptr<PatchedText> daoText_;
    std::shared_ptr<platform::UIComponent> spacer_;
    std::shared_ptr<uikit::Button> secondPayButton_;
    ReopenHintCanvasPtr reopenHint_;
    Subscription teaserListener_;
    std::vector<Subscription> listeners_;
};

using PayPerCallViewPtr = std::shared_ptr<PayPerCallView>;

}  // namespace kalvo::billing
