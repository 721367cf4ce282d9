#include <gtest/gtest.h>

#include "core/mapping/Mapping.h"
#include "core/versioning/Versions.h"
#include "core/versioning/VersionsProvider.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class VersionsTest : public ::testing::Test {
protected:
    Runtime runtime;
};

TEST_F(VersionsTest, BeforeAnyManifestAddressesArePlain) {
    Versions::setClientBase("c/");
    Mapping::getInstance().resourceBasePath = "res/";
    EXPECT_EQ(Versions::getVersionedURL("bootstrap.ctz"), "c/bootstrap.ctz");
    EXPECT_EQ(Versions::getVersionedPath("bootstrap.ctz"), "c/bootstrap.ctz");
    EXPECT_EQ(Versions::getVersionedResourcePath("promotions/bonusfp.png"), "res/promotions/bonusfp.png");
    EXPECT_TRUE(Versions::fileExists("anything"));
    EXPECT_FALSE(Versions::hasModuleFile("anything"));
}

TEST_F(VersionsTest, ManifestLinesGiveVersionedAddresses) {
    Versions::setClientBase("c/");
    Versions::parseVersionManifest(
        "1234 resourceBase/promotions/bonusfp.png\n"
        "\n"
        "7 two  spaces\n"
        "8 three fields here\n"
        "99 Chat.kmod\r\n"  // a file saved with CRLF line ends
        "100 Chat.kmod\n"   // a later line wins
        "5 resourceBase/my-file.png\n"
        "../up escape.png\n"
        "//evil.example other.png");
    EXPECT_TRUE(Versions::initialized());
    EXPECT_EQ(Versions::getVersionedResourcePath("promotions/bonusfp.png"), "c/1234/bonusfp.png");
    EXPECT_EQ(Versions::getVersionedURL("Chat.kmod"), "c/100/Chat.kmod");
    EXPECT_TRUE(Versions::fileExists("Chat.kmod"));
    EXPECT_FALSE(Versions::fileExists("Chat.kmod\r"));
    EXPECT_FALSE(Versions::fileExists("two"));
    EXPECT_FALSE(Versions::fileExists("spaces"));
    EXPECT_FALSE(Versions::fileExists("three"));
    EXPECT_FALSE(Versions::fileExists(""));
    // The file-name rule keeps only what follows a hyphen.
    EXPECT_EQ(Versions::getVersionedResourcePath("my-file.png"), "c/5/file.png");
    // Versions that would move the address out of the client's base are refused.
    EXPECT_FALSE(Versions::fileExists("escape.png"));
    EXPECT_FALSE(Versions::fileExists("other.png"));
    // Unlisted after parsing: the plain address, and the module manager's test is false.
    EXPECT_FALSE(Versions::fileExists("Other.kmod"));
    EXPECT_EQ(Versions::getVersionedURL("Other.kmod"), "c/Other.kmod");
}

TEST_F(VersionsTest, FileNameIsTheLeftmostWordCharacterTail) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"promotions/bonusfp.png", "bonusfp.png"},
        {"bootstrap.ctz", "bootstrap.ctz"},
        {"a/b/my-file.png", "file.png"},
        {"a/b", "a/b"},  // the one character in the middle may be a slash
        {"dir/name", "dir/name"},
        {"x/abc", "x/abc"},
        {"x/.png", "png"},
        {"file.", ""},
        {"ab", ""},
        {"a/\xC3\xA9/b.png", "b.png"},
        {"\xC3\xA9.png", "png"},
        {"a\xC3\xA9z", "a\xC3\xA9z"},  // one multi-byte character is one character
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(Versions::fileNameOf(path), name) << path;
}

TEST_F(VersionsTest, EntriesSetOneByOneCountOnlyBeforeParsing) {
    Versions::setParsedVersionPath({"3", "a.kmod"});
    EXPECT_TRUE(Versions::fileExists("b.kmod"));
    Versions::parsedManually();
    Versions::setParsedVersionPath({"4", "b.kmod"});
    EXPECT_TRUE(Versions::fileExists("a.kmod"));
    EXPECT_FALSE(Versions::fileExists("b.kmod"));
    EXPECT_EQ(Versions::getVersionedURL("a.kmod"), "3/a.kmod");
}

class PrefixProvider : public IVersionsProvider {
public:
    std::string getPath(std::string_view path) override { return "https://cdn.example/" + std::string(path); }
};

TEST_F(VersionsTest, AnInstalledProviderReplacesTheAddressRule) {
    Versions::parseVersionManifest("9 resourceBase/x.png");
    VersionsProvider::init(std::make_shared<PrefixProvider>());
    EXPECT_EQ(Versions::getVersionedPath("m.kmod"), "https://cdn.example/m.kmod");
    EXPECT_EQ(Versions::getVersionedResourcePath("x.png"), "https://cdn.example/resourceBase/x.png");
    // getVersionedURL is the default rule and stays available to a provider.
    EXPECT_EQ(Versions::getVersionedURL("resourceBase/x.png"), "9/x.png");
}

}  // namespace
}  // namespace kalvo
