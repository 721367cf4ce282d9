/*
 * Declares the mini profile tab and two final variants of it, which differ only in the mediator
 * name and the editing flag they pass to the base constructor. The flag is fixed at construction,
 * while the entries are made later, in initialize().
 */
#pragma once

#include <memory>
#include <vector>

#include "module/profile2/controller/ProfileModuleMediator.h"
#include "module/profile2/model/ModuleMediatorMappings.h"

namespace kalvo {

class MiniProfileEntryEditableRichText;

namespace platform {
class VBox;
}

// The mini profile tab: the three free texts of the shown profile as entries, editable on the own
// profile.
class MiniProfileModuleMediator : public ProfileModuleMediator {
public:
    MiniProfileModuleMediator(std::string_view name, bool own);
    ~MiniProfileModuleMediator() override;

    void initialize() override;
    void dispose() override;
    std::shared_ptr<platform::UIComponent> getViewComponent() override;
    // Empty before initialize() and again after dispose(). The reference is to the member itself,
    // so a caller that needs the entries beyond dispose() has to copy the list.
    const std::vector<std::shared_ptr<MiniProfileEntryEditableRichText>>& entries() const { return entries_; }

private:
    bool own_;
    std::shared_ptr<platform::VBox> view_;
    std::vector<std::shared_ptr<MiniProfileEntryEditableRichText>> entries_;
};

class ForeignMiniProfileModuleMediator final : public MiniProfileModuleMediator {
public:
    ForeignMiniProfileModuleMediator()
        : MiniProfileModuleMediator(ModuleMediatorMappings::FOREIGN_MINI_PROFILE_MODULE, false) {}
};
class OwnMiniProfileModuleMediator final : public MiniProfileModuleMediator {
public:
    OwnMiniProfileModuleMediator() : MiniProfileModuleMediator(ModuleMediatorMappings::OWN_MINI_PROFILE_MODULE, true) {}
};

}  // namespace kalvo
