/*
 * Collects log lines in a queue and shows them as labels in a scrolling box, with a button that
 * empties the box. Adding a line only queues it and asks for a commit; the commit turns the queue
 * into labels, oldest first. The box is made in the constructor and put into the scroller later,
 * so lines can be logged and read back before the children exist.
 */
#include "module/billingV2/view/DebugView.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::billing {

DebugView::DebugView() : debug_(std::make_shared<platform::VBox>()) {
    debug_->setName(Text("debug"));
    debug_->setPercentWidth(100);
    debug_->setStyle(Text("verticalGap"), Value(0));
}

DebugView::~DebugView() = default;

void DebugView::createChildren() {
    platform::Canvas::createChildren();
    // A second call must not build another scroller and button.
    if (scroller_) return;
    scroller_ = std::make_shared<platform::Canvas>();
    scroller_->setName(Text("debugScroller"));
    scroller_->setPercentWidth(100);
    // The 34 pixels below the scroller leave room for the clear button at the bottom edge.
    scroller_->setStyle(Text("bottom"), Value(34));
    scroller_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    scroller_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    scroller_->addChild(debug_);
    addChild(scroller_);
    clearButton_ = std::make_shared<uikit::Button>();
    clearButton_->setName(Text("clearButton"));
    clearButton_->setStyleName(Text("bigGreenButton"));
    clearButton_->setLabel(Text("clear"));
    clearButton_->setStyle(Text("right"), Value(0));
    clearButton_->setStyle(Text("bottom"), Value(0));
    listeners_.push_back(
        clearButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &DebugView::clear)));
    addChild(clearButton_);
}

void DebugView::addLog(const Text& line) {
    pending_.push_back(line);
    linesPending_ = true;
    invalidateProperties();
}

void DebugView::clear() {
    debug_->removeAllChildren();
}

void DebugView::commitProperties() {
    platform::Canvas::commitProperties();
    // Commits also run for other property changes; without queued lines there is nothing to do.
    if (!linesPending_) return;
    linesPending_ = false;
    while (!pending_.empty()) {
        auto label = std::make_shared<platform::Label>();
        label->setStyleName(Text("blackFont"));
        label->setText(pending_.front());
        pending_.pop_front();
        debug_->addChild(label);
    }
}

std::vector<Text> DebugView::shownLines() const {
    std::vector<Text> lines;
    // Children that are not labels are skipped.
    for (const auto& child : debug_->contentChildren())
        if (auto* label = dynamic_cast<const platform::Label*>(child.get())) lines.push_back(label->text());
    return lines;
}

}  // namespace kalvo::billing
