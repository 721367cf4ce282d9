/*
 * Turns the many kinds of source a picture control can be given into something the platform's
 * image can display, and keeps the given value apart from the displayed one. setSource translates
 * class factories into URLs, remembers the value in src_, and then shows it at once or, for an
 * unfinished loader, waits for the loader's events. Apart from loaders that are already finished,
 * sources pass through displaySource, a virtual step that instantiates art classes and that the
 * queued variant extends with a loader context. A failure while making an art class is caught and
 * reported to the server log.
 */
#include "uikit/view/images/LazyImage.h"

#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/loader/ApplicationDomainHelper.h"
#include "core/mapping/Mapping.h"
#include "platform/display/Sprite.h"
#include "platform/log/Log.h"
#include "platform/media/Loader.h"
#include "platform/ui/controls/UIMovieClip.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "runtime/logging/ServerLog.h"
#include "uikit/controller/ToolTipManagers.h"
#include "uikit/model/ClassFactory.h"
#include "uikit/view/KitHost.h"
#include "uikit/view/images/KalvoAssetClip.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.LazyImage");
}

const ClassInfo* classOf(const Value& v) {
    auto* c = v.asPtr<platform::ClassObject>();
    return c ? &c->describedClass() : nullptr;
}

// Identical as the control compares values: the same object, an equal value of the same
// kind, or the same class.
bool identical(const Value& a, const Value& b) {
    // The classes behind the values are compared, not the wrapper objects, so two wrappers of one
    // class match. If just one side is a class, the other pointer is null and the result is false.
    const ClassInfo *ca = classOf(a), *cb = classOf(b);
    if (ca || cb) return ca == cb;
    return strictEquals(a, b);
}

// Whether a style value names this class (a class, or its qualified name).
bool namesClass(const Value& style, const ClassInfo& cls) {
    if (const ClassInfo* c = classOf(style)) return c == &cls;
    return style.isText() && style.asText().view() == cls.qualifiedName();
}

// The control's place in the display tree, as a reader of the server log finds it.
std::string displayPath(const DisplayObject& object) {
    std::string path;
    for (const DisplayObject* o = &object; o; o = o->parentRaw()) {
        // An unnamed object goes by its simple class name. Parents are put in front as the loop
        // climbs, so an image "icon" in "panel" under "root" reads root.panel.icon.
        std::string name =
            o->name().isNull() || o->name().empty() ? std::string(o->classInfo().simpleName()) : o->name().str();
        path = path.empty() ? name : name + "." + path;
    }
    return path;
}

// The signed-on user's profile id; 0 while nobody is signed on.
int32_t signedOnProfileId() {
    try {
        // A missing user and a thrown Error both end as 0, so the report can still be written
        // without a profile.
        auto authUser = kit::ownUser();
        return authUser ? authUser->profileId() : 0;
    } catch (const Error& e) {
        logger().debug("no signed-on user for the image report: {0}", {Value(Text(e.what()))});
        return 0;
    }
}

}  // namespace

Value ClassFactory::imgUrl() const {
    auto props = properties.as<Object>();
    // No properties object and no such key give the same default Value, so a caller tests the
    // result and not the factory.
    if (!props || !props->has(IMG_URL)) return Value();
    return props->get(IMG_URL);
}

LazyImage::LazyImage() = default;
LazyImage::~LazyImage() = default;

bool LazyImage::isTimelineClipClass(const ClassInfo& cls) {
    const std::string_view clip = platform::UIMovieClip::classInfoStatic().qualifiedName();
    const std::string_view asset = KalvoAssetClip::classInfoStatic().qualifiedName();
    // Classes are matched by qualified name and just one step up: a class whose grandparent is the
    // clip does not count. A class without a base passes null here and is simply no match.
    auto isClip = [&](const ClassInfo* c) { return c && (c->qualifiedName() == clip || c->qualifiedName() == asset); };
    return isClip(&cls) || isClip(cls.base());
}

