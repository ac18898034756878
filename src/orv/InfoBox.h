#pragma once
// The credits and web box the map's information button opens: buttons to the credits,
// to the book's web site, and back. The web site's address is the book's setting
// "webSiteUrl"; without one the web button closes the box and opens nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/ButtonBox.h"

namespace orv {

class Content;
class Device;
class Status;

class InfoBox {
public:
    // `showCredits` asks the story map for its credits (the map lives above this layer).
    InfoBox(double width, double height, rt::Stage* stage, Content* bookContent, std::function<void()> showCredits,
            Status* status, Device* device, std::string webSiteUrl);

    double width, height;
    rt::Stage* stage;
    Content* bookContent;
    Device* device;
    Status* status;
    std::function<void()> showCredits;
    ButtonBox box;
    rt::SpritePtr& containerInfo = box.dimmer;
    rt::SpritePtr& subcontainer = box.subcontainer;
    std::vector<SocialButtonPtr>& buttons = box.buttons;
    std::vector<std::string>& labels = box.labels;

    void show(bool _show);
    void close() { show(false); }

private:
    std::string webSiteUrl_;
};

}  // namespace orv
