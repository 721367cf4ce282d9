/*
 * Shows the price line and the send instruction for one SMS bundle in one country. The setters
 * only store their value and invalidate, so they may come in either order; commitProperties
 * rebuilds the texts once both are there and clears them while one is missing. The texts come from
 * the billing bundle, under keys made of the country code and the bundle number. For France a part
 * of the finished price line is repeated in a small label.
 */
#include "module/billingV2/view/SMSDetailBox.h"

#include <charconv>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {

// Reads the digits at the start and ignores the rest: "120 coins" gives 120. Null text, text that
// does not start with a number (a leading space counts too) and a number too large for 32 bits all
// give 0.
int32_t leadingInt(const Text& text) {
    if (text.isNull()) return 0;
    const std::string_view s = text.view();
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end != s.data() ? value : 0;
}

// "{0}", "{1}", ... replaced by the arguments, each once where it stands.
std::string substitute(std::string pattern, const std::string& first, const std::string& second) {
    // The pattern is read once from left to right and inserted arguments are not scanned again, so
    // braces inside an argument stay as they are. "{0} for {1}" with "120" and "3 EUR" gives "120
    // for 3 EUR"; a "{2}" is copied unchanged.
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            out += pattern[i + 1] == '0' ? first : second;
            // Skips the digit and the closing brace; the loop's own step moves past them.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Turns null into an empty string, so that missing texts can be joined with others.
std::string textOr(const Text& text) {
    return text.isNull() ? std::string() : text.str();
}

// Gives 0 while there is no user context or no authenticated user.
int32_t ownProfileId() {
    if (auto users = Contexts::available(contexts::User))
        if (auto user = users->as<IUserHost>().authUser()) return user->profileId();
    return 0;
}

}  // namespace

SMSDetailBox::SMSDetailBox() {
    setStyleName(Text("smsPaymentBox"));
}

SMSDetailBox::~SMSDetailBox() = default;

void SMSDetailBox::createChildren() {
    platform::Canvas::createChildren();
    // priceLabel_ stands for the whole set of children: this guard and the one in commitProperties
    // both test only it.
    if (priceLabel_) return;
    priceLabel_ = std::make_shared<PatchedText>();
    priceLabel_->setName(Text("priceLabel"));
    priceLabel_->setSelectable(false);
    priceLabel_->setWidth(400);
    priceLabel_->move(70, 10);
    addChild(priceLabel_);
    coinsStackImage_ = std::make_shared<LazyImage>();
    coinsStackImage_->setName(Text("coinsStackImage"));
    coinsStackImage_->move(10, 10);
    addChild(coinsStackImage_);
    noAboImage_ = std::make_shared<LazyImage>();
    noAboImage_->setName(Text("noAboImage"));
    noAboImage_->setSource(
        texts::resources().getObject(Text(texts::billing::BUNDLE), Text(texts::billing::keys::noAboStar)));
    noAboImage_->move(480, 4);
    addChild(noAboImage_);
    sendToCanvas_ = std::make_shared<platform::Canvas>();
    sendToCanvas_->setName(Text("sendToCanvas"));
    sendToCanvas_->move(10, 60);
    sendToCanvas_->setWidth(540);
    sendToCanvas_->setHeight(44);
    addChild(sendToCanvas_);
    sendToLabel_ = std::make_shared<PatchedText>();
    sendToLabel_->setName(Text("sendToLabel"));
    sendToLabel_->setSelectable(false);
    sendToLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    sendToLabel_->setWidth(540);
    // Room for the large prefix, id and number.
    sendToLabel_->setHeight(44);
    sendToCanvas_->addChild(sendToLabel_);
    frenchSMSPlusText_ = std::make_shared<PatchedText>();
    frenchSMSPlusText_->setName(Text("frenchSMSPlusText"));
    frenchSMSPlusText_->setSelectable(false);
    frenchSMSPlusText_->setStyle(Text("textAlign"), Value(Text("center")));
    frenchSMSPlusText_->setStyle(Text("fontSize"), Value(9));
    frenchSMSPlusText_->setWidth(540);
    frenchSMSPlusText_->move(10, 110);
    addChild(frenchSMSPlusText_);
    smsPlusIcon_ = std::make_shared<LazyImage>();
    smsPlusIcon_->setName(Text("smsPlusIcon"));
    smsPlusIcon_->move(10, 130);
    addChild(smsPlusIcon_);
    smsplusLogo_ = std::make_shared<LazyImage>();
    smsplusLogo_->setName(Text("smsplusLogo"));
    smsplusLogo_->move(480, 130);
    addChild(smsplusLogo_);
}

