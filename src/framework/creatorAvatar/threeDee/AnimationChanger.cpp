/*
 * Turns a render configuration into one keyframe timeline, built either from one complete file or
 * from a queue of action files. The queue runs as a chain: mergeNext starts one load, loadEnded
 * merges its result and calls mergeNext again, until the empty queue leads to finishMerge. Both
 * ways meet in finishLoad, which keeps an untouched copy and tells the listeners. changeId_ ties a
 * load to the change that began it, so a result arriving after a newer change is thrown away.
 * Extra animations are later written over a row's frames in place and undone from the untouched
 * copy.
 */
#include "framework/creatorAvatar/threeDee/AnimationChanger.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/versioning/Versions.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarComponentImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/threeDee/AnimationLoader.h"
#include "framework/creatorAvatar/threeDee/BuiltinAnimations.h"
#include "framework/creatorAvatar/threeDee/KalvoDAEChannel.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/threed/ColladaDocument.h"
#include "platform/threed/Model.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

using platform::threed::ColladaAnimation;
using platform::threed::ColladaDocument;

// One action of the merge: its row, the mesh action of its items, which of those items it takes,
// and its built-in archive.
struct ActionSource {
    const char* action;
    const char* meshAction;
    int item;  // 0: the first item for meshAction, 1: the second
    Text Mapping::*female;
    Text Mapping::*male;
};

// Files are loaded in this order and each one is placed behind those before it, so moving a line
// moves its frames in the timeline.
constexpr ActionSource kActions[] = {
    {"still", "STILL", 0, &Mapping::animationFemaleStillPath, &Mapping::animationMaleStillPath},
    {"walk", "WALK", 0, &Mapping::animationFemaleWalkPath, &Mapping::animationMaleWalkPath},
    {"sit", "SIT", 0, &Mapping::animationFemaleSitPath, &Mapping::animationMaleSitPath},
    {"lie", "LIE", 0, &Mapping::animationFemaleLiePath, &Mapping::animationMaleLiePath},
    {"dance", "DANCE", 0, &Mapping::animationFemaleDancePath, &Mapping::animationMaleDancePath},
    {"idle1", "IDLE1", 0, &Mapping::animationFemaleIdle1Path, &Mapping::animationMaleIdle1Path},
    // A second idle animation is a second item for IDLE1.
    {"idle2", "IDLE1", 1, &Mapping::animationFemaleIdle2Path, &Mapping::animationMaleIdle2Path},
    {"wave", "WAVE", 0, &Mapping::animationFemaleWavePath, &Mapping::animationMaleWavePath},
};

const ActionSource& danceSource() {
    // The index is the position of the dance line in kActions, so it has to follow when lines are
    // added or moved above it.
    return kActions[4];
}

bool isFemale(const IRenderConfig& config) {
    // A configuration without a sex counts as not female and so gets the male paths and archives.
    return config.sex() && config.sex()->val() == AvatarSex::FEMALE_VALUE;
}

std::shared_ptr<IAvatarConfig> avatarConfig(const std::shared_ptr<IRenderConfig>& config) {
    return std::dynamic_pointer_cast<IAvatarConfig>(config);
}

// The line items of the animation list whose product is an animation, in list order.
std::vector<std::shared_ptr<ILineItem>> animationItems(const IAvatarConfig& config) {
    std::vector<std::shared_ptr<ILineItem>> out;
    if (!config.animation()) return out;
    for (const Value& v : config.animation()->items()) {
        if (!v.isObject()) continue;
        auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject());
        if (!item || !item->product() || !item->product()->type2()) continue;
        if (item->product()->type2()->val() != ProductType2::AVATAR_ANIMATION_VALUE) continue;
        out.push_back(std::move(item));
    }
    return out;
}

// The component of an item, or none while its product or component is still loading.
std::shared_ptr<AvatarComponent> componentOf(const std::shared_ptr<ILineItem>& item) {
    return readOr([&] { return AppearanceRules::componentOf(Value(std::dynamic_pointer_cast<Object>(item))); },
                  nullptr);
}

