/*
 * Decodes clip libraries on one background thread before their load asks for them. decode() makes
 * a handle, lists it by path and queues it; claim() finds it again for the same path and bytes,
 * and take() hands over the library. The list and the queue hold weak pointers, so dropping the
 * returned handle gives up a decoding not yet begun. Each handle's state, under its own mutex,
 * decides whether the thread or take() does the decoding.
 */
#include "runtime/clip/ClipAhead.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace rt {

namespace {
std::size_t digestOf(const std::vector<std::uint8_t>& bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
}  // namespace

struct ClipAhead::Impl {
    enum class State { Waiting, Decoding, Done, Taken };
    // size and digest read the member bytes, already filled because members are initialised in
    // declaration order; b is moved from by then. They stay for claim() to compare after the bytes
    // are let go.
    Impl(std::string p, std::vector<std::uint8_t> b)
        : path(std::move(p)), bytes(std::move(b)), size(bytes.size()), digest(digestOf(bytes)) {}
    const std::string path;
    std::vector<std::uint8_t> bytes;  // let go once decoded
    const std::size_t size, digest;
    bool claimed = false;  // main thread
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Waiting;
    std::shared_ptr<const ClipLibrary> library;
    std::exception_ptr error;

    // Decodes unless another thread has begun; true when this call decoded.
    bool decodeHere() {
        {
            std::lock_guard lock(mutex);
            if (state != State::Waiting) return false;
            // Marks the work as begun, so the decoding below can read bytes without the lock and
            // nobody decodes twice.
            state = State::Decoding;
        }
        std::shared_ptr<const ClipLibrary> lib;
        std::exception_ptr e;
        try {
            lib = loadClipLibrary(bytes, path);
        } catch (...) {
            e = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            library = std::move(lib);
            error = e;
            state = State::Done;
            // Swapping with an empty vector gives the memory back; clear() would keep the
            // capacity.
            std::vector<std::uint8_t>().swap(bytes);
        }
        done.notify_all();
        return true;
    }
};

// One thread for every decoding ahead, in the order asked: what is decoded ahead is
// wanted pages later, not at once.
class ClipAheadThread {
public:
    static ClipAheadThread& get() {
        static ClipAheadThread t;
        return t;
    }
    void add(const ClipAheadPtr& ahead) {
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(ahead);
            if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        }
        wake_.notify_one();
    }
    ~ClipAheadThread() {
        {
            std::lock_guard lock(mutex_);
            // Handles still waiting are left undecoded; a decoding under way ends before join()
            // returns.
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            ClipAheadPtr next = waiting_.front().lock();  // given up meanwhile: nothing to do
            waiting_.pop_front();
            if (!next) continue;
            lock.unlock();
            next->impl_->decodeHere();
            // Let go before locking again: this may be the last owner, and the handle would then
            // be destroyed with the queue's mutex held.
            next.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<ClipAhead>> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

namespace {
// Main thread: the handles not yet claimed, by path.
std::multimap<std::string, std::weak_ptr<ClipAhead>>& unclaimed() {
    static std::multimap<std::string, std::weak_ptr<ClipAhead>> m;
    return m;
}
}  // namespace

ClipAhead::ClipAhead(std::string path, std::vector<std::uint8_t> bytes)
    : impl_(std::make_unique<Impl>(std::move(path), std::move(bytes))) {}

ClipAhead::~ClipAhead() = default;

ClipAheadPtr ClipAhead::decode(std::string path, std::vector<std::uint8_t> bytes) {
    auto ahead = std::make_shared<ClipAhead>(path, std::move(bytes));
    auto& m = unclaimed();
    // Entries of dropped handles go here, so the map does not keep growing with them.
    std::erase_if(m, [](const auto& entry) { return entry.second.expired(); });
    m.emplace(std::move(path), ahead);
    ClipAheadThread::get().add(ahead);
    return ahead;
}

ClipAheadPtr ClipAhead::claim(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    auto& m = unclaimed();
    auto [first, last] = m.equal_range(path);
    for (auto it = first; it != last; ++it) {
        ClipAheadPtr ahead = it->second.lock();
        if (!ahead) continue;
        const Impl& a = *ahead->impl_;
        // One path may be listed several times with different bytes, so the search goes on past a
        // mismatch.
        if (a.claimed || a.size != bytes.size() || a.digest != digestOf(bytes)) continue;
        ahead->impl_->claimed = true;
        m.erase(it);
        return ahead;
    }
    return nullptr;
}

std::shared_ptr<const ClipLibrary> ClipAhead::take() {
    // Waiting: decoded right here, and the thread later finds nothing to do. Decoding: waits for
    // the end. Done: goes straight on. A second take() finds Taken and returns null.
    if (!impl_->decodeHere()) {
        std::unique_lock lock(impl_->mutex);
        impl_->done.wait(lock, [this] { return impl_->state == Impl::State::Done || impl_->state == Impl::State::Taken; });
    }
    std::lock_guard lock(impl_->mutex);
    impl_->state = Impl::State::Taken;
    if (impl_->error) std::rethrow_exception(std::exchange(impl_->error, nullptr));
    return std::exchange(impl_->library, nullptr);
}

}  // namespace rt
