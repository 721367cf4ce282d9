/*
 * Shows one guest entry as a profile row and, on request, a remove button at its right edge. The
 * base class keeps the entry, and the methods here read it back through data(), where an
 * ExternPersonData marks an outside person. A click on the button only dispatches an event
 * carrying the entry; taking it off the list is left to whoever listens. Layout comes in two
 * halves that must agree: contentRight keeps the space free that updateDisplayList then fills with
 * the button.
 */
#include "module/events/view/EventUserItemRenderer.h"

#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/events/events/RemoveUserFromInviteeListEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/model/ExternPersonData.h"
#include "uikit/view/controls/DeleteButton.h"

namespace kalvo {

EventUserItemRenderer::EventUserItemRenderer() {
    setShowVerticalSpacer(true);
    setShowRoomButton(false);
}

EventUserItemRenderer::~EventUserItemRenderer() = default;

void EventUserItemRenderer::setData(const Value& item) {
    // The base keeps the entry and shows a profile given as such or by id; an invitation shows
    // its guest, an outside person a stand-in profile with the typed name and no VIP mark.
    BaseProfileRenderer::setData(item);
    showNamedEntry(item);
}

void EventUserItemRenderer::setShowRemoveButton(bool v) {
    if (v == showRemoveButton_) return;
    showRemoveButton_ = v;
    // Made once and kept while hidden, so showing it again adds no second click subscription.
    if (v && !removeButton_) {
        removeButton_ = std::make_shared<DeleteButton>(false);
        removeButton_->setName(Text("removeButton"));
        removeClick_ = removeButton_->addEventListener(
            Text(platform::MouseEvent::CLICK), weakly(platform::weakOf(this), &EventUserItemRenderer::removeClicked));
    }
    if (v)
        addChild(removeButton_);
    else if (removeButton_ && removeButton_->parent())
        removeChild(removeButton_);
    invalidateDisplayList();
}

void EventUserItemRenderer::removeClicked(platform::Event& e) {
    // The click ends here, so the row's containers do not also take it as a click on the row.
    e.stopPropagation();
    const uint32_t kind = data().as<ExternPersonData>() ? RemoveUserFromInviteeListEvent::EXTERN_USER
                                                        : RemoveUserFromInviteeListEvent::KALVO_USER;
    dispatchEvent(std::make_shared<RemoveUserFromInviteeListEvent>(Text(RemoveUserFromInviteeListEvent::REMOVE_USER),
                                                                   kind, data(), true, true));
}

void EventUserItemRenderer::openProfile(platform::Event& e) {
    // The stand-in of an outside person has no profile to open.
    if (!enableOpenProfile || data().as<ExternPersonData>()) return;
    BaseProfileRenderer::openProfile(e);
}

double EventUserItemRenderer::contentRight(double w) const {
    const double right = BaseProfileRenderer::contentRight(w);
    if (!showRemoveButton_ || !removeButton_) return right;
    // With w 200 and a button 16 wide, the content ends GAP before 179, or earlier if the base
    // says so.
    return std::min(right, w - REMOVE_INSET - removeButton_->getExplicitOrMeasuredWidth() - GAP);
}

void EventUserItemRenderer::updateDisplayList(double w, double h) {
    BaseProfileRenderer::updateDisplayList(w, h);
    if (!showRemoveButton_ || !removeButton_) return;
    const double bw = removeButton_->getExplicitOrMeasuredWidth(), bh = removeButton_->getExplicitOrMeasuredHeight();
    removeButton_->setActualSize(bw, bh);
    removeButton_->move(w - REMOVE_INSET - bw, (h - bh) / 2);
}

}  // namespace kalvo
