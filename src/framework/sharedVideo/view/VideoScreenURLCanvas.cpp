/*
 * Turns clicks in a screen's link window into VideoControlEvents. A clicked button makes its
 * control raise a bubbling event, which the window catches in adminControlClick and translates by
 * the control's resource and, for buttons, the master box. The assigned VideoScreenState supplies
 * the info text through stateChanged and the tabs through buildTabs. Choosing a tab replaces the
 * controls in stateVBox_, and sliderRecord later reads the broadcast settings back from whatever
 * controls are shown. A webcam broadcast outside a public room waits for the adult warning to be
 * confirmed before its event leaves.
 */
#include "framework/sharedVideo/view/VideoScreenURLCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/SharedVideo.texts.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/model/WebcamParam.h"
#include "framework/sharedVideo/view/IVideoScreenHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/IFlexDisplayObject.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// The name of a video kind ("allowedVideoType_" + the kind); null for a kind without one.
Text videoKindName(std::string_view kind) {
    if (kind == VideoType::YOUTUBE_VALUE) return texts::world::allowedVideoType_YOUTUBE();
    if (kind == VideoType::WEBCAM_VALUE) return texts::world::allowedVideoType_WEBCAM();
    if (kind == VideoType::FLICKR_VALUE) return texts::world::allowedVideoType_FLICKR();
    if (kind == VideoType::RTMP_VALUE) return texts::world::allowedVideoType_RTMP();
    if (kind == VideoType::PRIVATE_WEBCAM_VALUE) return texts::world::allowedVideoType_PRIVATE_WEBCAM();
    return Text();
}

}  // namespace

// Bubbling carries the event up to the window, so one listener there serves controls that are
// replaced with each tab change.
void AdminControlsBase::raiseClick() {
    dispatchEvent(std::make_shared<Event>(Text(ADMIN_CONTROL_CLICK), true));
}

AdminControlButton::AdminControlButton(AdminCommands command, Text label) : AdminControlsBase(command) {
    button_->setLabel(label);
    masterCheckBox_->setName(Text("masterCheckBox"));
}

void AdminControlButton::createChildren() {
    AdminControlsBase::createChildren();
    // The button belongs to this control, so the listener holds it weakly; a strong reference
    // would form a cycle and keep both alive.
    click_ = button_->addEventListener(Text(platform::MouseEvent::CLICK),
                                       weakly(weakOf(this), &AdminControlButton::raiseClick));
    addChild(button_);
    addChild(masterCheckBox_);
}

// The initial value is stored without clamping and has to lie within the bounds already; setValue
// clamps later ones.
AdminSlider::AdminSlider(double minimum, double maximum, double value)
    : minimum_(minimum), maximum_(maximum), value_(value) {
    setWidth(200);
    setHeight(12);
}

// Values outside the bounds snap to the nearer one: with 5 to 44, 50 becomes 44. The redraw
// request makes the thumb follow, whether the change came from a click or from code.
void AdminSlider::setValue(double v) {
    value_ = std::clamp(v, minimum_, maximum_);
    invalidateDisplayList();
}

void AdminSlider::createChildren() {
    UIComponent::createChildren();
    click_ = addEventListener(Text(platform::MouseEvent::CLICK), weakly(weakOf(this), [](AdminSlider* self, Event& e) {
                                  auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
                                  const double w = self->width();
                                  // Without a width the division below has no meaning, so such a
                                  // click leaves the value alone.
                                  if (!mouse || w <= 0) return;
                                  // The click's share of the track maps linearly onto the range.
                                  // On a track 200 wide with bounds 5 and 44, a click at 50 gives
                                  // 0.25 and a value of 14.75; the fraction stays in the slider
                                  // and goes only in sliderRecord's conversion to an integer.
                                  const double at = std::clamp(mouse->localX / w, 0.0, 1.0);
                                  self->setValue(self->minimum_ + at * (self->maximum_ - self->minimum_));
                              }));
}

