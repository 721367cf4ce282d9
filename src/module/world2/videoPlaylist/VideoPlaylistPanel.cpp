/*
 * Draws the playlist window of a room and turns clicks on its two buttons into ADD_VIDEO and
 * SAVE_PLAYLIST events; what is done with them is up to the listeners. The setters for the edit
 * right, the state and the two text keys each store their value and call showState, which rewrites
 * the state line and switches the input field and both buttons.
 */
#include "module/world2/videoPlaylist/VideoPlaylistPanel.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

constexpr double kPadding = 10;
constexpr double kRowHeight = 24;
constexpr double kButtonWidth = 90;

}  // namespace

VideoPlaylistPanel::VideoPlaylistPanel() {
    setAutomationName(Text("videoPlaylistWindow"));
    setShowCloseButton(true);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    newUrl_->setName(Text("videoPlaylistNewUrl"));
    add_->setName(Text("videoPlaylistAdd"));
    add_->setLabel(Text("+"));
    save_->setName(Text("videoPlaylistSave"));
    save_->setLabel(Text("OK"));
    stateLine_->setName(Text("videoPlaylistState"));
    // Runs showState once, so the window starts with its controls disabled until the edit right is
    // granted.
    setHasEditRight(false);
}

VideoPlaylistPanel::~VideoPlaylistPanel() = default;

Text VideoPlaylistPanel::text(const Text& key) {
    return platform::ResourceManager::getInstance().getString(Text(BUNDLE), key);
}

void VideoPlaylistPanel::setHasEditRight(bool on) {
    hasEditRight_ = on;
    showState();
}

void VideoPlaylistPanel::setRoomName(Text name) {
    roomName_ = std::move(name);
    setTitle(roomName_);
    roomLabel_->setText(roomName_);
}

void VideoPlaylistPanel::setCurrentState(Text state) {
    state_ = std::move(state);
    showState();
}

void VideoPlaylistPanel::setProgressProperty(Text key) {
    progressProperty_ = std::move(key);
    showState();
}

void VideoPlaylistPanel::setErrorProperty(Text key) {
    errorProperty_ = std::move(key);
    showState();
}

void VideoPlaylistPanel::showState() {
    const std::string_view state = state_.view();
    if (state == PROGRESS)
        stateLine_->setText(text(progressProperty_));
    else if (state == ERROR)
        stateLine_->setText(text(errorProperty_));
    else
        stateLine_->setText(Text(""));
    // Nothing is changed while a request runs, nor after the configuration failed to load.
    const bool editable = hasEditRight_ && state != PROGRESS && !(state == ERROR && errorIsFatal);
    add_->setEnabled(editable);
    save_->setEnabled(editable);
    newUrl_->setEnabled(editable);
}

// Passes a click on as an event of the given type. add_ can stand for both buttons in the check,
// since showState gives them the same enabled value.
void VideoPlaylistPanel::request(const char* type) {
    if (!add_->enabled()) return;
    // A refused link can be corrected and tried again: the error line gives way to editing.
    if (state_.view() == ERROR && !errorIsFatal) setCurrentState(Text(""));
    // Goes out after the state is cleared, so a listener that sets PROGRESS during the dispatch is
    // not overwritten.
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void VideoPlaylistPanel::createChildren() {
    KalvoWindow::createChildren();
    // The listeners hold the panel weakly: the panel owns the buttons, so a strong pointer in
    // their listeners would keep it alive in a cycle.
    const auto weak = weakOf(this);
    listening_.push_back(add_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event&) {
        if (auto self = weak.lock()) self->request(ADD_VIDEO);
    }));
    listening_.push_back(save_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event&) {
        if (auto self = weak.lock()) self->request(SAVE_PLAYLIST);
    }));
    addChild(roomLabel_);
    addChild(newUrl_);
    addChild(add_);
    addChild(stateLine_);
    addChild(save_);
}

void VideoPlaylistPanel::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    const double inner = std::max(0.0, w - 2 * kPadding);
    double top = getHeaderHeight() + kPadding;
    roomLabel_->setActualSize(inner, kRowHeight);
    roomLabel_->move(kPadding, top);
    top += kRowHeight + kPadding;
    // With w = 400, inner is 380 and the field 280 wide; the add button then runs from x = 300 to
    // 390, one padding short of the edge.
    const double field = std::max(0.0, inner - kButtonWidth - kPadding);
    newUrl_->setActualSize(field, kRowHeight);
    newUrl_->move(kPadding, top);
    add_->setActualSize(kButtonWidth, kRowHeight);
    add_->move(kPadding + field + kPadding, top);
    top += kRowHeight + kPadding;
    stateLine_->setActualSize(inner, kRowHeight);
    stateLine_->move(kPadding, top);
    save_->setActualSize(kButtonWidth, kRowHeight);
    // Sits in the bottom right corner, but in a small window it goes neither left of the padding
    // nor above the state line's row.
    save_->move(std::max(kPadding, w - kPadding - kButtonWidth), std::max(top, h - kPadding - kRowHeight));
}

}  // namespace kalvo
