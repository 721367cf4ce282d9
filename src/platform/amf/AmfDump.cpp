/*
 * Turns a value graph into text in two passes. count() first tallies how often each object is
 * reached, then value() prints the graph recursively and labels the objects whose tally is above
 * one. value() deals with scalars and labels and hands objects to object(), which picks a form by
 * class and calls back into value() for the parts. The printing methods append to out_, which
 * take() moves out at the end.
 */
#include "platform/amf/AmfDump.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "platform/amf/UnknownAliasObject.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "platform/value/Dictionary.h"
#include "platform/value/ObjectProxy.h"
#include "platform/value/VectorDouble.h"
#include "platform/value/VectorInt.h"
#include "platform/value/VectorObject.h"
#include "platform/value/VectorUint.h"
#include "platform/value/Xml.h"
#include "platform/value/XmlDocument.h"

namespace kalvo::platform {

namespace {

// One Dumper serves one dump: the tally, the labels and the text are not reset between calls.
class Dumper {
public:
    explicit Dumper(bool compact) : compact_(compact) {}

    // Walks the graph with a stack of its own instead of recursion. The root counts as reached
    // once, so a root that is also its own child ends at 2 and gets a label.
    void count(const Value& root) {
        std::vector<const Object*> stack;
        auto push = [&](const Value& v) {
            if (const Object* o = v.identity()) {
                // Children are visited on the first reach only, which ends the walk on cycles;
                // later reaches just raise the count.
                if (++seen_[o] == 1) stack.push_back(o);
            }
        };
        push(root);
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            forEachChild(*o, push);
        }
    }

    void value(const Value& v, int level) {
        switch (v.kind()) {
            case Value::Kind::Undefined:
                out_ += "undefined";
                return;
            case Value::Kind::Null:
                out_ += "null";
                return;
            case Value::Kind::Bool:
                out_ += v.asBool() ? "true" : "false";
                return;
            case Value::Kind::Int:
                out_ += std::to_string(v.asInt());
                return;
            case Value::Kind::Double:
                number(v.asNumber());
                // The suffix tells a double from an int of the same value. Dates and double
                // vectors call number() directly and carry none.
                out_ += 'd';
                return;
            case Value::Kind::Text:
                quote(v.asText().view());
                return;
            case Value::Kind::Object:
                break;
        }
        const Object* o = v.identity();
        if (!o) {
            out_ += "null";
            return;
        }
        if (seen_[o] > 1) {
            // The label is recorded before the contents are printed, so a reference back from
            // inside finds it and ends the recursion: an array holding only itself prints &1 [*1].
            // The first label is 0 + 1, and numbers follow printing order.
            auto [it, inserted] = labels_.try_emplace(o, static_cast<int>(labels_.size()) + 1);
            if (!inserted) {
                out_ += "*" + std::to_string(it->second);
                return;
            }
            out_ += "&" + std::to_string(it->second) + " ";
        }
        object(*o, level);
    }

    std::string take() { return std::move(out_); }

private:
    // Negative zero compares equal to 0, so only signbit() tells it apart.
    void number(double d) {
        if (std::isnan(d)) {
            out_ += "NaN";
        } else if (d == 0 && std::signbit(d)) {
            out_ += "-0";
        } else {
            out_ += numberToString(d);
        }
    }

