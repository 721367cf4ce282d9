#pragma once

#include <memory>
#include <vector>

#include "module/activity/IActivityCommentInput.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class ActivityEnvelope;
class DictionaryCollection;
class IActivityMessagingData;
class IProduct;

// The comment box of a stream: the text being written and the emotigram chosen for it. Its
// emotigram button asks for a choice (ADD_COMMENT_EMOTIGRAMM), its post button for the comment to
// be sent (POST_ACTIVITY_COMMENT); both events carry the box itself and bubble to the panel.
class ActivityCommentBox : public platform::VBox, public IActivityCommentInput {
public:
    ActivityCommentBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text message() const override;
    void setMessage(Text message) override;
    std::shared_ptr<IProduct> emotigramProduct() const override { return emotigram_; }
    void setEmotigramProduct(std::shared_ptr<IProduct> product) override;

    // Null before the children exist.
    const std::shared_ptr<platform::TextInput>& input() const { return input_; }
    const std::shared_ptr<platform::Button>& postButton() const { return post_; }
    // The chosen emotigram's sku, or "" without one.
    const std::shared_ptr<platform::Label>& emotigramLabel() const { return emotigramLabel_; }

    // As the buttons do.
    void post();
    void chooseEmotigram();

protected:
    void createChildren() override;

private:
    void showEmotigram();

    Text pendingMessage_;
    std::shared_ptr<IProduct> emotigram_;
    std::shared_ptr<platform::TextInput> input_;
    std::shared_ptr<platform::Button> post_, emotigramButton_;
    std::shared_ptr<platform::Label> emotigramLabel_;
    std::vector<Subscription> clicks_;
};

// The choice of the view: every entry (SHOW_ALL) or comments only (SHOW_COMMENTS). A click on the
// other choice selects it and dispatches "changeView" (a KalvoVMDataEvent with the list type),
// bubbling.
class ActivityStreamSelector : public platform::HBox {
public:
    static constexpr const char* CHANGE_VIEW = "changeView";

    ActivityStreamSelector();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& selectedValue() const { return selectedValue_; }
    // Selects without an event.
    void setSelectedValue(Text listType);
    // As a click on the choice does.
    void choose(const Text& listType);
    const std::vector<std::shared_ptr<platform::Button>>& choices() const { return buttons_; }

protected:
    void createChildren() override;

private:
    void mark();

    Text selectedValue_;
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::vector<Subscription> clicks_;
};

// The view of one activity stream: the view selector, the entries of the model's current list
// newest first (the comment box, the post feedback, the activities, the show-more entry), and,
// while an emotigram is chosen (state "shopState"), the emotigram choice. Other users' texts are
// shown as plain text. What the user asks for goes out as events (ActivityCommentInputEvent,
// ActivityStreamEvent, ActivityMessageEvent, "changeView", "shopFinished"); its mediators act on
// them.
class ActivityStreamPanel : public platform::VBox {
public:
    static constexpr const char* SHOP_STATE = "shopState";
    static constexpr const char* SHOP_FINISHED = "shopFinished";

    ActivityStreamPanel();
    ~ActivityStreamPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isOwnStream() const { return isOwnStream_; }
    void setIsOwnStream(bool own);
    const std::shared_ptr<IActivityMessagingData>& messagingData() const { return data_; }
    void setMessagingData(std::shared_ptr<IActivityMessagingData> data);

    // Null before the children exist.
    const std::shared_ptr<ActivityStreamSelector>& streamSelector() const { return selector_; }
    // One row per entry of the current list, in its order.
    const std::shared_ptr<platform::VBox>& rows() const { return rows_; }

    // The emotigrams offered while choosing, each with its picture and a toggle that selects it;
    // the accept button ("Choose") ends the choice with "shopFinished" carrying the selected
    // product, the cancel button with none.
    void setEmotigramProducts(std::vector<std::shared_ptr<IProduct>> products);
    const std::vector<std::shared_ptr<IProduct>>& emotigramProducts() const { return emotigrams_; }
    // As a click on the emotigram's toggle does.
    void selectEmotigram(const std::shared_ptr<IProduct>& product);
    const std::shared_ptr<IProduct>& selectedEmotigram() const { return selectedEmotigram_; }
    // The choice, null before it is shown.
    const std::shared_ptr<platform::VBox>& emotigramShop() const { return shop_; }
    void chooseEmotigram(const std::shared_ptr<IProduct>& product);
    void cancelEmotigram();
    // As the entry's buttons do.
    void showMore();
    void openSettings();
    void publish(const std::shared_ptr<ActivityEnvelope>& entry);
    void remove(const std::shared_ptr<ActivityEnvelope>& entry);

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void watchList();
    // The rows follow the list at the next validation: a page of entries is one rebuild.
    void rowsChanged();
    void rebuildRows();
    std::shared_ptr<platform::UIComponent> rowFor(const std::shared_ptr<ActivityEnvelope>& entry);
    void rebuildShop();
    void markEmotigrams();

    bool isOwnStream_ = false;
    bool rowsDirty_ = false;
    std::shared_ptr<IActivityMessagingData> data_;
    std::shared_ptr<DictionaryCollection> watched_;
    std::shared_ptr<ActivityStreamSelector> selector_;
    std::shared_ptr<ActivityCommentBox> commentBox_;
    std::shared_ptr<platform::VBox> rows_;
    std::shared_ptr<platform::VBox> shop_;
    std::shared_ptr<platform::Button> settings_;
    std::vector<std::shared_ptr<IProduct>> emotigrams_;
    std::shared_ptr<IProduct> selectedEmotigram_;
    std::vector<std::pair<std::shared_ptr<IProduct>, std::shared_ptr<platform::Button>>> emotigramToggles_;
    std::shared_ptr<platform::Button> acceptEmotigram_;
    Subscription dataChange_, listChange_;
    std::vector<Subscription> clicks_, rowClicks_, shopClicks_;
};

}  // namespace kalvo
