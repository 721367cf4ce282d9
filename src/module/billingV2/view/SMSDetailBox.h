#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::billing {

class CoinsBundleSMS;
class MCountry;

// What to send for a short-number SMS bundle: the price line of the bundle and the text to send
// to which number. France shows its SMS+ marks as well.
class SMSDetailBox : public platform::Canvas {
public:
    SMSDetailBox();
    ~SMSDetailBox() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<CoinsBundleSMS>& currentBundle() const { return currentBundle_; }
    void setCurrentBundle(std::shared_ptr<CoinsBundleSMS> bundle);
    const std::shared_ptr<MCountry>& smsCountry() const { return smsCountry_; }
    void setSmsCountry(std::shared_ptr<MCountry> country);

    // The send instruction: prefix and profile id large in blue, then the number.
    void setSMSText(const Text& countryCode, const CoinsBundleSMS& bundle);

    // Null until the children exist.
    const std::shared_ptr<PatchedText>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<LazyImage>& smsPlusIcon() const { return smsPlusIcon_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::shared_ptr<CoinsBundleSMS> currentBundle_;
    std::shared_ptr<MCountry> smsCountry_;
    std::shared_ptr<PatchedText> priceLabel_;
    std::shared_ptr<LazyImage> coinsStackImage_;
    std::shared_ptr<LazyImage> noAboImage_;
    std::shared_ptr<platform::Canvas> sendToCanvas_;
    std::shared_ptr<PatchedText> sendToLabel_;
    std::shared_ptr<PatchedText> frenchSMSPlusText_;
    std::shared_ptr<LazyImage> smsPlusIcon_;
    std::shared_ptr<LazyImage> smsplusLogo_;
};

using SMSDetailBoxPtr = std::shared_ptr<SMSDetailBox>;

}  // namespace kalvo::billing
