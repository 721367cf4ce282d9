/*
 * Checks, without a network, the steps that turn a pasted link into something to show.
 * VideoUrlParser picks the id and kind out of a link, YoutubeVideoDataParser reads a JSON answer
 * into VideoData or a restriction code, and VideoFlickrParser finds a photo id, reads the XML
 * answer and builds the picture address. The tests call these pieces directly with literal input
 * and share no state. Much of the input is malformed or hostile, since links and answers come from
 * outside and must not alter the addresses built from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/model/VideoData.h"
#include "framework/sharedVideo/model/VideoFlickrParser.h"
#include "framework/sharedVideo/model/VideoUrlParser.h"
#include "framework/sharedVideo/model/YoutubeRestrictedCodes.h"
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"
#include "framework/sharedVideo/model/YoutubeVideoDataParser.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// "id KIND" for a parse, or the error's text.
std::string parsed(const std::vector<std::shared_ptr<VideoType>>& allowed, const char* link) {
    // A refused link arrives as a thrown Error; returning its message as text lets one table hold
    // ids and errors alike.
    try {
        // A null pointer becomes a null Text instead of being handed to the constructor that takes
        // characters, so the "no link at all" row can be run too.
        const auto [id, kind] = VideoUrlParser(allowed, "youtu.be").parseVideoId(link ? Text(link) : Text());
        return id.str() + " " + kind->val().str();
    } catch (const Error& e) {
        return e.message().str();
    }
}

TEST(VideoUrlParserTest, LinksGiveTheirIdOrOneOfTwoErrors) {
    const std::vector<std::shared_ptr<VideoType>> both{VideoType::YOUTUBE, VideoType::FLICKR};
    const std::vector<std::shared_ptr<VideoType>> youtube{VideoType::YOUTUBE};
    // "allowed" is a reference. The row that writes its list in place relies on brace
    // initialization of an aggregate, which keeps that temporary alive as long as the array;
    // giving Case a constructor would end this and leave the reference dangling.
    struct Case {
        const std::vector<std::shared_ptr<VideoType>>& allowed;
        const char* link;
        const char* expected;
    };
    // In the first row the text after "?v=" is "abc123&list=x", and cutting at "&" leaves
    // "abc123". An empty id, as in "v=&x=1", is refused. The age check page is recognised before
    // its id is looked for, although the link contains "?v=abc123". Host names are matched with
    // their letter case, so "YouTube.com" is not recognised. A photo link has no id cut out: the
    // whole link is returned as the id.
    const Case cases[] = {
        {both, "https://www.youtube.com/watch?v=abc123&list=x", "abc123 YOUTUBE"},
        {both, "https://www.youtube.com/watch?feature=share&v=abc123", "abc123 YOUTUBE"},
        {both, "https://youtu.be/abc123", "abc123 YOUTUBE"},
        // Only "&" ends an id: a question mark stays in it.
        {both, "https://youtu.be/abc123?t=10", "abc123?t=10 YOUTUBE"},
        {both, "http://youtube.com/watch#frag?v=abc#x/y", "abc#x/y YOUTUBE"},
        // The first marker of the list wins, wherever it stands.
        {both, "http://www.youtube.com/v/early?x=1&z?v=late", "late YOUTUBE"},
        {both, "http://www.youtube.com/embed/player?video_id=vid9&a=1", "vid9 YOUTUBE"},
        {both, "http://www.youtube.com/embed/abc123", "Video not parsable"},
        {both, "https://www.youtube.com/verify_age?next_url=/watch?v=abc123", "indexed Video"},
        {both, "https://www.YouTube.com/watch?v=abc123", "Video not parsable"},
        {both, "https://www.youtube.com/watch?v=&x=1", "Video not parsable"},
        // The site's name decides before the photo service's.
        {both, "https://www.youtube.com/watch?v=abc123&from=flickr", "abc123 YOUTUBE"},
        {both, "https://www.flickr.com/photos/name/01234", "https://www.flickr.com/photos/name/01234 FLICKR"},
        {youtube, "https://www.flickr.com/photos/name/01234", "Video not parsable"},
        {std::vector<std::shared_ptr<VideoType>>{VideoType::FLICKR}, "https://www.youtube.com/watch?v=abc",
         "Video not parsable"},
        {both, "https://vimeo.com/1234", "Video not parsable"},
        {both, "", "Video not parsable"},
        {both, nullptr, "Video not parsable"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.allowed, c.link), c.expected) << (c.link ? c.link : "(none)");
}

TEST(YoutubeVideoDataParserTest, ISODurationsReadAsSeconds) {
    // Units add up: PT1H2M3S is 3600 + 120 + 3 = 3723, and P1DT1S is 86400 + 1. At least one
    // number is needed, each number needs a unit, and units must come in falling order without
    // repeats. PT99999999999S is refused although the number would fit into int64_t, so the parser
    // sets a lower limit of its own.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"PT3M20S", 200},
        {"PT1H2M3S", 3723},
        {"PT45S", 45},
        {"P1DT1S", 86401},
        {"PT0S", 0},
        {"P1W", 604800},
        {"PT", std::nullopt},
        {"P", std::nullopt},
        {"3M20S", std::nullopt},
        {"PT3X", std::nullopt},
        {"PT20", std::nullopt},
        {"PT1M2H", std::nullopt},
        {"PT1M1M", std::nullopt},
        {"PT99999999999S", std::nullopt},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(YoutubeVideoDataParser::isoDurationSeconds(text), seconds) << text;
}

TEST(YoutubeVideoDataParserTest, TheFirstItemGivesTheVideoOrTheReasonToRefuseIt) {
    // Wraps the given contentDetails in an answer with a single item, "abc" titled "Clip", so that
    // a row states just what it varies.
    const auto item = [](nlohmann::json details) {
        return nlohmann::json{
            {"items", {{{"id", "abc"}, {"snippet", {{"title", "Clip"}}}, {"contentDetails", details}}}}};
    };
    struct Case {
        const char* what;
        nlohmann::json answer;
        bool checkDuration;
        const char* code;  // null: playable
    };
    // The limit passed below is 15 * 60 = 900 seconds. PT16M is 960 seconds and so too long, but
    // just when the check is asked for. One blocked or one allowed country is enough to refuse a
    // video, as parse is given no country to compare with. A missing list means UNKNOWN, whereas
    // an empty list means NOT_FOUND.
    const Case cases[] = {
        {"a playable video", item({{"duration", "PT3M20S"}}), true, nullptr},
        {"no item", {{"items", nlohmann::json::array()}}, false, YoutubeRestrictedCodes::NOT_FOUND},
        {"no list", {{"error", "x"}}, false, YoutubeRestrictedCodes::UNKNOWN},
        {"too long when checked", item({{"duration", "PT16M"}}), true, YoutubeRestrictedCodes::TOO_LONG},
        {"long but not checked", item({{"duration", "PT16M"}}), false, nullptr},
        {"age-restricted", item({{"duration", "PT1M"}, {"contentRating", {{"ytRating", "ytAgeRestricted"}}}}), false,
         YoutubeRestrictedCodes::AGE_RESTRICTED},
        {"blocked somewhere", item({{"duration", "PT1M"}, {"regionRestriction", {{"blocked", {"DE"}}}}}), false,
         YoutubeRestrictedCodes::REGION_BLOCKED},
        {"allowed only somewhere", item({{"duration", "PT1M"}, {"regionRestriction", {{"allowed", {"US"}}}}}), false,
         YoutubeRestrictedCodes::REGION_BLOCKED},
        {"an unreadable duration", item({{"duration", 12}}), false, YoutubeRestrictedCodes::UNKNOWN},
    };
    for (const Case& c : cases) {
        VideoData data;
        YoutubeVideoDataParser::parse(c.answer, data, "https://h/youtube/v3/videos?id=", c.checkDuration, 15 * 60);
        EXPECT_EQ(data.isRestricted, c.code != nullptr) << c.what;
        if (c.code) {
            EXPECT_EQ(data.restrictionCode, c.code) << c.what;
        } else {
            EXPECT_EQ(data.id, "abc");
            EXPECT_EQ(data.title, "Clip");
            // The two playable rows are told apart by their flag: the checked one lasts 3 * 60 +
            // 20 = 200 seconds, the unchecked one 16 * 60 = 960. Another playable row must fit
            // this or bring its own expected duration.
            EXPECT_EQ(data.duration, c.checkDuration ? 200 : 960) << c.what;
        }
    }
}

TEST(YoutubeVideoDataClientTest, APastedIdCannotAddQueryKeys) {
    EXPECT_EQ(YoutubeVideoDataClient::percentEncoded("abc-_.~09"), "abc-_.~09");
    // With "&" sent as %26 and "=" as %3D, the text "&key=x" stays part of the id value and cannot
    // start a second key. A space becomes %20, not "+".
    EXPECT_EQ(YoutubeVideoDataClient::percentEncoded("a?t=1&key=x#/ "), "a%3Ft%3D1%26key%3Dx%23%2F%20");
    // Text outside ASCII is encoded byte by byte: the two UTF-8 bytes of one letter give two
    // escapes.
    EXPECT_EQ(YoutubeVideoDataClient::percentEncoded("\xC3\xA4"), "%C3%A4");
}

TEST(VideoFlickrParserTest, ThePhotoIdIsTheLastNumberAfterTheDomain) {
    // A path part counts when it is a number as a whole: "album-5" and "12a" do not. The id is
    // returned as a number's text, so "01234" loses its leading zero, and 0 is not an id. With two
    // numbers, as in "77/name/555", the later one wins.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://www.flickr.com/photos/name/01234/in/album-5", "1234"},
        {"https://www.flickr.com/photos/77/name/555", "555"},
        {"https://www.flickr.com/photos/name/0/in/x", std::nullopt},
        {"https://www.flickr.com/photos/name/", std::nullopt},
        {"https://www.flickr.de/photos/name/01234", std::nullopt},  // "flickr" without the domain
        {"https://www.flickr.com/photos/12a/in", std::nullopt},
    };
    for (const auto& [link, id] : cases) EXPECT_EQ(VideoFlickrParser::photoId(link, "flickr.com"), id) << link;
}

TEST(VideoFlickrParserTest, TheAnswerGivesThePictureAddressOrTheServicesError) {
    // The same error object serves all calls below, so each failing call has to overwrite what the
    // one before left in it.
    FlickrError error;
    auto photo = VideoFlickrParser::readAnswer(
        "<?xml version=\"1.0\"?>\n<rsp stat=\"ok\">\n <photo id=\"1234\" secret=\"ab12\" server=\"65\" farm=\"3\" "
        "rotation=\"\" originalformat=\"jpg\">\n  <owner nsid=\"x\" username=\"u\"/>\n  <title>t</title>\n"
        "  <description>d</description>\n  <urls><url type=\"photopage\">page</url></urls>\n </photo>\n</rsp>",
        error);
    ASSERT_TRUE(photo);
    // The address is put together as farm 3 in the host, server 65 as the folder, then id, secret
    // and the "_d.jpg" ending.
    EXPECT_EQ(VideoFlickrParser::pictureUrl(*photo, "staticflickr.com"),
              "http://farm3.staticflickr.com/65/1234_ab12_d.jpg");
    EXPECT_EQ(photo->title, "t");
    EXPECT_EQ(photo->ownerName, "u");
    EXPECT_EQ(photo->rotation, 0) << "an empty rotation is not read";
    ASSERT_EQ(photo->urls.size(), 1u);
    EXPECT_EQ(photo->urls[0]->type, "photopage");

    EXPECT_FALSE(
        VideoFlickrParser::readAnswer("<rsp stat=\"fail\"><err code=\"1\" msg=\"Photo not found\"/></rsp>", error));
    EXPECT_EQ(error.errorCode, 1);
    EXPECT_EQ(error.errorMessage, "Photo not found");
    EXPECT_FALSE(VideoFlickrParser::readAnswer("<rsp stat=\"fail\"/>", error));
    // A failure without an err element gives -1; the 1 from the previous answer must not remain.
    EXPECT_EQ(error.errorCode, -1);

    // Outside XML never declares entities of its own here.
    EXPECT_FALSE(VideoFlickrParser::readAnswer(
        "<?xml version=\"1.0\"?><!DOCTYPE rsp [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<rsp stat=\"ok\"><photo id=\"1\" secret=\"&x;\" server=\"1\" farm=\"1\"/></rsp>",
        error));
    EXPECT_FALSE(VideoFlickrParser::readAnswer("not xml", error));
}

// Whatever the answer's id and secret hold, the address keeps its host, folder and file name.
TEST(VideoFlickrParserTest, TheAnswersFieldsCannotChangeThePictureAddress) {
    // Here "." and "_" are encoded as well, which percentEncoded above leaves alone. "_" separates
    // id and secret in the file name, so an id "1_2" must become "1%5F2" to stay distinct, and
    // encoding "." and "/" keeps "../../evil" from leaving the server's folder.
    const struct {
        const char* id;
        const char* secret;
        const char* url;
    } cases[] = {
        {"1234", "ab12", "http://farm3.staticflickr.com/65/1234_ab12_d.jpg"},
        {"../../evil", "ab12", "http://farm3.staticflickr.com/65/%2E%2E%2F%2E%2E%2Fevil_ab12_d.jpg"},
        {"1234", "x?y=1#z", "http://farm3.staticflickr.com/65/1234_x%3Fy%3D1%23z_d.jpg"},
        {"12 34", "a/b", "http://farm3.staticflickr.com/65/12%2034_a%2Fb_d.jpg"},
        {"1_2", "@evil.com", "http://farm3.staticflickr.com/65/1%5F2_%40evil%2Ecom_d.jpg"},
    };
    for (const auto& c : cases) {
        // The photo is filled by hand, so the values reach pictureUrl without passing through the
        // XML reader first.
        auto photo = std::make_shared<FlickrPhoto>();
        photo->id = Text(c.id);
        photo->secret = Text(c.secret);
        photo->server = 65;
        photo->farmId = 3;
        EXPECT_EQ(VideoFlickrParser::pictureUrl(*photo, "staticflickr.com"), c.url) << c.id << " " << c.secret;
    }
}

}  // namespace
}  // namespace kalvo
