/*
 * Runs one fetch of a shop's configuration and hands the outcome to callers that read it before it
 * was there. The factory builds the loader and starts the request; until the answer comes,
 * config() throws the pending error, on which a reader leaves a responder. The answer or a dispose
 * clears the pending state first and then calls those responders, so a reader that asks again gets
 * the settled outcome.
 */
#include "framework/shop/controller/ShopConfigurationLoader.h"

#include <string>

#include "domain/Shared.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/services/ShopService.gen.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "runtime/mvc/RemoteService.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

namespace {

// Answers every reader waiting on a pending error once; the error goes back to the pool first.
void answerReaders(const ItemPendingError& error, bool ok, const Value& payload) {
    // Copied before the release, since the error is not read again once the pool has it back.
    const std::vector<std::shared_ptr<IResponder>> readers = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& reader : readers) {
        if (ok)
            reader->result(payload);
        else
            reader->fault(payload);
    }
}

}  // namespace

std::shared_ptr<IShopConfigurationLoader> IShopConfigurationLoader::create(std::shared_ptr<ShopType> shopType) {
    return ShopConfigurationLoader::create(std::move(shopType));
}

std::shared_ptr<ShopConfigurationLoader> ShopConfigurationLoader::create(std::shared_ptr<ShopType> shopType) {
    auto loader = std::make_shared<ShopConfigurationLoader>(std::move(shopType));
    // Started here and not in the constructor: load() needs weak_from_this(), which is empty until
    // a shared_ptr owns the loader.
    loader->load();
    return loader;
}

ShopConfigurationLoader::ShopConfigurationLoader(std::shared_ptr<ShopType> shopType) : shopType_(std::move(shopType)) {}

ShopConfigurationLoader::~ShopConfigurationLoader() {
    if (pending_) ObjectPoolManager::releaseItemPendingError(*pending_);
}

void ShopConfigurationLoader::load() {
    auto service = remoteService<ShopService>(ShopService::NAME);
    if (!service) {
        failed_ = true;
        return;
    }
    // Set before the request goes out, because answered() drops an answer that finds nothing
    // pending.
    pending_ = ObjectPoolManager::getItemPendingError(
        Text("shop configuration " + std::string(shopType_ ? shopType_->val().view() : "") + " pending"));
    std::weak_ptr<ShopConfigurationLoader> weak = weak_from_this();
    service->getShopConfiguration(makeResponder(weakly(weak, &ShopConfigurationLoader::answered, true),
                                                weakly(weak, &ShopConfigurationLoader::answered, false)),
                                  shopType_);
}

void ShopConfigurationLoader::answered(bool ok, const Value& answer) {
    if (!pending_ || disposed_) return;
    const ItemPendingError error = *pending_;
    // Cleared before the readers run: one that calls config() again must get the result, not the
    // same pending error.
    pending_.reset();
    if (ok) loaded_ = platform::resultOf(answer).as<ShopConfiguration>();
    // An answer that is no configuration counts as a failed fetch.
    failed_ = !loaded_;
    answerReaders(error, !failed_, failed_ ? answer : Value(loaded_));
}

std::shared_ptr<ShopConfiguration> ShopConfigurationLoader::config() const {
    if (loaded_) return loaded_;
    if (pending_) throw *pending_;
    throw Error("shop configuration of " + std::string(shopType_ ? shopType_->val().view() : "") +
                " could not be loaded");
}

void ShopConfigurationLoader::dispose() {
    disposed_ = true;
    // A loaded configuration is dropped too, so config() throws an Error afterwards.
    loaded_.reset();
    if (!pending_) return;
    const ItemPendingError error = *pending_;
    pending_.reset();
    answerReaders(error, false, Value(Text("shop configuration loader disposed")));
}

}  // namespace kalvo
