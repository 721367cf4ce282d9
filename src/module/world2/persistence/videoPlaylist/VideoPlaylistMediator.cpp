/*
 * Runs one playlist window from opening to closing. initialize() builds the panel, shows it with a
 * placeholder configuration and asks the room's video service for the real one. A new video passes
 * through several asynchronous steps: the typed link is parsed, the YouTube client looks up its
 * data, the service turns that into an entry, and the entry joins the list. Loading, adding and
 * storing all work on the one configuration object held by the panel, so edits made there are part
 * of what is stored. Failures reach the user as text keys through showError().
 */
#include "module/world2/persistence/videoPlaylist/VideoPlaylistMediator.h"

#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/VideoScreens.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/sharedVideo/events/YoutubeVideoDataFaultEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataSuccessEvent.h"
#include "framework/sharedVideo/model/VideoData.h"
#include "framework/sharedVideo/model/VideoUrlParser.h"
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistDescriptor.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistPanel.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

constexpr const char* kHandleRoomEditing = "handleRoomEnterEditingMode";

// The empty collection is set at once because users of the playlist go straight to entries(), as
// placeholderConfig() does.
std::shared_ptr<VideoPlaylist> emptyPlaylist() {
    auto playlist = std::make_shared<VideoPlaylist>();
    playlist->setEntries(std::make_shared<ArrayCollection>());
    return playlist;
}

// Shown until the service answers: manual mode, one dummy entry, no allowed kinds.
std::shared_ptr<VideoScreenConfig> placeholderConfig() {
    auto config = std::make_shared<VideoScreenConfig>();
    config->setMode(std::make_shared<VideoScreenMode>(Text(VideoScreenMode::MANUAL_VALUE)));
    auto playlist = emptyPlaylist();
    playlist->entries()->addItem(Value(std::make_shared<VideoPlaylistEntry>()));
    config->setPlaylist(playlist);
    return config;
}

// A missing list of types counts as nothing allowed, and items that are no VideoType are skipped.
// The placeholder sets no types, so no link is accepted against it.
bool allowsYoutube(const VideoScreenConfig& config) {
    const auto& types = config.allowedVideoTypes();
    if (!types) return false;
    for (const auto& item : types->items())
        if (auto type = item.as<VideoType>(); type && type->val().view() == VideoType::YOUTUBE_VALUE) return true;
    return false;
}

}  // namespace

VideoPlaylistMediator::VideoPlaylistMediator() = default;
VideoPlaylistMediator::~VideoPlaylistMediator() = default;

VideoPlaylistMediator::Rights VideoPlaylistMediator::rightsOf(IUserData& user, std::string_view isrn) {
    // The owner is recognised by the start of the room id. Profile 42 gives "0-42-", which matches
    // "0-42-7" but not "0-421-7", because the closing dash is part of the comparison. An owner
    // without privileges leaves advanced empty, so the panel keeps its own default.
    Rights rights;
    const std::string own = "0-" + std::to_string(user.profileId()) + "-";
    rights.edit = isrn.substr(0, own.size()) == own;
    if (user.hasPrivilege(Text("VIDEO_BROADCAST")) || user.hasPrivilege(Text("VIDEO_CONTROL"))) {
        rights.edit = true;
        rights.advanced = false;
    }
    // This test has to come last: a user who also holds one of the video privileges has advanced
    // set to false above, and it must end up true here.
    if (user.hasPrivilege(Text("ADMIN_TOOL_ACCESS"))) {
        rights.edit = true;
        rights.advanced = true;
    }
    return rights;
}

