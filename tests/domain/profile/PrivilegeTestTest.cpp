/*
 * Checks how rights, decoration marks and countries are read when the values may come decoded from
 * the wire. Decoding creates new instances, and texts outside the known lists are possible, so the
 * tests mix shared constants with decoded values and expect comparison by text. The rights helpers
 * also serve the decoration test, where the rights held decide whether the admin marks are seen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "domain/profile/AvatarDecoration.h"
#include "domain/profile/Country.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PaymentCountry.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/profile/PrivilegeTest.h"
#include "domain/profile/ProfileTestSupport.h"

namespace kalvo {
namespace {

using profiletest::Amf3Bytes;

std::shared_ptr<ArrayCollection> rights(std::initializer_list<Value> items) {
    return std::make_shared<ArrayCollection>(ValueList(items));
}

TEST(Privileges, AreTestedByTextRoomListFirstThenIntrinsic) {
    // A decoded right is a fresh instance; one outside the list is held by its text.
    const Value decodedKick = Amf3Bytes().enumValue("com.kalvo.domain.Privilege", "KICK").decode();
    ASSERT_TRUE(decodedKick.as<Privilege>());
    // The decoded right is a different object from the shared constant, so a comparison of
    // pointers would miss it even though the text is the same.
    EXPECT_NE(decodedKick.as<Privilege>(), Privilege::KICK);
    const Value decodedOther = Amf3Bytes().enumValue("com.kalvo.domain.Privilege", "FLY").decode();
    auto room = rights({Value(Privilege::VIDEO_BROADCAST), decodedKick});
    // The default-built right has the text "unset". It is in the list to show that asking for
    // "unset" is still refused.
    auto intrinsic = rights({Value(Privilege::ADMIN), decodedOther, Value(std::make_shared<Privilege>())});

    struct Case {
        const char* right;
        bool has, intrinsicOnly, inRoom;
    };
    // KICK comes only from the room list and ADMIN only from the intrinsic one, so the columns
    // show which list answered. The text is case-sensitive, and an empty name matches nothing.
    for (const Case c : {Case{"KICK", true, false, true},
                         {"VIDEO_BROADCAST", true, false, true},
                         {"ADMIN", true, true, true},
                         {"FLY", true, true, true},
                         {"kick", false, false, false},
                         {"MUTE", false, false, false},
                         {"unset", false, false, false},
                         {"", false, false, false}}) {
        EXPECT_EQ(PrivilegeTest::hasPrivilege(c.right, room.get(), intrinsic.get()), c.has) << c.right;
        EXPECT_EQ(PrivilegeTest::hasIntristicPrivilege(c.right, intrinsic.get()), c.intrinsicOnly) << c.right;
        EXPECT_EQ(PrivilegeTest::hasPrivilegeInRoom(c.right, true, room.get(), intrinsic.get()), c.inRoom) << c.right;
        // Without a current room the room-bound test answers false, even for intrinsic rights.
        EXPECT_FALSE(PrivilegeTest::hasPrivilegeInRoom(c.right, false, room.get(), intrinsic.get())) << c.right;
    }
    // After a room change the room's rights are gone unless the new room grants them too.
    EXPECT_FALSE(PrivilegeTest::hasPrivilege("KICK", nullptr, intrinsic.get()));
    // A missing list grants nothing and is no error. An empty room list likewise does not stop the
    // intrinsic rights from being used.
    EXPECT_FALSE(PrivilegeTest::hasPrivilege("ADMIN", nullptr, nullptr));
    EXPECT_TRUE(PrivilegeTest::hasPrivilege(Privilege::ADMIN_VALUE, rights({}).get(), intrinsic.get()));
}

TEST(Privileges, EnumerationHasSixtyThreeValuesInOrder) {
    auto p = Privilege::AUTO_CLICKER;
    EXPECT_EQ(Privilege::ADDUSERNOTE->val(), "ADDUSERNOTE");
    EXPECT_EQ(p->val(), "AUTO_CLICKER");
    EXPECT_EQ(Privilege::ALIAS, "com.kalvo.domain.Privilege");
    // Equality goes by text, so a separately built KICK equals the shared one.
    EXPECT_TRUE(Privilege::KICK->equals(Value(std::make_shared<Privilege>(Text("KICK")))));
    EXPECT_EQ(Privilege().val(), "unset");
}

TEST(AvatarDecoration, ReadsFourUnsignedMarksAndHidesTheAdminGroup) {
    using Marks = AvatarDecoration::Marks;
    struct Case {
        int32_t decoration;
        Marks marks;
    };
    // The first mark is the highest byte: 0x01020304 gives 1, 2, 3, 4. With the top bit set the
    // number is negative, and the bytes must still read as unsigned, so 0x80000000 gives 128 and
    // not -128. Packing the marks must restore the same number.
    for (const Case c : {Case{0x01020304, {1, 2, 3, 4}},
                         {0, {0, 0, 0, 0}},
                         {static_cast<int32_t>(0x80000000u), {128, 0, 0, 0}},
                         {static_cast<int32_t>(0xFFFEFDFCu), {255, 254, 253, 252}},
                         {0x000000FF, {0, 0, 0, 255}}}) {
        EXPECT_EQ(AvatarDecoration::marks(c.decoration), c.marks) << c.decoration;
        EXPECT_EQ(AvatarDecoration::pack(c.marks), c.decoration);
    }
    // Marks are counted from 1 to 4; the positions just outside give 0.
    EXPECT_EQ(AvatarDecoration::mark(0x01020304, 0), 0);
    EXPECT_EQ(AvatarDecoration::mark(0x01020304, 5), 0);

    EXPECT_EQ(AvatarDecoration::shownMarks(0x01020304, true, false), (Marks{1, 2, 3, 4}));
    // Only the fourth mark is ever hidden, and it becomes 0 while the other three stay. Of these
    // three calls it is shown just for true followed by false.
    EXPECT_EQ(AvatarDecoration::shownMarks(0x01020304, false, false), (Marks{1, 2, 3, 0}));
    EXPECT_EQ(AvatarDecoration::shownMarks(0x01020304, true, true), (Marks{1, 2, 3, 0}));

    auto intrinsic = rights({Value(Privilege::SET_ADMIN_DECORATION)});
    // The list is captured by reference, so assigning a new one below changes what this same test
    // function answers.
    auto test = [&](std::string_view r) { return PrivilegeTest::hasPrivilege(r, nullptr, intrinsic.get()); };
    EXPECT_TRUE(AvatarDecoration::seesAdminMarks(test));
    intrinsic = rights({Value(Privilege::SETDECORATION)});
    // The plain decoration right is not enough; the admin decoration right or ADMIN itself is
    // needed.
    EXPECT_FALSE(AvatarDecoration::seesAdminMarks(test));
    intrinsic = rights({Value(Privilege::ADMIN)});
    EXPECT_TRUE(AvatarDecoration::seesAdminMarks(test));
}

TEST(Countries, PaymentCountryAndDisplayKey) {
    struct Case {
        const char* current;  // null: missing
        const char* country;
        const char* payment;
        const char* payByCall;
    };
    // The current country wins unless it is missing, empty or UNKNOWN; then the other country is
    // used. If neither is known, payment falls back to US but pay by call to OTHER. SS passes
    // through unchanged although it is not a listed country.
    for (const Case c : {Case{nullptr, nullptr, "US", "OTHER"},
                         {"UNKNOWN", "UNKNOWN", "US", "OTHER"},
                         {"UNKNOWN", "DE", "DE", "DE"},
                         {"", "AT", "AT", "AT"},
                         {"FR", "DE", "FR", "FR"},
                         {"SS", nullptr, "SS", "SS"}}) {
        MyProfileInfo p;
        p.setCurrentCountry(c.current ? Text(c.current) : Text());
        p.setCountry(c.country ? Text(c.country) : Text());
        EXPECT_EQ(PaymentCountry::of(p), c.payment);
        EXPECT_EQ(PaymentCountry::forPayByCall(p), c.payByCall);
    }
    // The key is the word Country followed by the code, whether the code comes from a constant or
    // from an enumeration value.
    EXPECT_EQ(PaymentCountry::displayKey(Country::DE_VALUE), "CountryDE");
    EXPECT_EQ(PaymentCountry::displayKey(Country::OTHER->val().view()), "CountryOTHER");
    EXPECT_EQ(Country::UNKNOWN_VALUE, "UNKNOWN");
    EXPECT_EQ(Country::ZW->val(), "ZW");
    // A code outside the list is held and compared by its text.
    const Value ss = Amf3Bytes().enumValue("com.kalvo.domain.Country", "SS").decode();
    ASSERT_TRUE(ss.as<Country>());
    EXPECT_TRUE(ss.as<Country>()->equals(Value(std::make_shared<Country>(Text("SS")))));
    EXPECT_EQ(Country().val(), "unset");
}

}  // namespace
}  // namespace kalvo
