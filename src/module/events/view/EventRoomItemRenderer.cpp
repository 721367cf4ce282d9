/*
 * Shows a room's name as a link that leads to the room. setData takes the room id, clears the old
 * name and looks the room up, at once or through a responder when the answer is pending;
 * setRoomInfo then puts the name on the label. A click goes to the host, and hovering changes the
 * colour and, if asked for, the background.
 */
#include "module/events/view/EventRoomItemRenderer.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/events/view/IEventsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"

namespace kalvo {

EventRoomItemRenderer::EventRoomItemRenderer() {
    setPercentWidth(100);
    setButtonMode(true);
    setUseHandCursor(true);
    // The label takes no mouse events itself, so clicks and hovering belong to the renderer as a
    // whole.
    setMouseChildren(false);
}

EventRoomItemRenderer::~EventRoomItemRenderer() = default;

void EventRoomItemRenderer::setData(const Text& isrn) {
    // Null is compared separately, so that going from null to an empty id or back still counts as
    // a change.
    if (isrn == data_ && isrn.isNull() == data_.isNull()) return;
    const Value old(data_);
    data_ = isrn;
    // The old room goes before the lookup, so its name does not stand beside the new id while the
    // answer is pending.
    setRoomInfo(nullptr);
    dispatchPropertyChange(Text("data"), old, Value(data_));
    if (!data_.isNull() && !data_.empty()) lookUp();
}

void EventRoomItemRenderer::lookUp() {
    auto host = ProfileHost::getInstance();
    if (!host) return;
    std::shared_ptr<BaseRoomDescription> info;
    try {
        info = host->getBaseRoomDescription(data_, true);
    } catch (const ItemPendingError& pending) {
        // The id asked for is kept to test the answer against. If the renderer is given room B
        // while room A is pending, A's answer no longer matches data_ and is dropped.
        const Text key = data_;
        const auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        // A failed lookup leaves the link empty.
        wait.addResponder(makeResponder(platform::weaklyGuarded(
                                            weak, [key](EventRoomItemRenderer& s) { return s.data_ == key; },
                                            [](EventRoomItemRenderer* self, const Value& result) {
                                                self->setRoomInfo(resultOf(result).as<BaseRoomDescription>());
                                            }),
                                        [](const Value&) {}));
        return;
    }
    setRoomInfo(std::move(info));
}

void EventRoomItemRenderer::setRoomInfo(std::shared_ptr<BaseRoomDescription> info) {
    roomInfo_ = std::move(info);
    // Before createChildren there is no label; the room is kept and its name is set when the label
    // is made.
    if (label_) label_->setText(roomInfo_ && !roomInfo_->name().isNull() ? roomInfo_->name() : Text(""));
    invalidateSize();
}

void EventRoomItemRenderer::click(platform::Event& event) {
    // Keeps the click from also reaching what lies around the link, such as a row.
    event.stopPropagation();
    // The link is dead until its room has been found, even if the id is already known.
    if (!roomInfo_ || data_.isNull() || data_.empty()) return;
    if (host_) host_->goToRoom(data_);
}

// The label's colour changes at once, while the background waits for the next updateDisplayList,
// which reads over_.
void EventRoomItemRenderer::hover(bool over) {
    over_ = over;
    applyColor();
    invalidateDisplayList();
}

void EventRoomItemRenderer::applyColor() {
    // Set where the state changes: a colour set while the label is laid out is not drawn.
    if (label_)
        label_->setStyle(Text("color"), Value(static_cast<double>(insideListAtStart_ || over_ ? WHITE : LINK_COLOR)));
}

void EventRoomItemRenderer::createChildren() {
    if (label_) return;
    // Fixed once here: a later change of isInsideList alters neither the colour nor the spacing.
    insideListAtStart_ = isInsideList;
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &EventRoomItemRenderer::click)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &EventRoomItemRenderer::hover, true)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &EventRoomItemRenderer::hover, false)));
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("roomName"));
    applyColor();
    label_->setText(roomInfo_ && !roomInfo_->name().isNull() ? roomInfo_->name() : Text(""));
    addChild(label_);
}

void EventRoomItemRenderer::measure() {
    if (!label_) return;
    setMeasuredWidth(label_->getExplicitOrMeasuredWidth());
    setMeasuredHeight(label_->getExplicitOrMeasuredHeight());
}

void EventRoomItemRenderer::updateDisplayList(double w, double h) {
    if (!label_) return;
    // In a list 100 wide the label starts at 5 and is 95 wide.
    const double spacing = insideListAtStart_ ? 5 : 0;
    label_->setStyle(Text("textAlign"), Value(Text(portrait ? "right" : "left")));
    label_->setActualSize(std::max(0.0, w - spacing), h);
    label_->move(spacing, spacing);
    graphics().clear();
    // The black ground shows only while the mouse is over and hasBackgroundRollOver is set;
    // otherwise the rectangle is drawn fully transparent.
    graphics().beginFill(0x000000, hasBackgroundRollOver && over_ ? 1.0 : 0.0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

}  // namespace kalvo