void VideoPlaylistMediator::initialize() {
    auto context = facade();
    // The name is kept because dispose() must unregister under the same name that was registered.
    contextName_ = context ? context->getContext() : Text(contexts::VideoPlaylist);
    if (auto users = available<IUserHost>(contexts::User)) user_ = users->authUser();
    if (context)
        descriptor_ = std::dynamic_pointer_cast<VideoPlaylistDescriptor>(context->retrieveProxy(Text("Model")));
    view_ = std::make_shared<VideoPlaylistPanel>();
    // Without a user or a descriptor the panel stays as its constructor left it, with no right to
    // edit.
    if (user_ && descriptor_) {
        const Rights rights = rightsOf(*user_, descriptor_->isrn.view());
        view_->setHasEditRight(rights.edit);
        if (rights.advanced) view_->setShowAdvancedOptions(*rights.advanced);
    }
    if (descriptor_) view_->setRoomName(descriptor_->roomName);
    auto stub = service();
    // service() returns a stub only if there is a descriptor, so descriptor_ can be read here
    // without a test of its own.
    if (stub)
        stub->getVideoScreenConfig(
            responder(&VideoPlaylistMediator::configArrived, &VideoPlaylistMediator::configFailed),
            descriptor_->videoAppId);
    view_->setVideoScreenConfig(placeholderConfig());
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        gui->addWindow(view_);
        gui->moveWindowIfCloseButtonHidden(view_);
    }
    listening_.push_back(view_->addEventListener(Text("close"), weakly(&VideoPlaylistMediator::close)));
    listening_.push_back(
        view_->addEventListener(Text(VideoPlaylistPanel::ADD_VIDEO), weakly(&VideoPlaylistMediator::addVideo)));
    listening_.push_back(
        view_->addEventListener(Text(VideoPlaylistPanel::SAVE_PLAYLIST), weakly(&VideoPlaylistMediator::savePlaylist)));
    // The key handler holds the mediator weakly, so a listener on the text field does not keep it
    // alive. Keys other than Enter are ignored, and so is Enter once there is no context.
    const auto self = weakSelf<VideoPlaylistMediator>();
    listening_.push_back(
        view_->newUrl()->addEventListener(Text(platform::KeyboardEvent::KEY_UP),
                                          platform::weakly(self, [](VideoPlaylistMediator* mediator, Event& event) {
                                              auto* key = dynamic_cast<platform::KeyboardEvent*>(&event);
                                              if (key && key->keyCode == ENTER_KEY && mediator->facade())
                                                  mediator->addVideo();
                                          })));
    // Progress is shown before the failure below is reported. In the other order the progress
    // state would replace the error.
    showProgress("videoPlaylist_progressRetrievingPlaylist");
    // Without a room there is no service to ask: the window says so at once.
    if (!stub) configFailed(Value::null());
    if (auto bus = available<IBus>(contexts::WorldBus)) {
        bus->registerInterest(Text(kHandleRoomEditing), contextName_);
        // Remembers that the registration took place, so that dispose() takes back only what was
        // really registered.
        registered_ = true;
    }
}

void VideoPlaylistMediator::dispose() {
    // Subscriptions are dropped before the window is emptied and removed, so this teardown starts
    // with no listeners of the mediator held.
    listening_.clear();
    dataEvents_.clear();
    dataClient_.reset();
    descriptor_.reset();
    if (registered_)
        if (auto bus = available<IBus>(contexts::WorldBus))
            bus->unregisterInterest(Text(kHandleRoomEditing), contextName_);
    registered_ = false;
    if (view_) {
        // A null configuration makes the panel give up its own subscription to the old one and
        // clear its fields.
        view_->setVideoScreenConfig(nullptr);
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(view_);
    }
    user_.reset();
}

std::shared_ptr<VideoRoomService> VideoPlaylistMediator::service() const {
    // Callers have to test for null: it stands for a missing descriptor or a room id that is null
    // or empty. Otherwise the id goes in parentheses behind the service name, so room "0-42-7"
    // ends the name with "(0-42-7)".
    if (!descriptor_ || descriptor_->isrn.isNull() || descriptor_->isrn.empty()) return nullptr;
    return remote<VideoRoomService>(std::string(VideoRoomService::NAME) + "(" + descriptor_->isrn.str() + ")");
}

void VideoPlaylistMediator::showProgress(const char* key) {
    // The key is set before the state, since both setters redraw the status line. Once the state
    // changes, the line already has its new text and does not flash the key of an earlier request.
    view_->setProgressProperty(Text(key));
    view_->setCurrentState(Text(VideoPlaylistPanel::PROGRESS));
}

