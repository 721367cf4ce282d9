/*
 * Builds animation channels from a parsed COLLADA document and carries them through a serialised
 * form and back. fromDocument() follows the channel's source to its sampler and from there to the
 * time, value and interpolation lists. writeExternal() and readExternal() are mirror images: the
 * stream holds values without field names, so both must handle the fields in the same order. The
 * helpers above them turn C++ lists and addresses into dynamic values and check what comes back.
 */
#include "framework/creatorAvatar/threeDee/KalvoDAEChannel.h"

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo {

using platform::threed::ColladaAnimation;
using platform::threed::ColladaChannel;
using platform::threed::ColladaSource;
using platform::threed::TargetAddress;

namespace {

Value numbers(const std::vector<double>& values) {
    auto array = makeArray();
    for (double d : values) array->push(Value(d));
    return Value(array);
}

std::shared_ptr<Array> arrayOf(const Value& v, const char* field) {
    // A null or undefined field gives null, which the callers take as an empty list; a value of
    // another kind throws, naming the field.
    if (v.isNullish()) return nullptr;
    auto array = v.as<Array>();
    if (!array) throw Error(Text(std::string("KalvoDAEChannel: ") + field + " on the wire is not an array"));
    return array;
}

double numberOf(const Value& v, const char* field) {
    // One item that is not a number fails the whole read, so a damaged list does not come back
    // shortened.
    if (!v.isNumber()) throw Error(Text(std::string("KalvoDAEChannel: ") + field + " holds a value that is no number"));
    return v.asNumber();
}

std::vector<double> readNumbers(const Value& v, const char* field) {
    std::vector<double> out;
    if (auto array = arrayOf(v, field))
        for (const Value& item : array->items()) out.push_back(numberOf(item, field));
    return out;
}

Text textOf(const Value& v) {
    // Texts are read leniently, unlike lists: null or another kind of value becomes the empty
    // text.
    return v.isText() ? v.asText() : Text();
}

// The parsed address on the wire: its node and sid, and the member or element when it has one.
Value writeSyntax(const TargetAddress& address) {
    auto o = makeObject();
    o->set(Text("targetId"), Value(Text(address.nodeId)));
    o->set(Text("targetSid"), Value(Text(address.sid)));
    // The member and the indices are left out when empty. readSyntax() turns the absent fields
    // back into an empty text and an empty list, so the address survives the round trip.
    if (!address.member.empty()) o->set(Text("member"), Value(Text(address.member)));
    if (!address.indices.empty()) {
        auto indices = makeArray();
        for (int i : address.indices) indices->push(Value(i));
        o->set(Text("indices"), Value(indices));
    }
    return Value(o);
}

TargetAddress readSyntax(const Value& v) {
    TargetAddress address;
    auto o = v.as<Object>();
    // A value that is no object gives an empty address and no error.
    if (!o) return address;
    address.nodeId = textOf(o->get("targetId")).str();
    address.sid = textOf(o->get("targetSid")).str();
    address.member = textOf(o->get("member")).str();
    // Numbers come back as doubles and are cut to int, which changes nothing for the whole indices
    // that writeSyntax() puts out.
    for (double d : readNumbers(o->get("indices"), "syntax")) address.indices.push_back(int(d));
    return address;
}

}  // namespace

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
const ClassInfo& KalvoDAEChannel::classInfoStatic() {
    // The factory makes an empty channel for readExternal() to fill, which is why the class needs
    // its default constructor.
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.avatarCreator.threeDee::KalvoDAEChannel",
         .alias = kAlias,
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<KalvoDAEChannel>()); },
         .externalizable = true});
    return info;
}

void KalvoDAEChannel::registerClassAlias(ClassRegistry& classes) {
    classes.registerClass(classInfoStatic());
    classes.registerAlias(kAlias, classInfoStatic());
}

