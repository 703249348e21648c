/*
 * Writes a tree of BinaryValue as compact bytes and reads it back. A stream is four magic bytes, a
 * version byte and one root value; a value is a tag byte followed by its payload, and arrays and
 * objects nest further values. Writer and Reader mirror each other, so a change to tags, order or
 * number encoding has to be made in both. Reader tests lengths and counts against the remaining
 * bytes and the limits before using them, and throws SerializationError on a breach. Assembly and
 * type names are carried as text; no such type is created here.
 */
#include "game/kvo/BinaryFormatter.h"

#include <bit>
#include <cstring>

namespace KVO {

namespace {

// These numbers are written into the stream, so renumbering them changes the format.
enum Tag : std::uint8_t { Null = 0, False = 1, True = 2, Integer = 3, Real = 4, Text = 5, Array = 6, Object = 7 };

constexpr char Magic[4] = {'K', 'V', 'O', 'B'};

class Writer {
public:
    std::vector<std::uint8_t> out;

    // Seven bits per byte, lowest group first, with the high bit set while more follow: 300
    // becomes 0xAC 0x02.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(v));
    }
    void text(std::string_view s) {
        varint(s.size());
        out.insert(out.end(), s.begin(), s.end());
    }
    void value(const BinaryValue& v) {
        // Overload resolution picks the encoding. Each alternative needs its exact put, because
        // bool, integers and doubles convert silently into one another.
        std::visit([this](const auto& x) { put(x); }, v.data);
    }

private:
    void put(std::monostate) { out.push_back(Null); }
    void put(bool b) { out.push_back(b ? True : False); }
    void put(std::int64_t i) {
        out.push_back(Integer);
        const auto u = static_cast<std::uint64_t>(i);
        // Moves the sign into the lowest bit so that small negative numbers stay short: -1 becomes
        // 1, 1 becomes 2, -2 becomes 3.
        varint((u << 1) ^ (i < 0 ? ~std::uint64_t{0} : 0));
    }
    void put(double d) {
        out.push_back(Real);
        const auto bits = std::bit_cast<std::uint64_t>(d);
        // Lowest byte first whatever the host's byte order; the bit pattern is kept, so negative
        // zero survives.
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void put(const std::string& s) {
        out.push_back(Text);
        text(s);
    }
    void put(const BinaryValue::Array& a) {
        out.push_back(Array);
        varint(a.size());
        for (const auto& v : a) value(v);
    }
    void put(const BinaryValue::ObjectPtr& o) {
        // An empty pointer reads back as a null value, not as an object.
        if (!o) return put(std::monostate{});
        out.push_back(Object);
        text(o->assemblyName);
        text(o->typeName);
        varint(o->members.size());
        // An object reachable from two places is written twice and reads back as two objects. The
        // tree must hold no cycle, since this recursion would not end.
        for (const auto& m : o->members) {
            text(m.name);
            value(m.value);
        }
    }
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const BinaryFormatter::Limits& limits) : in_(bytes), limits_(limits) {}

