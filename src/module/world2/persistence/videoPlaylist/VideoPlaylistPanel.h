#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class VideoScreenConfig;

// The playlist window of one video screen: the room's name, the link box with its add control,
// the entries with controls to remove a selected one and move it up or down, the mode switch,
// the guide's address and refresh interval (with the advanced options only), the store control
// and a state line for progress and errors. It edits the configuration it is given in place;
// adding and storing leave it as "addVideo" and "savePlaylist".
class VideoPlaylistPanel : public KalvoWindow {
public:
    static constexpr const char* ADD_VIDEO = "addVideo";
    static constexpr const char* SAVE_PLAYLIST = "savePlaylist";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* ERROR = "error";
    static constexpr double WIDTH = 420;
    static constexpr double HEIGHT = 420;

    VideoPlaylistPanel();
    ~VideoPlaylistPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool hasEditRight() const { return hasEditRight_; }
    void setHasEditRight(bool on);
    bool showAdvancedOptions() const { return showAdvancedOptions_; }
    void setShowAdvancedOptions(bool on);
    const Text& roomName() const { return roomName_; }
    void setRoomName(Text name);
    const std::shared_ptr<VideoScreenConfig>& videoScreenConfig() const { return config_; }
    void setVideoScreenConfig(std::shared_ptr<VideoScreenConfig> config);

    // The view state: empty while editing, PROGRESS or ERROR; the keys are texts of BUNDLE.
    const Text& currentState() const { return state_; }
    void setCurrentState(Text state);
    const Text& progressProperty() const { return progressProperty_; }
    void setProgressProperty(Text key);
    const Text& errorProperty() const { return errorProperty_; }
    void setErrorProperty(Text key);
    bool errorIsFatal = false;

    const std::shared_ptr<platform::TextInput>& newUrl() const { return newUrl_; }
    const std::shared_ptr<platform::Button>& addButton() const { return add_; }
    const std::shared_ptr<platform::Label>& stateLine() const { return stateLine_; }

    // The edits the controls make; each does nothing without the edit right, while a request
    // runs, after the configuration failed to load, or with an index outside the entries.
    void removeEntry(int index);
    void moveEntry(int from, int to);
    // The buttons act on the selected entry.
    void removeSelected();
    void moveSelected(int by);
    void selectMode(std::string_view mode);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void showState();
    void request(const char* type);
    bool editable() const;
    std::shared_ptr<ArrayCollection> entries() const;
    void showConfig();
    void showMode();
    void commitEpg();

    bool hasEditRight_ = false;
    bool showAdvancedOptions_ = false;
    Text roomName_;
    std::shared_ptr<VideoScreenConfig> config_;
    Text state_;
    Text progressProperty_;
    Text errorProperty_;
    std::shared_ptr<platform::Label> roomLabel_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::TextInput> newUrl_ = std::make_shared<platform::TextInput>();
    std::shared_ptr<platform::Button> add_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Button> save_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Label> stateLine_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::List> entries_ = std::make_shared<platform::List>();
    std::shared_ptr<platform::Button> remove_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Button> up_ = std::make_shared<platform::Button>();
    std::shared_ptr<platform::Button> down_ = std::make_shared<platform::Button>();
    std::vector<std::shared_ptr<platform::Button>> modes_;
    std::shared_ptr<platform::Label> epgLabel_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::TextInput> epgUrl_ = std::make_shared<platform::TextInput>();
    std::shared_ptr<platform::TextInput> epgInterval_ = std::make_shared<platform::TextInput>();
    std::vector<Subscription> listening_;
    std::vector<Subscription> configEvents_;
};

}  // namespace kalvo