void AdminSlider::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    graphics().clear();
    graphics().beginFill(0x999999);
    graphics().drawRect(0, h / 2 - 1, w, 2);
    graphics().endFill();
    const double span = maximum_ - minimum_;
    // The inverse of the click mapping; equal bounds put the thumb at 0 instead of dividing by
    // zero. Value 11 between 5 and 44 on a width of 200 gives about 30.8, so the 6 wide thumb is
    // centred on 31 and spans 28 to 34.
    const double x = span > 0 ? (value_ - minimum_) / span * w : 0;
    graphics().beginFill(0x333333);
    graphics().drawRect(std::round(x) - 3, 0, 6, h);
    graphics().endFill();
}

// The name is the key by which sliderRecord finds the slider, so it has to match the string used
// there.
AdminControlSlider::AdminControlSlider(Text name, Text label, double minimum, double maximum, double value)
    : slider_(std::make_shared<AdminSlider>(minimum, maximum, value)) {
    setName(std::move(name));
    label_->setText(std::move(label));
}

void AdminControlSlider::createChildren() {
    VBox::createChildren();
    addChild(label_);
    addChild(slider_);
}

AdminControlMicrophone::AdminControlMicrophone() {
    setName(Text("microphone"));
    setText(texts::world::video_microphone);
}

AdminControlRTMP::AdminControlRTMP() : AdminControlsBase(AdminCommands::RTMP) {
    setName(Text("rtmpControl"));
    rtmpUrl_->setName(Text("rtmpUrl"));
    button_->setLabel(texts::world::video_rtmpButton);
}

void AdminControlRTMP::createChildren() {
    AdminControlsBase::createChildren();
    click_ = button_->addEventListener(Text(platform::MouseEvent::CLICK),
                                       weakly(weakOf(this), &AdminControlRTMP::raiseClick));
    addChild(rtmpUrl_);
    addChild(button_);
}

VideoScreenURLCanvas::VideoScreenURLCanvas(std::shared_ptr<IVideoScreenHost> host) : host_(std::move(host)) {
    setAutomationName(Text("videoScreenURLCanvas"));
    setWidth(WIDTH);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setResizable(false);
    setIsMoveable(true);
    stateVBox_->setName(Text("stateVBox"));
    info_->setName(Text("videoInfoText"));
}

VideoScreenURLCanvas::~VideoScreenURLCanvas() = default;

void VideoScreenURLCanvas::createChildren() {
    ExceptionalKalvoWindow::createChildren();
    // If a state was set before the children existed, the bar is already built. Otherwise this
    // makes an empty one as a placeholder, which buildTabs replaces at the same position once a
    // state arrives.
    if (!toggleButtons_) buildTabs();
    addChild(toggleButtons_);
    addChild(info_);
    addChild(stateVBox_);
    // The controls' clicks end here.
    adminClicks_ = addEventListener(Text(AdminControlsBase::ADMIN_CONTROL_CLICK),
                                    weakly(weakOf(this), &VideoScreenURLCanvas::adminControlClick));
}

// The old watch goes first so that the former state can no longer change this window. A null state
// only detaches: text and tabs stay as they were. Tabs are rebuilt here and not on property
// changes, so changed rights show after the next call.
void VideoScreenURLCanvas::setVideoScreenState(std::shared_ptr<VideoScreenState> state) {
    stateWatch_.reset();
    state_ = std::move(state);
    if (!state_) return;
    stateWatch_ = state_->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                           weakly(weakOf(this), &VideoScreenURLCanvas::stateChanged));
    // The listener reports later changes only, so the current values are applied by hand.
    stateChanged();
    buildTabs();
}

// Joins the names of the allowed kinds with ", " for the info texts. Entries that are no VideoType
// or have no name are left out, and without a state or a type list the result is empty.
Text VideoScreenURLCanvas::allowedKinds() const {
    std::string out;
    if (state_ && state_->allowedTypes()) {
        for (const Value& item : state_->allowedTypes()->items()) {
            auto kind = item.as<VideoType>();
            if (!kind) continue;
            const Text name = videoKindName(kind->val().view());
            // A name that reads "null" counts as missing too. Skipping before the separator is
            // added keeps stray commas out of the list.
            if (name.isNull() || name.empty() || name.view() == "null") continue;
            if (!out.empty()) out += ", ";
            out += name.str();
        }
    }
    return Text(out);
}

