#pragma once

#include <cmath>
#include <cstdint>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

// The client's own records of what a screen shows; the server model has classes of the same
// names (name-only wire classes), so these live apart.
namespace kalvo::sharedvideo {

// What a screen shows now. The kind code is the client's own and differs from the wire
// VideoType: a photo has none, so its videoType stays NaN and matches no code.
class VideoInfo : public Object {
public:
    static constexpr double RTMP = 0;
    static constexpr double YOUTUBE = 1;
    static constexpr double WEBCAM = 2;

    VideoInfo() = default;

    // Only the exact text "true" marks a live stream.
    bool live() const { return isLive.view() == "true"; }
    bool hasType(double code) const { return videoType == code; }  // NaN matches nothing

    Text streamUrl{""};
    Text requesterNick{""};
    int32_t requesterId = 0;
    double duration = 0;
    Text title{""};
    Text isLive{"false"};
    double videoType = std::nan("");
    bool reserved = false;
};

class YoutubeVideoInfo : public VideoInfo {
public:
    Text youTubeId{""};
    Text timestamp{""};
};

class RtmpVideoInfo : public VideoInfo {
public:
    double episodeNumber = std::nan("");
    double airDate = std::nan("");
    Text description{""};
    Text imageUrl{""};
    Text universalVideoId{""};
    Text timestamp{""};
};

class FlickrVideoInfo : public VideoInfo {
public:
    Text FlickrVideoID;
};

}  // namespace kalvo::sharedvideo
