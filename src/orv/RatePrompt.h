#pragma once
// The rate-this-app prompt. Here it is supported where the book names its store page
// (the setting "storePageUrl", an http or https address): rating opens that page in the
// browser. The prompt's texts and its three numbers are kept for a platform prompt
// that asks by itself; this one never asks unbidden.
#include <memory>
#include <string>

namespace orv {

class Settings;

class RatePrompt {
public:
    struct Texts {
        std::string title, message, rateButton, laterButton, neverButton;
    };

    // Nothing when the platform has no prompt to offer (no store page set).
    static std::unique_ptr<RatePrompt> create(const Settings& settings, Texts texts, int first, int second, int third);

    std::string appStoreId;
    std::string storePageUrl;
    Texts texts;
    int settings[3] = {0, 0, 0};

    // Opens the store's rating page now.
    void rateNow() const;
    // Told at every activation of the app.
    void appLaunched() { ++launches; }
    int launches = 0;
};

}  // namespace orv