    BinaryValue stream() {
        if (in_.size() > limits_.maxBytes) fail("the stream is larger than the limit");
        // The size test comes first, so the magic and the version byte at index 4 can be read.
        if (in_.size() < 5 || std::memcmp(in_.data(), Magic, 4) != 0) fail("not a binary object stream");
        if (in_[4] != BinaryFormatter::FormatVersion) fail("unknown format version " + std::to_string(in_[4]));
        pos_ = 5;
        BinaryValue root = value(0);
        if (pos_ != in_.size()) fail("bytes after the root value");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw SerializationError("binary object stream: " + why + " (at byte " + std::to_string(pos_) + ")");
    }
    std::size_t remaining() const { return in_.size() - pos_; }
    std::uint8_t byte() {
        if (pos_ >= in_.size()) fail("unexpected end");
        return in_[pos_++];
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            // Nine bytes have supplied 63 bits, so the tenth may add only one; this also rejects a
            // continuation bit there.
            if (shift == 63 && b > 1) fail("varint too large");
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("varint too long");
    }
    // A count of items that take at least one byte each.
    std::size_t count(std::size_t limit) {
        const std::uint64_t n = varint();
        // Compared in 64 bits before the cast and before a caller reserves memory: a count of 1000
        // with 10 bytes left fails here.
        if (n > remaining() || n > limit) fail("count " + std::to_string(n) + " beyond the data or the limit");
        return static_cast<std::size_t>(n);
    }
    std::string text() {
        const std::size_t n = count(limits_.maxTextBytes);
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    BinaryValue value(int depth) {
        // Counted over the whole stream, not per container, so nesting cannot get round the total.
        if (++values_ > limits_.maxValues) fail("more values than the limit");
        BinaryValue v;
        switch (const std::uint8_t tag = byte()) {
        case Null: break;
        case False: v.data = false; break;
        case True: v.data = true; break;
        case Integer: {
            const std::uint64_t z = varint();
            // Undoes the sign folding: 3 gives 1 with all bits flipped, which is -2.
            v.data = static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
            break;
        }
        case Real: {
            if (remaining() < 8) fail("unexpected end");
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in_[pos_++]) << (8 * i);
            v.data = std::bit_cast<double>(bits);
            break;
        }
        case Text: v.data = text(); break;
        case Array: {
            // The root has depth 0 and only containers are tested. With a limit of 2, an array
            // within an array passes and a third level is refused, which bounds the recursion.
            if (depth >= limits_.maxDepth) fail("nesting deeper than the limit");
            const std::size_t n = count(limits_.maxValues);
            BinaryValue::Array items;
            items.reserve(n);
            for (std::size_t i = 0; i < n; ++i) items.push_back(value(depth + 1));
            v.data = std::move(items);
            break;
        }
        case Object: {
            if (depth >= limits_.maxDepth) fail("nesting deeper than the limit");
            auto object = std::make_shared<BinaryObject>();
            object->assemblyName = text();
            object->typeName = text();
            // Each member takes at least two bytes (an empty name and a tag).
            const std::size_t n = count(limits_.maxMembers);
            object->members.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::string name = text();
                object->members.push_back({std::move(name), value(depth + 1)});
            }
            v.data = std::move(object);
            break;
        }
        // Steps back so that the reported position is that of the tag itself.
        default: --pos_; fail("unknown value tag " + std::to_string(tag));
        }
        return v;
    }

    // The bytes and the limits are both borrowed and must outlive the Reader; read uses it only as
    // a temporary within one expression.
    std::span<const std::uint8_t> in_;
    const BinaryFormatter::Limits& limits_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
};

} // namespace

// A copy duplicates texts and arrays, but an object is shared through its pointer.
BinaryValue::BinaryValue(const BinaryValue& other) = default;
BinaryValue::BinaryValue(BinaryValue&& other) noexcept = default;
BinaryValue& BinaryValue::operator=(const BinaryValue& other) = default;
BinaryValue& BinaryValue::operator=(BinaryValue&& other) noexcept = default;
BinaryValue::~BinaryValue() = default;

// Duplicate names are accepted by the reader, and the first one wins here. The result points into
// members and is invalid once that vector reallocates.
const BinaryValue* BinaryObject::find(std::string_view name) const {
    for (const auto& m : members)
        if (m.name == name) return &m.value;
    return nullptr;
}

std::vector<std::uint8_t> BinaryFormatter::write(const BinaryValue& root) {
    Writer w;
    w.out.assign(Magic, Magic + 4);
    w.out.push_back(FormatVersion);
    w.value(root);
    // out is a member, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

BinaryValue BinaryFormatter::read(std::span<const std::uint8_t> bytes, const Limits& limits) {
    return Reader(bytes, limits).stream();
}

} // namespace KVO