Text meshAction(const std::shared_ptr<ILineItem>& item) {
    const auto component = componentOf(item);
    if (!component || !component->mesh()) return {};
    // While the mesh is still loading, or when it names no action, the result is an empty text. No
    // entry of kActions has an empty mesh action, so such an item matches none of them.
    return readOr(
        [&] {
            const auto mesh = AppearanceRules::referencedObject(*component->mesh()).as<AvatarMesh>();
            return mesh && mesh->useAction() ? mesh->useAction()->val() : Text();
        },
        Text());
}

// The n-th (from 0) animation item whose mesh serves the action, or none.
std::shared_ptr<ILineItem> animationItem(const IAvatarConfig& config, std::string_view action, int n) {
    for (auto& item : animationItems(config)) {
        if (meshAction(item) != action) continue;
        // n drops only on a match. For "idle2" (IDLE1, n = 1) over the items WALK, IDLE1, IDLE1,
        // the first IDLE1 lowers n to 0 and the second is returned; with a single IDLE1 item the
        // result is none.
        if (n-- == 0) return item;
    }
    return nullptr;
}

// Letters, digits, "_" and "-": a pet type names a file of the client's resources.
bool safePetType(std::string_view type) {
    // An empty type passes, since all_of holds for an empty range; changeAnimation then uses the
    // archive name without a suffix. Dots and slashes are refused, so a type cannot alter the
    // folder or the extension of the path.
    return std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void readAnimation(const ColladaAnimation& animation, KalvoDAEChannelList& out) {
    // A grouping element holds its channels in nested animations.
    if (animation.channels.empty() && animation.children.empty())
        throw Error(Text("require at least one <channel> element!"));
    // An animation's own channels come before those of its nested animations, depth first.
    for (const auto& channel : animation.channels) out.push_back(KalvoDAEChannel::fromDocument(animation, channel));
    for (const auto& child : animation.children) readAnimation(child, out);
}

std::size_t keyCount(const KalvoDAEChannel& channel) {
    return channel.input.size();
}

// The first match wins. Laying over and reverting pair channels by target, whereas mergeFile pairs
// them by source.
KalvoDAEChannelPtr findByTarget(const KalvoDAEChannelList& channels, const Text& target) {
    for (const auto& c : channels)
        if (c && c->target == target) return c;
    return nullptr;
}

// A joint's name: a channel's source up to its first "-".
std::string jointOf(const Text& source) {
    const std::string s = source.str();
    // "elbow-matrix" gives "elbow". Without a "-" find returns npos and substr keeps the whole
    // source.
    return s.substr(0, s.find('-'));
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

bool hasSource(const KalvoDAEChannelList& channels, const Text& source) {
    return std::any_of(channels.begin(), channels.end(), [&](const auto& c) { return c->source == source; });
}

}  // namespace

AnimationChanger::AnimationChanger(std::shared_ptr<AnimationTable> table)
    : animations_(std::move(table)), builtinArchives_(&builtinAnimation) {
    // Untouched channels and every model's own timeline are copies made through the wire form.
    KalvoDAEChannel::registerClassAlias(Runtime::current().classes());
}

AnimationChanger::~AnimationChanger() = default;

void AnimationChanger::setRenderConfig(std::shared_ptr<IRenderConfig> config) {
    // This compares pointers, so a configuration changed in place is not noticed here; changes to
    // its animation list arrive through the subscription below.
    if (config == renderConfig_) return;
    const auto previous = renderConfig_;
    // Both belong to the old configuration. A frame callback left waiting would start one more
    // load on top of the one this method may start itself.
    listChanged_ = {};
    frameWait_ = {};
    renderConfig_ = std::move(config);
    bool oldDance = false;
    if (const auto avatar = avatarConfig(renderConfig_)) {
        if (const auto& list = avatar->animation()) {
            auto weak = weakOf(this);
            listChanged_ = collectionEvents(*list).addEventListener(
                Text(CollectionEvent::COLLECTION_CHANGE), weakly(weak, [](AnimationChanger* self, platform::Event& e) {
                    auto* change = dynamic_cast<CollectionEvent*>(&e);
                    if (!change) return;
                    switch (change->kind()) {
                        case CollectionChangeKind::Add:
                        case CollectionChangeKind::Replace:
                        case CollectionChangeKind::Remove:
                        case CollectionChangeKind::Reset:
                            self->animationListChanged();
                            break;
                        default:
                            break;
                    }
                }));
        }
        oldDance = usesOldDance();
    }
    const auto asValue = [](const std::shared_ptr<IRenderConfig>& c) {
        auto object = std::dynamic_pointer_cast<Object>(c);
        return object ? Value(object) : Value(nullptr);
    };
    // Sent once renderConfig_ is set and before the load starts, so a listener asking for
    // renderConfig() gets the new one.
    dispatchEvent(std::make_shared<platform::PropertyChangeEvent>(
        Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), Text(platform::PropertyChangeEvent::UPDATE),
        Text("renderConfig"), asValue(previous), asValue(renderConfig_), this));
    if (instantLoadAnimations_) changeAnimation(oldDance);
}