std::shared_ptr<KalvoDAEChannel> KalvoDAEChannel::fromDocument(const ColladaAnimation& animation,
                                                               const ColladaChannel& channel) {
    auto c = std::make_shared<KalvoDAEChannel>();
    c->source = Text(channel.source);
    c->target = Text(channel.target);
    c->syntax = TargetAddress::parse(channel.target);
    // The channel's source names the sampler. Without one the channel still comes back, with its
    // names and target but no keys.
    const auto* sampler = animation.sampler(channel.source);
    if (!sampler) return c;
    auto sourceOf = [&](const char* semantic) -> const ColladaSource* {
        auto it = sampler->inputs.find(semantic);
        // Two steps: the sampler maps the semantic to a source id, and the animation maps that id
        // to the data. Either step may end in null.
        return it == sampler->inputs.end() ? nullptr : animation.source(it->second);
    };
    if (const auto* times = sourceOf("INPUT")) c->input = times->floats;
    if (const auto* values = sourceOf("OUTPUT")) {
        const std::size_t stride = std::size_t(values->stride);
        // The flat list is cut into one value per key: 32 floats with a stride of 16 give two
        // matrices, and with a stride of 1 they give 32 single numbers. A tail shorter than the
        // stride is dropped.
        for (std::size_t i = 0; i + stride <= values->floats.size(); i += stride)
            c->output.emplace_back(values->floats.begin() + std::ptrdiff_t(i),
                                   values->floats.begin() + std::ptrdiff_t(i + stride));
    }
    if (const auto* names = sourceOf("INTERPOLATION"))
        for (const auto& n : names->names) c->interpolations.emplace_back(n);
    return c;
}

void KalvoDAEChannel::writeExternal(IDataOutput& out) const {
    out.writeObject(asset);
    out.writeObject(Value(async));
    out.writeObject(curves);
    out.writeObject(extras);
    out.writeObject(Value(id));
    out.writeObject(numbers(input));
    auto names = makeArray();
    for (const Text& t : interpolations) names->push(Value(t));
    out.writeObject(Value(names));
    out.writeObject(Value(name));
    // A value of one number goes as that number, a matrix as its list.
    auto values = makeArray();
    // For example, the values {0.5} and {0.8} are written as the list [0.5, 0.8], while two
    // matrices become a list of two lists. readExternal() tells the forms apart item by item.
    for (const auto& v : output) values->push(v.size() == 1 ? Value(v.front()) : numbers(v));
    out.writeObject(Value(values));
    out.writeObject(Value(sid));
    out.writeObject(Value(source));
    out.writeObject(writeSyntax(syntax));
    out.writeObject(Value(target));
}

void KalvoDAEChannel::readExternal(IDataInput& in) {
    // Each read takes the next value from the stream, so adding, dropping or moving a field here
    // needs the same change in writeExternal().
    asset = in.readObject();
    async = platform::toBoolean(in.readObject());
    curves = in.readObject();
    extras = in.readObject();
    id = textOf(in.readObject());
    input = readNumbers(in.readObject(), "input");
    // Cleared first because the loop appends, and a null list skips the loop; otherwise old
    // entries would stay in a channel that is read into again.
    interpolations.clear();
    if (auto names = arrayOf(in.readObject(), "interpolations"))
        for (const Value& v : names->items()) interpolations.push_back(textOf(v));
    name = textOf(in.readObject());
    output.clear();
    if (auto values = arrayOf(in.readObject(), "output"))
        for (const Value& v : values->items())
            output.push_back(v.isNumber() ? std::vector<double>{v.asNumber()} : readNumbers(v, "output"));
    sid = textOf(in.readObject());
    source = textOf(in.readObject());
    syntax = readSyntax(in.readObject());
    target = textOf(in.readObject());
}

void KalvoDAEChannel::forEachOwnChild(const std::function<void(const Value&)>& visit) const {
    // Only these three fields can hold arbitrary values and so refer to other objects; the rest
    // are texts, numbers and lists of them. unlink() resets the same three, and a new field of
    // type Value belongs in both.
    visit(asset);
    visit(curves);
    visit(extras);
}

void KalvoDAEChannel::unlink() {
    asset = Value();
    curves = Value();
    extras = Value();
    Object::unlink();
}

}  // namespace kalvo
