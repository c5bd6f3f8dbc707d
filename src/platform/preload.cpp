// Decoding ahead on worker threads. The workers only read files and run the
// pure decoders; they touch no game state and print nothing. They first list
// the folders and read every file, listing each by a hash of its bytes, and
// only then decode. A loader waits while its bytes may still be read (which
// is quick), so a file of a preloaded folder is always found: finished, being
// decoded by a worker (it waits), or still queued (it decodes it itself).
#include "platform/files_local.h"
#include "platform/gfx_local.h"
#include "platform/preload_local.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace plat {

namespace {

namespace fs = std::filesystem;

enum class Kind { Image, Sound };

struct Entry {
    Kind kind;
    std::vector<uint8_t> bytes;
    enum class State { Queued, Decoding, Done, Failed } state = State::Queued;
    TPixmap pixmap;
    bool hadAlpha = false;
    detail::PcmData pcm;
};
using EntryPtr = std::shared_ptr<Entry>;

struct Job {
    fs::path path;
    bool folder = false;
    bool recursive = false;
};

struct Preload {
    std::mutex lock;
    std::condition_variable changed; // work queued, reading or an entry finished, or the end
    std::deque<Job> toRead;          // folders to list and files to read
    int reading = 0;                 // of those, queued or under way
    std::deque<EntryPtr> toDecode;
    std::unordered_multimap<size_t, EntryPtr> entries;
    std::vector<std::thread> workers;
    bool stopping = false;
};

// Never destroyed: an exit handler may still end it.
Preload& preload()
{
    static Preload* const instance = new Preload;
    return *instance;
}

size_t hashOf(const std::vector<uint8_t>& bytes)
{
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Kind> kindOf(const fs::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tga")
        return Kind::Image;
    if (ext == ".ogg")
        return Kind::Sound;
    return std::nullopt;
}

void listFolder(Preload& p, const Job& job)
{
    std::vector<Job> found;
    std::error_code ec;
    for (fs::directory_iterator it(job.path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) {
            // Linked folders are left out: a link back up would never end.
            if (job.recursive && !it->is_symlink(ec))
                found.push_back({it->path(), true, true});
        } else if (it->is_regular_file(ec) && kindOf(it->path())) {
            found.push_back({it->path(), false, false});
        }
    }
    std::lock_guard guard(p.lock);
    p.toRead.insert(p.toRead.end(), found.begin(), found.end());
    p.reading += static_cast<int>(found.size());
}

void readFile(Preload& p, const fs::path& path)
{
    auto entry = std::make_shared<Entry>();
    entry->kind = *kindOf(path);
    if (!detail::readNativeFile(path.string(), entry->bytes))
        return;
    const size_t hash = hashOf(entry->bytes);
    std::lock_guard guard(p.lock);
    p.entries.emplace(hash, entry);
    p.toDecode.push_back(entry);
}

// Decodes an entry that the caller has marked as decoding, outside the lock.
void decode(Preload& p, Entry& entry)
{
    bool ok = false;
    try {
        if (entry.kind == Kind::Image) {
            ok = detail::decodeImageNow(entry.bytes, entry.pixmap, entry.hadAlpha);
        } else if (auto pcm = detail::decodeOgg(entry.bytes)) {
            entry.pcm = std::move(*pcm);
            ok = true;
        }
    } catch (...) {
        ok = false; // out of memory: the loader tries again and fails as it always would
    }
    std::lock_guard guard(p.lock);
    entry.state = ok ? Entry::State::Done : Entry::State::Failed;
    p.changed.notify_all();
}

void work(Preload& p)
{
    for (;;) {
        std::unique_lock guard(p.lock);
        p.changed.wait(guard, [&] { return p.stopping || !p.toRead.empty() || !p.toDecode.empty(); });
        if (p.stopping)
            return;
        if (!p.toRead.empty()) {
            const Job job = std::move(p.toRead.front());
            p.toRead.pop_front();
            guard.unlock();
            if (job.folder)
                listFolder(p, job);
            else
                readFile(p, job.path);
            guard.lock();
            --p.reading;
            p.changed.notify_all();
            continue;
        }
        const EntryPtr entry = std::move(p.toDecode.front());
        p.toDecode.pop_front();
        if (entry->state != Entry::State::Queued)
            continue; // a loader took it
        entry->state = Entry::State::Decoding;
        guard.unlock();
        decode(p, *entry);
    }
}

// The finished entry of this kind with these bytes; null when there is none.
EntryPtr finished(Kind kind, const std::vector<uint8_t>& bytes)
{
    Preload& p = preload();
    const size_t hash = hashOf(bytes);
    std::unique_lock guard(p.lock);
    for (;;) {
        const auto [from, to] = p.entries.equal_range(hash);
        const auto it = std::find_if(from, to, [&](const auto& e) {
            return e.second->kind == kind && e.second->bytes == bytes;
        });
        if (it != to) {
            const EntryPtr entry = it->second;
            if (entry->state == Entry::State::Queued) {
                entry->state = Entry::State::Decoding;
                guard.unlock();
                decode(p, *entry);
                guard.lock();
            }
            p.changed.wait(guard, [&] { return entry->state != Entry::State::Decoding; });
            return entry->state == Entry::State::Done ? entry : nullptr;
        }
        // Not read (yet): the file may still be on its way.
        if (p.reading == 0)
            return nullptr;
        p.changed.wait(guard);
    }
}

} // namespace

namespace detail {

bool preloadedImage(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha)
{
    const EntryPtr entry = finished(Kind::Image, bytes);
    if (!entry)
        return false;
    out = entry->pixmap;
    hadAlpha = entry->hadAlpha;
    return true;
}

std::optional<PcmData> preloadedSound(const std::vector<uint8_t>& bytes)
{
    const EntryPtr entry = finished(Kind::Sound, bytes);
    if (!entry)
        return std::nullopt;
    return entry->pcm;
}

} // namespace detail

void preloadFolder(const String& folder, bool recursive)
{
    Preload& p = preload();
    std::error_code ec;
    // Absolute now: the game changes the working folder while it loads layouts.
    const fs::path path = fs::absolute(detail::nativePath(folder), ec);
    if (ec)
        return;
    detail::gl::holdUploads(true);
    std::lock_guard guard(p.lock);
    p.toRead.push_back({path, true, recursive});
    ++p.reading;
    p.changed.notify_all();
    if (!p.workers.empty())
        return;
    static const bool endsAtExit = std::atexit(endPreload) == 0;
    (void)endsAtExit;
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
    try {
        for (unsigned i = 0; i < count; ++i)
            p.workers.emplace_back(work, std::ref(p));
    } catch (const std::system_error&) {
        // Fewer workers, or none: then nothing is waited for and loads decode as ever.
        if (p.workers.empty()) {
            p.toRead.clear();
            p.reading = 0;
        }
    }
}

void endPreload()
{
    Preload& p = preload();
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(p.lock);
        p.stopping = true;
        workers.swap(p.workers);
        p.changed.notify_all();
    }
    for (std::thread& t : workers)
        t.join();
    {
        std::lock_guard guard(p.lock);
        p.toRead.clear();
        p.reading = 0;
        p.toDecode.clear();
        p.entries.clear();
        p.stopping = false;
    }
    detail::gl::holdUploads(false);
    detail::gl::uploadWaitingImages();
    // The decoded pictures were many large blocks; hand their memory back.
    if (!workers.empty())
        malloc_trim(0);
}

} // namespace plat