void AnimationChanger::animationListChanged() {
    // Several changes within one frame make one load.
    if (frameWait_.active()) return;
    auto weak = weakOf(this);
    frameWait_ = EventLoop::current().onFrame(weakly(weak, [](AnimationChanger* self) {
        // Moving the subscription out frees frameWait_, so a change that arrives during the load
        // can schedule the next frame, and the callback ends with this local after one run.
        // Whether the dance is an old one is decided now, from the list as it stands after all
        // changes of the frame.
        const Subscription done = std::move(self->frameWait_);
        self->changeAnimation(self->usesOldDance());
    }));
}

// A dance path in the mapping for the avatar's sex rules the old dance out, and otherwise only the
// first animation item is asked. If its component is still loading the answer is false, which
// leads to the merge of separate files.
bool AnimationChanger::usesOldDance() const {
    const auto avatar = avatarConfig(renderConfig_);
    if (!avatar) return false;
    const Mapping& mapping = Mapping::getInstance();
    const Text& sex = avatar->sex() ? avatar->sex()->val() : Text();
    if (sex == AvatarSex::FEMALE_VALUE && !mapping.animationFemaleDancePath.empty()) return false;
    if (sex == AvatarSex::MALE_VALUE && !mapping.animationMaleDancePath.empty()) return false;
    const auto items = animationItems(*avatar);
    if (items.empty()) return false;
    const auto component = std::dynamic_pointer_cast<AvatarComponentImpl>(componentOf(items.front()));
    return component && component->isOldDance();
}

