#pragma once

#include <memory>

#include "platform/ui/controls/List.h"
#include "uikit/view/controls/BaseProfileRenderer.h"
#include "uikit/view/controls/ComboBoxEditable.h"

namespace kalvo {

// The member search box: an editable combo box whose list holds search results (compact
// profiles) that its owner puts there. It opens its drop-down only for a list whose first entry
// is something, keeps what the user typed (and the caret at its end) while results arrive, and
// shows the chosen member's name. The drop-down shows at most 4 rows; in the installed
// application ("isAir") it is a SearchComboBoxList. The owner runs the search, sets the prompt
// and the rows, and disposes the box with itself.
class SearchComboBox : public ComboBoxEditable {
public:
    static constexpr int kRowCount = 4;

    SearchComboBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void open() override;
    void setSelectedIndex(int index) override;

protected:
    void updateDisplayList(double w, double h) override;
    void downArrowButton_buttonDownHandler(platform::Event& e) override;

private:
    // A list to open: there, not empty, and its first entry something.
    bool listShowable() const;
};

// The drop-down of the search box in the installed application: no border, its whole area
// opaque black behind the rows.
class SearchComboBoxList : public platform::List {
public:
    SearchComboBoxList();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void updateDisplayList(double w, double h) override;
};

// A row of the search box: a compact profile with picture and name (260 pixels wide) that never
// opens the profile. Its entry is an event invitation (the invited user), a profile id, an
// outside person (a profile made of the name, no VIP mark; nothing without a name) or a compact
// profile; anything else shows nothing.
class SearchUserItemRenderer : public BaseProfileRenderer {
public:
    static constexpr double NAME_WIDTH = 260;

    SearchUserItemRenderer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setData(const Value& item) override;
    void openProfile(platform::Event& e) override;

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
};

}  // namespace kalvo
