#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/adapter/ClipData.h"
#include "core/adapter/ClipLoaderInfo.h"

namespace kalvo {

// The behaviours of content clips, registered in C++ by the class name that a clip file gives
// its root, and the building of a clip from its data. A clip file never brings code: a root
// class without a registered behaviour gives a plain timeline clip, which answers no
// handshake and is therefore never adopted. One registry per runtime.
class ClipLibrary {
public:
    using Factory = std::function<std::shared_ptr<MovieClip>()>;

    static ClipLibrary& getInstance();

    // A later registration of the same type replaces the earlier one.
    void registerBehaviour(const Text& type, Factory factory);
    bool hasBehaviour(std::string_view type) const;

    // The clip's root with its timeline. A root that is an AdoptableMovieClip is connected to
    // the channel before its timeline is built.
    std::shared_ptr<MovieClip> instantiate(const ClipData& data, const std::shared_ptr<EventDispatcher>& channel);
    // The clip placed in a loader display object with a fresh shared channel.
    ClipLoaderInfoPtr load(const ClipData& data, bool childAllowsParent = true, bool parentAllowsChild = true);

    // Fills a timeline clip from data: labels, frames and the display objects they show.
    static void buildTimeline(MovieClip& clip, const ClipData& data);

private:
    std::unordered_map<std::string, Factory> behaviours_;
};

}  // namespace kalvo
