// The skeleton description the built-in animations are made from: a broken description stops
// the build with a reason, and a pose is its joint's rest turned and moved.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "avatarAnimations/AvatarSkeleton.h"

namespace kalvo {
namespace {

using avatarassets::Skeleton;

// An empty result means the description parsed. Only std::runtime_error is turned into text; an
// exception of another type leaves this function and fails the test that called it.
std::string errorOf(const std::string& xml) {
    try {
        Skeleton::parse(xml);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(AvatarSkeletonTest, ABrokenDescriptionIsRefusedWithItsReason) {
    // Two valid joints, an Arm inside a Root, so the action cases below that use them can fail
    // only over their action.
    const std::string joint = R"(<joint id="Root" at="0 50 0"><joint id="Arm" at="5 20 0"/></joint>)";
    struct Case {
        const char* name;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"not XML", "<skeleton>", "not XML"},
        {"another root", "<bones/>", "no skeleton element"},
        {"no joints", "<skeleton/>", "no joints"},
        {"a joint twice", R"(<skeleton><joint id="A"/><joint id="A"/></skeleton>)", "joint A is named twice"},
        {"a \"-\" in a joint", R"(<skeleton><joint id="A-node"/></skeleton>)", "without \"-\""},
        {"a short place", R"(<skeleton><joint id="A" at="1 2"/></skeleton>)", "joint A needs three numbers"},
        {"an action without keys", "<skeleton>" + joint + R"(<action name="still" archive="still"/></skeleton>)",
         "action still has no key"},
        {"a pose of no joint",
         "<skeleton>" + joint +
             R"(<action name="still" archive="still"><key><turn joint="Leg" x="1"/></key></action></skeleton>)",
         "action still names no joint Leg"},
        {"an action twice",
         "<skeleton>" + joint +
             R"(<action name="a" archive="a"><key/></action><action name="a" archive="b"><key/></action></skeleton>)",
         "action a is named twice"},
        {"a document type", "<!DOCTYPE skeleton [<!ENTITY x \"y\">]><skeleton>" + joint + "</skeleton>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = errorOf(c.xml);
        // The empty reason marks the one case that must parse. It needs its own branch because
        // find("") matches at position 0 in any text, so the check below would pass whatever the
        // error was.
        if (!*c.reason) {
            EXPECT_EQ(error, "") << "a document type is skipped, not read";
            continue;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AvatarSkeletonTest, APoseTurnsAndMovesItsJointFromRest) {
    const auto s = Skeleton::parse(R"(<skeleton><joint id="Root" at="0 50 0"><joint id="Arm" at="5 20 0"/></joint>
      <action name="wave" archive="wink" compression="60" appendrenderedframes="1" swfFramesPerImage="2">
        <key/><key><turn joint="Arm" z="90"/><move joint="Root" y="-10"/></key>
      </action></skeleton>)");
    ASSERT_EQ(s.joints.size(), 2u);
    // Joints are listed in document order with the parent before its child, so Root is index 0 and
    // Arm, nested in it, is index 1 and points back to 0.
    EXPECT_EQ(s.joints[1].parent, 0);
    const auto* wave = s.action("wave");
    ASSERT_NE(wave, nullptr);
    // The frame count comes from the number of key elements, and the empty first key counts too.
    EXPECT_EQ(wave->table.totalframes, 2);
    EXPECT_EQ(wave->table.compression, 60);
    EXPECT_EQ(wave->table.appendrenderedframes, "1");
    EXPECT_EQ(wave->table.swfFramesPerImage, 2);
    // At rest the arm sits at (5, 70, 0) in the model.
    const auto rest = s.restMatrix(1);
    // Matrices are row by row with the place in elements 3, 7 and 11. The rest matrix adds up the
    // parents: x is 0 + 5 and y is 50 + 20.
    EXPECT_EQ(rest[3], 5);
    EXPECT_EQ(rest[7], 70);
    // Turned by 90 about z, the arm's +x points up; the root moved down by 10.
    const auto arm = s.localMatrix(1, &wave->keys[1]);
    // Elements 0 and 4 are the x and y of the turned +x axis, cos 90 = 0 and sin 90 = 1. Floating
    // point does not give the zero exactly, hence the tolerance.
    EXPECT_NEAR(arm[0], 0, 1e-12);
    EXPECT_NEAR(arm[4], 1, 1e-12);
    // A local matrix is relative to the parent, so the arm keeps its own offset of 5 and the
    // root's move shows only in the root's matrix, where y is 50 - 10 = 40.
    EXPECT_EQ(arm[3], 5);
    EXPECT_EQ(s.localMatrix(0, &wave->keys[1])[7], 40);
    // A rigid inverse undoes the matrix.
    const auto back = avatarassets::multiply(avatarassets::rigidInverse(arm), arm);
    // In a 4x4 matrix the indices 0, 5, 10 and 15 are the diagonal, so this compares the product
    // with the identity.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[std::size_t(i)], i % 5 == 0 ? 1 : 0, 1e-12) << i;
}

}  // namespace
}  // namespace kalvo