void VideoPlaylistMediator::showError(Text key) {
    view_->setErrorProperty(std::move(key));
    view_->setCurrentState(Text(VideoPlaylistPanel::ERROR));
}

void VideoPlaylistMediator::close() {
    if (auto context = facade()) context->deleteContext();
}

// --- loading

void VideoPlaylistMediator::configArrived(const Value& answer) {
    // An answer that is not a VideoScreenConfig is treated like a failed request.
    auto config = platform::resultOf(answer).as<VideoScreenConfig>();
    if (!config || !view_) return configFailed(answer);
    // A missing playlist or entry list is filled in here, because addVideo() gives up without one
    // and entryArrived() uses entries() untested.
    if (!config->playlist()) config->setPlaylist(emptyPlaylist());
    if (!config->playlist()->entries()) config->playlist()->setEntries(std::make_shared<ArrayCollection>());
    view_->setVideoScreenConfig(config);
    view_->setCurrentState(Text(""));
}

void VideoPlaylistMediator::configFailed(const Value&) {
    if (!view_) return;
    // The flag is set before showError() because the panel works out which controls are enabled
    // from the state and this flag together. It stays set, so this window can no longer add or
    // edit.
    view_->errorIsFatal = true;
    showError(Text("videoPlaylist_serverError"));
}

// --- adding

void VideoPlaylistMediator::addVideo() {
    // The conditional yields a shared_ptr by value and the reference extends its life, so config
    // stays valid in this call even if the panel is given another one.
    const auto& config = view_ ? view_->videoScreenConfig() : nullptr;
    // Before the configuration is in, or after it failed to load, there is no list to add to.
    if (!config || !config->playlist() || !config->playlist()->entries() || view_->errorIsFatal) return;
    // With 49 entries one more may still be requested; with 50 the request is refused.
    if (config->playlist()->entries()->length() >= MAX_ENTRIES)
        return showError(Text("videoPlaylist_only50EntriesAllowed"));
    if (!allowsYoutube(*config)) return showError(Text("videoPlaylist_UrlNotParseable"));
    std::pair<Text, std::shared_ptr<VideoType>> parsed;
    try {
        parsed = VideoUrlParser({VideoType::YOUTUBE}).parseVideoId(view_->newUrl()->text());
    } catch (const Error& error) {
        // The parser's two expected errors are told apart by their message text. Any other error
        // is not an answer to the user's input and is passed on.
        const std::string_view what = error.what();
        if (what == VideoUrlParser::NOT_PARSABLE) return showError(Text("videoPlaylist_UrlNotParseable"));
        if (what == VideoUrlParser::INDEXED_VIDEO) return showError(Text("videoPlaylist_IndexedVideo"));
        throw;
    }
    if (parsed.first.isNull() || parsed.first.empty()) return showError(Text("videoPlaylist_UrlNotParseable"));
    showProgress("videoPlaylist_progressRetrievingInfo");
    // Subscriptions to an earlier lookup go before its client is replaced, so only the newest
    // lookup is listened to.
    dataEvents_.clear();
    dataClient_ = std::make_shared<YoutubeVideoDataClient>(false);
    const auto profile = user_ ? user_->profile() : nullptr;
    const Text ip = profile ? profile->ip() : Text();
    // The user's ip is used if the profile has one, otherwise the fixed text "DE".
    dataClient_->restriction = ip.isNull() || ip.empty() ? Text("DE") : ip;
    dataEvents_.push_back(dataClient_->addEventListener(Text(YoutubeVideoDataSuccessEvent::VIDEO_DATA_SUCCESS),
                                                        weakly(&VideoPlaylistMediator::videoDataArrived)));
    dataEvents_.push_back(dataClient_->addEventListener(Text(YoutubeVideoDataFaultEvent::VIDEO_DATA_FAULT),
                                                        weakly(&VideoPlaylistMediator::videoDataFailed)));
    dataClient_->getVideoData(parsed.first, Value::null(), descriptor_ && descriptor_->isAdultRoom);
}

