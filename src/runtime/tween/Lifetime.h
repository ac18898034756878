#pragma once
// A token an object holds so that work scheduled on its behalf (tweens, delayed
// calls, load completions) is dropped, never run, once the object is gone.
#include <memory>

namespace rt {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    // A copy is a different object with its own lifetime.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<void> token() const { return token_; }
    // Ends the current token early (everything scheduled so far is dropped) and starts a new one.
    void renew() { token_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace rt
