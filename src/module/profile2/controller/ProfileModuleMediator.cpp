/*
 * Holds a tab's title and its page actions and turns them into a page of buttons on the first call
 * of getViewComponent(). Adding an action only records a label and a function that makes the
 * event, so actions have to be added before that call: the page is kept, and later ones get no
 * button. A click calls the function, and the button dispatches the new event.
 */
#include "module/profile2/controller/ProfileModuleMediator.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

// A tab made outside a runtime (no locale bundles to read) keeps the English title.
Text titleText(const texts::TextRef<0>& title) {
    return platform::Runtime::currentOrNull() ? title() : Text(title.english);
}

}  // namespace

ProfileModuleMediator::ProfileModuleMediator(std::string_view name, const texts::TextRef<0>& title)
    : name_(name), tabConfig_(std::make_shared<TabConfig>(titleText(title))) {
    tabConfig_->toolTip = tabConfig_->label;
}

ProfileModuleMediator::~ProfileModuleMediator() = default;

void ProfileModuleMediator::addPageAction(std::string_view label, MakeRequest request) {
    actions_.push_back({std::string(label), std::move(request)});
}

void ProfileModuleMediator::addPageAction(std::string_view label, const char* eventType) {
    // The type is copied into a string, so the recorded function does not depend on the caller's
    // pointer.
    addPageAction(label, [type = std::string(eventType)] { return std::make_shared<Event>(Text(type), true); });
}

std::shared_ptr<platform::UIComponent> ProfileModuleMediator::getViewComponent() {
    if (page_) return page_;
    auto page = std::make_shared<platform::VBox>();
    page->setName(Text(name_));
    auto title = std::make_shared<platform::Label>();
    title->setText(tabConfig_->label);
    page->addChild(title);
    for (const auto& action : actions_) {
        auto button = std::make_shared<uikit::Button>();
        button->setName(Text(action.label));
        button->setLabel(Text(action.label));
        // The listener has its own copy of the request and makes a fresh event for each click.
        clicks_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK),
            platform::weakly(std::weak_ptr(button),
                             [request = action.request](auto* b, Event&) { b->dispatchEvent(request()); })));
        page->addChild(button);
    }
    page_ = page;
    return page_;
}

}  // namespace kalvo
