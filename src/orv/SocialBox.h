#pragma once
// The share box: rate the book in its store, or send a prepared message by e-mail,
// SMS, Facebook or Twitter through the platform's sharing service. A channel the
// platform lacks says so in an alert and the box stays open; every composer opened,
// and how it ended, is reported to usage tracking.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/ButtonBox.h"
#include "orv/EventData.h"
#include "runtime/native/Sharing.h"

namespace orv {

class Content;
class Device;

class SocialBox {
public:
    SocialBox(double width, double height, rt::Stage* stage, Content* bookContent, Device* device);

    double width, height;
    rt::Stage* stage;
    Content* bookContent;
    Device* device;
    EventsCallback eventsCallback;  // the shell's, set right after construction
    // The share picture's web address, for the Android Facebook dialog (a setting).
    std::string sharePictureUrl;
    ButtonBox box;
    rt::SpritePtr& containerSocial = box.dimmer;
    rt::SpritePtr& subcontainer = box.subcontainer;
    std::vector<SocialButtonPtr>& buttons = box.buttons;
    std::vector<std::string>& labels = box.labels;

    void changeLabelButton(int index, const std::string& label);
    void show(bool _show);
    void close() { show(false); }

    void emailcomposer();
    void smscomposer();
    void facebookcomposer();
    void twittercomposer();

private:
    void missingChannel(const std::string& channelName);
    // Closes the box and opens the channel's composer with sentence `sentence` and the
    // book's link, or says the channel is missing.
    void postComposer(rt::SocialChannel channel, const std::string& channelName, const std::string& appclass,
                      const std::string& sentence);
    static std::function<void(const std::string&, const std::string&)> reportOutcome(const std::string& appclass);
};

}  // namespace orv
