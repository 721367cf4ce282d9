/*
 * Shows the playlist window and edits the given configuration in place. Changes to the list, the
 * mode and the programme guide go straight into that shared object, while adding a video and
 * saving leave the panel as events for its owner. What is visible is derived again after changes:
 * showConfig() and showMode() follow the configuration, and showState() sets the status line and
 * enables or disables the controls. Editing methods check editable() first, so a control that
 * still fires cannot change a locked configuration.
 */
#include "module/world2/persistence/videoPlaylist/VideoPlaylistPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "domain/room/VideoScreens.gen.h"
#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

constexpr double kPadding = 10;
constexpr double kRowHeight = 24;
constexpr double kButtonWidth = 90;
constexpr double kSmallButtonWidth = 60;
constexpr int kListRows = 6;
// The order matters: button i in modes_ stands for kModes[i], and showMode() hides the last button
// as the one for the guide. A new mode therefore has to go before EPG_VALUE.
constexpr std::string_view kModes[] = {VideoScreenMode::MANUAL_VALUE, VideoScreenMode::PLAYLIST_VALUE,
                                       VideoScreenMode::EPG_VALUE};

// "Title (3:20)"; the length in seconds, left out when unknown.
Text entryLabel(const Value& item) {
    auto entry = item.as<VideoPlaylistEntry>();
    if (!entry) return Text("");
    std::string label = entry->title().isNull() ? std::string() : entry->title().str();
    const double length = entry->length();
    if (std::isfinite(length) && length > 0) {
        // Rounding to whole seconds comes before the split, so 59.6 becomes "1:00" and not "0:60".
        // 185 gives "3:05" through the added zero, and 3725 gives "62:05", since there is no hour
        // part.
        const auto seconds = static_cast<long long>(std::llround(length));
        const std::string rest = std::to_string(seconds % 60);
        label += " (" + std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" : "") + rest + ")";
    }
    return Text(label);
}