void LazyImage::setSource(const Value& given) {
    // The comparison is with src_, which setSrc also writes, so a value stored that way counts as
    // already set and is not displayed by this call.
    if (identical(given, src_)) return;
    // Must come before src_ changes hands: the old loader's "complete" handler displays whatever
    // src_ holds, and would announce the new source on the old loader's behalf.
    stopWatchingLoader();
    Value v = given;
    if (auto factory = v.as<ClassFactory>()) {
        const Value url = factory->imgUrl();
        v = !url.isUndefined() && !strictEquals(url, src_) ? url : Value::null();
    }
    // Stored before anything is displayed, because listeners of "imageLoaded" read the source back
    // during the event.
    src_ = v;
    if (auto loader = src_.as<platform::Loader>()) {
        bool allowed = false, ready = false, complete = false;
        try {
            const auto& info = loader->contentLoaderInfo();
            allowed = info->childAllowsParent();
            ready = allowed && loader->content() != nullptr;
            // The total must be above zero, since a loader that has not begun may report 0 of 0
            // bytes, which would otherwise pass as complete.
            complete = allowed && info->bytesTotal() > 0 && info->bytesTotal() == info->bytesLoaded();
        } catch (const Error& e) {
            // A loader that cannot say counts as not ready: its completion shows it.
            logger().debug("loader state unreadable: {0}", {Value(Text(e.what()))});
        }
        // A finished loader goes straight to the framework's image, past the virtual
        // displaySource, and gets no listeners.
        if (ready || complete) {
            platform::Image::setSource(src_);
            shown();
            return;
        }
        watchLoader(loader);
        // Clears the previous picture while waiting. src_ still holds the loader, and
        // "imageLoaded" is held back until the loader's "complete".
        displaySource(Value::null());
        return;
    }
    displaySource(src_);
    shown();
}

void LazyImage::shown() {
    dispatchEvent(std::make_shared<Event>(Text(IMAGE_LOADED)));
    invalidateSize();
    invalidateDisplayList();
}

void LazyImage::watchLoader(const std::shared_ptr<platform::Loader>& loader) {
    auto& info = *loader->contentLoaderInfo();
    auto self = weakOf(this);
    // These subscriptions outlast "complete", so a later unload of the same loader still clears
    // the picture.
    loaderEvents_.push_back(info.addEventListener(
        Text("complete"),
        [this](Event&) {
            displaySource(src_);
            shown();
        },
        self));
    // The style is read when the failure happens, not when watching starts. src_ keeps the failed
    // loader, and no "imageLoaded" is sent.
    auto broken = [this](Event&) { displaySource(getStyle("brokenImageSkin")); };
    loaderEvents_.push_back(info.addEventListener(Text(IO_ERROR), broken, self));
    loaderEvents_.push_back(info.addEventListener(Text(SECURITY_ERROR), broken, self));
    loaderEvents_.push_back(info.addEventListener(
        Text(LoaderInfo::UNLOAD),
        [this](Event&) {
            stopWatchingLoader();
            // Forgetting the loader also lets the same loader be given to setSource again, which
            // would otherwise return early as unchanged.
            src_ = Value::null();
            displaySource(Value::null());
        },
        self));
}

void LazyImage::stopWatchingLoader() {
    // Dropping the Subscription objects is what ends the listening; there is no separate removal
    // call.
    loaderEvents_.clear();
}

