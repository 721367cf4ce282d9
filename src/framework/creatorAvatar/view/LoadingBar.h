#pragma once

#include <memory>

#include "platform/ui/containers/Container.h"

namespace kalvo {

// The render screen's progress bar: the filled part is an inner container whose percentage
// width follows `progress` at the next property commit.
class LoadingBar : public platform::Container {
public:
    LoadingBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int progress() const { return progress_; }
    void setProgress(int percent);
    const std::shared_ptr<platform::Container>& bar() const { return bar_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::shared_ptr<platform::Container> bar_;
    int progress_ = 0;
    bool progressChanged_ = false;
};

}  // namespace kalvo
