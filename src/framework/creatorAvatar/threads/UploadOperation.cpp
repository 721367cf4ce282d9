/*
 * Sends a batch of files to the storage service when the queue calls doQueueTask(), and settles
 * the batch when the answer arrives. Success finishes the queue item and then tells the upload
 * job, which does the counting. A fault is logged to the server first; if the save is still
 * running, the stored folder is usually removed, the job is told and an error counter is raised.
 * The answer may come after the save has ended, so both paths check disposed_ and the weakly held
 * job.
 */
#include "framework/creatorAvatar/threads/UploadOperation.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/user/UserHost.h"
#include "domain/Core.gen.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/creatorAvatar/queue/Queue.h"
#include "framework/creatorAvatar/threads/UploadThread.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo::creatorAvatar {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.threads::UploadOperation");
    return log;
}

// The empty check matters because two empty domains would compare equal and pass for production.
bool onProductionServers() {
    const auto& mapping = Mapping::getInstance();
    return !mapping.mainDomain.isNull() && !mapping.mainDomain.empty() &&
           mapping.mainDomain == mapping.productionDomain;
}

// The operator's statistics of failed saves: a plain GET whose answer and failure are no news.
void countError() {
    const auto& mapping = Mapping::getInstance();
    if (!onProductionServers() || mapping.errorCounterHost.isNull() || mapping.errorCounterHost.empty()) return;
    // Trailing slashes are stripped because the path appended below begins with one.
    std::string host = mapping.errorCounterHost.str();
    while (!host.empty() && host.back() == '/') host.pop_back();
    // The id stays 0 when there is no user context or the lookup throws, so the count is sent
    // either way.
    int32_t profileId = 0;
    if (Contexts::available(contexts::User)) {
        try {
            profileId = signedOnProfileId();
        } catch (const std::exception&) {
            swallow(*logger(), "the error counter goes without the profile id");
            profileId = 0;
        }
    }
    auto loader = std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    // The loader keeps itself until its answer is in.
    auto holder = std::make_shared<std::shared_ptr<platform::URLLoader>>(loader);
    // The listeners own the holder and the holder owns the loader, a cycle that keeps the request
    // alive once this function returns. Resetting the holder breaks it, and doing so in a later
    // loop turn avoids destroying the loader while it is still dispatching the event.
    const auto release = [holder](platform::Event&) {
        platform::EventLoop::current().later([holder] { holder->reset(); });
    };
    loader->addEventListener(Text(platform::Event::COMPLETE), release).detach();
    loader->addEventListener(Text(platform::IOErrorEvent::IO_ERROR), release).detach();
    try {
        loader->load(platform::URLRequest(
            host + "/kalvo-web/client/errors/incr.do?err=" + std::to_string(UploadOperation::ERROR_COUNTER_CODE) +
            "&pid=" + std::to_string(profileId)));
    } catch (const std::exception& e) {
        // After a failed start no event can be counted on to break the cycle, so it is broken
        // here.
        holder->reset();
        logger()->debug(std::string("the error counter request could not start: ") + e.what());
    }
}

}  // namespace

// Class info written by hand: it has no base class info, and a declaration line always names a base.
const ClassInfo& UploadOperation::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.avatarCreator.threads::UploadOperation"});
    return info;
}

UploadOperation::UploadOperation(std::weak_ptr<UploadThread> thread, std::vector<std::shared_ptr<S3File>> files)
    : thread_(std::move(thread)), files_(std::move(files)) {}

void UploadOperation::doQueueTask(Queue& queue) {
    // A plain pointer to a queue owned by the upload job; dispose() clears it, and the job's
    // destructor calls that for its pending batches.
    queue_ = &queue;
    auto thread = thread_.lock();
    auto service = remoteService<S3Service>(S3Service::NAME);
    // A missing service takes the same path as a fault from the server, so the save is told. If
    // the job itself is gone, fault() just logs.
    if (!thread || !service) {
        fault(Value(std::static_pointer_cast<Object>(
            std::make_shared<platform::Fault>(Text("Client.NoService"), Text("no storage service")))));
        return;
    }
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& f : files_) list->addItem(Value(std::static_pointer_cast<Object>(f)));
    // The answer keeps the batch, so a fault after the save ended is still logged.
    auto self = std::static_pointer_cast<UploadOperation>(shared_from_this());
    service->store(makeResponder([self](const Value&) { self->result(); }, [self](const Value& v) { self->fault(v); }),
                   thread->permissionTicket(), list);
}

void UploadOperation::result() {
    if (disposed_) return;
    auto thread = thread_.lock();
    if (!thread || thread->disposed() || !queue_) return;
    // operationFinished() removes this batch from the job's list, so a reference of its own keeps
    // the object alive to the end of the method.
    auto keep = std::static_pointer_cast<UploadOperation>(shared_from_this());
    queue_->finishQueueItem();
    // Checked again because finishing the queue item may run code that disposes the batch, which
    // empties files_ and with it the file count.
    if (!disposed_) thread->operationFinished(*this);
}

void UploadOperation::fault(const Value& v) {
    // An answer without fault details gets an empty code and a stock text, and so is handled as an
    // ordinary failure.
    auto info = faultOf(v);
    const Text code = info ? info->faultCode : Text();
    const Text text = info ? info->faultString : Text("unknown fault");
    if (code == RESOURCE_UPDATE) {
        // The file was there already and has been replaced: as good as stored.
        result();
        return;
    }
    std::string message = std::string(UPLOAD_FAULT) + "\nclass: " + std::string(classInfo().qualifiedName());
    const Text version = Mapping::getInstance().runtimeVersion;
    if (!version.isNull() && !version.empty() && version != "unset") message += "\nair version: " + version.str();
    message += "\n" + (text.isNull() ? std::string("null") : text.str());
    ServerLog::instance().send({Text(UPLOAD_FAULT), Text(message), code, Text("Warning")});
    auto thread = thread_.lock();
    if (disposed_ || !thread || thread->disposed()) {
        // The save is gone: its ticket and folder are no longer this batch's to touch.
        logger()->debug("store fault after the save ended: " + message);
        return;
    }
    // The whole base folder is deleted, including what earlier batches of this save stored, except
    // when the service rejected a file as invalid. Nobody waits for the outcome of the deletion.
    if (code != INVALID_SWF) {
        if (auto service = remoteService<S3Service>(S3Service::NAME)) {
            auto paths = std::make_shared<ArrayCollection>();
            paths->addItem(Value(thread->baseUri()));
            service->delete_(std::make_shared<FireAndForgetResponder>(), thread->permissionTicket(), paths);
        }
    }
    // The queue item is deliberately left unfinished on this path: finishQueueItem() is called
    // only from result().
    thread->uploadOperationFailed(text);
    countError();
}

// Clearing the files makes getFileCount() return 0, so the count has to be read before this call.
void UploadOperation::dispose() {
    disposed_ = true;
    queue_ = nullptr;
    files_.clear();
}

}  // namespace kalvo::creatorAvatar