void LazyImage::displaySource(const Value& x) {
    Value value = x;
    bool failedClass = false;
    if (const ClassInfo* cls = classOf(x)) {
        // The broken-picture class is normally passed on as a class. Timeline artwork is
        // instantiated here even then, because the clip has to exist before it can be wrapped
        // below.
        if (!namesClass(getStyle("brokenImageSkin"), *cls) || isTimelineClipClass(*cls)) {
            try {
                // A class without a factory and a factory that returns null are turned into
                // errors, so they are reported like a factory that throws.
                if (!cls->factory())
                    throw Error(Text("class " + std::string(cls->qualifiedName()) + " has no factory"));
                auto made = cls->factory()();
                if (!made) throw Error(Text("class " + std::string(cls->qualifiedName()) + " made no instance"));
                value = Value(made);
            } catch (const std::exception& e) {
                failedClass = true;
                reportFailedClass(*cls, e.what());
            }
        }
    }
    // This tests the value, not how it came about, so a clip instance given directly as the source
    // is wrapped as well.
    if (auto clip = value.as<platform::UIMovieClip>()) {
        auto holder = std::make_shared<Sprite>();
        holder->addChild(clip);
        value = Value(std::static_pointer_cast<Object>(holder));
    }
    // Without an earlier failure, an exception from the framework's image goes on to the caller.
    // After one, value is still the class itself, and a second failure is only logged.
    if (!failedClass) {
        platform::Image::setSource(value);
        return;
    }
    try {
        platform::Image::setSource(value);
    } catch (const std::exception& e) {
        // Reported above already; the framework's image could not make it either.
        logger().warn("the art class shows nothing: {0}", {Value(Text(e.what()))});
    }
}

void LazyImage::reportFailedClass(const ClassInfo& cls, const std::string& error) {
    try {
        std::string message = std::string(LOG_SHORT_MESSAGE) + "\nclass: " + displayPath(*this) +
                              "\nprofileId: " + std::to_string(signedOnProfileId());
        const Text version = Mapping::getInstance().runtimeVersion;
        // The version line is left out when there is no usable version, rather than sent blank or
        // as "unset".
        if (!version.isNull() && !version.empty() && version != "unset") message += "\nair version: " + version.str();
        message += "\nvalue: " + platform::ClassObject(cls).toString().str() + "\nerror: " + error;
        ServerLog::instance().send({Text(LOG_SHORT_MESSAGE), Text(message), Text(LOG_FAULT_CODE), Text("Warning")});
    } catch (const std::exception& e) {
        // The picture still goes to the framework's image; only the report is lost.
        logger().warn("the image report for {0} was not sent: {1}",
                      {Value(Text(std::string(cls.qualifiedName()))), Value(Text(e.what()))});
    }
}

void LazyImage::measure() {
    // An exception here would otherwise leave through the validation pass that called it.
    try {
        platform::Image::measure();
    } catch (const std::exception& e) {
        // The image keeps its last size.
        logger().debug("measuring failed: {0}", {Value(Text(e.what()))});
    }
}

void LazyImage::updateDisplayList(double w, double h) {
    try {
        platform::Image::updateDisplayList(w, h);
    } catch (const std::exception& e) {
        logger().debug("layout failed: {0}", {Value(Text(e.what()))});
    }
}

// --- LazyQueuedImage

void LazyQueuedImage::displaySource(const Value& x) {
    const bool present = !x.isNull() && !x.isUndefined() && !(x.isText() && x.asText().empty());
    // With no source the loader context is left as it was. Otherwise it is set before the base
    // step hands the value on, so that it is in place for the load.
    if (present) {
        // A URL loads under a fresh context in a new child code domain; anything else needs none.
        setLoaderContext(x.isText() ? std::make_shared<LoaderContext>(
                                          true, ApplicationDomainHelper::instance().createNewApplicationDomain(
                                                    platform::ApplicationDomain::currentDomain()))
                                    : nullptr);
    }
    LazyImage::displaySource(x);
}

void LazyQueuedImage::setMobileForcedToolTip(const Text& t) {
    // The old text is copied before it is overwritten, because the registration is given both the
    // old and the new one.
    const Text old = mobileForcedToolTip_;
    mobileForcedToolTip_ = t;
    MobileForcedToolTipManager::registerToolTip(*this, old, t);
    dispatchEvent(std::make_shared<Event>(Text(TOOL_TIP_CHANGED)));
}

}  // namespace kalvo
