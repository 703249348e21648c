// Pictures kept in the data folder between runs: a frame drawn from the file
// is pixel for pixel the frame painted afresh, and a file that is damaged,
// cut short, of another program or too large is never used (the pictures
// are painted again) and never makes the program fail.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/ArtCache.h"
#include "app/Renderer.h"
#include "support/temp_dir.h"

namespace {

// A software renderer drawing into a surface in memory. The surface is declared first because the
// renderer is created from it, and the destructor's body destroys the renderer before the surface
// member is released.
struct Offscreen {
    app::SurfacePtr surface = app::makeSurface(720, 1280);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ~Offscreen() { SDL_DestroyRenderer(sdl); }
    // Compares row by row, four bytes a pixel, and leaves out the padding between the row width
    // and the pitch, which may differ between equal pictures. Both surfaces must have the same
    // size; that is not checked.
    bool samePixels(const Offscreen& other) const {
        for (int y = 0; y < surface->h; ++y)
            if (std::memcmp(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                            static_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch,
                            static_cast<std::size_t>(surface->w) * 4) != 0)
                return false;
        return true;
    }
};

// A file that can't be opened gives an empty vector, not an error.
std::vector<char> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be loaded straight afterwards.
void writeAll(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ArtCacheTest : public ::testing::Test {
protected:
    // The fixed seed and the single step put the host in a repeatable state. No test steps it
    // again, so each later draw shows the same frame as the one recorded here.
    void SetUp() override {
        app::AppOptions options;
        options.scene = "title";
        options.seed = 3;
        options.dataDir = dir_.path() / "data";
        host_ = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
        host_->loadStartScene();
        host_->step(0.5f);
        // The title's first frame painted afresh, its pictures kept.
        app::Renderer renderer(fresh_.sdl);
        // Recording has to be on before the draw whose pictures are taken below.
        renderer.recordArt(true);
        renderer.draw(host_->engine(), 1.25f);
        // SDL may hold draw commands back in a batch; without the flush the surface could be
        // compared before they have reached it.
        SDL_RenderFlush(fresh_.sdl);
        pictures_ = renderer.takeRecordedArt();
        ASSERT_GT(pictures_.size(), 5u);
        ASSERT_TRUE(app::ArtCache(kIdentity).save(file_, pictures_));
    }

    // Draws the same frame with a renderer that takes pictures from `file_`;
    // says how many it had to paint.
    std::uint64_t drawFromFile(Offscreen& out, const std::string& identity = kIdentity) {
        // The result of load is ignored on purpose, since a refused file should simply lead to
        // painting. The cache is declared before the renderer, which is given a pointer to it, so
        // it outlives the renderer.
        app::ArtCache cache(identity);
        cache.load(file_);
        app::Renderer renderer(out.sdl);
        renderer.useArtCache(&cache);
        renderer.draw(host_->engine(), 1.25f);
        SDL_RenderFlush(out.sdl);
        return renderer.artPainted();
    }

    static constexpr const char* kIdentity = "zandri test 1";
    testsupport::TempDir dir_{"zandri-art-cache"};
    // Order matters here: the path is built from dir_, so dir_ must come first. The host is
    // declared later still and is therefore destroyed before the folder it uses.
    std::filesystem::path file_ = dir_.path() / app::ArtCache::kFileName;
    std::unique_ptr<app::AppHost> host_;
    Offscreen fresh_;
    std::vector<std::pair<app::ArtCacheKey, app::SurfacePtr>> pictures_;
};

TEST_F(ArtCacheTest, AFrameFromTheFileIsTheFramePaintedAfresh) {
    Offscreen cached;
    EXPECT_EQ(drawFromFile(cached), 0u) << "every picture of the frame comes from the file";
    EXPECT_TRUE(cached.samePixels(fresh_));

    // Another size, scale, style, text or kind is another picture.
    app::ArtCache cache(kIdentity);
    ASSERT_TRUE(cache.load(file_));
    EXPECT_EQ(cache.size(), pictures_.size());
    for (app::ArtCacheKey::Kind kind : {app::ArtCacheKey::Kind::Art, app::ArtCacheKey::Kind::Text}) {
        const auto it = std::find_if(pictures_.begin(), pictures_.end(),
                                     [&](const auto& p) { return p.first.kind == kind; });
        ASSERT_NE(it, pictures_.end()) << "the title shows pictures and texts";
        const app::ArtCacheKey key = it->first;
        EXPECT_TRUE(cache.find(key));
        // The unary plus turns each lambda into a plain function pointer. Without it every lambda
        // has its own type and the list can't be formed.
        for (auto change :
             {+[](app::ArtCacheKey& k) { k.params[0] += 1; }, +[](app::ArtCacheKey& k) { k.params[3] ^= 1; },
              +[](app::ArtCacheKey& k) { k.unit *= 2; }, +[](app::ArtCacheKey& k) { k.name += "x"; },
              +[](app::ArtCacheKey& k) {
                  k.kind = k.kind == app::ArtCacheKey::Kind::Art ? app::ArtCacheKey::Kind::Text
                                                                 : app::ArtCacheKey::Kind::Art;
              }}) {
            app::ArtCacheKey other = key;
            // Each change alters one field of a fresh copy, so a hit would show that this field is
            // left out of the comparison.
            change(other);
            EXPECT_FALSE(cache.find(other));
        }
    }
}

TEST_F(ArtCacheTest, AnUnusableFileIsPaintedAgainNeverTrusted) {
    const std::vector<char> good = readAll(file_);
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    // Flips a single bit, the least damage a byte can have.
    auto flipped = [&](std::size_t at) {
        std::vector<char> b = good;
        b[at] = static_cast<char>(b[at] ^ 0x40);
        return b;
    };
    std::vector<Case> cases{
        {"empty", {}},
        {"cut inside the header", {good.begin(), good.begin() + 6}},
        {"cut inside the first picture", {good.begin(), good.begin() + static_cast<long>(good.size() / 3)}},
        {"last byte missing", {good.begin(), good.end() - 1}},
        {"bytes after the end",
         [&] {
             auto b = good;
             b.push_back('x');
             return b;
         }()},
        {"another format", flipped(4)},
        {"a picture count too large",
         [&] {
             auto b = good;
             // The offset follows the header layout and must change with it: 12 + 13 characters of
             // identity = 25, and the byte overwritten is number 28.
             const std::size_t at = 12 + std::strlen(kIdentity);
             b[at + 3] = static_cast<char>(0x7f);
             return b;
         }()},
        {"a pixel changed in the last picture", flipped(good.size() - 5)},
    };
    for (const Case& c : cases) {
        writeAll(file_, c.bytes);
        Offscreen out;
        // Any count above zero will do, because how many pictures ahead of the damage are still
        // used is left open. The pixels must match in every case.
        EXPECT_GT(drawFromFile(out), 0u) << c.what;
        EXPECT_TRUE(out.samePixels(fresh_)) << c.what;
    }
    // A file of another program (or build, or font) is not used at all.
    writeAll(file_, good);
    Offscreen other;
    // All pictures are painted again, so not one was taken from a file saved under the other
    // identity.
    EXPECT_EQ(drawFromFile(other, "zandri test 2"), pictures_.size());
    // Nor one larger than the bound, whatever it holds.
    std::vector<char> huge = good;
    // One byte over the bound. The file still begins with a valid one, so its beginning gives no
    // reason to refuse it.
    huge.resize(app::ArtCache::kMaxBytes + 1);
    writeAll(file_, huge);
    app::ArtCache cache(kIdentity);
    EXPECT_FALSE(cache.load(file_));
    EXPECT_FALSE(cache.load(dir_.path() / "no such file"));
}

TEST_F(ArtCacheTest, TheFileStaysWithinItsBound) {
    // As many copies of the largest picture as the bound lets in, and no more.
    std::size_t largest = 0;
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i].second->w * pictures_[i].second->h >
            pictures_[largest].second->w * pictures_[largest].second->h)
            largest = i;
    const auto& [key, surface] = pictures_[largest];
    const int w = surface->w, h = surface->h;
    std::vector<std::pair<app::ArtCacheKey, app::SurfacePtr>> many;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // The division gives the most pictures that could fit if the file held pixels alone. Three
    // more are sure to be too many, whatever the headers take.
    for (std::size_t i = 0; i < app::ArtCache::kMaxBytes / bytes + 3; ++i) {
        app::ArtCacheKey k = key;
        // Gives each copy a key of its own, so the copies count as different pictures.
        k.name += std::to_string(i);
        app::SurfacePtr copy = app::makeSurface(w, h);
        SDL_BlitSurface(surface.get(), nullptr, copy.get(), nullptr);
        many.emplace_back(k, std::move(copy));
    }
    // Saving more than fits still counts as success.
    ASSERT_TRUE(app::ArtCache(kIdentity).save(file_, many));
    EXPECT_LE(std::filesystem::file_size(file_), app::ArtCache::kMaxBytes);
    app::ArtCache cache(kIdentity);
    ASSERT_TRUE(cache.load(file_));
    // Some pictures were left out, and the next check makes sure that the file was not emptied
    // instead.
    EXPECT_LT(cache.size(), many.size());
    EXPECT_GT(cache.size(), 0u);
}

} // namespace