void AnimationChanger::changeAnimation(bool oldDance) {
    hasLoaded_ = false;
    // Raising the id makes the loads still running stale without stopping them, and clearing the
    // queue keeps the old chain from going on. Both happen before the null check below, so a
    // change to no configuration also cuts off the work in progress.
    ++changeId_;
    pending_.clear();
    if (Mapping::getInstance().analyzeAnimations) {
        testAnimations_.clear();
        comparisonChannels_.clear();
        hasComparison_ = false;
    }
    if (!renderConfig_) return;
    const bool female = isFemale(*renderConfig_);
    if (const auto pet = std::dynamic_pointer_cast<IPetConfig>(renderConfig_)) {
        const std::string type = pet->petType().str();
        if (!safePetType(type)) {
            fail("refused pet type \"" + type + "\": only letters, digits, \"_\" and \"-\" name a pet archive");
            return;
        }
        LoadingOrder order;
        order.action = Text(PET_COMPLETE);
        order.changeId = changeId_;
        // Before versioning, an empty type gives petComponents/aniPet.zip and the type "cat" gives
        // petComponents/aniPet_cat.zip.
        order.specialArchivePath = Text(
            Versions::getVersionedResourcePath("petComponents/aniPet" + (type.empty() ? "" : "_" + type) + ".zip"));
        startLoad(order, true);
        return;
    }
    const auto avatar = avatarConfig(renderConfig_);
    if (!avatar) return;
    const Mapping& mapping = Mapping::getInstance();
    // Gathers the possible origins of an action's file; startLoad passes them all to the loader.
    // The sex picks the test path, the special dance archive and the built-in archive alike.
    const auto orderFor = [&](const ActionSource& source) {
        LoadingOrder order;
        order.action = Text(source.action);
        order.changeId = changeId_;
        order.testPath = mapping.*(female ? source.female : source.male);
        order.lineItem = animationItem(*avatar, source.meshAction, source.item);
        // Addresses are compared, so source must be a reference into kActions. A copy of the entry
        // would never match, and the special dance move would be ignored.
        if (&source == &danceSource() && specialDanceMove_)
            order.specialArchivePath = female ? specialDanceMove_->femaleZipPath : specialDanceMove_->maleZipPath;
        order.builtinArchive = builtinArchives_(female, source.action);
        return order;
    };
    if (oldDance) {
        // animationChannels_ is not cleared on this way, because loadEnded replaces the whole list
        // once the complete file has been read.
        startLoad(orderFor(danceSource()), true);
        return;
    }
    // mergeFile appends to whatever is here, so the merge has to begin with an empty list.
    animationChannels_.clear();
    // All orders are made before the first load, so the whole merge uses the items and paths of
    // one moment even if the list changes while files are loading.
    for (const auto& source : kActions) pending_.push_back(orderFor(source));
    mergeNext();
}

void AnimationChanger::startLoad(const LoadingOrder& order, bool complete) {
    auto loader = std::make_shared<AnimationLoader>(renderConfig_, order.changeId);
    // loads_ holds the loader and its two subscriptions under the loader's address. The entry is
    // filled before load() is called, so a loader that ends at once still finds itself in
    // loadEnded.
    ActiveLoad& active = loads_[loader.get()];
    active.loader = loader;
    active.action = order.action;
    active.complete = complete;
    AnimationLoader* key = loader.get();
    active.completed = loader->addEventListener(Text(platform::Event::COMPLETE),
                                                weakly(this, &AnimationChanger::loadEnded, key, true));
    active.failed = loader->addEventListener(Text(AnimationLoader::LOAD_FAILED),
                                             weakly(this, &AnimationChanger::loadEnded, key, false));
    loader->load(order.action, order.testPath, order.lineItem, order.specialArchivePath, order.builtinArchive);
}

void AnimationChanger::loadEnded(AnimationLoader* key, bool succeeded) {
    const auto it = loads_.find(key);
    if (it == loads_.end()) return;
    // The entry leaves the map first, because mergeNext below may add a new load to it. A second
    // event from the same loader then finds no entry and is ignored.
    const ActiveLoad active = std::move(it->second);
    loads_.erase(it);
    const auto& loader = active.loader;
    // The loader may still be on the stack of its own download's callback: it goes a turn later.
    EventLoop::current().later([keep = loader] {});
    // A superseded change, whatever its result.
    const bool current = loader->changeId() == changeId_ && changeId_ != 0;
    if (!current) {
        loader->dispose();
        return;
    }
    // A success without a document counts as a failure. The loader's own reason is preferred, and
    // the general text fills in when it gave none.
    if (!succeeded || !loader->dae()) {
        const std::string reason = loader->failureReason().empty()
                                       ? "the animation " + active.action.str() + " could not be loaded"
                                       : loader->failureReason();
        loader->dispose();
        fail(reason);
        return;
    }
    try {
        if (active.complete) {
            // The channels are read while the loader still holds the document. If reading throws,
            // the assignment does not take place and the catch below ends the change.
            animationChannels_ = readChannels(loader->dae()->document());
            loader->dispose();
            // This goes out before finishLoad, so the owner can swap the table before the models
            // are told to take the timeline again.
            dispatchEvent(std::make_shared<platform::Event>(Text(RESET_ANIMATIONS_XML)));
            finishLoad();
            return;
        }
        mergeFile(*loader);
    } catch (const Error& e) {
        loader->dispose();
        fail(e.message().str());
        return;
    }
    loader->dispose();
    // Reached only after a successful merge; the failures above return, so one bad file ends the
    // whole change.
    mergeNext();
}

