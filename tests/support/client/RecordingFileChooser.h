#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/value/ByteArray.h"
#include "uikit/controller/LocalFileRetriever.h"

namespace kalvo::testing {

// The local file chooser of a client under test: it records the filters of each choice and, in
// a later turn of the loop as the desktop chooser does, hands over the bytes the case set.
class RecordingFileChooser : public LocalFileRetriever {
public:
    void retrieveFileLocally(Callback callback, std::vector<Filter> filters) override {
        asked.push_back(std::move(filters));
        auto data = std::make_shared<ByteArray>(bytes);
        platform::EventLoop::current().later([this, callback = std::move(callback), data] {
            if (callback) callback(data);
            ++handedOver;
        });
    }

    // What the next choice hands over.
    std::vector<uint8_t> bytes;
    std::vector<std::vector<Filter>> asked;
    // Choices whose callback has returned.
    int handedOver = 0;
};

}  // namespace kalvo::testing
