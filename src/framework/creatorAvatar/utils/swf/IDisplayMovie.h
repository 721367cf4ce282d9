#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/Loader.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

namespace kalvo {

// What the world's avatar clips need of the movie reader: a file fetched and handed, rewritten
// so that none of its code runs, to a display loader; the file read back; and letting go of it.
class IDisplayMovie {
public:
    virtual ~IDisplayMovie() = default;

    // A reader whose files the given loader fetches (a plain URL loader of the current runtime
    // when a load starts, without one).
    static std::shared_ptr<IDisplayMovie> create(bool deepShapeScan, std::shared_ptr<URLLoader> fileLoader = nullptr);

    // Starts the fetch and returns the display loader at once.
    virtual LoaderPtr loadAsAvm2(const URLRequest& request) = 0;
    // The file as read. force: written as a version 9 file with its FileAttributes for the third
    // script version; strip: without its code tags.
    virtual std::vector<uint8_t> getSWF(bool force = false, bool strip = true) const = 0;
    // Stops listening and drops the file.
    virtual void dispose() = 0;
};

}  // namespace kalvo
