#pragma once
// Something decoded from a file's bytes before it is loaded (a clip's library, a
// picture), as work nobody waits for on the async queue's workers (AsyncQueue::runAhead),
// so that the frame its load completes in does not wait for the decoding. A load of the
// same path and bytes while the handle lives claims it and takes the result (waiting on
// the worker if the decoding is under way, or decoding itself if it has not begun); the
// handle keeps nothing after that. Dropping the handle gives up a decoding not taken.
// Main thread, but for take().
//
// Self derives from MadeAhead<Self, Result> and gives
// `static Result decodeBytes(const std::vector<std::uint8_t>&, const std::string& path)`.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/async/AsyncQueue.h"

namespace rt {

template <class Self, class Result>
class MadeAhead {
public:
    static std::shared_ptr<Self> decode(std::string path, std::vector<std::uint8_t> bytes) {
        auto ahead = std::make_shared<Self>(path, std::move(bytes));
        remember(std::move(path), ahead);
        asyncQueue().runAhead([weak = std::weak_ptr<Self>(ahead)] {
            if (auto a = weak.lock()) a->decodeHere();  // given up meanwhile: nothing to do
        });
        return ahead;
    }

    // A result already made from these bytes (kept from an earlier load), to be claimed
    // as a decoding done ahead is.
    static std::shared_ptr<Self> kept(std::string path, std::vector<std::uint8_t> bytes, Result result) {
        auto ahead = std::make_shared<Self>(path, std::move(bytes));
        ahead->result_ = std::move(result);
        ahead->state_ = State::Done;
        std::vector<std::uint8_t>().swap(ahead->bytes_);
        remember(std::move(path), ahead);
        return ahead;
    }

    // The handle decoding this path and these bytes for nobody yet, now claimed by the
    // caller's load; null when there is none.
    static std::shared_ptr<Self> claim(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        auto& m = unclaimed();
        auto [first, last] = m.equal_range(path);
        for (auto it = first; it != last; ++it) {
            std::shared_ptr<Self> ahead = it->second.lock();
            if (!ahead || ahead->claimed_ || ahead->size_ != bytes.size() || ahead->digest_ != digestOf(bytes))
                continue;
            ahead->claimed_ = true;
            m.erase(it);
            return ahead;
        }
        return nullptr;
    }

    // Any thread, once claimed: the result, or the decoding's error thrown.
    Result take() {
        if (!decodeHere()) {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return state_ == State::Done || state_ == State::Taken; });
        }
        std::lock_guard lock(mutex_);
        state_ = State::Taken;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        return std::exchange(result_, Result{});
    }

    MadeAhead(std::string path, std::vector<std::uint8_t> bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)), size_(bytes_.size()), digest_(digestOf(bytes_)) {}

private:
    enum class State { Waiting, Decoding, Done, Taken };

    static std::size_t digestOf(const std::vector<std::uint8_t>& bytes) {
        return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Main thread: the handles not yet claimed, by path.
    static std::multimap<std::string, std::weak_ptr<Self>>& unclaimed() {
        static std::multimap<std::string, std::weak_ptr<Self>> m;
        return m;
    }

    static void remember(std::string path, const std::shared_ptr<Self>& ahead) {
        auto& m = unclaimed();
        std::erase_if(m, [](const auto& entry) { return entry.second.expired(); });
        m.emplace(std::move(path), ahead);
    }

    // Decodes unless another thread has begun; true when this call decoded.
    bool decodeHere() {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Waiting) return false;
            state_ = State::Decoding;
        }
        Result r{};
        std::exception_ptr e;
        try {
            r = Self::decodeBytes(bytes_, path_);
        } catch (...) {
            e = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            result_ = std::move(r);
            error_ = e;
            state_ = State::Done;
            std::vector<std::uint8_t>().swap(bytes_);
        }
        done_.notify_all();
        return true;
    }

    const std::string path_;
    std::vector<std::uint8_t> bytes_;  // let go once decoded
    const std::size_t size_, digest_;
    bool claimed_ = false;  // main thread
    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    Result result_{};
    std::exception_ptr error_;
};

}  // namespace rt
