#pragma once
// Usage reports to the makers' tracking endpoint: one form POST per event, signed with
// a digest of the run's identifier, a private key and the time. Nothing waits for the
// answer and nothing depends on it.
//
// The endpoint's address and the private key are the book's settings ("trackingUrl",
// "trackingKey"); with no address nothing is sent. The key goes into the digest only:
// it is never sent, logged, shown or kept in a report.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/net/Net.h"

namespace orv {

class Settings;

class Tracking {
public:
    // The identity of this run, filled once by the shell before any report.
    static inline std::string idsession;
    static inline std::string app;
    static inline std::string version;
    static inline std::string os;

    // The endpoint and key from the book's settings. An address that is not http(s)
    // is refused (one line, without the address) and reports stay off.
    static void configure(const Settings& settings);
    static void configure(const std::string& endpointAddress, const std::string& privateKey);

    static void sendData(const std::string& event, const std::string& appclass = "", const std::string& value = "",
                         const std::string& comments = "");

    // The ten fields of a report made at `keyMs` (milliseconds since 1970, UTC).
    static rt::FormFields reportFields(const std::string& event, const std::string& appclass,
                                       const std::string& value, const std::string& comments, std::int64_t keyMs);

    // A run identifier from a uniform fraction in [0, 1): ceil(fraction * 1e16) in decimal.
    static std::string sessionIdFrom(double fraction);

    // What the app reported since the last call, for the robot: no key, no digest.
    struct Report {
        std::string event, appclass, value;
        bool sent = false;  // handed to the network (an endpoint is set)
    };
    static std::vector<Report> takeReports();

    // The clock of `key`; tests set their own.
    static inline std::function<std::int64_t()> clock;

private:
    static inline std::string endpoint_;
    static inline std::string privateKey_;
    static inline std::vector<Report> reports_;
};

}  // namespace orv
