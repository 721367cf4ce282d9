#pragma once

#include <memory>

#include "module/activity/LoadStreamToken.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IActivityMessagingData;

// The base of the activity controller and of the stream views: it finds the stream's model by
// the name its subclass gives and applies each received page to it. Page requests go through
// remote<NotificationService>() of the member face.
class BaseActivityMediator : public ControllerMediator {
public:
    void initialize() override;
    void dispose() override;

    // The name of the model member; the base has none and fails with "override method in subclass".
    virtual Text getModelProxyName() const;

    // A page arrived: a list of ActivityEnvelopes, asked for as the token says.
    void loadStreamResult(const Value& result, const LoadStreamToken& token);
    // A page failed: the loading ends and nothing else changes.
    void loadStreamFault(const Value& fault, const LoadStreamToken& token);

    const std::shared_ptr<IActivityMessagingData>& data() const { return data_; }
    bool isInitiallyLoading() const { return isInitiallyLoading_; }
    bool isInitiallyLoaded() const { return isInitiallyLoaded_; }
    bool isOwnStream() const { return isOwnStream_; }
    void setIsOwnStream(bool own) { isOwnStream_ = own; }

protected:
    void setIsInitiallyLoading(bool loading) { isInitiallyLoading_ = loading; }

    std::shared_ptr<IActivityMessagingData> data_;

private:
    bool isInitiallyLoading_ = false;
    bool isInitiallyLoaded_ = false;
    bool isOwnStream_ = false;
};

}  // namespace kalvo
