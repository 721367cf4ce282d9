#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {
class Label;
class Shape;
}  // namespace kalvo::platform

namespace kalvo::groups {

// One entry of the member menu: its label and what a click on it does.
class GroupDropDownMenuItem : public platform::EventDispatcher {
public:
    using Callback = std::function<void(GroupDropDownMenuItem&)>;
    static constexpr const char* LABEL_CHANGED = "labelResourceChanged";

    explicit GroupDropDownMenuItem(Text label = Text("---"), Callback callback = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& labelResource() const { return labelResource_; }
    void setLabelResource(Text label);
    const Callback& callbackFunction() const { return callback_; }
    void setCallbackFunction(Callback callback);
    void dispose() { callback_ = nullptr; }

private:
    Text labelResource_;
    Callback callback_;
};

// One row of the menu, 80 wide: the entry's label centred; a click raises a bubbling
// "itemClicked" carrying the entry.
class GroupDropDownMenuItemRenderer : public platform::UIComponent {
public:
    static constexpr double WIDTH = 80;
    static constexpr uint32_t COLOR = 0x212C37;
    static constexpr uint32_t OVER_COLOR = 0xAACCFF;
    static constexpr const char* ITEM_CLICKED = "itemClicked";

    explicit GroupDropDownMenuItemRenderer(double rowHeight = 0);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<GroupDropDownMenuItem>& data() const { return data_; }
    void setData(std::shared_ptr<GroupDropDownMenuItem> item);
    Text shownLabel() const;
    bool highlighted() const { return over_; }
    double rowHeight() const { return rowHeight_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    double rowHeight_;
    void setOver(bool over);
    bool over_ = false;
    std::shared_ptr<GroupDropDownMenuItem> data_;
    std::shared_ptr<platform::Label> label_;
    std::vector<Subscription> listening_;
};

// The member menu: a column of entries in a rounded frame with a pointer at its left, 12 below
// its top. A click on an entry calls the entry's callback with the entry.
class DropDownMenu : public platform::Canvas {
public:
    static constexpr double POINTER_WIDTH = 6;
    static constexpr double POINTER_TIP_Y = 12;

    DropDownMenu();
    ~DropDownMenu() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::ArrayCollection>& menuData() const { return menuData_; }
    // Drops the previous entries and builds one row per entry; null leaves the menu empty.
    void setMenuData(std::shared_ptr<platform::ArrayCollection> entries);
    const std::vector<std::shared_ptr<GroupDropDownMenuItemRenderer>>& rows() const { return rows_; }
    // The labels in order, as shown.
    std::vector<std::string> labels() const;

protected:
    void updateDisplayList(double w, double h) override;

private:
    void rebuild();

    std::shared_ptr<platform::ArrayCollection> menuData_;
    std::vector<std::shared_ptr<GroupDropDownMenuItemRenderer>> rows_;
    std::vector<Subscription> listening_;
    // The rows stand in a box masked by the frame's rounded shape, so their corners stay inside it.
    std::shared_ptr<platform::Canvas> rowsBox_;
    std::shared_ptr<platform::Shape> frameMask_;
};

}  // namespace kalvo::groups