// Null is allowed and empties the price and send lines at the next commit. There is no check for
// an equal value, so setting the same bundle again also refreshes the texts.
void SMSDetailBox::setCurrentBundle(std::shared_ptr<CoinsBundleSMS> bundle) {
    currentBundle_ = std::move(bundle);
    invalidateProperties();
}

void SMSDetailBox::setSmsCountry(std::shared_ptr<MCountry> country) {
    smsCountry_ = std::move(country);
    invalidateProperties();
}

// Joins the send word, the blue prefix with the profile id directly behind it, and the "send to"
// pattern with the number in place of "{0}". Country "DE" and bundle number 2 read the number from
// "DE_sendToNumber_2". Does nothing before the children exist.
void SMSDetailBox::setSMSText(const Text& countryCode, const CoinsBundleSMS& bundle) {
    if (!sendToLabel_) return;
    const std::string n = std::to_string(bundle.bundleNumber);
    // Opening tags, so the prefix, the id and the number really show large.
    const std::string number = "<font size='24'>" +
                               textOr(findText(texts::billing::BUNDLE, countryCode.str() + "_sendToNumber_" + n)) +
                               "</font>";
    sendToLabel_->setHtmlText(Text(textOr(texts::toolbar::billing_send()) + " <font size='24' color='#0068CF'>" +
                                   textOr(texts::toolbar::billing_smsPrefix()) + std::to_string(ownProfileId()) +
                                   "</font> " + substitute(textOr(texts::billing::sendTo()), number, "")));
}

void SMSDetailBox::commitProperties() {
    platform::Canvas::commitProperties();
    if (!priceLabel_) return;
    // Hidden on each pass and shown again only in the French branch; otherwise the marks would
    // stay after a change from France to another country.
    frenchSMSPlusText_->setVisible(false);
    smsPlusIcon_->setVisible(false);
    smsplusLogo_->setVisible(false);
    if (!currentBundle_ || !smsCountry_) {
        priceLabel_->setHtmlText(Text(""));
        sendToLabel_->setHtmlText(Text(""));
        return;
    }
    const std::string code = textOr(smsCountry_->countryCode);
    const std::string n = std::to_string(currentBundle_->bundleNumber);
    const int32_t coins = leadingInt(findText(texts::billing::BUNDLE, code + "_sendForCoins_" + n));
    const std::string price = textOr(findText(texts::billing::BUNDLE, code + "_sendForCoins_price_" + n));
    // A row text for this very bundle goes first, such as "DE_smsRow_2"; if it is missing or
    // empty, the country's common "DE_smsRow" is used. In either one "{0}" is the coin amount and
    // "{1}" the price.
    std::string row = textOr(findText(texts::billing::BUNDLE, code + "_smsRow_" + n));
    if (row.empty()) row = textOr(findText(texts::billing::BUNDLE, code + "_smsRow"));
    priceLabel_->setHtmlText(Text(substitute(row, textOr(AmountText::coins(coins)), price)));
    if (code == "FR") {
        frenchSMSPlusText_->setVisible(true);
        smsPlusIcon_->setVisible(true);
        smsplusLogo_->setVisible(true);
        // Reads the finished line back from the label, so this must follow the setHtmlText above.
        // For "100 coins pour 3 EUR" the word is found at 10, and 10 + 5 skips it and the space
        // behind it, which leaves "3 EUR".
        const std::string html = textOr(priceLabel_->htmlText());
        const std::size_t pour = html.find("pour");
        // Without "pour" the search gives -1 and the text starts at the fifth character.
        const std::size_t from = pour == std::string::npos ? 4 : pour + 5;
        // The length check matters because substr throws when the start lies past the end; a line
        // that is too short gives an empty text.
        frenchSMSPlusText_->setHtmlText(Text(from < html.size() ? html.substr(from) : std::string()));
    }
    setSMSText(smsCountry_->countryCode, *currentBundle_);
}

}  // namespace kalvo::billing
