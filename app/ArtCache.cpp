/*
 * Stores painted pictures in one binary file and gives them back as surfaces. save writes a
 * header, the identity text and a count, then each picture as key, size, checksum and tightly
 * packed pixels; load reads the same fields in the same order, so the two must change together.
 * load keeps the whole file in memory and only notes where each picture's pixels begin. find looks
 * up a key, verifies that picture's checksum and copies its rows. artIdentity builds a text that
 * changes with the program's version or with the size or time of the files it is given.
 */
#include "app/ArtCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace app {

namespace {

// "ZART" in the machine's byte order: a file from a machine of the other
// order reads as another format.
constexpr std::uint32_t kMagic = 0x5452415A;
// load accepts this number only, so raising it after a change of layout makes older files count as
// unusable instead of being misread.
constexpr std::uint32_t kFormat = 2;
constexpr std::uint32_t kMaxName = 8192;

// A checksum over 64-bit words (the rest byte by byte): fast enough to check
// a few megabytes of pixels at start-up, and any changed byte changes it.
std::uint64_t mix(std::uint64_t h, const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        // Copying the bytes instead of casting the pointer allows data that is not aligned to
        // eight bytes.
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * kPrime;
        // Multiplication carries differences only towards the high bits; the shift brings them
        // back down, so they affect the low bits of later steps too.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * kPrime;
    return h;
}

// The checksum of an entry: its key, its size and its pixels.
std::uint64_t entryChecksum(const ArtCacheKey& key, int width, int height, const std::uint8_t* rows) {
    std::uint64_t h = 0xA0761D6478BD642Full;
    h = mix(h, reinterpret_cast<const std::uint8_t*>(key.name.data()), key.name.size());
    std::uint32_t unitBits = 0;
    // The float goes in as its bit pattern, without the rounding a conversion to an integer would
    // bring.
    std::memcpy(&unitBits, &key.unit, sizeof unitBits);
    const std::int32_t fields[] = {
        static_cast<std::int32_t>(key.kind), key.params[0], key.params[1], key.params[2], key.params[3],
        static_cast<std::int32_t>(unitBits), width,         height};
    h = mix(h, reinterpret_cast<const std::uint8_t*>(fields), sizeof fields);
    // Expects rows without padding at four bytes a pixel. A surface's rows may be padded, so save
    // packs them before calling this.
    return mix(h, rows, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

// The upper limit also bounds the arithmetic: 4096 by 4096 pixels at four bytes are 67108864
// bytes, far from overflowing a size.
bool validSize(int w, int h) { return w >= 1 && h >= 1 && w <= 4096 && h <= 4096; }

// Reads fields from the file's bytes; once anything is out of bounds every
// later read fails too.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
    bool ok = true;
    template <class T>
    T read() {
        T v{};
        // `at` never passes the end, so the subtraction cannot wrap around. A failed read returns
        // zero and leaves the position where it was.
        if (!ok || bytes.size() - at < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    std::string text(std::uint32_t size) {
        // The size is compared with what remains; adding it to the position first could overflow
        // for a huge value.
        if (!ok || size > bytes.size() - at) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), size);
        at += size;
        return s;
    }
    bool skip(std::size_t size) {
        if (!ok || size > bytes.size() - at) return ok = false;
        at += size;
        return true;
    }
};

// Appends the value's bytes in the machine's order, the counterpart of Reader::read. The
// argument's type sets how many bytes are written, which is why the callers cast to fixed-width
// types.
template <class T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

} // namespace

bool ArtCache::load(const std::filesystem::path& file) {
    // Emptied first, so a load that fails leaves an empty cache and not the previous file's
    // pictures.
    bytes_.clear();
    entries_.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Tested before the buffer is sized, so an oversized file costs no memory.
    if (ec || size > kMaxBytes) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes_.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()))) {
        bytes_.clear();
        return false;
    }
    Reader r{bytes_};
    const bool header = r.read<std::uint32_t>() == kMagic && r.read<std::uint32_t>() == kFormat;
    const std::uint32_t identitySize = r.read<std::uint32_t>();
    const bool same = header && identitySize <= 4096 && r.text(identitySize) == identity_;
    const std::uint32_t count = r.read<std::uint32_t>();
    std::vector<Entry> entries;
    // The count comes from the file, so no space is reserved for it; the loop ends at the first
    // field that does not fit, however large the count is.
    for (std::uint32_t i = 0; same && r.ok && i < count; ++i) {
        Entry e;
        const std::uint32_t kind = r.read<std::uint32_t>();
        // Checked before the cast, so that only known kinds become enum values. A kind placed
        // after Text would need this bound moved.
        if (kind > static_cast<std::uint32_t>(ArtCacheKey::Kind::Text)) break;
        e.key.kind = static_cast<ArtCacheKey::Kind>(kind);
        const std::uint32_t nameSize = r.read<std::uint32_t>();
        if (nameSize > kMaxName) break;
        e.key.name = r.text(nameSize);
        for (std::int32_t& p : e.key.params) p = r.read<std::int32_t>();
        e.key.unit = r.read<float>();
        e.width = r.read<std::int32_t>();
        e.height = r.read<std::int32_t>();
        e.checksum = r.read<std::uint64_t>();
        if (!r.ok || !validSize(e.width, e.height)) break;
        // An offset into bytes_, so bytes_ must stay unchanged for as long as the entries are in
        // use.
        e.pixels = r.at;
        if (!r.skip(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4)) break;
        entries.push_back(std::move(e));
    }
    // Anything short of the whole file as written is a damaged one.
    if (!same || !r.ok || entries.size() != count || r.at != bytes_.size()) {
        bytes_.clear();
        return false;
    }
    entries_ = std::move(entries);
    return true;
}

