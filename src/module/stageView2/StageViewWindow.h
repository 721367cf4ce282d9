#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class BuildRoomDescription;
class IOtherStageViewData;
class StageViewNameUpdateForm;

// The strip of rooms of a house, a page at a time, in the order of their layouts (z, then x):
// the user's rooms, the room waiting to be built, the rooms of later levels.
class StageViewRoomStrip : public platform::HBox {
public:
    static constexpr std::size_t PAGE_SIZE = 5;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The ids of the user rooms on the current page.
    std::shared_ptr<ArrayCollection> getCurrentlyDisplayedRooms() const;
    // Every room shown in strip order, with the page that shows it.
    const ValueList& ordered() const { return ordered_; }
    std::size_t page() const { return page_; }
    std::size_t pageCount() const;

private:
    friend class StageViewWindow;
    ValueList ordered_;
    std::size_t page_ = 0;
};

// The window of a house of rooms. It shows the data it is given and reports what the user does
// as StageViewEvents; its mediator decides. States: "init" while the house loads,
// "stageViewBase" for the house, "houseNaming" for naming an own house that has no name.
class StageViewWindow : public KalvoWindow {
public:
    static constexpr const char* STATE_INIT = "init";
    static constexpr const char* STATE_BASE = "stageViewBase";
    static constexpr const char* STATE_NAMING = "houseNaming";

    StageViewWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IOtherStageViewData>& stageViewData() const { return data_; }
    void setStageViewData(std::shared_ptr<IOtherStageViewData> data);
    const std::shared_ptr<StageViewNameUpdateForm>& stageViewNameUpdateForm() const { return form_; }
    void setStageViewNameUpdateForm(std::shared_ptr<StageViewNameUpdateForm> form) { form_ = std::move(form); }

    Text currentWindowState() const { return state_; }
    void setCurrentWindowState(Text state);
    bool isCloseButtonDisabled() const { return closeDisabled_; }
    void setIsCloseButtonDisabled(bool disabled);
    bool portrait() const { return portrait_; }
    void setPortrait(bool portrait);
    bool isFirstSession() const { return firstSession_; }
    void setIsFirstSession(bool first) { firstSession_ = first; }
    bool isAddButtonDisabled() const { return addDisabled_; }
    void setIsAddButtonDisabled(bool disabled);

    // Null before the children exist.
    const std::shared_ptr<KalvoTextInputMX>& field_name() const { return fieldName_; }
    const std::shared_ptr<StageViewRoomStrip>& stageView() const { return strip_; }

    void startWaitingRoomAnimation(const std::shared_ptr<BuildRoomDescription>& room);
    // Ends the build animation; WAITING_ROOM_ANIMATION_END follows once it has ended.
    void endWaitingRoomAnimation();
    bool waitingRoomAnimationRunning() const { return building_ != nullptr; }
    bool waitingRoomAnimationEnding() const { return ending_; }

    // What the controls do, also for code that drives the window without pointer events.
    void openRoom(const Text& isrn);
    void deleteRoom(const Value& item);
    void moveRoomLeft(const Value& item);
    void showPage(std::size_t page);
    void confirmHouseName(const Text& name);
    void raise(const char* type);
    void saveNameClicked();
    void previousPage();
    void nextPage();
    void refreshIfChanged();
    void acceptClicked();
    void waitingRoomAnimationEnded();

    // Rebuilds the strip and the texts from the data (also runs each frame when the data changed).
    void refresh();

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Button> button(const Text& label, const char* name, std::function<void()> onClick,
                                             std::vector<Subscription>& clicks);
    std::string signature() const;
    void applyState();
    bool ownHouse() const;

    std::shared_ptr<IOtherStageViewData> data_;
    std::shared_ptr<StageViewNameUpdateForm> form_;
    Text state_{STATE_INIT};
    bool closeDisabled_ = false;
    bool portrait_ = false;
    bool firstSession_ = false;
    bool addDisabled_ = false;
    std::shared_ptr<BuildRoomDescription> building_;
    bool ending_ = false;
    bool animationListening_ = false;
    Subscription animationFrames_;
    std::string shown_;

    std::shared_ptr<platform::Label> loading_;
    std::shared_ptr<platform::VBox> naming_;
    std::shared_ptr<KalvoTextInputMX> fieldName_;
    std::shared_ptr<platform::VBox> house_;
    std::shared_ptr<StageViewRoomStrip> strip_;
    std::shared_ptr<platform::Label> pageLabel_;
    std::shared_ptr<platform::Label> upcoming_;
    std::shared_ptr<platform::HBox> ownButtons_;
    std::shared_ptr<platform::Button> addButton_;
    std::shared_ptr<platform::Button> inventoryButton_;
    std::vector<Subscription> clicks_;
    std::vector<Subscription> roomClicks_;
    Subscription dataChanges_;
    Subscription frames_;
};

}  // namespace kalvo
