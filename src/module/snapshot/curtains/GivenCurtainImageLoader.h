#pragma once

#include <memory>
#include <vector>

#include "module/snapshot/curtains/CurtainPictureLoad.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo::snapshot {

// Loads the picture of one catalogue entry and appends it to the given lists of its kinds. Used
// once: it starts at construction and lets go of the entry and the lists after completion or
// failure. The runtime holds it while it runs.
class GivenCurtainImageLoader : public std::enable_shared_from_this<GivenCurtainImageLoader> {
public:
    static constexpr const char* kWarning = "error {0}:{1} at loading given curtain image: {2}";

    // Starts the load of the entry's picture; nothing when the entry names no safe picture path
    // (then the warning above tells why).
    static void start(const std::shared_ptr<Object>& entry, std::shared_ptr<ArrayCollection> backgrounds,
                      std::shared_ptr<ArrayCollection> foregrounds);

    // Whether a catalogue url is a relative path below the resource base: no scheme, host,
    // leading "/", backslash, empty, "." or ".." segment, nor control characters.
    static bool isSafePicturePath(std::string_view url);

    GivenCurtainImageLoader(std::shared_ptr<Object> entry, std::shared_ptr<ArrayCollection> backgrounds,
                            std::shared_ptr<ArrayCollection> foregrounds);

private:
    void begin();
    void ended(platform::BitmapDataPtr picture, const CurtainPictureLoad::Failure& failure);
    void finish();

    std::shared_ptr<Object> entry_;
    std::shared_ptr<ArrayCollection> backgrounds_;
    std::shared_ptr<ArrayCollection> foregrounds_;
    bool running_ = false;
};

}  // namespace kalvo::snapshot