void AnimationChanger::mergeNext() {
    if (pending_.empty()) {
        finishMerge();
        return;
    }
    // A copy is needed, since erase destroys the element that front() refers to.
    const LoadingOrder order = pending_.front();
    pending_.erase(pending_.begin());
    if (order.changeId != changeId_) return;
    startLoad(order, false);
}

// Appends one action file to the timeline. Row starts count keys while key times count seconds:
// after a "still" file with one key at 0, a "walk" file with keys 0 to 23 has its row rewritten
// with 1, and its keys become 1 to 24.
void AnimationChanger::mergeFile(AnimationLoader& loader) {
    const Text& action = loader.animationName();
    std::map<std::string, KalvoDAEChannelPtr> bySource;
    std::size_t timeline = 0;
    for (const auto& c : animationChannels_) {
        bySource[c->source.str()] = c;
        // The longest channel gives the length, measured before the new file is added, so it is
        // the first free frame.
        timeline = std::max(timeline, keyCount(*c));
    }
    const ColladaDocument& document = loader.dae()->document();
    KalvoDAEChannelList channels = readChannels(document);
    // The analysis reads the document afresh, because the objects in channels can enter
    // animationChannels_ and grow with later files, which would falsify the key counts in the
    // report. Only the first file that is not a test animation serves as the comparison.
    if (Mapping::getInstance().analyzeAnimations) {
        if (loader.isTestAnimation()) {
            testAnimations_.emplace_back(action.str(), readChannels(document));
        } else if (!hasComparison_) {
            comparisonChannels_ = readChannels(document);
            hasComparison_ = true;
        }
    }
    animations_->rewriteRow(action.view(), int(timeline), AnimationFileTable::read(document));
    for (auto& channel : channels) {
        const auto it = bySource.find(channel->source.str());
        if (it == bySource.end()) {
            animationChannels_.push_back(channel);
            continue;
        }
        KalvoDAEChannel& merged = *it->second;
        // The file's keys follow the timeline's last whole second.
        const double last = merged.input.empty() ? -1 : std::trunc(merged.input.back());
        // With a last key at 4.6, last is 4 and a key at 0 lands at 5. An empty channel has last =
        // -1, which leaves the file's times as they are.
        for (double t : channel->input) merged.input.push_back(t + last + 1);
        merged.interpolations.insert(merged.interpolations.end(), channel->interpolations.begin(),
                                     channel->interpolations.end());
        merged.output.insert(merged.output.end(), channel->output.begin(), channel->output.end());
    }
}

void AnimationChanger::finishMerge() {
    animations_->alignPictureRows();
    for (auto& channel : animationChannels_) {
        // One closing key, so the last frame holds until the timeline's end.
        if (channel->input.empty()) continue;
        // Keys ending at 24 get one more at 25 with the same values. Outputs and interpolations
        // grow along with the times to keep the lists in step.
        channel->input.push_back(channel->input.back() + 1);
        if (!channel->interpolations.empty()) channel->interpolations.push_back(channel->interpolations.back());
        if (!channel->output.empty()) channel->output.push_back(std::vector<double>(channel->output.back()));
    }
    if (Mapping::getInstance().analyzeAnimations) reportAnalysis();
    finishLoad();
}

