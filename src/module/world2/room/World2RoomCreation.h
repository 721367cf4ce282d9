#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/world2/room/controller/IWorld2RoomCreation.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo {

class IProduct;
class IUserData;
class PropertyDeclarations;
class UserRoomCreationForm;
class World2RoomImpl;

// Makes one user room on the server: from a room template product (bought first), as the user's
// first room, from an owned room line item with its furniture, or by accepting the room the
// server holds ready. Every flow copies the template, matches its furniture with the user's line
// items, loads the copy and commits a UserRoomCreationForm. One creation runs at a time in the
// client; the running one is kept by the runtime until its flow ends.
class World2RoomCreation final : public IWorld2RoomCreation, public std::enable_shared_from_this<World2RoomCreation> {
public:
    static constexpr const char* ROOM_TAG = "room";
    static constexpr int32_t ERROR_COUNTER_CODE = 600;
    static constexpr uint32_t MAX_USERS = 50;
    static constexpr double AUDIO_RANGE = 200;

    World2RoomCreation();
    ~World2RoomCreation() override;

    // True while any creation runs.
    static bool locked();

    void createRoomFromTemplate(Text sku, std::shared_ptr<IResponder> responder, uint32_t slot = 0);
    void createInitialUserRoom(std::shared_ptr<IResponder> responder, uint32_t slot = 0) override;
    void createSplitTestRoomFromTemplate(std::shared_ptr<IResponder> responder, uint32_t slot = 0);
    void createRoomFromLineItem(std::shared_ptr<ILineItem> lineItem, std::shared_ptr<Array> interiorLineItems,
                                std::shared_ptr<IResponder> responder, uint32_t slot = 0, int32_t x = 0,
                                int32_t y = 0) override;
    void acceptRoom(std::shared_ptr<IResponder> responder, uint32_t slot = 0, int32_t x = 0, int32_t y = 0) override;

    // The copy that becomes the new room, once made.
    const std::shared_ptr<World2RoomImpl>& trgRoom() const { return trgRoom_; }
    const std::shared_ptr<UserRoomCreationForm>& form() const { return form_; }

private:
    // False (and the responder told) when another creation runs.
    bool lock(const std::shared_ptr<IResponder>& responder);
    void release();
    void withTemplateProduct(std::shared_ptr<IProduct> product);
    void templateProductArrived(const std::string& detail, const Value& answer);
    void templateLoaded(const std::shared_ptr<IProduct>& product);
    void roomBought(const std::shared_ptr<World2RoomImpl>& roomTemplate, const Value& answer);
    void purchaseFaulted(const Value& fault);
    void acceptFaulted(const Value& fault);
    void furnitureItemsArrived(std::map<std::string, std::deque<int32_t>> ids, const Value& answer);
    void roomIncomplete(Event& e);
    void roomCompleted();
    void persistableProductsArrived(const ValueList& persistables,
                                    const std::vector<std::pair<Value, std::string>>& bySku, const Value& answer);
    void commitWithoutDeclarations();
    void formCommitted(Event& e);
    void formFaulted(Event& e);
    // Fails at `row` with the detail followed by the fault's code.
    void faulted(int row, const std::string& detail, const Value& fault);
    void buyRoom(std::shared_ptr<IProduct> product, std::shared_ptr<World2RoomImpl> roomTemplate);
    // The product's room template for the line-item and accept flows, waited for when loading.
    void withRoomTemplate(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<Array> interior);
    void lineItems(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<World2RoomImpl> roomTemplate,
                   std::shared_ptr<Array> interior);
    void matchFurniture(std::map<std::string, std::deque<int32_t>> ids);
    void preInitialize();
    void completeRoom();
    void commit(std::shared_ptr<PropertyDeclarations> declarations);
    void commitResult(const Value& result);
    void commitFault(const Value& fault);
    void acceptAnswered(const Value& answer);
    void updateOwnProfiles(const Text& isrn);

    // Ends the flow with a failure report of the row and the answer given.
    void fail(int row, const std::string& detail, const Value& answer);
    void report(int row, const std::string& detail);
    void countError();
    std::string profileLines() const;
    int32_t ownProfileId() const;
    void answerResult(const Value& result);
    void answerFault(const Value& fault);

    uint32_t slot_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    Text sku_;
    std::shared_ptr<IResponder> responder_;
    bool createLevelRoom_ = false;
    bool holdsLock_ = false;
    bool answered_ = false;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<ILineItem> trgRoomLineItem_;
    std::shared_ptr<IProduct> trgProduct_;
    std::shared_ptr<World2RoomImpl> trgRoom_;
    std::shared_ptr<UserRoomCreationForm> form_;
    std::vector<Subscription> roomListeners_;
    std::vector<Subscription> formListeners_;
};

}  // namespace kalvo
