/*
 * Checks how photo and avatar addresses are put together from a configured host, the https flag, a
 * path and an optional signature. The fixture sets the bases of the public and protected stores;
 * each test then sets the host its own utility uses. These settings belong to the current Runtime,
 * so one test's values do not reach the next.
 */
#include <gtest/gtest.h>

#include "core/avatar/AvatarViewUtils.h"
#include "core/builder/PathBuilder.h"
#include "core/mapping/Mapping.h"
#include "core/profile/PhotoUtils.h"
#include "domain/Core.gen.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class HostUrlsTest : public ::testing::Test {
protected:
    HostUrlsTest() { PathBuilder::setS3Bases("http://pub.kalvo.test", "https://prot.kalvo.test"); }
    Runtime runtime;
};

TEST_F(HostUrlsTest, PhotoUrlsTakeTheSchemeFromTheHttpsFlag) {
    // The host is given without a scheme, as generateUrl puts that in front by the flag.
    PhotoUtils::setS3SwfUrl("photos.kalvo.test");
    EXPECT_EQ(PhotoUtils::generateUrl("/p/1.jpg").str(), "http://photos.kalvo.test/p/1.jpg");
    Mapping::getInstance().isHttps = true;
    EXPECT_EQ(PhotoUtils::generateUrl("/p/1.jpg").str(), "https://photos.kalvo.test/p/1.jpg");
    // A signed file lies in the protected store, never on the photo host.
    EXPECT_EQ(PhotoUtils::generateUrl("/p/1.jpg", "sig=a").str(), "https://prot.kalvo.test/p/1.jpg?sig=a");
    EXPECT_TRUE(PhotoUtils::generateUrl("").isNull());
    EXPECT_TRUE(PhotoUtils::generateUrl(Text()).isNull());

    // A stored file's record gives the path and the signature.
    EXPECT_TRUE(PhotoUtils::generateUrlFromFile(nullptr).isNull());
    auto file = std::make_shared<S3File>();
    file->setPath(Text("/p/2.jpg"));
    EXPECT_EQ(PhotoUtils::generateUrlFromFile(file).str(), "https://photos.kalvo.test/p/2.jpg");
    // The same record moves from the photo host to the protected store once it has a signature,
    // which becomes the query.
    file->setSignature(Text("sig=b"));
    EXPECT_EQ(PhotoUtils::generateUrlFromFile(file).str(), "https://prot.kalvo.test/p/2.jpg?sig=b");
}

TEST_F(HostUrlsTest, AvatarTemplatesBySexAndPerRuntimeSettings) {
    AvatarViewUtils::setS3SwfUrl("avatars.kalvo.test");
    AvatarViewUtils::setMobileReplacements(
        {{"FEMALE", Text("Fem2018_02_28_001")}, {"MALE", Text("Male2018_02_28_004")}});
    EXPECT_EQ(AvatarViewUtils::getReplacementAvatarSwfPath("FEMALE").str(),
              "http://avatars.kalvo.test/Shared/AvatarTemplates/Fem2018_02_28_001/swf");
    // The swf path uses the avatar host, the preview the public store's base with its own scheme;
    // the size ends up in the file name.
    EXPECT_EQ(AvatarViewUtils::getReplacementAvatarPreviewPath("MALE", "100").str(),
              "http://pub.kalvo.test/Shared/AvatarTemplates/Male2018_02_28_004/thumb/preview_100.png");
    EXPECT_TRUE(AvatarViewUtils::replacementTemplate("UNKNOWN").isNull());
    EXPECT_EQ(AvatarViewUtils::SHARED_BASE_URL, "/Shared/AvatarTemplates/");

    // From here to the end of the test the static getters answer for this second Runtime, which
    // starts without settings.
    Runtime second;  // a second client in the process sees none of it
    EXPECT_TRUE(AvatarViewUtils::s3SwfUrl().isNull());
    EXPECT_TRUE(AvatarViewUtils::mobileReplacements().empty());
    EXPECT_TRUE(PhotoUtils::s3SwfUrl().isNull());
}

}  // namespace
}  // namespace kalvo
