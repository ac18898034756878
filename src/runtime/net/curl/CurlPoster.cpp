/*
 * Posts forms in the background: postForm queues a job and wakes the worker, which turns jobs into
 * easy handles on one multi handle and drives them together until each ends. The mutex guards the
 * queue and the stop flag; the counters are atomic, so they are read without it. The easy handles
 * belong to the worker alone, and the destructor joins it before freeing the multi handle.
 */
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/net/Net.h"

namespace rt {

namespace {

std::once_flag curlReady;

// Claiming the full size tells libcurl the data was taken; a smaller number would end the transfer
// with a write error.
size_t dropAnswer(char*, size_t size, size_t count, void*) { return size * count; }

bool webAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

struct CurlPoster::Impl {
    struct Job {
        std::string url;
        std::string body;
    };

    long timeoutMs = 5000;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<Job> queued;
    bool stopping = false;
    std::atomic<std::size_t> answered{0}, failed{0}, inFlight{0};
    std::thread worker;

    void start(Job job, std::vector<CURL*>& running) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            failed++;
            inFlight--;
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // The size goes first: COPYPOSTFIELDS copies that many bytes at once, which it must, since
        // job is gone when this call returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, job.body.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, dropAnswer);
        curl_multi_add_handle(multi, easy);
        running.push_back(easy);
    }

    // An HTTP error status still comes with CURLE_OK, as CURLOPT_FAILONERROR is not set, so a 404
    // counts as answered.
    void finish(CURL* easy, CURLcode result, std::vector<CURL*>& running) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        std::erase(running, easy);
        (result == CURLE_OK ? answered : failed)++;
        inFlight--;
    }

    void run() {
        std::vector<CURL*> running;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Jobs still queued at this point are never started.
                if (stopping) break;
                while (!queued.empty()) {
                    Job job = std::move(queued.front());
                    queued.pop_front();
                    // Unlocked while the handle is set up, so postForm need not wait for it.
                    lock.unlock();
                    start(std::move(job), running);
                    lock.lock();
                }
            }
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result, running);
            // Woken at once by a new post or by the destructor.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Abandoned: whatever did not end is dropped, as a lost report.
        for (CURL* easy : running) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
    }
};

CurlPoster::CurlPoster(std::chrono::milliseconds timeout) : impl_(std::make_unique<Impl>()) {
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->timeoutMs = static_cast<long>(timeout.count());
    impl_->multi = curl_multi_init();
    // Started last, because run reads multi and timeoutMs without a lock.
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

CurlPoster::~CurlPoster() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Sent after the flag is set, so the woken worker finds it; a wakeup that comes before the
    // poll begins still ends that poll.
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
}

void CurlPoster::postForm(const std::string& url, const FormFields& fields) {
    if (!webAddress(url)) {
        impl_->failed++;
        return;
    }
    // Counted before the worker can see the job: counted later, a job that ended quickly could
    // take the unsigned counter below zero.
    impl_->inFlight++;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queued.push_back({url, formEncode(fields)});
    }
    curl_multi_wakeup(impl_->multi);
}

std::size_t CurlPoster::answered() const { return impl_->answered; }
std::size_t CurlPoster::failed() const { return impl_->failed; }
std::size_t CurlPoster::inFlight() const { return impl_->inFlight; }

}  // namespace rt
