#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/profile2/controller/ProfileModuleMediator.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ColorProgressBar;
class IUserData;
class ProfileProxy2;

namespace platform {
class Label;
class VBox;
}  // namespace platform

// A tab that shows the shown profile's data as rows below its title, built again whenever that
// data changes.
class ProfileDataPage : public ProfileModuleMediator {
public:
    ProfileDataPage(std::string_view name, const texts::TextRef<0>& title);
    ~ProfileDataPage() override;

    void initialize() override;
    void dispose() override;
    std::shared_ptr<platform::UIComponent> getViewComponent() override;

    // The texts of the shown rows, top to bottom, for whoever reads the page.
    std::vector<std::string> shownLines() const;

protected:
    // Fills the rows from the data as it stands; called on every change.
    virtual void fill() = 0;
    // Listens for the data's changes once the window's model is known.
    virtual void watch() {}

    // Whether a change announced by the data alters the page; every one by default.
    virtual bool concerns(Event&) const { return true; }
    void changed(Event& event);

    std::shared_ptr<platform::Label> addLine(const std::string& text, std::string_view name = "line");
    void listenTo(const std::shared_ptr<Object>& source, std::string_view type);
    void listenToItems(const std::shared_ptr<Object>& list);
    void refresh();

    bool own() const;
    std::shared_ptr<IUserData> authUser() const;
    // The shown user's name as the profile cache has it; the id while it is not there yet (the
    // rows are filled again when it arrives).
    std::string nameOf(int32_t profileId);

    std::shared_ptr<ProfileProxy2> model_;
    std::shared_ptr<platform::VBox> rows_;
    std::vector<Subscription> rowListeners_;

private:
    std::shared_ptr<platform::VBox> page_;
    std::vector<Subscription> dataListeners_;
    std::vector<int32_t> awaitedNames_;
};

// The fame tab: the level and, on the own profile, the fame points with the progress toward the
// next level, and the rows of the fame level table around the level.
class FameModuleMediator final : public ProfileDataPage {
public:
    FameModuleMediator();
    const std::shared_ptr<ColorProgressBar>& progressBar() const { return progress_; }

protected:
    bool concerns(Event& event) const override;
    void fill() override;
    void watch() override;

private:
    std::shared_ptr<ColorProgressBar> progress_;
};

// The badges tab: the shown user's achieved badges in their display order and, on the own
// profile, the open badges with their progress. Opening the tab asks for the badge lists.
class BadgeModuleMediator final : public ProfileDataPage {
public:
    BadgeModuleMediator();
    // The titles of the shown achieved badges and of the open badges, in the page's order.
    const std::vector<std::string>& achievedTitles() const { return achieved_; }
    const std::vector<std::string>& openTitles() const { return open_; }

protected:
    void fill() override;
    void watch() override;

private:
    std::vector<std::string> achieved_;
    std::vector<std::string> open_;
    std::shared_ptr<Object> watchedList_;
    std::shared_ptr<Object> watchedOpenList_;
};

// The friends tab: on the own profile the own friend list, one row per friend (name, level and
// whether online); on another user's profile that user's number of friends and the friendship
// with the viewer.
class FriendsModuleMediator final : public ProfileDataPage {
public:
    FriendsModuleMediator();

protected:
    void fill() override;
    void watch() override;
};

// The blocked users of the own profile, each with a button that takes the user off the
// blacklist; the pushed removal updates the rows.
class BlockedUserModuleMediator final : public ProfileDataPage {
public:
    BlockedUserModuleMediator();
    void unblock(int32_t profileId);

protected:
    void fill() override;
    void watch() override;

private:
    void unblockFailed(const Value& fault);
};

}  // namespace kalvo