// Works in two passes: the playback state sets a first answer, then reservation, moderation and
// pause may overrule it. A playback state named in neither branch keeps the previous text and
// input flag unless the second pass applies.
void VideoScreenURLCanvas::stateChanged() {
    if (!state_) return;
    const std::string_view now = state_->videoState().view();
    const Value kinds[] = {Value(allowedKinds())};
    if (now == VideoScreenState::PLAY_ERROR || now == VideoScreenState::PLAYING || now == VideoScreenState::BUFFERING ||
        now == VideoScreenState::WAIT_FOR_VIDEO_END || now == VideoScreenState::CONNECTING ||
        now == VideoScreenState::PAUSED) {
        inputEnabled_ = false;
        infoText_ = texts::world::videoURLWIndowDeactivated();
    } else if (now == VideoScreenState::INITIALIZED) {
        inputEnabled_ = true;
        infoText_ = texts::world::video_playerPublicInitial(kinds[0]);
    }
    // The order of these branches is their priority: the user's own moderation, someone else's, a
    // pause, then a reservation. A user who moderates a paused screen therefore gets the moderator
    // text and open input, though PAUSED closed it above.
    if (state_->isReserved || state_->isModerated() || state_->isPaused()) {
        const Text nick = state_->videoClientUserData ? state_->videoClientUserData->nick : Text();
        if (state_->isModerated() && state_->moderator() == nick) {
            inputEnabled_ = true;
            infoText_ = texts::world::video_playerModeratorInitial(kinds[0]);
        } else if (state_->isModerated()) {
            inputEnabled_ = false;
            const Value moderator[] = {Value(state_->moderator())};
            infoText_ = texts::world::video_playerModeratedInitial(moderator[0]);
        } else if (state_->isPaused()) {
            inputEnabled_ = false;
            infoText_ = texts::world::video_playerBlock();
        } else {
            // Only a reserved screen that is neither moderated nor paused gets here.
            inputEnabled_ = true;
            infoText_ = texts::world::video_playerPublicInitial(kinds[0]);
        }
    }
    info_->setText(infoText_);
}

// Rebuilds the tab list and its bar together, since a tab's index in both must agree. The ids are
// fixed while the positions depend on rights: a user with only the advanced right has id 3 at
// index 0. The controls already shown are not touched.
void VideoScreenURLCanvas::buildTabs() {
    tabs_.clear();
    const auto& data = state_ ? state_->videoClientUserData : nullptr;
    if (data && data->canSeeVideoControlTab) tabs_.push_back({texts::world::video_tabHeadline_cotrols(), 1});
    // Non-null data implies a state, so state_ can be dereferenced here. The tab needs both the
    // user's right and a screen that accepts webcams.
    if (data && data->hasVideoBroadcastRight && state_->hasAllowedType("WEBCAM"))
        tabs_.push_back({texts::world::video_tabHeadline_webcam(), 2});
    if (data && data->hasAdvancedUrlTabRight) tabs_.push_back({texts::world::video_tabHeadline_advanced(), 3});
    auto bar = std::make_shared<ToggleButtonBar>(static_cast<int>(tabs_.size()));
    bar->setName(Text("toggleButtons"));
    bar->setSelectedIndex(-1);
    for (std::size_t i = 0; i < tabs_.size(); ++i) bar->buttons()[i]->setLabel(tabs_[i].label);
    tabClicks_.clear();
    // The handler asks toggleButtons_ for the index rather than capturing the bar, which would
    // then own itself through its listener. The member is assigned below, before a click can
    // arrive.
    tabClicks_.push_back(bar->addEventListener(Text(ToggleButtonBar::ITEM_CLICK),
                                               weakly(weakOf(this), [](VideoScreenURLCanvas* self, Event&) {
                                                   self->selectTab(self->toggleButtons_->selectedIndex());
                                               })));
    // A bar already on display is swapped at its own index so that it stays above the text and the
    // content box. Before createChildren the bar has no parent, and it is added there.
    if (toggleButtons_ && toggleButtons_->parentRaw() == this) {
        const int index = getChildIndex(toggleButtons_);
        removeChild(toggleButtons_);
        addChildAt(bar, index);
    }
    toggleButtons_ = bar;
}

