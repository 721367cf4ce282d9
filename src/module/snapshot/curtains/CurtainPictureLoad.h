#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"

namespace kalvo::snapshot {

// The booth's loads while they run: held by the runtime, so that a load still running when the
// client ends goes with it, instead of keeping itself alive.
class RunningLoads {
public:
    static void hold(std::shared_ptr<void> load);
    // Lets the load go in a later turn (it may be the one dispatching now).
    static void release(const void* load);
};

// One picture load of the booth, beside the shared loading queue: with the policy check and a
// child code domain, as every curtain picture is loaded. It keeps itself alive until it ends.
class CurtainPictureLoad : public std::enable_shared_from_this<CurtainPictureLoad> {
public:
    struct Failure {
        Text kind;  // the failure event's type: "ioError", "securityError"
        int errorID = 0;
    };
    // The picture, or null and the failure.
    using Done = std::function<void(platform::BitmapDataPtr picture, const Failure& failure)>;

    static void start(const std::string& url, Done done);

private:
    void ended(platform::BitmapDataPtr picture, Failure failure);

    LoaderPtr loader_;
    std::vector<Subscription> listeners_;
    Done done_;
    bool running_ = false;
};

}  // namespace kalvo::snapshot