void VideoPlaylistMediator::videoDataFailed(Event& event) {
    dataEvents_.clear();
    auto* fault = dynamic_cast<YoutubeVideoDataFaultEvent*>(&event);
    // The event's reason code is itself used as the text key. The typed link stays in the field,
    // so it can be corrected.
    showError(fault ? fault->reasonCode : Text("videoPlaylist_serverError"));
}

void VideoPlaylistMediator::videoDataArrived(Event& event) {
    dataEvents_.clear();
    auto* success = dynamic_cast<YoutubeVideoDataSuccessEvent*>(&event);
    auto stub = service();
    // The stub is fetched anew for this request and may be null, which ends the chain like a
    // lookup without data.
    if (!success || !success->videoData || !stub) return showError(Text("videoPlaylist_serverError"));
    const VideoData& video = *success->videoData;
    auto parameters = makeObject();
    parameters->set(Text("youTubeId"), Value(video.id));
    parameters->set(Text("title"), Value(video.title));
    parameters->set(Text("duration"), Value(Text(std::to_string(video.duration))));
    stub->getVideoPlaylistEntry(responder(&VideoPlaylistMediator::entryArrived, &VideoPlaylistMediator::entryFailed),
                                VideoType::YOUTUBE, parameters);
}

void VideoPlaylistMediator::entryArrived(const Value& answer) {
    auto entry = platform::resultOf(answer).as<VideoPlaylistEntry>();
    const auto& config = view_ ? view_->videoScreenConfig() : nullptr;
    if (!entry || !config || !config->playlist()) return entryFailed(answer);
    // Index 0 puts the new entry at the top. The change is only local until savePlaylist() sends
    // the configuration.
    config->playlist()->entries()->addItemAt(Value(entry), 0);
    // Adding a video also switches the screen to playlist mode. The panel listens for the mode
    // change and moves its toggles accordingly.
    config->setMode(std::make_shared<VideoScreenMode>(Text(VideoScreenMode::PLAYLIST_VALUE)));
    view_->setCurrentState(Text(""));
    view_->newUrl()->setText(Text(""));
}

void VideoPlaylistMediator::entryFailed(const Value& fault) {
    if (!view_) return;
    // Restricted content has its own message; every other fault code gets the general one. Unlike
    // after a failed lookup, the link field is then cleared.
    showError(Text(faultCodeOf(fault) == "IllegalState.RestrictedContent" ? "videoPlaylist_IndexedVideo"
                                                                          : "videoPlaylist_serverError"));
    view_->newUrl()->setText(Text(""));
}

// --- storing

void VideoPlaylistMediator::savePlaylist() {
    const auto config = view_ ? view_->videoScreenConfig() : nullptr;
    if (!config) return;
    // Address and interval belong together. If both are missing, the guide settings are removed
    // and storing goes on. An address with interval 15 passes, while an address with an empty or
    // zero interval, or an interval without an address, brings the warning.
    if (const auto& epg = config->epgConfig()) {
        const bool noUrl = epg->url().isNull() || epg->url().empty();
        const bool noPeriod = std::isnan(epg->refreshPeriod());
        if (noUrl && noPeriod) {
            config->setEpgConfig(nullptr);
        } else if (noUrl || noPeriod || epg->refreshPeriod() == 0) {
            if (auto errors = available<IErrorManager>(contexts::ErrorManager))
                errors->showErrorText(ErrorLevel::WARNING, Text(EPG_TEXT), Text(EPG_HEADLINE));
            // Returns before any change of state, so the window stays open for correcting the two
            // fields.
            return;
        }
    }
    auto stub = service();
    if (!stub) return showError(Text("videoPlaylist_saveError"));
    showProgress("videoPlaylist_progressSavingPlaylist");
    stub->storeVideoScreenConfig(responder(&VideoPlaylistMediator::stored, &VideoPlaylistMediator::storeFailed),
                                 config);
}

void VideoPlaylistMediator::stored(const Value&) {
    close();
}

void VideoPlaylistMediator::storeFailed(const Value&) {
    // errorIsFatal is left alone here, so the controls stay usable and the user can try to save
    // again.
    if (view_) showError(Text("videoPlaylist_saveError"));
}

}  // namespace kalvo