// The range check also covers -1, the bar's value for no selection. Setting the index again keeps
// the bar in step when the call comes from code instead of a click.
void VideoScreenURLCanvas::selectTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    if (toggleButtons_) toggleButtons_->setSelectedIndex(index);
    switch (tabs_[index].id) {
        case 1:
            showViewState(Text(CONTROLS));
            break;
        case 2:
            // No device asks for a webcam permission here: the tab opens at once.
            showViewState(Text(WEBCAM));
            break;
        case 3:
            showViewState(Text(ADVANCED));
            break;
        default:
            break;
    }
}

// The controls are made anew each time, so ticked boxes, typed addresses and slider positions are
// lost even when the same tab is chosen again. A view name without a branch leaves the box empty.
void VideoScreenURLCanvas::showViewState(const Text& state) {
    viewState_ = state;
    stateVBox_->removeAllChildren();
    controls_.clear();
    const std::string_view view = state.view();
    if (view == CONTROLS) {
        const std::pair<AdminCommands, Text> commands[] = {
            {AdminCommands::GET_CONTROL, texts::world::video_getControl()},
            {AdminCommands::RELEASE, texts::world::video_release()},
            {AdminCommands::CANCEL, texts::world::video_cancel()},
            {AdminCommands::RELOAD_EPG, texts::world::video_reloadEpg()},
            {AdminCommands::RESET_SCREEN, texts::world::video_resetScreen()},
        };
        for (const auto& [command, label] : commands)
            controls_.push_back(std::make_shared<AdminControlButton>(command, label));
    } else if (view == WEBCAM) {
        controls_.push_back(std::make_shared<AdminControlButton>(AdminCommands::WEBCAM, texts::world::video_webcam()));
        controls_.push_back(std::make_shared<AdminControlMicrophone>());
        // The last three numbers are minimum, maximum and starting value. Left untouched, the
        // three sliders yield 11, 0 and 16384 in sliderRecord.
        controls_.push_back(std::make_shared<AdminControlSlider>(Text("audioCompression"),
                                                                 texts::world::video_audioCompression(), 5, 44, 11));
        controls_.push_back(
            std::make_shared<AdminControlSlider>(Text("quality"), texts::world::video_quality(), 0, 100, 0));
        controls_.push_back(std::make_shared<AdminControlSlider>(Text("bandWidth"), texts::world::video_bandWidth(), 0,
                                                                 1048576, 16384));
    } else if (view == ADVANCED) {
        controls_.push_back(std::make_shared<AdminControlRTMP>());
    }
    for (const auto& control : controls_) stateVBox_->addChild(control);
}

// Looks the sliders up by name among the controls shown now and takes the first match. A name that
// is not there yields 0, so the webcam view has to be open for the values to mean anything.
std::shared_ptr<WebcamParam> VideoScreenURLCanvas::sliderRecord() const {
    auto valueOf = [&](std::string_view name) -> uint32_t {
        for (const auto& control : controls_)
            if (auto slider = std::dynamic_pointer_cast<AdminControlSlider>(control);
                slider && slider->name().view() == name)
                return toUint32(slider->slider()->value());
        return 0;
    };
    return std::make_shared<WebcamParam>(valueOf("audioCompression"), valueOf("quality"), valueOf("bandWidth"),
                                         Text(""), Text(""), Text(""), Text(""), Text("false"));
}

// All commands share one event type and differ in the subtype; params stays null for those that
// carry no broadcast settings.
void VideoScreenURLCanvas::raise(const char* subType, std::shared_ptr<WebcamParam> params) {
    dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(subType),
                                                      false, false, Text(""), std::move(params)));
}

