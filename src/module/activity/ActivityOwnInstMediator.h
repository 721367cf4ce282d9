#pragma once

#include <memory>
#include <vector>

#include "module/activity/ActivityOtherInstMediator.h"

namespace kalvo {

class ActivityEnvelope;
class ActivitySettings;
class ActivityStreamPrivacySettingForm;
class MultipleChoicesDialog;

// The member "ActivityInstMediator" of "com.kalvo::Alert": the view of the own stream in the
// notification panel's activity tab, on the post office's "MessagingData". Beyond another user's
// stream it publishes and deletes entries (after a confirmation) and shows the stream settings,
// saving a privacy choice with ActivityStreamPrivacySettingForm; it loads its first page only once.
class ActivityOwnInstMediator : public ActivityOtherInstMediator {
public:
    static constexpr const char* NAME = "ActivityInstMediator";

    explicit ActivityOwnInstMediator(std::shared_ptr<platform::DisplayObjectContainer> container = nullptr);
    ~ActivityOwnInstMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    Text getModelProxyName() const override { return Text("MessagingData"); }
    void initialize() override;
    void dispose() override;

    bool showPostFeedback() const override { return false; }
    void initializeStream() override;
    void loadStream(Text anchorId, int32_t count = NEXT_PAGE, bool commentsOnly = false) override;

    // Shown while the user confirms a deletion, or null.
    const std::shared_ptr<MultipleChoicesDialog>& deleteDialog() const { return deleteDialog_; }
    bool isDeleteDialogShown() const { return deleteDialogShown_; }
    const std::shared_ptr<ActivitySettings>& settings() const { return settings_; }
    bool areSettingsShown() const { return settingsShown_; }
    // As the dialog's buttons do.
    void confirmDelete();
    void cancelDelete();
    // An entry the server can delete: a server id, and no placeholder.
    static bool isDeletable(const ActivityEnvelope& entry);

private:
    void onOpenSettings(Event& event);
    void onDelete(Event& event);
    void onPublish(Event& event);
    void publishResult(std::shared_ptr<ActivityEnvelope> entry, const Value& event);
    void deleteEntry(const std::shared_ptr<ActivityEnvelope>& entry);
    void deleteResult(std::shared_ptr<ActivityEnvelope> entry, const Value& event);
    void reportInvalidDelete(const ActivityEnvelope& entry);
    void closeDeleteDialog();
    void closeSettings();
    void onPrivacySettingChosen(Event& event);
    void privacySettingSaved();
    void privacySettingFailed();
    // The own profile's setting, EVERYBODY while it has none.
    Text savedPrivacySetting() const;

    std::shared_ptr<MultipleChoicesDialog> deleteDialog_;
    bool deleteDialogShown_ = false;
    std::shared_ptr<ActivitySettings> settings_;
    bool settingsShown_ = false;
    std::vector<Subscription> ownListeners_;
    Subscription settingsClose_, privacyChoice_;
    std::shared_ptr<ActivityStreamPrivacySettingForm> privacyForm_;
    std::vector<Subscription> privacyFormEvents_;
};

}  // namespace kalvo
