#pragma once

#include <memory>
#include <vector>

#include "module/snapshot/curtains/AddInfo.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::snapshot {

// The tile of one add entry of a curtain list: its view state is the entry's kind ("upload",
// "template", "back"), its look changes under the pointer, and a click raises "addCurtain".
class AddRenderer : public platform::UIComponent {
public:
    static constexpr double SIZE = 60;
    static constexpr const char* ADD_CURTAIN = "addCurtain";

    AddRenderer();
    ~AddRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const { return data_; }
    void setData(const Value& row);
    const std::shared_ptr<AddInfo>& add() const { return add_; }
    // The entry's kind, or empty for a row without one.
    const Text& viewState() const { return viewState_; }
    bool isOver() const { return over_; }

    // The tooltip of an entry in a list of the type: "add_" + kind + "_" + type of the booth's
    // texts, else, for the back entry, the toolbar's "generalBack".
    static Text tooltipFor(const AddInfo& add, const Text& type);

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void setOver(bool over);
    Value data_;
    std::shared_ptr<AddInfo> add_;
    Text type_;
    Text viewState_;
    bool over_ = false;
    std::vector<Subscription> pointer_;
};

}  // namespace kalvo::snapshot