SurfacePtr ArtCache::find(const ArtCacheKey& key) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) return nullptr;
    const std::uint8_t* rows = bytes_.data() + it->pixels;
    // Checked here and not in load, so only pictures that are asked for cost the time, and a
    // damaged one is reported as missing while the others remain usable.
    if (entryChecksum(key, it->width, it->height, rows) != it->checksum) return nullptr;
    SurfacePtr surface = makeSurface(it->width, it->height);
    if (!surface || surface->w != it->width || surface->h != it->height) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(it->width) * 4;
    // Copied row by row because the surface may pad its rows: a picture 3 pixels wide has 12 bytes
    // a row in the file, while the surface's pitch can be larger.
    for (int y = 0; y < it->height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    rows + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    return surface;
}

bool ArtCache::save(const std::filesystem::path& file,
                    const std::vector<std::pair<ArtCacheKey, SurfacePtr>>& pictures) const {
    std::string out;
    put(out, kMagic);
    put(out, kFormat);
    put(out, static_cast<std::uint32_t>(identity_.size()));
    out += identity_;
    // The count is known only after the loop, as some pictures are skipped, so its place is
    // remembered and filled in afterwards.
    const std::size_t countAt = out.size();
    put(out, std::uint32_t{0});
    std::uint32_t count = 0;
    std::vector<std::uint8_t> pixels;
    for (const auto& [key, surface] : pictures) {
        // These are the limits load enforces. A single entry beyond them would make load reject
        // the whole file, so such pictures are left out.
        if (!surface || surface->format->format != kPixelFormat || !validSize(surface->w, surface->h) ||
            key.name.size() > kMaxName)
            continue;
        const int w = surface->w, h = surface->h;
        const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
        // Nine four-byte fields (kind, name length, four parameters, unit, width, height) and the
        // eight-byte checksum. A picture of 10 by 10 with a five-letter name takes 44 + 5 + 400 =
        // 449 bytes.
        const std::size_t entryBytes = 4 * 9 + 8 + key.name.size() + rowBytes * static_cast<std::size_t>(h);
        if (out.size() + entryBytes > kMaxBytes) continue; // a smaller one may still fit
        pixels.resize(rowBytes * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(
                pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                rowBytes);
        put(out, static_cast<std::uint32_t>(key.kind));
        put(out, static_cast<std::uint32_t>(key.name.size()));
        out += key.name;
        for (std::int32_t p : key.params) put(out, p);
        put(out, key.unit);
        put(out, static_cast<std::int32_t>(w));
        put(out, static_cast<std::int32_t>(h));
        put(out, entryChecksum(key, w, h, pixels.data()));
        out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
        ++count;
    }
    std::memcpy(out.data() + countAt, &count, sizeof count);

    // Written beside the target and renamed over it, so an interrupted write leaves the earlier
    // file whole.
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        // The inner block closes the stream before the rename, since some systems refuse to rename
        // an open file.
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

std::string artIdentity(const std::vector<std::filesystem::path>& files) {
    std::string id = "zandri " ZANDRI_VERSION;
    std::vector<std::filesystem::path> all;
    std::error_code ec;
#ifdef __linux__
    if (auto exe = std::filesystem::read_symlink("/proc/self/exe", ec); !ec) all.push_back(exe);
#endif
    all.insert(all.end(), files.begin(), files.end());
    for (const auto& f : all) {
        // Size and modification time stand in for the content, which saves reading the files at
        // start-up. A file that cannot be examined adds "?", so its later appearance changes the
        // identity too.
        const auto size = std::filesystem::file_size(f, ec);
        const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(f, ec);
        id += "\n" + f.string() + " " +
              (ec ? std::string("?")
                  : std::to_string(size) + " " +
                        std::to_string(static_cast<long long>(time.time_since_epoch().count())));
    }
    return id;
}

} // namespace app