// The interval as typed; NaN when empty or not a number, which storing refuses unless the
// address is empty too.
double intervalOf(const Text& typed) {
    const std::string_view text = typed.isNull() ? std::string_view() : typed.view();
    double value = std::numeric_limits<double>::quiet_NaN();
    if (text.empty()) return value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up. For "1.2.3" the conversion stops at the second dot with
    // 1.2, and the result is still NaN.
    if (error != std::errc() || end != text.data() + text.size()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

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
    save_->setLabel(texts::world::videoPlaylistOk());
    stateLine_->setName(Text("videoPlaylistState"));
    entries_->setName(Text("videoPlaylistEntries"));
    entries_->setRowCount(kListRows);
    entries_->setLabelFunction(entryLabel);
    remove_->setName(Text("videoPlaylistRemove"));
    remove_->setLabel(Text("-"));
    up_->setName(Text("videoPlaylistUp"));
    up_->setLabel(Text("\u25B2"));
    down_->setName(Text("videoPlaylistDown"));
    down_->setLabel(Text("\u25BC"));
    // The mode values serve as button labels and as the ends of the control names, so changing a
    // value changes both.
    for (const std::string_view mode : kModes) {
        auto button = std::make_shared<platform::Button>();
        button->setName(Text("videoPlaylistMode" + std::string(mode)));
        button->setLabel(Text(std::string(mode)));
        button->setToggle(true);
        modes_.push_back(button);
    }
    epgLabel_->setText(texts::world::videoPlaylistEpg());
    epgUrl_->setName(Text("videoPlaylistEpgUrl"));
    epgInterval_->setName(Text("videoPlaylistEpgInterval"));
    // The filter works on single characters, so a text such as "1.2.3" can still be typed;
    // intervalOf() sorts it out.
    epgInterval_->setRestrict(Text("0-9."));
    // Comes last because it runs showState(), which has to find the mode buttons in modes_ to
    // disable them too.
    setHasEditRight(false);
}

VideoPlaylistPanel::~VideoPlaylistPanel() = default;

void VideoPlaylistPanel::setHasEditRight(bool on) {
    hasEditRight_ = on;
    showState();
}

void VideoPlaylistPanel::setShowAdvancedOptions(bool on) {
    showAdvancedOptions_ = on;
    showMode();
}

void VideoPlaylistPanel::setVideoScreenConfig(std::shared_ptr<VideoScreenConfig> config) {
    // The subscription to the old configuration goes first, so that its mode changes no longer
    // redraw a panel that shows another one. Null is allowed and empties the window.
    configEvents_.clear();
    config_ = std::move(config);
    if (config_) {
        const auto weak = weakOf(this);
        // The mode can also be set from outside, as when a video is added, and this event keeps
        // the toggles in step.
        configEvents_.push_back(
            config_->addEventListener(Text("modeChanged"), weakly(weak, &VideoPlaylistPanel::showMode)));
    }
    showConfig();
}

std::shared_ptr<ArrayCollection> VideoPlaylistPanel::entries() const {
    return config_ && config_->playlist() ? config_->playlist()->entries() : nullptr;
}

void VideoPlaylistPanel::showConfig() {
    // The list gets the configuration's own collection, not a copy, so the editing methods below
    // work on what is displayed.
    entries_->setDataProvider(entries());
    const auto& epg = config_ ? config_->epgConfig() : nullptr;
    epgUrl_->setText(epg && !epg->url().isNull() ? epg->url() : Text(""));
    // An interval of NaN is shown as an empty field, the same text from which intervalOf() makes
    // NaN.
    epgInterval_->setText(epg && std::isfinite(epg->refreshPeriod()) ? Text(numberToString(epg->refreshPeriod()))
                                                                     : Text(""));
    showMode();
}

void VideoPlaylistPanel::showMode() {
    const auto& mode = config_ ? config_->mode() : nullptr;
    // Without a configuration or a mode no button is selected.
    for (std::size_t i = 0; i < modes_.size(); ++i) modes_[i]->setSelected(mode && mode->val().view() == kModes[i]);
    // The programme guide is an advanced option: its mode and fields show only with them, unless
    // the screen is in that mode already.
    const bool guide = showAdvancedOptions_ || (mode && mode->val().view() == VideoScreenMode::EPG_VALUE);
    modes_.back()->setVisible(guide);
    const std::shared_ptr<platform::UIComponent> fields[] = {epgLabel_, epgUrl_, epgInterval_};
    for (const auto& part : fields) part->setVisible(guide);
}

// Repeats the condition in showState() and also requires a configuration, which callers rely on
// when they use config_ untested. A change to one condition belongs in the other as well.
bool VideoPlaylistPanel::editable() const {
    const std::string_view state = state_.view();
    return hasEditRight_ && config_ && state != PROGRESS && !(state == ERROR && errorIsFatal);
}

void VideoPlaylistPanel::removeEntry(int index) {
    auto list = entries();
    // With nothing selected the index is negative, so the remove button then does nothing.
    if (!editable() || !list || index < 0 || static_cast<std::size_t>(index) >= list->length()) return;
    list->removeItemAt(static_cast<std::size_t>(index));
    const int left = static_cast<int>(list->length());
    // The selection stays at the same place, now held by the following entry. Removing index 4 of
    // five entries selects 3, the new last one, and removing the only entry gives -1.
    entries_->setSelectedIndex(left == 0 ? -1 : std::min(index, left - 1));
}

void VideoPlaylistPanel::moveEntry(int from, int to) {
    auto list = entries();
    if (!editable() || !list) return;
    const int count = static_cast<int>(list->length());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    // The target is the final position, so the entry is taken out first. Moving 0 to 2 in A, B, C
    // leaves B, C and inserts at 2, giving B, C, A. As to is below the old count, it is at most
    // the shortened length.
    const Value entry = list->removeItemAt(static_cast<std::size_t>(from));
    list->addItemAt(entry, static_cast<std::size_t>(to));
    entries_->setSelectedIndex(to);
}

void VideoPlaylistPanel::removeSelected() {
    removeEntry(entries_->selectedIndex());
}

void VideoPlaylistPanel::moveSelected(int by) {
    const int at = entries_->selectedIndex();
    // Without a selection at is -1, and moving down would ask for position 0; moveEntry() refuses
    // it because from is negative.
    moveEntry(at, at + by);
}

void VideoPlaylistPanel::selectMode(std::string_view mode) {
    // Only values from kModes are accepted, so no other text can become the mode of the
    // configuration.
    if (editable() && std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes))
        config_->setMode(std::make_shared<VideoScreenMode>(Text(std::string(mode))));
    // A refused click must not leave its toggle flipped.
    showMode();
}

void VideoPlaylistPanel::commitEpg() {
    if (!editable()) {
        // Puts the configured values back into the fields, so refused typing does not stay
        // visible.
        showConfig();
        return;
    }
    // The guide settings are created on the first change of either field. The fields are not
    // redrawn from here, so half-typed text such as "1." is left as it is.
    if (!config_->epgConfig()) config_->setEpgConfig(std::make_shared<EPGConfig>());
    config_->epgConfig()->setUrl(epgUrl_->text());
    config_->epgConfig()->setRefreshPeriod(intervalOf(epgInterval_->text()));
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
        stateLine_->setText(findText(texts::world::BUNDLE, progressProperty_));
    else if (state == ERROR)
        stateLine_->setText(findText(texts::world::BUNDLE, errorProperty_));
    else
        stateLine_->setText(Text(""));
    // Nothing is changed while a request runs, nor after the configuration failed to load.
    const bool editing = hasEditRight_ && state != PROGRESS && !(state == ERROR && errorIsFatal);
    // The entry list is not among these controls and can still be used for selecting; removing and
    // moving are guarded by editable() instead.
    const std::shared_ptr<platform::UIComponent> controls[] = {add_, save_, newUrl_, remove_,
                                                               up_,  down_, epgUrl_, epgInterval_};
    for (const auto& control : controls) control->setEnabled(editing);
    for (const auto& mode : modes_) mode->setEnabled(editing);
}

