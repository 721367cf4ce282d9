#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/adapter/ClipData.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

// A content clip's file as data: its root and the classes it defines by name (a room part shows
// the one named "object" in place of the root).
struct ClipFile {
    ClipData root;
    std::map<std::string, ClipData> definitions;
};

// Reads content clip files for the runtime's loaders: the sources added here recognise a file's
// bytes and give its data, and the clip is built by the clip library (behaviours registered by
// class name), so a file never brings code. A root read here keeps its file's definitions and
// the event channel it shares with the client. One per runtime.
class ClipFiles {
public:
    using Source = std::function<std::optional<ClipFile>(const std::vector<uint8_t>& bytes)>;

    // What a root read here came with.
    struct Loaded {
        std::map<std::string, ClipData> definitions;
        std::shared_ptr<EventDispatcher> sharedEvents;
    };

    static ClipFiles& getInstance();

    // The first source that knows a file reads it. The first source also makes these files the
    // movie reader of the runtime's loaders.
    void addSource(Source source);
    // The root of the file, or null when no source knows the bytes.
    DisplayObjectPtr read(const std::vector<uint8_t>& bytes);
    // What the root came with; null for content not read here.
    std::shared_ptr<const Loaded> loadedOf(const DisplayObject* content) const;
    // An instance of the file's class of that name, sharing the root's channel; null when the
    // file of content defines no such class.
    std::shared_ptr<MovieClip> instantiate(const DisplayObject* content, const std::string& name) const;

private:
    std::vector<Source> sources_;
    mutable std::vector<std::pair<std::weak_ptr<DisplayObject>, std::shared_ptr<const Loaded>>> loaded_;
};

}  // namespace kalvo
