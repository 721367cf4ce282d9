#include "module/logindialog/view/AcceptTosPopup.h"

#include "core/external/HostingPage.h"
#include "core/mapping/Mapping.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

AcceptTosPopup::AcceptTosPopup() {
    setAutomationName(Text("acceptTosPopup"));
    setShowCloseButton(false);
    setIsMoveable(false);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setTitle(texts::auth::acceptTosHeadline);
}

AcceptTosPopup::~AcceptTosPopup() = default;

void AcceptTosPopup::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setPercentHeight(100);
    column->setStyle(Text("horizontalAlign"), Value(Text("center")));
    for (std::size_t i = 0; i < LINKS.size(); ++i) {
        if (i > 0) {
            auto rule = std::make_shared<platform::UIComponent>();
            rule->setPercentWidth(80);
            rule->setHeight(1);
            rule->graphics().beginFill(0xCCCCCC);
            rule->graphics().drawRect(0, 0, WIDTH * 0.8, 1);
            rule->graphics().endFill();
            column->addChild(rule);
        }
        auto link = std::make_shared<uikit::ResourceBoundedButton>(Text(texts::auth::BUNDLE), Text(LINKS[i].labelKey));
        link->setName(Text(LINKS[i].automationName));
        link->setStyleName(Text("linkButton"));
        clicks_[i] = link->addEventListener(Text(MouseEvent::CLICK),
                                            weakly(this, &AcceptTosPopup::openPolicyPage, std::string(LINKS[i].page)));
        links_[i] = link;
        column->addChild(link);
    }
    notice_ = std::make_shared<platform::Label>();
    notice_->setText(texts::auth::acceptTos_acceptByContinue);
    column->addChild(notice_);
    acceptButton_ = std::make_shared<uikit::ResourceBoundedButton>(Text(texts::auth::BUNDLE),
                                                                   Text(texts::auth::keys::acceptTos_continue));
    clicks_[4] = acceptButton_->addEventListener(Text(MouseEvent::CLICK), weakly(this, &AcceptTosPopup::accept));
    column->addChild(acceptButton_);
    addChild(column);
    setComponentsEnabled(componentsEnabled_);
}

std::string AcceptTosPopup::pageAddress(std::string_view page) {
    return "//" + Mapping::getInstance().webHost.str() + "/" + std::string(page) + "/";
}

void AcceptTosPopup::openPolicyPage(std::string_view page) {
    if (!componentsEnabled_) return;
    const std::string address = pageAddress(page);
    if (HostingPage::current()) {
        auto user = sessionstart::authUser();
        auto links = user ? user->commonLinkInfo() : nullptr;
        const std::string base = links && !links->baseUrl().isNull() ? links->baseUrl().str() : std::string();
        const Value overlay(Text(base + std::string(OVERLAY_PATH) + address));
        HostingPage::callQuietly("client_overlay", Args(&overlay, 1));
        return;
    }
    const std::string url = (Mapping::getInstance().isHttps ? "https:" : "http:") + address;
    if (!HostingPage::openInNewWindow(url)) platform::trace(Text("AcceptTosPopup: could not open " + url));
}

void AcceptTosPopup::accept() {
    if (!componentsEnabled_) return;
    setComponentsEnabled(false);
    dispatchEvent(std::make_shared<Event>(Text(AcceptTosEvent::ACCEPTED_TOS), false, false));
}

void AcceptTosPopup::redo() {
    setComponentsEnabled(true);
}

void AcceptTosPopup::setComponentsEnabled(bool enabled) {
    componentsEnabled_ = enabled;
    for (auto& link : links_)
        if (link) link->setEnabled(enabled);
    if (acceptButton_) acceptButton_->setEnabled(enabled);
}

}  // namespace kalvo
