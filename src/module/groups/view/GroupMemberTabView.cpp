/*
 * Draws a header tab as a caption plus a small sort mark and turns each mouse click into a tab
 * event for its listeners. The tab does not change its own sort on a click; its owner answers
 * through setSort. The mark and the background style are both derived from the stored sort, so
 * they change together.
 */
#include "module/groups/view/GroupMemberTabView.h"

#include <utility>

#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::groups {

GroupMemberTabView::GroupMemberTabView()
    : caption_(std::make_shared<platform::Label>()), markLabel_(std::make_shared<platform::Label>()) {
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    caption_->setStyleName(Text("whiteFontBold14"));
    markLabel_->setStyleName(Text("whiteFontBold14"));
    setStyleName(backgroundStyle());
}

// Called from createChildren and not from the constructor, because the weak reference needs a
// shared owner.
void GroupMemberTabView::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    click_ = addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GroupMemberTabView* self) {
                                  // A fresh event per dispatch: a bound event would be one and the same.
                                  self->dispatchEvent(std::make_shared<platform::Event>(Text(TAB_CLICKED_EVENT)));
                              }));
}

void GroupMemberTabView::createChildren() {
    Canvas::createChildren();
    // An active subscription is kept, so running this again does not raise the event twice per
    // click.
    if (!click_.active()) listenToParts();
    if (caption_->parent()) return;
    addChild(caption_);
    addChild(markLabel_);
}

void GroupMemberTabView::setText(Text text) {
    text_ = std::move(text);
    caption_->setText(text_);
    invalidateDisplayList();
}

// The sort is stored first because mark() and backgroundStyle() read it.
void GroupMemberTabView::setSort(Text sort) {
    sort_ = std::move(sort);
    markLabel_->setText(mark());
    setStyleName(backgroundStyle());
    invalidateDisplayList();
}

// Null and unknown sort words alike give an empty mark, and with it the unsorted background.
Text GroupMemberTabView::mark() const {
    if (sort_.isNull()) return Text("");
    if (sort_.view() == SORT_ASC) return Text(ASC_MARK);
    if (sort_.view() == SORT_DESC) return Text(DESC_MARK);
    return Text("");
}

Text GroupMemberTabView::backgroundStyle() const {
    return Text(mark().view().empty() ? "brightToDarkGradient90BlackBorder" : "brightToDarkGradient90BlackBorder2");
}

void GroupMemberTabView::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    caption_->setActualSize(w - 24, h);
    caption_->move(12, (h - 18) / 2);
    markLabel_->setActualSize(14, h);
    markLabel_->move(w - 18, (h - 18) / 2);
}

}  // namespace kalvo::groups
