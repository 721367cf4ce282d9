#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/ui/controls/Image.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class ResourceRefImpl;

// The picture of an event without one of its own: a calendar sheet on a light ground.
class BrokenEventImage : public Sprite {
public:
    static constexpr double SIZE = 100;
    static constexpr uint32_t GROUND_COLOR = 0xDDE6EE;
    static constexpr uint32_t SHEET_COLOR = 0xFFFFFF;
    static constexpr uint32_t HEAD_COLOR = 0xCC3333;
    BrokenEventImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// An event's stored picture in one size, scaled to fit and centred. The picture version 0
// means the event has none: the built-in BrokenEventImage shows instead. No event shows
// nothing.
class EventImage : public platform::Image {
public:
    EventImage();
    ~EventImage() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Shows the picture of that event and version (a null version: the event's latest).
    void showEvent(int32_t eventId, const Value& pictureVersion);
    void clear();
    // Whether the built-in picture is shown.
    bool showsPlaceholder() const { return placeholder_; }

protected:
    void updateDisplayList(double w, double h) override;

private:
    void onPublicUrlChanged();

    std::shared_ptr<ResourceRefImpl> pending_;
    Subscription publicUrlWatch_;
    bool placeholder_ = false;
};

}  // namespace kalvo
