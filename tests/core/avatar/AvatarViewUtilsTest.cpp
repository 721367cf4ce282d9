/*
 * Checks two static helpers of the avatar view: the mapping between a direction, its viewpoint
 * number and the mirrored drawing, and the choice of a path or replacement thumbnail on mobile.
 * The first test goes from name to viewpoint to drawing and back. The second sets the S3 bases,
 * the replacement templates and the mobile feature, which are all static state, before it asks for
 * paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/avatar/AvatarViewUtils.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "domain/room/Avatars.gen.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Does the way back: from the direction drawn and its horizontal scale to the direction the avatar
// faces.
std::string directionFromDisplay(std::string_view direction, double scaleX) {
    ActionDisplayData data;
    data.setDirection(Text(direction));
    data.setScaleX(scaleX);
    return std::string(AvatarViewUtils::getDirectionFromActionDisplayData(data));
}

TEST(AvatarViewUtils, EveryDirectionComesBackThroughItsViewpointAndItsDrawing) {
    const std::vector<std::string> names = {"north", "northeast", "east", "southeast",
                                            "south", "southwest", "west", "northwest"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const uint32_t viewpoint = AvatarViewUtils::getViewpoint(name);
        EXPECT_EQ(
            directionFromDisplay(AvatarViewUtils::getRenderDirection(viewpoint), AvatarViewUtils::getScaleX(viewpoint)),
            name);
    }
    // The eastern directions are drawn from the western files, mirrored.
    EXPECT_EQ(AvatarViewUtils::getViewpoint("east"), AvatarViewUtils::VIEWPOINT_EAST);
    // East is viewpoint 3, drawn as "west" with scale -1, and the helper above turns that pair
    // into "east" again.
    EXPECT_EQ(AvatarViewUtils::getRenderDirection(3), "west");
    EXPECT_EQ(AvatarViewUtils::getScaleX(3), -1);
    EXPECT_EQ(AvatarViewUtils::getViewpoint("north"), 1u);
    EXPECT_EQ(AvatarViewUtils::getRenderDirection(1), "north");
    EXPECT_EQ(AvatarViewUtils::getScaleX(1), -1);

    // Unknown names face south; viewpoint 8 draws north and any other unknown one south, unmirrored.
    EXPECT_EQ(AvatarViewUtils::getViewpoint("up"), AvatarViewUtils::VIEWPOINT_SOUTH);
    EXPECT_EQ(AvatarViewUtils::getRenderDirection(8), "north");
    EXPECT_EQ(AvatarViewUtils::getScaleX(8), 1);
    for (uint32_t viewpoint : {9u, 100u}) {
        EXPECT_EQ(AvatarViewUtils::getRenderDirection(viewpoint), "south");
        EXPECT_EQ(AvatarViewUtils::getScaleX(viewpoint), 1);
    }
    EXPECT_EQ(directionFromDisplay("", 1), "south");
    // The name alone does not make a drawing eastern: without the mirroring scale, "northeast"
    // reads as its western twin. North has no twin and stays north even when mirrored.
    EXPECT_EQ(directionFromDisplay("northeast", 1), "northwest");
    EXPECT_EQ(directionFromDisplay("north", -1), "north");
}

TEST(AvatarViewUtils, OnMobileOnlyMobileRenderingsAndTemplatesAreShown) {
    Runtime runtime;
    PathBuilder::setS3Bases("http://pub.kalvo.test", "https://prot.kalvo.test");
    AvatarViewUtils::setMobileReplacements({{"FEMALE", Text("Fem2018_02_28_001")}});
    // The first two paths differ in the file name only, `Avatar3` against `AvatarMobile3`, and
    // that decides whether mobile accepts them.
    const Text own("s3:/User/001/234/567/Avatar3");
    const Text mobile("s3:/User/001/234/567/AvatarMobile3");
    const Text shared("s3:/Shared/AvatarTemplates/Male_2015");
    const std::string replacement =
        "http://pub.kalvo.test/Shared/AvatarTemplates/Fem2018_02_28_001/thumb/preview_100.png";

    // The switch is set explicitly for both halves, so neither depends on the state it had before.
    features::disable(features::mobile);
    EXPECT_TRUE(AvatarViewUtils::isValidAvatarPath(own));
    EXPECT_EQ(AvatarViewUtils::validAvatarThumb(own, "FEMALE"), own);

    features::enable(features::mobile);
    EXPECT_FALSE(AvatarViewUtils::isValidAvatarPath(own));
    // The address is built from the first S3 base, the template registered for "FEMALE" and the
    // size: "100" gives `preview_100.png`.
    EXPECT_EQ(AvatarViewUtils::validAvatarThumb(own, "FEMALE", "100").str(), replacement);
    // Empty and null paths count as valid too, so they come back unchanged and get no replacement.
    for (const Text& valid : {mobile, shared, Text(""), Text()}) {
        EXPECT_TRUE(AvatarViewUtils::isValidAvatarPath(valid)) << valid.str();
        EXPECT_EQ(AvatarViewUtils::validAvatarThumb(valid, "FEMALE"), valid);
    }
}

}  // namespace
}  // namespace kalvo
