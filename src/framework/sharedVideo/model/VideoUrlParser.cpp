/*
 * Recognises a video link by plain substring search and returns its id with the matching kind.
 * parseVideoId picks the kind, asks allows whether the caller accepts it, and leaves cutting out a
 * YouTube id to youtubeId; a Flickr link serves whole as its own id. Failures leave as a thrown
 * Error, so a returned pair holds a non-empty id and a kind.
 */
#include "framework/sharedVideo/model/VideoUrlParser.h"

#include <array>

#include "core/mapping/Mapping.h"
#include "domain/room/VideoScreens.gen.h"
#include "platform/value/Error.h"

namespace kalvo {

VideoUrlParser::VideoUrlParser(std::vector<std::shared_ptr<VideoType>> allowedTypes, std::string shortLinkDomain)
    : allowedTypes_(std::move(allowedTypes)), shortLinkDomain_(std::move(shortLinkDomain)) {
    // An empty domain means the caller gave none. If the setting is empty too, short links are not
    // recognised.
    if (shortLinkDomain_.empty()) shortLinkDomain_ = Mapping::getInstance().videoLookups.videoShortLinkDomain;
}

bool VideoUrlParser::allows(std::string_view kind) const {
    // Null entries are skipped, and an empty list allows nothing.
    for (const auto& type : allowedTypes_)
        if (type && type->val().view() == kind) return true;
    return false;
}

std::pair<Text, std::shared_ptr<VideoType>> VideoUrlParser::parseVideoId(const Text& link) const {
    if (link.isNull() || link.empty()) throw Error(Text(NOT_PARSABLE));
    const std::string_view text = link.view();
    Text id;
    std::shared_ptr<VideoType> kind;
    // The first test that matches decides, whatever the caller allows.
    const bool shortLink = !shortLinkDomain_.empty() && text.find(shortLinkDomain_) != std::string_view::npos;
    if (text.find("youtube") != std::string_view::npos || shortLink) {
        // Asked before youtubeId runs, so a caller without YouTube gets NOT_PARSABLE for a
        // verify_age link, not INDEXED_VIDEO.
        if (allows(VideoType::YOUTUBE_VALUE)) {
            id = youtubeId(text);
            kind = VideoType::YOUTUBE;
        }
    } else if (text.find("flickr") != std::string_view::npos) {
        if (allows(VideoType::FLICKR_VALUE)) {
            id = link;
            kind = VideoType::FLICKR;
        }
    }
    // Catches unknown sites, kinds not allowed and an empty id, as from "?v=&t=5".
    if (id.isNull() || id.empty() || !kind) throw Error(Text(NOT_PARSABLE));
    return {id, kind};
}

Text VideoUrlParser::youtubeId(std::string_view link) const {
    // Comes before the marker search because such a link may also hold a marker and would then
    // yield an id.
    if (link.find("verify_age") != std::string_view::npos) throw Error(Text(INDEXED_VIDEO));
    // The first marker of the list that occurs at all is used, even when a later one occurs
    // earlier in the link.
    const std::array<std::string, 5> markers{"?v=", "&v=", "/v/", "video_id=", shortLinkDomain_ + "/"};
    for (const std::string& marker : markers) {
        if (marker == "/") continue;  // no short-link domain set
        const std::size_t at = link.find(marker);
        if (at == std::string_view::npos) continue;
        // In "watch?v=abc&t=5" the marker "?v=" is at 5, so the id starts at 8, "&" is at 11, and
        // three characters are taken: "abc".
        const std::size_t start = at + marker.size();
        // Only "&" ends an id.
        const std::size_t end = link.find('&', start);
        return Text(link.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    }
    throw Error(Text(NOT_PARSABLE));
}

}  // namespace kalvo
