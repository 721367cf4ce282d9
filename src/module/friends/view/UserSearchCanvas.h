#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class CheckBox;
class IUserData;
class FriendsItem;
class PageableDataList;
class PageableDataPager;
class PageableSearchDataProvider;
namespace platform {
class Button;
class ComboBox;
class Label;
class TextInput;
}  // namespace platform

// The search tab of the friends window: a quick search by nickname and, behind "advancedSearch",
// a filter of sex, ages, city and members with a picture. Its first showing searches by itself
// with a filter preset from the own profile: the other sex, the own age give or take five years,
// members with a picture. Results are a kit list of FriendsItem entries under a pager of three page links.
class UserSearchCanvas : public platform::Canvas {
public:
    static constexpr std::string_view PAGE_PENDING = "pagePending";
    static constexpr std::string_view PROFILE_OPEN_PAGE = "/Client/userSearch/profile/open";
    // Raised (bubbling) when a row of the results was clicked, so that the opening is counted.
    static constexpr std::string_view PROFILE_OPENED = "userSearchProfileOpened";
    // Raised (bubbling) when the sex chooser holds no known choice at a search.
    static constexpr std::string_view GENDER_UNKNOWN = "userSearchGenderUnknown";
    static constexpr int32_t MAX_AGE = 99;
    static constexpr int32_t ADULT_AGE = 18;
    static constexpr int32_t YOUNGEST_AGE = 13;
    static constexpr int32_t QUICK_MAX_AGE = 120;

    // The signed-on user, whose profile presets the filter, is handed by whoever makes the view.
    explicit UserSearchCanvas(std::shared_ptr<IUserData> ownUser = nullptr);
    ~UserSearchCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PageableSearchDataProvider>& userSearchResultData() const { return provider_; }
    void setUserSearchResultData(std::shared_ptr<PageableSearchDataProvider> provider);

    bool isInsideAdvancedSearch() const { return isInsideAdvancedSearch_; }
    void setIsInsideAdvancedSearch(bool v);
    bool inputEnabled = true;
    // The ages both choosers offer; built when the view is made.
    const std::vector<int32_t>& minAndMaxAge() const { return minAndMaxAge_; }

    // Runs the preset search once per provider, when the view is on the screen.
    void doFirstSearch();
    void doSearch(bool first = false);
    // The view was put on the screen.
    void handleAddedToStage();
    void clearNothingFound();

    const std::shared_ptr<platform::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<platform::Button>& advancedSearchButton() const { return advancedButton_; }
    const std::shared_ptr<platform::ComboBox>& genderCombo() const { return gender_; }
    const std::shared_ptr<platform::ComboBox>& minAgeInput() const { return minAge_; }
    const std::shared_ptr<platform::ComboBox>& maxAgeInput() const { return maxAge_; }
    const std::shared_ptr<platform::TextInput>& citySearchTextInput() const { return city_; }
    const std::shared_ptr<CheckBox>& withPictureOnlyCheckbox() const { return withPicture_; }
    const std::shared_ptr<platform::Button>& searchButton2() const { return searchButton2_; }
    const std::shared_ptr<platform::Button>& basicSearchButton() const { return basicButton_; }
    const std::shared_ptr<PageableDataPager>& pager() const { return pager_; }
    // The current page's entries, drawn by FriendsItem.

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<IUserData> ownUser_;
    void buildAges();
    void pendingChanged();
    void nothingFoundChanged();
    void rowClicked();
    int32_t selectedAge(const platform::ComboBox& chooser) const;
    void selectAge(platform::ComboBox& chooser, int32_t age);

    std::shared_ptr<PageableSearchDataProvider> provider_;
    bool isInsideAdvancedSearch_ = false;
    std::vector<int32_t> minAndMaxAge_;
    std::shared_ptr<platform::Label> nicknameLabel_, genderLabel_, ageLabel_, ageToLabel_, cityLabel_;
    std::shared_ptr<platform::TextInput> nickname_;
    std::shared_ptr<platform::Button> searchButton_;
    std::shared_ptr<platform::Button> advancedButton_;
    std::shared_ptr<platform::ComboBox> gender_;
    std::shared_ptr<platform::ComboBox> minAge_;
    std::shared_ptr<platform::ComboBox> maxAge_;
    std::shared_ptr<platform::TextInput> city_;
    std::shared_ptr<CheckBox> withPicture_;
    std::shared_ptr<platform::Button> searchButton2_;
    std::shared_ptr<platform::Button> basicButton_;
    std::shared_ptr<platform::Label> nothingFound_;
    std::shared_ptr<platform::Label> preloader_;
    std::shared_ptr<PageableDataList> friendsList_;
    std::shared_ptr<PageableDataPager> pager_;
    std::vector<Subscription> controls_;
    std::vector<Subscription> providerListeners_;
};

}  // namespace kalvo
