#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "domain/profile/EventInfo.gen.h"
#include "module/events/view/EventsText.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/Grid.h"

namespace kalvo {

namespace platform {
class Label;
}

// One cell of the event list: its column type ("time", "date", "name", "appointments",
// "room", "organisator", "header", "default", or in portrait the two types joined by "|") and
// the alignment that gives its border ("left" for the first column, "right" for the last,
// "justify" between). It draws its background and a one-pixel border; content that does not
// fit is clipped.
class EventGridItem : public platform::GridItem {
public:
    static constexpr uint32_t BORDER_COLOR = 0x1B2A3A;

    EventGridItem(Text type, Text horizontalAlignment);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& type() const { return type_; }
    const Text& horizontalAlignment() const { return horizontalAlignment_; }
    // Whether one of the cell's column types is that one.
    bool hasType(std::string_view t) const;
    void setBackground(uint32_t color, double alpha);
    uint32_t backgroundColor() const { return color_; }
    double backgroundAlpha() const { return alpha_; }

protected:
    void updateDisplayList(double w, double h) override;

private:
    Text type_;
    Text horizontalAlignment_;
    uint32_t color_ = 0xFFFFFF;
    double alpha_ = 0;
};

// A row of the event list with the event it shows; a top event's row is red.
class EventGridRow : public platform::GridRow {
public:
    static constexpr uint32_t TOP_EVENT_COLOR = 0xFF0000;

    EventGridRow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<EventInfo>& rowData() const { return rowData_; }
    void setRowData(std::shared_ptr<EventInfo> e) { rowData_ = std::move(e); }
    const std::optional<uint32_t>& rowColor() const { return rowColor_; }
    void setRowColor(std::optional<uint32_t> c);
    // The cells, in column order.
    std::vector<std::shared_ptr<EventGridItem>> cells() const;

protected:
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<EventInfo> rowData_;
    std::optional<uint32_t> rowColor_;
};

// The cells a header row makes, added once the row has its children, and their captions.
class HeaderRowCells {
public:
    // The captions from the bundle "events" again (it may have loaded after the row was made).
    void applyTexts();

protected:
    std::shared_ptr<platform::Label> caption(std::vector<eventsui::Caption> texts);
    void addTo(platform::GridRow& row);
    std::vector<std::shared_ptr<EventGridItem>> cells_;
    std::vector<std::pair<std::shared_ptr<platform::Label>, std::vector<eventsui::Caption>>> captions_;
};

// The header of the landscape list: six captions of the bundle "events".
class EventHeaderRow : public platform::GridRow, public HeaderRowCells {
public:
    EventHeaderRow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;
};

// The header of the portrait list: two captions.
class EventHeaderRowPortrait : public platform::GridRow, public HeaderRowCells {
public:
    EventHeaderRowPortrait();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;
};

// An event's title as one line of white text.
class EventTitleItemRenderer : public platform::Canvas {
public:
    EventTitleItemRenderer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const { return data_; }
    void setData(const Value& v);
    const std::shared_ptr<platform::Label>& label() const { return label_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    Value data_;
    bool dataChanged_ = false;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
