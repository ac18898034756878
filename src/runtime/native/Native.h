#pragma once
// The platform's own services: alert dialogs, opening a web or mail address in the
// system's program for it, and social sharing. Answers come back on the main thread at a later frame, never
// inside the call that asked.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/native/Sharing.h"

namespace rt {

struct Alert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;     // one or two; none: the platform's own OK button
    std::function<void(int)> onButton;    // the index of the button pressed
};

inline constexpr const char* ALERT_DEFAULT_BUTTON = "OK";

class NativeServices {
public:
    virtual ~NativeServices() = default;
    virtual void showAlert(Alert alert) = 0;
    // http, https and mailto addresses only; anything else is refused with one line.
    virtual void openUrl(const std::string& url) = 0;
    // The social-sharing service; nullptr where the platform offers none.
    virtual SharingService* sharing() { return nullptr; }
};

// Whether an address is one openUrl hands on.
bool openableAddress(const std::string& url);

// What a composer was asked to send, as the robot shows it.
struct ShareRecord {
    std::string channel;  // "email", "facebook", "twitter", "sms"
    std::string subject;  // e-mail
    std::vector<std::string> recipients;
    std::string message;  // the e-mail body or the post's text
    bool html = false;
    std::string link;
    bool picture = false;
};

// Headless: an alert stays open until press(); opened addresses are recorded. With
// desktop sharing offered, the composers build the desktop's addresses and record
// them as opened, and what each was asked to send.
class RecordedNative : public NativeServices {
public:
    RecordedNative();
    ~RecordedNative() override;
    void showAlert(Alert alert) override;
    void openUrl(const std::string& url) override;
    SharingService* sharing() override { return sharing_.get(); }
    void offerDesktopSharing(bool offer);

    const Alert* openAlert() const { return open_ ? &*open_ : nullptr; }
    // Presses button `index` of the open alert; false (with the reason) when it cannot.
    bool press(int index, std::string& error);
    std::vector<std::string> takeOpenedUrls();
    std::vector<ShareRecord> takeShares();

private:
    class Recording;
    std::optional<Alert> open_;
    std::vector<std::string> urls_;
    std::vector<ShareRecord> shares_;
    std::unique_ptr<SharingService> sharing_;
};

// A window's desktop: SDL's message box, the desktop's opener for addresses, and
// sharing through those addresses when the platform is the desktop.
std::unique_ptr<NativeServices> makeDesktopNative();

NativeServices& native();        // a recorded one until an app installs another
void setNative(NativeServices* services);

}  // namespace rt
