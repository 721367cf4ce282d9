#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class HighscoreCategory;
class HighscoreProxy;
class HighscoreServerData;
class HighscoreType;

// The member "HighscoreController" of "com.kalvo::Highscore": fetches ranking lists from the gaming
// service and keeps each until the server's next update of it, so switching between lists asks the
// server once per update.
class HighscoreController : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "HighscoreController";

    HighscoreController();
    ~HighscoreController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override {}

    // Selects a list and shows it, from the cache while it is fresh, else from the server.
    void loadDataForCategoryAndPeriod(std::shared_ptr<HighscoreCategory> category,
                                      std::shared_ptr<HighscoreType> period);
    // Fetches the selected list again, whatever the cache holds.
    void refreshCurrentlySelectedHighscore();

    // The page a list is tracked under; empty when its period has no page.
    static std::string pagePath(std::string_view category, std::string_view period);

    std::shared_ptr<HighscoreProxy> highscoreData;

    // What tests look at: category "_" period to the last stored reply of that pair.
    const std::map<std::string, std::shared_ptr<HighscoreServerData>>& loadedDataDictionary() const {
        return loadedDataDictionary_;
    }

private:
    static std::string keyOf(const HighscoreCategory& category, const HighscoreType& period);
    bool isSelected(const std::shared_ptr<HighscoreCategory>& category,
                    const std::shared_ptr<HighscoreType>& period) const;
    void request(const std::shared_ptr<HighscoreCategory>& category, const std::shared_ptr<HighscoreType>& period);
    void track(const HighscoreCategory& category, const HighscoreType& period);
    void highscoresArrived(const std::shared_ptr<HighscoreCategory>& category,
                           const std::shared_ptr<HighscoreType>& period, const Value& answer);
    void highscoresFailed(const std::shared_ptr<HighscoreCategory>& category,
                          const std::shared_ptr<HighscoreType>& period, const Value& info);

    std::map<std::string, std::shared_ptr<HighscoreServerData>> loadedDataDictionary_;
};

}  // namespace kalvo
