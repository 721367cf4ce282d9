#pragma once

#include <memory>

#include "core/preloading/PreloaderProgressBar.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// The start-up loader of the web page: the preloader's bar as a component of its own size.
class PreloaderProgressBarUiComponent : public platform::UIComponent {
public:
    PreloaderProgressBarUiComponent();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<PreloaderProgressBar>& bar() const { return bar_; }

protected:
    void createChildren() override;
    void measure() override;

private:
    std::shared_ptr<PreloaderProgressBar> bar_;
};

// The start-up loader of the installed applications: a filled screen with the bar at its
// centre. KalvoSPreloader serves the mobile application, KalvoSDPreloader the desktop one.
class KalvoSPreloader : public platform::UIComponent {
public:
    static constexpr uint32_t BACKGROUND = 0x0066CC;

    KalvoSPreloader();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<PreloaderProgressBar>& bar() const { return bar_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    virtual uint32_t background() const { return BACKGROUND; }

private:
    std::shared_ptr<PreloaderProgressBar> bar_;
};

class KalvoSDPreloader : public KalvoSPreloader {
public:
    static constexpr uint32_t BACKGROUND = 0x99BBEE;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    uint32_t background() const override { return BACKGROUND; }
};

// The header view the links layer holds at start-up.
class ClientHeader : public platform::UIComponent {
public:
    static constexpr double HEIGHT = 20;
    ClientHeader();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void measure() override;
};

}  // namespace kalvo
