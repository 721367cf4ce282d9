#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IEventsViewHost;
class BaseRoomDescription;
namespace platform {
class Label;
}

// A one-line link with a room's name that changes to that room when clicked. The name comes
// from the profile cache by the room id in `data`; a late answer counts only while `data` still
// holds that id. The click never travels on to the link's containers.
class EventRoomItemRenderer : public platform::UIComponent {
public:
    static constexpr const char* DATA_CHANGED = "dataChange";
    static constexpr uint32_t LINK_COLOR = 0x0066CC;
    static constexpr uint32_t WHITE = 0xFFFFFF;
    EventRoomItemRenderer();
    ~EventRoomItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host) { host_ = std::move(host); }

    const Text& data() const { return data_; }
    void setData(const Text& isrn);
    const std::shared_ptr<BaseRoomDescription>& roomInfo() const { return roomInfo_; }
    void setRoomInfo(std::shared_ptr<BaseRoomDescription> info);
    bool isInsideList = false;
    bool hasBackgroundRollOver = true;
    bool portrait = false;
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    // What a click does.
    void click(platform::Event& event);

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void lookUp();
    void hover(bool over);
    // The label's colour for the current state (in a list, or under the pointer).
    void applyColor();

    Text data_;
    std::shared_ptr<BaseRoomDescription> roomInfo_;
    std::shared_ptr<platform::Label> label_;
    bool over_ = false;
    bool insideListAtStart_ = false;
    std::vector<Subscription> listening_;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
