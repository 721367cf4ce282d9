#pragma once

#include <cstdint>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// The settings of a stream a screen publishes from the own camera, or relays from an outside
// media server (streamUrl, APP, ID, SERVER set).
class WebcamParam : public Object {
public:
    static constexpr uint32_t DEFAULT_MICROPHON_RATE = 11;
    static constexpr uint32_t DEFAULT_WEBCAM_QUALITY = 0;
    static constexpr uint32_t DEFAULT_WEBCAM_BAND_WIDTH = 16384;
    static constexpr uint32_t MAX_WEBCAM_QUALITY = 100;

    WebcamParam(uint32_t microphonRate = DEFAULT_MICROPHON_RATE, uint32_t webcamQuality = DEFAULT_WEBCAM_QUALITY,
                uint32_t webcamBandWidth = DEFAULT_WEBCAM_BAND_WIDTH, Text streamUrl = Text(""), Text APP = Text(""),
                Text ID = Text(""), Text SERVER = Text(""), Text isLive = Text(""))
        : microphonRate(microphonRate),
          webcamQuality(webcamQuality),
          webcamBandWidth(webcamBandWidth),
          streamUrl(std::move(streamUrl)),
          APP(std::move(APP)),
          ID(std::move(ID)),
          SERVER(std::move(SERVER)),
          isLive(std::move(isLive)) {}

    uint32_t microphonRate;
    uint32_t webcamQuality;
    uint32_t webcamBandWidth;
    Text streamUrl;
    Text APP;
    Text ID;
    Text SERVER;
    Text isLive;
};

}  // namespace kalvo