void AnimationChanger::finishLoad() {
    // The copy must be taken before the event, since a listener may answer it by laying an extra
    // animation over the timeline, which would then count as untouched.
    untouchedChannels_ = copyChannels(animationChannels_);
    dispatchEvent(std::make_shared<platform::Event>(Text(INVALIDATE_ALL_ANIMATIONS)));
    // Set between the two events, so during the first one hasLoaded() still reads false.
    hasLoaded_ = true;
    dispatchEvent(std::make_shared<platform::Event>(Text(HAS_LOADED_CHANGED)));
}

// Channels merged before the failure stay in animationChannels_, so hasLoaded() tells whether the
// list is a finished timeline.
void AnimationChanger::fail(const std::string& reason) {
    // The change ends here: nothing of it is merged further and the merger stays unloaded.
    pending_.clear();
    hasLoaded_ = false;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ANIMATION_LOAD_FAILED), Value(Text(reason))));
}

KalvoDAEChannelList AnimationChanger::copyChannels(const KalvoDAEChannelList& channels) {
    KalvoDAEChannelList out;
    out.reserve(channels.size());
    for (const auto& c : channels) {
        // Real copies are needed because mergeExtraAnimation writes into the outputs in place;
        // copied pointers would let those writes reach the untouched channels as well.
        const Value copy = ObjectUtil::getInstance().copyObject(Value(std::static_pointer_cast<Object>(c)));
        out.push_back(copy.as<KalvoDAEChannel>());
    }
    return out;
}

// Replaces output values only; key times and interpolations stay. Channels of the model whose
// target the timeline lacks are skipped.
void AnimationChanger::mergeExtraAnimation(const platform::threed::Model& model, std::string_view rowName) {
    const AnimationRow row = animations_ ? animations_->row(rowName) : AnimationRow();
    if (!row) return;
    // A negative start is raised to 0 first, as the cast to an unsigned type would turn it into a
    // huge index.
    const std::size_t start = std::size_t(std::max(0, row.startframe()));
    const int total = row.totalframes();
    // An Error from reading goes on to the caller, but it comes before the first write, so the
    // timeline is unchanged then.
    for (const auto& channel : readChannels(model.document())) {
        const auto merged = findByTarget(animationChannels_, channel->target);
        if (!merged) continue;
        // With startframe 25 and totalframes 24, the outputs 0 to 23 land in 25 to 48. A shorter
        // model animation leaves the rest of the row as it was.
        for (int j = 0; j < total; ++j) {
            if (std::size_t(j) >= channel->output.size()) break;
            if (start + std::size_t(j) >= merged->output.size()) break;
            merged->output[start + std::size_t(j)] = channel->output[std::size_t(j)];
        }
    }
}

// Takes the values from the copy made in finishLoad, so one call undoes however many animations
// were laid over the row.
void AnimationChanger::revertAnimationByName(std::string_view name) {
    const AnimationRow row = animations_ ? animations_->row(name) : AnimationRow();
    if (!row) return;
    const std::size_t start = std::size_t(std::max(0, row.startframe()));
    const std::size_t end = start + std::size_t(std::max(0, row.totalframes()));
    for (const auto& merged : animationChannels_) {
        const auto untouched = findByTarget(untouchedChannels_, merged->target);
        if (!untouched) continue;
        for (std::size_t k = start; k < end && k < merged->output.size() && k < untouched->output.size(); ++k)
            merged->output[k] = untouched->output[k];
    }
}

