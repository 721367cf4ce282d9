/*
 * Checks the e-mail and string validators against tables of inputs. A check returns a list of
 * results, and an empty list means valid. Both tests first run with the value required and then
 * switch that off, which changes the verdict on a missing value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/EmailValidator.h"
#include "platform/ui/StringValidator.h"

namespace kalvo {
namespace {

TEST(TextValidators, EmailAddressesNeedOneAtAndADottedDomainWithoutBlanksOrControls) {
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"ann@example.org", true},
        {"a.b+c@mail.example.de", true},
        {"Ann@Example.ORG", true},
        {"", false},
        {"ann", false},
        {"ann@", false},
        {"@example.org", false},
        {"ann@example", false},
        {"ann@@example.org", false},
        {"a@b@example.org", false},
        {"ann @example.org", false},
        {"ann@exa mple.org", false},
        {"ann@example.o", false},
        {".ann@example.org", false},
        {"an..n@example.org", false},
        {"ann@-example.org", false},
        {"ann@example..org", false},
        {"ann@example.org\\n", false},
        {"x|y@example.org", true},
        {"ann@example.org|", false},
    };
    EmailValidator v;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(EmailValidator::isEmail(c.address), c.valid);
        // The static test and the validator object must agree on each address. The empty address
        // fails here because a value is required by default.
        EXPECT_EQ(v.check(Value(Text(c.address))).empty(), c.valid);
    }
    // The table row that looks like this one ends in a backslash and the letter n; this string
    // ends in a real line feed.
    EXPECT_FALSE(EmailValidator::isEmail(std::string("ann@example.org\n")));
    EXPECT_FALSE(v.check(Value::null()).empty()) << "required";
    v.required = false;
    EXPECT_TRUE(v.check(Value::null()).empty());
    EXPECT_FALSE(v.check(Value(Text("nope"))).empty()) << "optional, but what is given must be an address";
}

TEST(TextValidators, TextsAreRequiredAndKeptWithinTheirLengths) {
    StringValidator v;
    v.minLength = 2;
    // Lengths count characters, not bytes: the four umlaut letters in the table take eight bytes
    // in UTF-8 and still fit. Two blanks would satisfy the minimum of 2, yet they count as a
    // missing value.
    v.maxLength = 4;
    struct Case {
        Value value;
        const char* code;  // null: valid
    };
    const Case cases[] = {
        {Value::null(), StringValidator::REQUIRED_FIELD},
        {Value(Text("")), StringValidator::REQUIRED_FIELD},
        {Value(Text("  ")), StringValidator::REQUIRED_FIELD},
        {Value(Text("a")), StringValidator::TOO_SHORT},
        {Value(Text("ab")), nullptr},
        {Value(Text("äöüß")), nullptr},
        {Value(Text("abcde")), StringValidator::TOO_LONG},
    };
    for (const auto& c : cases) {
        const auto results = v.check(c.value);
        if (!c.code) {
            EXPECT_TRUE(results.empty());
            // Valid rows have no code to compare, and their empty list has no first result to look
            // at.
            continue;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].errorCode, c.code);
    }
    v.required = false;
    // When optional, an empty text passes although it is shorter than the minimum.
    EXPECT_TRUE(v.check(Value(Text(""))).empty());
}

}  // namespace
}  // namespace kalvo
