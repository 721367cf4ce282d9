#include "module/billingV2/view/CountryChooserButton.h"

#include <string>

#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo::billing {

namespace {
// The flag pictures are objects of this asset bundle, "flag_" + country code.
constexpr const char* FLAGS_BUNDLE = "LibAssets_flags";
}  // namespace

Value flagPicture(const Text& countryCode) {
    if (countryCode.isNull() || countryCode.empty()) return Value::null();
    return texts::resources().getObject(Text(FLAGS_BUNDLE), Text("flag_" + countryCode.str()));
}

CountryChooserButton::CountryChooserButton() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // The component takes no mouse input itself; its button does.
    setMouseEnabled(false);
}

CountryChooserButton::~CountryChooserButton() = default;

void CountryChooserButton::createChildren() {
    platform::Canvas::createChildren();
    if (flagButton_) return;
    flagButton_ = std::make_shared<uikit::Button>();
    flagButton_->setName(Text("flagButton"));
    flagButton_->setStyleName(Text("smallDropdownButton"));
    flagButton_->setWidth(WIDTH);
    flagButton_->setHeight(HEIGHT);
    flagButton_->setButtonMode(true);
    flagButton_->setUseHandCursor(true);
    addChild(flagButton_);
    flagImage_ = std::make_shared<LazyImage>();
    flagImage_->setName(Text("flagImage"));
    flagImage_->setWidth(26);
    flagImage_->setHeight(18);
    flagImage_->move(2, 1);
    // A click on the flag reaches the button under it.
    flagImage_->setMouseEnabled(false);
    flagImage_->setMouseChildren(false);
    addChild(flagImage_);
}

void CountryChooserButton::setCountryCode(const Text& code) {
    if (code == countryCode_ && code.isNull() == countryCode_.isNull()) return;
    const Text old = countryCode_;
    countryCode_ = code;
    invalidateProperties();
    dispatchPropertyChange(Text("countryCode"), Value(old), Value(code));
}

void CountryChooserButton::setIsOpen(bool open) {
    if (open == isOpen_) return;
    isOpen_ = open;
    invalidateProperties();
    dispatchPropertyChange(Text("isOpen"), Value(!open), Value(open));
}

void CountryChooserButton::commitProperties() {
    platform::Canvas::commitProperties();
    if (!flagImage_) return;
    flagImage_->setSource(flagPicture(countryCode_));
    // An open list shows the button pressed down.
    flagButton_->setSelected(isOpen_);
}

}  // namespace kalvo::billing