// Called from finishMerge, when the rows have been rewritten, because the lengths are judged by
// each row's totalframes. Complete files do not pass through here.
void AnimationChanger::reportAnalysis() {
    const auto errors = Contexts::available(contexts::ErrorManager);
    if (!errors) return;
    auto manager = errors->as<IErrorManager>();
    if (!hasComparison_) {
        manager.showErrorText(
            ErrorLevel::WARNING,
            Text("Could not compare the test animations with an internal animation, cause all animations are test "
                 "animations!"),
            Text("animation analysis"));
        return;
    }
    for (const auto& [action, channels] : testAnimations_) {
        const AnimationRow row = animations_->row(action);
        const std::size_t frames = channels.empty() ? 0 : keyCount(*channels.front());
        const long long total = row.totalframes();
        const auto [text, warning] = analysisReport(action, channels, comparisonChannels_, frames, total);
        manager.showErrorText(warning ? ErrorLevel::WARNING : ErrorLevel::INFO, Text(text),
                              Text("analysis of " + action));
    }
}

// Checks the length, then the joints, then the evenness of the channels; a single finding turns
// the whole report into a warning.
std::pair<std::string, bool> AnimationChanger::analysisReport(const std::string& action,
                                                              const KalvoDAEChannelList& test,
                                                              const KalvoDAEChannelList& comparison, std::size_t frames,
                                                              long long total) {
    std::string text;
    bool warning = false;
    const long long f = static_cast<long long>(frames);
    // With 24 total frames, 24 to 26 exported frames are accepted, 23 are too few and 27 too many.
    if (f < total) {
        text += "found only " + std::to_string(f) + " exported frame(s), but " + std::to_string(total) +
                " total frames are needed\n";
        warning = true;
    } else if (f <= total + 2) {
        text += "animation length is ok\n";
    } else {
        text += "found " + std::to_string(f) + " exported frames, but only " + std::to_string(total) +
                " total frame(s) are/is used\n";
        warning = true;
    }
    text += "\n";
    // Full sources are compared but only joint names are printed, so a joint lacking two channels
    // is listed twice.
    std::vector<std::string> missing, needless;
    for (const auto& c : comparison)
        if (!hasSource(test, c->source)) missing.push_back(jointOf(c->source));
    for (const auto& c : test)
        if (!hasSource(comparison, c->source)) needless.push_back(jointOf(c->source));
    if (!missing.empty()) text += "the animation misses the following channels/joints: " + joined(missing) + "\n";
    if (!needless.empty())
        text += "the animation contains the following needless channels/joints: " + joined(needless) + "\n";
    // Key counts are compared only when both sides have the same sources.
    if (!missing.empty() || !needless.empty()) {
        warning = true;
    } else {
        std::map<std::size_t, std::vector<std::string>> byCount;
        for (const auto& c : test) byCount[keyCount(*c)].push_back(c->source.str());
        if (byCount.size() <= 1) {
            text += "amount of channels/joints is ok\n";
        } else {
            warning = true;
            text += "found channels/joints with missing frames:\n";
            // The map is sorted by key count, so its last entry is the largest. With channels of
            // 30 and 28 keys, the report says that 2 frames are missing in those with 28.
            const std::size_t most = byCount.rbegin()->first;
            for (const auto& [count, sources] : byCount) {
                if (count == most) continue;
                text += std::to_string(most - count) + " frames missing in " + joined(sources) + "\n";
            }
        }
    }
    if (action == "still" && total > 1) {
        text +=
            "\nThis animation is to long!\nThe still animation is the first animation which is loaded for each "
            "avatar. Keep it short, to avoid loading leaks.";
        warning = true;
    }
    return {text, warning};
}

void AnimationChanger::dispose() {
    // Loads still running are forgotten, so none of them completes into this merger.
    for (auto& [key, active] : loads_) active.loader->dispose();
    loads_.clear();
    pending_.clear();
    listChanged_ = {};
    frameWait_ = {};
    animationChannels_.clear();
    untouchedChannels_.clear();
    // loadEnded never takes 0 for a current change, and changeAnimation raises the id before it
    // makes an order.
    changeId_ = 0;
}

KalvoDAEChannelList AnimationChanger::readChannels(const ColladaDocument& document) {
    KalvoDAEChannelList out;
    for (const auto& animation : document.animations) readAnimation(animation, out);
    return out;
}

}  // namespace kalvo
