/*
 * Records each reported event in a bounded list and, once an address has been accepted, also posts
 * it as a signed form. All state is static, so the whole process shares one address, one key and
 * one list. An event reported before configure() has accepted an address is only recorded, marked
 * as not sent, and is not posted later.
 */
#include "orv/Tracking.h"

#include <chrono>
#include <cmath>
#include <iostream>

#include "orv/Settings.h"

namespace orv {

namespace {

constexpr std::size_t kReportsKept = 256;  // the robot takes them every state line

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void Tracking::configure(const Settings& settings) {
    configure(settings.get("trackingUrl"), settings.get("trackingKey"));
}

void Tracking::configure(const std::string& endpointAddress, const std::string& privateKey) {
    // Cleared first, so an empty or refused address also switches off an endpoint set by an
    // earlier call.
    endpoint_.clear();
    privateKey_ = privateKey;
    if (endpointAddress.empty()) return;
    if (endpointAddress.rfind("http://", 0) != 0 && endpointAddress.rfind("https://", 0) != 0) {
        std::cerr << "gloamwick: settings.xml: trackingUrl is not an http or https address; usage reports are off\n";
        return;
    }
    endpoint_ = endpointAddress;
}

rt::FormFields Tracking::reportFields(const std::string& event, const std::string& appclass,
                                      const std::string& value, const std::string& comments, std::int64_t keyMs) {
    const std::string key = std::to_string(keyMs);
    return {{"idsession", idsession},
            {"key", key},
            {"hash", rt::md5Hex(idsession + privateKey_ + key)},
            {"app", app},
            {"os", os},
            {"version", version},
            {"appclass", appclass},
            {"event", event},
            {"value", value},
            {"comments", comments}};
}

void Tracking::sendData(const std::string& event, const std::string& appclass, const std::string& value,
                        const std::string& comments) {
    const bool sending = !endpoint_.empty();
    // At 256 entries the oldest one goes, so the list stays bounded when takeReports() is not
    // called.
    if (reports_.size() == kReportsKept) reports_.erase(reports_.begin());
    reports_.push_back({event, appclass, value, sending});
    if (!sending) return;
    rt::httpPoster().postForm(endpoint_, reportFields(event, appclass, value, comments, clock ? clock() : nowMs()));
}

std::string Tracking::sessionIdFrom(double fraction) {
    // A fraction of 0.5 gives "5000000000000000" and 0 gives "0"; there is no padding, so the
    // length varies.
    const double id = std::ceil(fraction * 10000000000000000.0);
    return std::to_string(static_cast<unsigned long long>(id));
}

std::vector<Tracking::Report> Tracking::takeReports() {
    std::vector<Report> out;
    out.swap(reports_);
    return out;
}

}  // namespace orv
