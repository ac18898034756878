#include "runtime/native/Native.h"

#include <utility>

#include "runtime/tween/Tweener.h"
#include "runtime/common/Installed.h"

namespace rt {

void RecordedNative::showAlert(Alert alert) {
    if (alert.buttons.empty()) alert.buttons = {ALERT_DEFAULT_BUTTON};
    open_ = std::move(alert);
}

void RecordedNative::openUrl(const std::string& url) { urls_.push_back(url); }

bool RecordedNative::press(int index, std::string& error) {
    if (!open_) {
        error = "no alert is open";
        return false;
    }
    if (index < 0 || index >= static_cast<int>(open_->buttons.size())) {
        error = "the open alert has " + std::to_string(open_->buttons.size()) + " button(s)";
        return false;
    }
    auto onButton = std::move(open_->onButton);
    open_.reset();
    if (onButton) onButton(index);
    return true;
}

std::vector<std::string> RecordedNative::takeOpenedUrls() {
    std::vector<std::string> out;
    out.swap(urls_);
    return out;
}

NativeServices& native() { return Installed<NativeServices, RecordedNative>::get(); }
void setNative(NativeServices* services) { Installed<NativeServices, RecordedNative>::set(services); }

}  // namespace rt
