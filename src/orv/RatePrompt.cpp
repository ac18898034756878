/*
 * Offers a rating prompt only when the settings hold a usable store page address, and opens that
 * address in the browser on request.
 */
#include "orv/RatePrompt.h"

#include <iostream>

#include "orv/Settings.h"
#include "runtime/native/Native.h"

namespace orv {

std::unique_ptr<RatePrompt> RatePrompt::create(const Settings& settings, Texts texts, int first, int second,
                                               int third) {
    const std::string page = settings.get("storePageUrl");
    if (page.empty()) return nullptr;
    if (page.rfind("https://", 0) != 0 && page.rfind("http://", 0) != 0) {
        std::cerr << "gloamwick: settings.xml: storePageUrl is not an http or https address; rating is off\n";
        return nullptr;
    }
    auto prompt = std::make_unique<RatePrompt>();
    prompt->appStoreId = settings.get("appStoreId");
    prompt->storePageUrl = page;
    prompt->texts = std::move(texts);
    prompt->settings[0] = first;
    prompt->settings[1] = second;
    prompt->settings[2] = third;
    return prompt;
}

void RatePrompt::rateNow() const { rt::native().openUrl(storePageUrl); }

}  // namespace orv
