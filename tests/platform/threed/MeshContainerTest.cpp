/*
 * Feeds byte strings to MeshContainer::read and checks which kind, text and failure message come
 * back, then reads a ZIP through ZipArchive itself. The inputs are built in memory by the small
 * helpers at the top, so the tests need no sample files on disk. A read that fails still reports a
 * kind, with no text and a message that says why.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/amf/Zlib.h"
#include "platform/threed/MeshContainer.h"
#include "platform/threed/ZipArchive.h"
#include "support/ZipWriter.h"

namespace kalvo::platform::threed {
namespace {

const std::string kText = "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"/>";

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<uint8_t> compressed(const std::string& s) {
    auto z = zlibDeflate(bytes(s));
    // The container is these two letters followed directly by the zlib stream.
    z.insert(z.begin(), {'C', 'H'});
    return z;
}

TEST(MeshContainerTest, TheFirstBytesTellTheContainer) {
    using Kind = MeshContainer::Kind;
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        Kind kind;
        std::optional<std::string> text;
        const char* failure;
    };
    auto damaged = compressed(kText);
    // The first half keeps the two leading letters, so the kind is still recognised, but the zlib
    // stream breaks off before its end.
    damaged.resize(damaged.size() / 2);
    const std::vector<Case> cases = {
        {"CH and zlib", compressed(kText), Kind::Compressed, kText, ""},
        {"an XML declaration", bytes(kText), Kind::Text, kText, ""},
        {"the root element first", bytes("<COLLADA/>"), Kind::Text, std::string("<COLLADA/>"), ""},
        {"a ZIP with BODY.DAE", testing::makeZip({{"readme.txt", "x"}, {"BODY.DAE", kText}}), Kind::Archive, kText, ""},
        {"a ZIP with a lower-case entry", testing::makeZip({{"figure/body.dae", kText}}), Kind::Archive, kText, ""},
        {"a ZIP of only x.xml", testing::makeZip({{"x.xml", kText}}), Kind::Archive, std::nullopt,
         "dae missing in zip"},
        {"a damaged stream", damaged, Kind::Compressed, std::nullopt, "zlib"},
        {"neither", bytes("PK but not really"), Kind::Archive, std::nullopt, "no zip archive"},
        {"nothing", {}, Kind::Archive, std::nullopt, "no zip archive"},
    };
    for (const auto& c : cases) {
        const auto m = MeshContainer::read(c.data);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.text, c.text) << c.what;
        // An empty expected failure is found at position 0 of any message, so for the rows with a
        // text the first two checks decide.
        EXPECT_NE(m.failure.find(c.failure), std::string::npos) << c.what << ": " << m.failure;
    }
}

TEST(ZipArchiveTest, EntriesReadInOrderAndAnEntryOverTheCapReadsAsNothing) {
    const std::string big(10000, 'a');
    auto zip = testing::makeZip({{"one", "1"}, {"two", big}});
    auto archive = ZipArchive::open(zip);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->names(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(archive->read("one"), bytes("1"));
    EXPECT_EQ(archive->read("two")->size(), big.size());
    // The entry has 10000 bytes, one more than this cap, and reads as nothing rather than as a
    // shortened text.
    EXPECT_FALSE(archive->read("two", 9999)) << "over the cap";
    EXPECT_FALSE(archive->read("three"));
}

}  // namespace
}  // namespace kalvo::platform::threed
