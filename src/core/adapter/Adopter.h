#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/adapter/SimpleAdopter.h"

namespace kalvo {

// The adopter member that adoption registers: a SimpleAdopter that also answers the clip's
// requests. A clip reaches its own context freely; other contexts only as the access rules of
// its clip type allow. It never overwrites a named value of the facade that it did not set
// itself, and the context listeners and watches it made for the clip end with it.
class Adopter : public SimpleAdopter {
public:
    Adopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri = Text(""));
    ~Adopter() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The declaration name the clip announced; it selects the clip's access rules.
    void setClipType(Text type) { clipType_ = std::move(type); }
    const Text& clipType() const { return clipType_; }

    void handleRequest(Event& message) override;

protected:
    void stopping() override;

private:
    struct ContextListener {
        Text type;
        const Function* listener;
        bool capture;
        Subscription subscription;
    };

    bool mayReach(const Text& context, std::string_view name) const;
    bool mayLoad(const Text& context) const;
    void refuse(std::string_view method, const Text& context, std::string_view name) const;
    // Runs a function the clip handed over; its failure stays with the clip.
    static void callClip(const std::shared_ptr<Function>& fn, const Value& argument, const Text& uid);
    // A context event or a watch's answer for the clip started as `clip`; nothing once it stopped.
    void relayContextEvent(std::uint64_t clip, const std::weak_ptr<Function>& weakFn,
                           const std::shared_ptr<Function>& strongFn, Event& event);
    void answerWatch(std::uint64_t clip, const std::shared_ptr<Function>& fn, const EventPtr& event);

    Text clipType_{""};
    std::unordered_set<std::string> ownKeys_;
    std::vector<ContextListener> listeners_;
    // Counts the clips stopped: callbacks made for an earlier clip find it moved on.
    std::uint64_t clip_ = 0;
};

}  // namespace kalvo
