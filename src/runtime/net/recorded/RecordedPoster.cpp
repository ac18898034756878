/*
 * Holds posts in memory under a mutex, and reaches the current poster through Installed.
 */
#include "runtime/common/Installed.h"
#include "runtime/net/Net.h"

namespace rt {

namespace {
constexpr std::size_t kKept = 256;
}

void RecordedPoster::postForm(const std::string& url, const FormFields& fields) {
    std::lock_guard lock(mutex_);
    // The oldest goes first: the 257th post pushes out the 1st.
    if (posts_.size() == kKept) posts_.erase(posts_.begin());
    posts_.push_back({url, fields});
}

std::vector<RecordedPoster::Post> RecordedPoster::takePosts() {
    std::lock_guard lock(mutex_);
    std::vector<Post> out;
    // The swap empties posts_, so each post is handed out once.
    out.swap(posts_);
    return out;
}

HttpPoster& httpPoster() { return Installed<HttpPoster, RecordedPoster>::get(); }
void setHttpPoster(HttpPoster* poster) { Installed<HttpPoster, RecordedPoster>::set(poster); }

}  // namespace rt
