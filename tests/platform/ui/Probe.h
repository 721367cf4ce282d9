#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

// A component that writes each phase it runs to a shared log ("commit:a", "measure:a",
// "layout:a 30x20"), measures as its own size plus its children's widths side by side, and
// gives each child its explicit or measured size.
class Probe : public UIComponent {
public:
    using Log = std::vector<std::string>;

    Probe(std::string id, std::shared_ptr<Log> log, double ownWidth = 10, double ownHeight = 10)
        : id_(std::move(id)), log_(std::move(log)), ownWidth_(ownWidth), ownHeight_(ownHeight) {}

    static std::shared_ptr<Probe> make(std::string id, std::shared_ptr<Log> log, double w = 10, double h = 10) {
        return std::make_shared<Probe>(std::move(id), std::move(log), w, h);
    }

    int createCount = 0;
    std::vector<std::string> stylesChanged;
    // Run inside the phases, to make changes during a pass.
    std::function<void()> onCommit, onMeasure, onLayout;

    void styleChanged(const Text& name) override {
        stylesChanged.push_back(name.str());
        UIComponent::styleChanged(name);
    }

protected:
    void createChildren() override { ++createCount; }
    void commitProperties() override {
        log_->push_back("commit:" + id_);
        if (onCommit) onCommit();
    }
    void measure() override {
        log_->push_back("measure:" + id_);
        double w = ownWidth_, h = ownHeight_;
        for (const auto& child : children()) {
            if (auto* c = dynamic_cast<UIComponent*>(child.get())) {
                w += c->getExplicitOrMeasuredWidth();
                h = std::max(h, c->getExplicitOrMeasuredHeight());
            }
        }
        setMeasuredWidth(w);
        setMeasuredHeight(h);
        if (onMeasure) onMeasure();
    }
    void updateDisplayList(double w, double h) override {
        log_->push_back("layout:" + id_ + " " + std::to_string(static_cast<int>(w)) + "x" +
                        std::to_string(static_cast<int>(h)));
        for (const auto& child : children())
            if (auto* c = dynamic_cast<UIComponent*>(child.get()))
                c->setActualSize(c->getExplicitOrMeasuredWidth(), c->getExplicitOrMeasuredHeight());
        if (onLayout) onLayout();
    }

private:
    std::string id_;
    std::shared_ptr<Log> log_;
    double ownWidth_;
    double ownHeight_;
};

}  // namespace kalvo::platform