    void quote(std::string_view s) {
        out_ += '"';
        // The bytes are taken as unsigned: as negative chars, UTF-8 bytes from 0x80 up would
        // compare below 0x20 and be escaped. A newline comes out as \x0a.
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out_ += buf;
            } else {
                out_ += static_cast<char>(c);
            }
        }
        out_ += '"';
    }

    // Letters, digits, _ and $ print bare; a name with other characters, or an empty one, is
    // quoted so that its end stays clear.
    void key(std::string_view k) {
        bool plain = !k.empty();
        for (char c : k)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) plain = false;
        if (plain)
            out_ += k;
        else
            quote(k);
        out_ += ": ";
    }

    // Runs before each item, so no comma trails the last one. When not compact, items of a bracket
    // at level 1 are indented by 2 * (1 + 1) = 4 spaces.
    void sep(bool& first, int level) {
        if (!first) out_ += compact_ ? ", " : ",";
        first = false;
        if (!compact_) {
            out_ += '\n';
            out_.append(static_cast<std::size_t>(2 * (level + 1)), ' ');
        }
    }

    // Callers pass their first flag as empty: it is still true when nothing was printed, so an
    // empty list stays [] on one line.
    void close(char c, bool empty, int level) {
        if (!compact_ && !empty) {
            out_ += '\n';
            out_.append(static_cast<std::size_t>(2 * level), ' ');
        }
        out_ += c;
    }

    // Continues the caller's first flag, so members that follow array items or declared properties
    // get their comma.
    void members(const MemberBag& bag, bool& first, int level) {
        for (const auto& [name, v] : bag.entries()) {
            sep(first, level);
            key(name.view());
            value(v, level + 1);
        }
    }

    template <class List>
    void list(const List& items, int level) {
        out_ += '[';
        bool first = true;
        for (const auto& item : items) {
            sep(first, level);
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Value>)
                value(item, level + 1);
            else if constexpr (std::is_same_v<std::decay_t<decltype(item)>, double>)
                number(item);
            else
                out_ += std::to_string(item);
        }
        close(']', first, level);
    }

    // Tries the special classes first; an object that matches none of them falls through to the
    // member form at the end.
    void object(const Object& o, int level) {
        const ClassInfo& ci = o.classInfo();
        if (const auto* a = dynamic_cast<const Array*>(&o)) {
            out_ += '[';
            bool first = true;
            for (const auto& item : a->items()) {
                sep(first, level);
                value(item, level + 1);
            }
            // Named members share the brackets with the items, as in [1, 2, name: 3].
            members(a->members(), first, level);
            close(']', first, level);
            return;
        }
        if (const auto* d = dynamic_cast<const Date*>(&o)) {
            out_ += "Date(";
            number(d->time());
            out_ += ')';
            return;
        }
        if (const auto* x = dynamic_cast<const Xml*>(&o)) {
            out_ += "Xml(";
            quote(x->text().view());
            out_ += ')';
            return;
        }
        if (const auto* x = dynamic_cast<const XmlDocument*>(&o)) {
            out_ += "XmlDocument(";
            quote(x->text().view());
            out_ += ')';
            return;
        }
        if (const auto* b = dynamic_cast<const ByteArray*>(&o)) {
            out_ += "Bytes(";
            // Room for a space, two hex digits and the terminating null.
            char buf[4];
            for (std::size_t i = 0; i < b->length(); ++i) {
                std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", b->bytes()[i]);
                out_ += buf;
            }
            out_ += ')';
            return;
        }
        if (const auto* v = dynamic_cast<const VectorInt*>(&o)) {
            out_ += v->fixed() ? "Vector<int> fixed" : "Vector<int>";
            list(v->items(), level);
            return;
        }
        if (const auto* v = dynamic_cast<const VectorUint*>(&o)) {
            out_ += v->fixed() ? "Vector<uint> fixed" : "Vector<uint>";
            list(v->items(), level);
            return;
        }
        if (const auto* v = dynamic_cast<const VectorDouble*>(&o)) {
            out_ += v->fixed() ? "Vector<double> fixed" : "Vector<double>";
            list(v->items(), level);
            return;
        }
        if (const auto* v = dynamic_cast<const VectorObject*>(&o)) {
            out_ += "Vector<" + v->typeName().str() + (v->fixed() ? "> fixed" : ">");
            list(v->items(), level);
            return;
        }
        if (const auto* d = dynamic_cast<const Dictionary*>(&o)) {
            out_ += d->weakKeys() ? "Dictionary weak{" : "Dictionary{";
            bool first = true;
            for (const auto& [k, v] : d->entries()) {
                sep(first, level);
                // Keys are values too, possibly objects, so they go through value() and can carry
                // labels, while text keys are always quoted.
                value(k, level + 1);
                out_ += ": ";
                value(v, level + 1);
            }
            close('}', first, level);
            return;
        }
        if (const auto* c = dynamic_cast<const ArrayCollection*>(&o)) {
            out_ += "ArrayCollection(";
            // The level stays the same, since the wrapper adds no line or indentation of its own.
            value(Value(c->source()), level);
            out_ += ')';
            return;
        }
        if (const auto* p = dynamic_cast<const ObjectProxy*>(&o)) {
            out_ += "ObjectProxy(";
            value(p->object(), level);
            out_ += ')';
            return;
        }
        bool first = true;
        if (const auto* u = dynamic_cast<const UnknownAliasObject*>(&o)) {
            out_ += u->alias().str();
            out_ += '{';
        } else if (&ci == &Object::classInfoStatic()) {
            out_ += '{';
        } else {
            out_ += std::string(ci.qualifiedName());
            out_ += '{';
            // Declared properties are read through their getters, so write-only ones are skipped.
            // The object's own member bag follows them.
            for (const auto* p : ci.allProperties()) {
                if (!p->readable()) continue;
                sep(first, level);
                key(p->name);
                value(p->getter(o), level + 1);
            }
        }
        members(o.members(), first, level);
        close('}', first, level);
    }

    bool compact_;
    std::string out_;
    std::unordered_map<const Object*, int> seen_;
    std::unordered_map<const Object*, int> labels_;
};

}  // namespace

std::string dumpAmfValue(const Value& v, bool compact) {
    Dumper d(compact);
    // Has to run before value(): with an empty tally no object would get a label, and a cycle
    // would recurse without end.
    d.count(v);
    d.value(v, 0);
    return d.take();
}

}  // namespace kalvo::platform
