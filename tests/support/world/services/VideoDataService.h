#pragma once

#include <map>
#include <mutex>
#include <string>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// Stand-ins for the outside video data API and photo REST API, served by the world's listeners
// (HTTPS ones in the tests, as the client asks):
//
// - GET "/youtube/v3/videos?part=contentDetails,snippet&key=<key>&id=<id>": the video list
//   answer (JSON) with the video of that id as its one item, or no item for an unknown id; a
//   key other than the one set is answered 400.
// - GET "/services/rest/?api_key=<key>&method=flickr.photos.getInfo&photo_id=<id>&secret=&":
//   the photo information answer (XML), "stat" "ok" with the photo, or "fail" with code 1.
class VideoDataService {
public:
    static constexpr const char* videosPath = "/youtube/v3/videos";
    static constexpr const char* photosPath = "/services/rest/";

    struct Video {
        std::string title;
        std::string duration = "PT3M20S";  // ISO 8601
        bool ageRestricted = false;
        bool regionRestricted = false;
    };
    struct Photo {
        std::string secret;
        int server = 0;
        int farm = 0;
        std::string title;
    };

    VideoDataService(TestWorld& world, std::string videoKey, std::string photoKey);

    void addVideo(const std::string& id, Video video);
    void addPhoto(const std::string& id, Photo photo);

private:
    TestWorld::PageReply videos(const std::map<std::string, std::string>& query) const;
    TestWorld::PageReply photos(const std::map<std::string, std::string>& query) const;

    std::string videoKey_;
    std::string photoKey_;
    mutable std::mutex mutex_;
    std::map<std::string, Video> videos_;
    std::map<std::string, Photo> photos_;
};

}  // namespace kalvo::testing
