#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class HighscoreCategory;
class HighscoreServerData;
class HighscoreType;

// The member "HighscoreProxy" of "com.kalvo::Highscore": the selected ranking list. Each setter that
// changes a value raises "propertyChange" with the field's name; a new list also raises
// "actualDataChanged".
class HighscoreProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "HighscoreProxy";
    static constexpr const char* ACTUAL_DATA_CHANGED = "actualDataChanged";

    HighscoreProxy();
    ~HighscoreProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    // A call for the selected list is outstanding.
    bool isLoadingData() const { return isLoadingData_; }
    void setIsLoadingData(bool v);
    // Unset (null) until the first load.
    const std::shared_ptr<HighscoreCategory>& currentCategory() const { return currentCategory_; }
    void setCurrentCategory(std::shared_ptr<HighscoreCategory> v);
    const std::shared_ptr<HighscoreType>& currentPeriod() const { return currentPeriod_; }
    void setCurrentPeriod(std::shared_ptr<HighscoreType> v);
    const std::shared_ptr<HighscoreServerData>& actualData() const { return actualData_; }
    void setActualData(std::shared_ptr<HighscoreServerData> v);

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);
    platform::EventDispatcher& events() { return *events_; }

private:
    void changed(const char* property, const Value& oldValue, const Value& newValue);

    bool isLoadingData_ = false;
    std::shared_ptr<HighscoreCategory> currentCategory_;
    std::shared_ptr<HighscoreType> currentPeriod_;
    std::shared_ptr<HighscoreServerData> actualData_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo
