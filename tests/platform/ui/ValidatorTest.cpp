/*
 * Checks that validate() both returns its failures and shows them on the field it watches, and
 * that a pass or a disabled validator leaves the field valid. A small rule that demands non-empty
 * text supplies the failures; the last test covers looking up members and children of a component.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIComponent.h"
#include "platform/ui/Validator.h"

namespace kalvo {
namespace {

class NotEmpty : public Validator {
public:
    using Validator::Validator;

protected:
    std::vector<ValidationResult> doValidation(const Value& v) const override {
        if (v.isText() && !v.asText().empty()) return {};
        // The last element is the message that validate() puts into the field's errorString.
        return {{true, Text(), Text(), Text("required")}};
    }
};

TEST(UiValidator, ShowsTheFirstErrorOnItsFieldAndClearsItOnAPass) {
    auto field = std::make_shared<UIComponent>();
    NotEmpty v(field, Text("text"));
    auto results = v.validate();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(field->invalid());
    EXPECT_EQ(field->errorString().view(), "required");
    EXPECT_EQ(field->invalidProperty().view(), "text");

    // The validator reads the property named in its constructor, so setting "text" on the field is
    // enough for the next validate() to pass.
    field->setValue(Text("text"), Value(Text("x")));
    EXPECT_TRUE(v.validate().empty());
    EXPECT_FALSE(field->invalid());
}

TEST(UiValidator, DisabledValidatorReportsNothingAndLeavesTheField) {
    auto field = std::make_shared<UIComponent>();
    NotEmpty v(field, Text("text"));
    v.setEnabled(false);
    EXPECT_TRUE(v.validate().empty());
    EXPECT_FALSE(field->invalid());
}

TEST(UiComponent, MembersAreFoundByIdAndChildrenKeepTheirOrder) {
    auto view = std::make_shared<UIComponent>();
    auto a = std::make_shared<UIComponent>();
    auto b = std::make_shared<Sprite>();
    view->addChild(a);
    view->addChild(b);
    view->setMember(Text("field_name"), a);
    EXPECT_EQ(view->member(Text("field_name")), a);
    EXPECT_EQ(view->member(Text("other")), nullptr);
    EXPECT_EQ(view->getChildAt(0).get(), a.get());
}

}  // namespace
}  // namespace kalvo
