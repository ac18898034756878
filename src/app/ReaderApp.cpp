/*
 * Runs the book under a host. start() installs the native services and the HTTP poster, then
 * builds the main object on the stage; stop() takes them down in the opposite order. A failure,
 * whether thrown while building or reported later through onFatalError, goes into error_ and on to
 * showError(), which replaces the book with an error screen. describeState() and robotCommand()
 * work from the same members and cope with a missing main object. recorded_ is set in headless
 * runs only, and the alert, link and share parts of the state depend on it.
 */
#include "app/ReaderApp.h"

#include <iostream>

#include "ORVENG.h"
#include "app/ErrorScreen.h"
#include "runtime/files/FileError.h"
#include "orv/StatusJson.h"
#include "runtime/common/Utf8.h"
#include "orv/Tracking.h"
#include "runtime/native/Native.h"
#include "runtime/net/Net.h"
#include "runtime/tween/Tweener.h"

namespace app {

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members hold, and deleting them needs the full definitions.
ReaderApp::ReaderApp() = default;
ReaderApp::~ReaderApp() = default;

void ReaderApp::start(rt::Stage& stage, const rt::HostOptions& options) {
    if (options.headless) {
        auto recorded = std::make_unique<rt::RecordedNative>();
        // Taken before ownership moves to native_, which knows only the base type. recorded_ owns
        // nothing and is valid just as long as native_ holds this object.
        recorded_ = recorded.get();
        native_ = std::move(recorded);
        // Sharing by address is the desktop's: the robot offers it under that platform only.
        recorded_->offerDesktopSharing(options.platform == rt::DevicePlatform::Desktop);
        // The robot's runs repeat and stay on this machine: reports are kept, not sent.
        poster_ = std::make_unique<rt::RecordedPoster>();
    } else {
        native_ = rt::makeDesktopNative();
        poster_ = std::make_unique<rt::CurlPoster>();
    }
    // The runtime receives raw pointers to objects owned here. They are set before the main object
    // is built, so its constructor already finds them in place.
    rt::setNative(native_.get());
    rt::setHttpPoster(poster_.get());
    stage_ = &stage;
    try {
        orveng_ = std::make_unique<ORVENG>(stage);
    } catch (const rt::FileError& e) {
        // A file the book cannot start without is missing or broken: say which. What it
        // quotes of a damaged file need not be text.
        error_ = rt::utf8::sanitized(e.what());
    } catch (const std::exception& e) {
        error_ = rt::utf8::sanitized(e.what());
    }
    if (!error_.empty()) {
        // The failure is not rethrown: the host gets a normal return, with the message on the
        // stage and under "error" in the state.
        std::cerr << "gloamwick: the book cannot be opened: " << error_ << "\n";
        showError();
        return;
    }
    orveng_->onFatalError = [this](const std::string& why) {
        // Not from inside the main object's own call: it is taken down at the next frame.
        rt::tweens().delayedCall(0, [this, why] {
            error_ = rt::utf8::sanitized(why);
            showError();
        }, lifetime_.token());
    };
}

// Expects error_ and stage_ to be set. The main object is destroyed while the stage still has its
// children, then whatever remains is cleared. From here on orveng_ is null, which also turns off
// the `store` commands.
void ReaderApp::showError() {
    orveng_.reset();
    stage_->removeChildren();
    errorScreen_ = makeErrorScreen(stage_->stageWidth(), stage_->stageHeight(), error_);
    stage_->addChild(errorScreen_);
}

void ReaderApp::stop() {
    // Comes first because a fatal-error call queued in start() holds a token of the old lifetime
    // and must not run showError() on a stopped app.
    lifetime_.renew();
    orveng_.reset();
    if (errorScreen_) errorScreen_->removeFromParent();
    errorScreen_ = nullptr;
    error_.clear();
    // The runtime's pointer is cleared before the object is freed, so it never dangles; the poster
    // below follows the same order.
    rt::setNative(nullptr);
    native_.reset();
    rt::setHttpPoster(nullptr);
    poster_.reset();
    recorded_ = nullptr;
}

void ReaderApp::describeState(rt::Json& state) {
    if (!error_.empty()) state["error"] = error_;
    // Without a main object the state holds "error" at most; none of the keys below are written.
    if (!orveng_) return;
    orveng_->describeState(state);
    state["events"] = orveng_->takeEvents();
    if (recorded_) {
        const rt::Alert* alert = recorded_->openAlert();
        // With no alert open the key is still written, as JSON null.
        state["alert"] = alert ? rt::Json{{"title", alert->title}, {"message", alert->message}, {"buttons", alert->buttons}}
                               : rt::Json(nullptr);
        state["openedUrls"] = recorded_->takeOpenedUrls();
        rt::Json shares = rt::Json::array();
        for (const auto& s : recorded_->takeShares()) {
            rt::Json share = {{"channel", s.channel}};
            // An email share carries subject, recipients and html; any other channel carries a
            // link instead. Message and picture go with both.
            if (s.channel == "email") {
                share["subject"] = s.subject;
                share["recipients"] = s.recipients;
                share["html"] = s.html;
            } else {
                share["link"] = s.link;
            }
            share["message"] = s.message;
            share["picture"] = s.picture;
            shares.push_back(share);
        }
        state["shares"] = shares;
    }
    rt::Json tracking = rt::Json::array();
    for (const auto& r : orv::Tracking::takeReports())
        tracking.push_back({{"event", r.event}, {"appclass", r.appclass}, {"value", r.value}, {"sent", r.sent}});
    state["tracking"] = tracking;
}

// Returns whether the command belongs to the reader. A malformed `alert` or `store` still returns
// true, with `error` filled in; false means the words were not handled here, as with `alert` in a
// windowed run.
bool ReaderApp::robotCommand(const std::vector<std::string>& words, const std::string& line, std::string& error) {
    if (!words.empty() && words[0] == "alert" && recorded_) {
        if (words.size() != 2) {
            error = "expected `alert N`";
            return true;
        }
        try {
            // std::stoi throws on text that does not start with a number and on one too large for
            // an int; both end in the message below.
            recorded_->press(std::stoi(words[1]), error);
        } catch (const std::exception&) {
            error = "alert: not a button number: " + words[1];
        }
        return true;
    }
    if (words.empty() || words[0] != "store" || !orveng_) return false;
    orv::Status& status = *orveng_->status;
    if (words.size() == 2 && words[1] == "clear") {
        status.removeAll();
        return true;
    }
    if (words.size() >= 4 && words[1] == "set") {
        // The value is the rest of the line after the key, as JSON.
        const auto keyAt = line.find(words[2], line.find("set") + 3);
        // Cut from the raw line because the words have lost their spacing. For `store set page 5`,
        // "set" is at 6, the key search starts at 9 and finds "page" at 10, and the JSON is what
        // follows from 14. Starting past "set" lets a key that is itself called "set" be found.
        const std::string json = line.substr(keyAt + words[2].size());
        try {
            // Parsing and conversion finish before setValue() is entered, so bad JSON leaves the
            // store untouched.
            status.setValue(words[2], orv::storeValueFromJson(words[2], rt::Json::parse(json)));
        } catch (const std::exception& e) {
            error = "store set " + words[2] + ": " + e.what();
        }
        return true;
    }
    error = "expected `store set KEY JSON` or `store clear`";
    return true;
}

std::unique_ptr<rt::App> makeReaderApp() { return std::make_unique<ReaderApp>(); }

}  // namespace app
