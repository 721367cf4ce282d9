#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/world2/hlo/view/HLOClickDialog.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class HLOManager;
class HLONeedItem;
class HLObjectDescriptor;
class HLObjectExtendedStatus;
class World2PersistableObject;
namespace platform {
class Label;
class VBox;
}  // namespace platform

// The base of the click dialogs of one functional item: it shows its window on the modal stack
// while it is registered, and takes itself out of its context when the window closes or after an
// action went to the server.
class HLObjectWatcherMediator : public Mediator {
public:
    // The commands the dialogs send, and what the server takes them for.
    static constexpr std::string_view ENABLE = "enable";
    static constexpr std::string_view BOOST = "boost";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view HELP = "help";
    static constexpr std::string_view SKIP = "skip";
    static constexpr std::string_view RESET = "resetHLObject";

    HLObjectWatcherMediator(const std::shared_ptr<HLOManager>& manager, std::shared_ptr<World2PersistableObject> object,
                            std::string name);
    ~HLObjectWatcherMediator() override;
    Text getMediatorName() const override { return Text(name_); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<World2PersistableObject>& object() const { return object_; }
    const std::shared_ptr<HLOClickDialog>& dialog() const { return dialog_; }
    // Takes this dialog out of its context (and so off the modal stack).
    void close();

protected:
    // The title, text and actions of the window.
    virtual void fill(HLOClickDialog& dialog) = 0;
    std::shared_ptr<HLOManager> manager() const { return manager_.lock(); }
    // Sends the command through the manager, then closes.
    void send(std::string_view command);

private:
    std::weak_ptr<HLOManager> manager_;
    std::shared_ptr<World2PersistableObject> object_;
    std::string name_;
    std::shared_ptr<HLOClickDialog> dialog_;
    Subscription closed_;
    bool registered_ = false;
};

// The enable dialog: what the item needs; "enable" once all is there, else buying what is missing;
// and, while the item lacks helps, asking friends for them.
class HLOEnableClickMediator : public HLObjectWatcherMediator {
public:
    static constexpr std::string_view ASK_FRIENDS = "askFriends";
    HLOEnableClickMediator(const std::shared_ptr<HLOManager>& manager, std::shared_ptr<World2PersistableObject> object,
                           std::shared_ptr<HLObjectDescriptor> descriptor);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<HLObjectDescriptor>& descriptor() const { return descriptor_; }
    // The first need the user lacks, with the count missing; index -1 when nothing is missing.
    std::pair<int32_t, int32_t> firstMissing() const;
    // The helps the item still lacks: "server.helpCeiling" minus the helps it has (its help delta
    // once reported, else its counter); 0 for an item that takes no help.
    int32_t helpsMissing() const;

protected:
    void fill(HLOClickDialog& dialog) override;

private:
    void buyMissing(int32_t index, int32_t missing);
    void askFriends(int32_t missing);

private:
    std::shared_ptr<HLObjectDescriptor> descriptor_;
};

// A visitor's help dialog: gives the owner's item one help.
class HLOHelpClickMediator : public HLObjectWatcherMediator {
public:
    HLOHelpClickMediator(const std::shared_ptr<HLOManager>& manager, std::shared_ptr<World2PersistableObject> object,
                         std::shared_ptr<HLONeedItem> need);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<HLONeedItem>& need() const { return need_; }

protected:
    void fill(HLOClickDialog& dialog) override;

private:
    std::shared_ptr<HLONeedItem> need_;
};

// The status dialog of an item on the floor or running: a click or a boost, as the status allows.
class HLOStatusClickMediator : public HLObjectWatcherMediator {
public:
    static constexpr std::string_view PREFIX = "HLOStatusClick";
    HLOStatusClickMediator(const std::shared_ptr<HLOManager>& manager, std::shared_ptr<World2PersistableObject> object,
                           std::shared_ptr<HLObjectExtendedStatus> status);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<HLObjectExtendedStatus>& status() const { return status_; }

protected:
    void fill(HLOClickDialog& dialog) override;

private:
    void buyEnergy(int32_t missing);

private:
    std::shared_ptr<HLObjectExtendedStatus> status_;
};

// The dialog of an item whose reward expired: it resets the item.
class HLORewardExpiredClickMediator : public HLObjectWatcherMediator {
public:
    static constexpr std::string_view PREFIX = "HLORewardExpiredClick";
    HLORewardExpiredClickMediator(const std::shared_ptr<HLOManager>& manager,
                                  std::shared_ptr<World2PersistableObject> object);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void fill(HLOClickDialog& dialog) override;

private:
    void startAgain();
};

// The skip dialog: the remaining time of a running item or click timeout, and skipping it for the
// item's skip price.
class HLOSkipClickMediator : public HLObjectWatcherMediator {
public:
    static constexpr std::string_view NAME = "HLOSkipClick";
    HLOSkipClickMediator(const std::shared_ptr<HLOManager>& manager, std::shared_ptr<World2PersistableObject> object,
                         std::shared_ptr<HLObjectDescriptor> descriptor, int32_t seconds = 0, double start = 0,
                         bool flag = false, uint32_t counter = 0);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    int32_t seconds() const { return seconds_; }
    double start() const { return start_; }
    uint32_t counter() const { return counter_; }
    const std::shared_ptr<HLObjectDescriptor>& descriptor() const { return descriptor_; }

protected:
    void fill(HLOClickDialog& dialog) override;

private:
    std::shared_ptr<HLObjectDescriptor> descriptor_;
    int32_t seconds_ = 0;
    double start_ = 0;
    bool flag_ = false;
    uint32_t counter_ = 0;
};

}  // namespace kalvo