void VideoScreenURLCanvas::raiseWebcam(const AdminControlButton& button) {
    // The master box is read now, when the broadcast is confirmed.
    const bool master = button.masterCheckBox()->selected();
    raise(master ? VideoControlEvent::WEBCAM_MASTER : VideoControlEvent::WEBCAM, sliderRecord());
}

void VideoScreenURLCanvas::adminControlClick(Event& event) {
    // The control's own event ends here; what goes on from the window is the VideoControlEvent
    // raised below.
    event.stopImmediatePropagation();
    auto* control = event.targetAs<AdminControlsBase>();
    if (!control) return;
    // The stream address control is no AdminControlButton, so button is null for it and master
    // stays false.
    auto* button = dynamic_cast<AdminControlButton*>(control);
    const bool master = button && button->masterCheckBox()->selected();
    switch (control->resource) {
        case AdminCommands::GET_CONTROL:
            raise(master ? VideoControlEvent::GET_MASTER_CONTROL : VideoControlEvent::GET_CONTROL);
            break;
        case AdminCommands::RELEASE:
            raise(master ? VideoControlEvent::RELEASE_MASTER : VideoControlEvent::RELEASE);
            break;
        case AdminCommands::CANCEL:
            raise(master ? VideoControlEvent::CANCEL_MASTER : VideoControlEvent::CANCEL);
            break;
        case AdminCommands::RELOAD_EPG:
            raise(VideoControlEvent::RELOAD_EPG);
            break;
        case AdminCommands::RESET_SCREEN:
            raise(VideoControlEvent::RESET_SCREEN);
            break;
        case AdminCommands::WEBCAM: {
            if (!button) return;
            // In a public room the broadcast starts at once. Missing user data counts as not
            // public and leads to the warning.
            const bool publicRoom =
                state_ && state_->videoClientUserData && state_->videoClientUserData->isInPublicRoom;
            if (publicRoom) {
                raiseWebcam(*button);
                return;
            }
            auto world = host_ ? host_->worldController() : std::nullopt;
            if (!world) return;
            // Shared ownership keeps the button alive while the warning is open, even if a tab
            // change removes it from the window. Another click before the confirmation replaces
            // it.
            pendingWebcam_ = std::dynamic_pointer_cast<AdminControlButton>(button->shared_from_this());
            const auto weak = weakOf(this);
            auto confirmed =
                std::make_shared<Function>(weakly(weak, [](VideoScreenURLCanvas* self, Args args) -> Value {
                    // The pending button also limits a confirmation to one broadcast: the first
                    // call moves it out, and a repeated one finds null and returns.
                    if (!self->pendingWebcam_) return Value();
                    auto button = std::move(self->pendingWebcam_);
                    auto* confirm = args.empty() ? nullptr : args[0].asPtr<Event>();
                    auto* target = confirm ? confirm->target() : nullptr;
                    // The warning layer is found as the target of the confirming event. Without an
                    // event, a target or a world the removal is skipped, but the broadcast is
                    // still raised.
                    if (auto world = self->host_ ? self->host_->worldController() : std::nullopt; world && target) {
                        auto layer =
                            std::dynamic_pointer_cast<platform::IFlexDisplayObject>(target->shared_from_this());
                        if (layer) world->removeAdultWarningLayer(layer);
                    }
                    self->raiseWebcam(*button);
                    return Value();
                }));
            world->addAdultWarningLayer(confirmed);
            break;
        }
        case AdminCommands::RTMP: {
            auto* rtmp = dynamic_cast<AdminControlRTMP*>(control);
            if (!rtmp) return;
            // A stream address travels under the webcam subtype as well. The typed text fills the
            // fourth field, and the rates are WebcamParam's defaults because this view has no
            // sliders.
            raise(
                VideoControlEvent::WEBCAM,
                std::make_shared<WebcamParam>(WebcamParam::DEFAULT_MICROPHON_RATE, WebcamParam::DEFAULT_WEBCAM_QUALITY,
                                              WebcamParam::DEFAULT_WEBCAM_BAND_WIDTH, rtmp->rtmpUrl()->text(), Text(""),
                                              Text(""), Text(""), Text("false")));
            break;
        }
    }
}

}  // namespace kalvo
