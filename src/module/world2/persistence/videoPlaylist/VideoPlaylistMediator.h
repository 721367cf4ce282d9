#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IUserData;
class VideoPlaylistDescriptor;
class VideoPlaylistPanel;
class VideoRoomService;
class VideoScreenConfig;
class YoutubeVideoDataClient;

// The member "VideoPlaylistMediator" of a playlist context: shows the window, loads the
// screen's configuration from the room's video service, turns checked YouTube links into
// entries at the top of the playlist and stores the whole configuration. The context ends
// when the window closes, after a store, or when the room is edited.
class VideoPlaylistMediator : public Mediator, public IVideoPlaylist {
public:
    static constexpr std::string_view NAME = "VideoPlaylistMediator";
    static constexpr std::size_t MAX_ENTRIES = 50;
    static constexpr uint32_t ENTER_KEY = 13;
    static constexpr const char* EPG_HEADLINE = "EPG ERROR";
    static constexpr const char* EPG_TEXT =
        "The EPG URL and the INTERVALL need both a value or both no value... (Intervall may not be '0')";

    VideoPlaylistMediator();
    ~VideoPlaylistMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IVideoPlaylist::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IVideoPlaylist
    void handleRoomEnterEditingMode() override { close(); }

    // Whether a user in this room may edit, and whether with the advanced options (the window's
    // default when null).
    struct Rights {
        bool edit = false;
        std::optional<bool> advanced;
    };
    static Rights rightsOf(IUserData& user, std::string_view isrn);

    const std::shared_ptr<VideoPlaylistPanel>& view() const { return view_; }

private:
    std::shared_ptr<VideoRoomService> service() const;
    void configArrived(const Value& answer);
    void configFailed(const Value& fault);
    void addVideo();
    void videoDataArrived(Event& event);
    void videoDataFailed(Event& event);
    void entryArrived(const Value& answer);
    void entryFailed(const Value& fault);
    void savePlaylist();
    void stored(const Value& answer);
    void storeFailed(const Value& fault);
    void showProgress(const char* key);
    void showError(Text key);
    void close();

    std::shared_ptr<VideoPlaylistDescriptor> descriptor_;
    std::shared_ptr<IUserData> user_;
    std::shared_ptr<VideoPlaylistPanel> view_;
    std::shared_ptr<YoutubeVideoDataClient> dataClient_;
    Text contextName_;
    bool registered_ = false;
    std::vector<Subscription> listening_;
    std::vector<Subscription> dataEvents_;
};

}  // namespace kalvo
