/*
 * Plays two outside web APIs from maps that a test fills with addVideo and addPhoto. A page
 * request is checked for its key first, then looked up by id, and the answer is built as JSON for
 * videos and as XML for photos. The keys are fixed at construction, so they are read without the
 * lock; the maps are guarded because tests may add entries while requests arrive.
 */
#include "support/world/services/VideoDataService.h"

#include <nlohmann/json.hpp>

namespace kalvo::testing {

namespace {

// An absent parameter reads as empty, so a request without a key is compared like one with a wrong
// key.
std::string queryValue(const std::map<std::string, std::string>& query, const char* key) {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

}  // namespace

VideoDataService::VideoDataService(TestWorld& world, std::string videoKey, std::string photoKey)
    : videoKey_(std::move(videoKey)), photoKey_(std::move(photoKey)) {
    // The page handlers capture this, so the object must outlive any request the world passes to
    // them.
    world.setPageHandler(videosPath, [this](const std::map<std::string, std::string>& query) { return videos(query); });
    world.setPageHandler(photosPath, [this](const std::map<std::string, std::string>& query) { return photos(query); });
}

void VideoDataService::addVideo(const std::string& id, Video video) {
    std::lock_guard lock(mutex_);
    // Adding an id again replaces the earlier video.
    videos_[id] = std::move(video);
}

void VideoDataService::addPhoto(const std::string& id, Photo photo) {
    std::lock_guard lock(mutex_);
    photos_[id] = std::move(photo);
}

TestWorld::PageReply VideoDataService::videos(const std::map<std::string, std::string>& query) const {
    if (queryValue(query, "key") != videoKey_)
        return {400, R"({"error":{"code":400,"message":"API key not valid."}})", "application/json"};
    std::lock_guard lock(mutex_);
    nlohmann::json answer = {{"kind", "youtube#videoListResponse"}, {"items", nlohmann::json::array()}};
    const std::string id = queryValue(query, "id");
    // An unknown id skips this block and still answers 200, with an empty items array.
    if (auto it = videos_.find(id); it != videos_.end()) {
        nlohmann::json details = {{"duration", it->second.duration}};
        // The rating and region members exist only when their flag is set, so an unrestricted
        // video carries just its duration here.
        if (it->second.ageRestricted) details["contentRating"] = {{"ytRating", "ytAgeRestricted"}};
        if (it->second.regionRestricted) details["regionRestriction"] = {{"blocked", {"DE"}}};
        answer["items"].push_back({{"kind", "youtube#video"},
                                   {"id", id},
                                   {"snippet", {{"title", it->second.title}}},
                                   {"contentDetails", details}});
    }
    return {200, answer.dump(), "application/json"};
}

TestWorld::PageReply VideoDataService::photos(const std::map<std::string, std::string>& query) const {
    // Unlike the video API, failures here also come with status 200; the client has to read stat
    // and the err code in the body.
    if (queryValue(query, "api_key") != photoKey_)
        return {
            200,
            R"(<?xml version="1.0" encoding="utf-8" ?><rsp stat="fail"><err code="100" msg="Invalid API Key"/></rsp>)",
            "text/xml"};
    std::lock_guard lock(mutex_);
    const std::string id = queryValue(query, "photo_id");
    auto it = photos_.find(id);
    // A different method and an unknown photo id share one answer, error code 1.
    if (queryValue(query, "method") != "flickr.photos.getInfo" || it == photos_.end())
        return {
            200,
            R"(<?xml version="1.0" encoding="utf-8" ?><rsp stat="fail"><err code="1" msg="Photo not found"/></rsp>)",
            "text/xml"};
    const Photo& p = it->second;
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n  <photo id=\"" + id + "\" secret=\"" +
        p.secret + "\" server=\"" + std::to_string(p.server) + "\" farm=\"" + std::to_string(p.farm) +
        "\" rotation=\"0\" originalformat=\"jpg\">\n" +
        "    <owner nsid=\"12345@N00\" username=\"owner\"/>\n    <title>" + p.title +
        "</title>\n    <description>d</description>\n    <urls><url type=\"photopage\">page</url></urls>\n"
        "  </photo>\n</rsp>\n";
    return {200, xml, "text/xml"};
}

}  // namespace kalvo::testing
