#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::billing {

// The flag button that opens a page's country list: a small drop-down button with the flag of
// countryCode over its left part. A click anywhere on it is a click of this component; the page
// toggles its list and tells the button through isOpen.
class CountryChooserButton : public platform::Canvas {
public:
    static constexpr double WIDTH = 44;
    static constexpr double HEIGHT = 20;

    CountryChooserButton();
    ~CountryChooserButton() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& countryCode() const { return countryCode_; }
    void setCountryCode(const Text& code);
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool open);

    // Null until the children exist.

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    Text countryCode_;
    bool isOpen_ = false;
    std::shared_ptr<uikit::Button> flagButton_;
    std::shared_ptr<LazyImage> flagImage_;
};

// The flag picture of a country ("flag_" + code of the flag pictures), or null without a code.
Value flagPicture(const Text& countryCode);

using CountryChooserButtonPtr = std::shared_ptr<CountryChooserButton>;

}  // namespace kalvo::billing