void VideoPlaylistPanel::request(const char* type) {
    // showState() gives all these controls the same setting, so the add button answers for the
    // save button too.
    if (!add_->enabled()) return;
    // A refused link can be corrected and tried again: the error line gives way to editing.
    if (state_.view() == ERROR && !errorIsFatal) setCurrentState(Text(""));
    // Sent after the error state is cleared, so a new progress or error state set by a listener is
    // not wiped out again.
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void VideoPlaylistPanel::createChildren() {
    KalvoWindow::createChildren();
    // The panel owns the controls and the controls hold these listeners, so a strong reference
    // back would form a cycle and keep the panel alive.
    const auto weak = weakOf(this);
    listening_.push_back(add_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                weakly(weak, &VideoPlaylistPanel::request, ADD_VIDEO)));
    listening_.push_back(save_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                 weakly(weak, &VideoPlaylistPanel::request, SAVE_PLAYLIST)));
    listening_.push_back(remove_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                   weakly(weak, &VideoPlaylistPanel::removeSelected)));
    listening_.push_back(
        up_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &VideoPlaylistPanel::moveSelected, -1)));
    listening_.push_back(
        down_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &VideoPlaylistPanel::moveSelected, 1)));
    // The view into kModes refers to constant text, so the listener can keep it for as long as it
    // lives.
    for (std::size_t i = 0; i < modes_.size(); ++i)
        listening_.push_back(
            modes_[i]->addEventListener(Text(Event::CHANGE), weakly(weak, &VideoPlaylistPanel::selectMode, kModes[i])));
    for (const auto& field : {epgUrl_, epgInterval_})
        listening_.push_back(
            field->addEventListener(Text(Event::CHANGE), weakly(weak, &VideoPlaylistPanel::commitEpg)));
    addChild(roomLabel_);
    addChild(newUrl_);
    addChild(add_);
    addChild(entries_);
    addChild(remove_);
    addChild(up_);
    addChild(down_);
    for (const auto& mode : modes_) addChild(mode);
    addChild(epgLabel_);
    addChild(epgUrl_);
    addChild(epgInterval_);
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
    // The field takes what the button and one gap leave. At a width of 500, inner is 480 and field
    // 380; the button starts at 400 and ends at 490, one padding from the edge. In a very narrow
    // window the width stops at 0.
    const double field = std::max(0.0, inner - kButtonWidth - kPadding);
    newUrl_->setActualSize(field, kRowHeight);
    newUrl_->move(kPadding, top);
    add_->setActualSize(kButtonWidth, kRowHeight);
    add_->move(kPadding + field + kPadding, top);
    top += kRowHeight + kPadding;
    const double listHeight = kListRows * kRowHeight;
    entries_->setActualSize(field, listHeight);
    entries_->move(kPadding, top);
    // The side buttons have their own running position, as top must still mark the start of the
    // list afterwards. Three buttons with two half gaps take 82, which fits beside the list's 144.
    double side = top;
    for (const auto& button : {remove_, up_, down_}) {
        button->setActualSize(kSmallButtonWidth, kRowHeight);
        button->move(kPadding + field + kPadding, side);
        side += kRowHeight + kPadding / 2;
    }
    top += listHeight + kPadding;
    double left = kPadding;
    // The guide's button is placed even when hidden. Being the last, it leaves no hole between the
    // others.
    for (const auto& mode : modes_) {
        mode->setActualSize(kButtonWidth, kRowHeight);
        mode->move(left, top);
        left += kButtonWidth + kPadding / 2;
    }
    top += kRowHeight + kPadding;
    const double labelWidth = 40;
    const double intervalWidth = 60;
    epgLabel_->setActualSize(labelWidth, kRowHeight);
    epgLabel_->move(kPadding, top);
    // Address and interval share the row: at a width of 500 the address runs from 60 to 420 and
    // the interval from 430 to 490.
    epgUrl_->setActualSize(std::max(0.0, inner - labelWidth - intervalWidth - 2 * kPadding), kRowHeight);
    epgUrl_->move(kPadding + labelWidth + kPadding, top);
    epgInterval_->setActualSize(intervalWidth, kRowHeight);
    epgInterval_->move(w - kPadding - intervalWidth, top);
    top += kRowHeight + kPadding;
    stateLine_->setActualSize(inner, kRowHeight);
    stateLine_->move(kPadding, top);
    save_->setActualSize(kButtonWidth, kRowHeight);
    // The button sits in the lower right corner. In a low window it stops at the row of the status
    // line and does not move up over the fields.
    save_->move(std::max(kPadding, w - kPadding - kButtonWidth), std::max(top, h - kPadding - kRowHeight));
}

}  // namespace kalvo
