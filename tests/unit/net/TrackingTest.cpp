// Usage reports: the ten fields and their digest as a real HTTP peer on this machine
// receives them, and a network that refuses or never answers leaving the caller free.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "orv/Tracking.h"
#include "runtime/net/Net.h"
#include "unit/net/LoopbackServer.h"

namespace {

using nettest::LoopbackServer;
using orv::Tracking;

constexpr const char* kKey = "k3yK3yk3y01";

// Undoes form encoding one byte at a time. An escape needs two characters after the percent sign,
// so "%41" gives "A" while a cut-off "%4" is copied as it stands. The two characters are expected
// to be hex digits.
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

// Field names in order of arrival, and the values by name.
std::pair<std::vector<std::string>, std::map<std::string, std::string>> parseForm(const std::string& body) {
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    // The bound includes body.size() so that an empty last piece is still seen: a trailing "&"
    // adds an empty name instead of vanishing. For "a=1&b=" the pieces end at 3 and 6, and start
    // becomes 7, past the size of 6, which ends the loop.
    while (start <= body.size()) {
        const auto end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const auto eq = pair.find('=');
        // Decoding comes after the split, so an escaped & or = inside a value can't be taken for a
        // separator. Without an equals sign the whole piece is the name.
        const std::string name = percentDecoded(pair.substr(0, eq));
        names.push_back(name);
        values[name] = eq == std::string::npos ? "" : percentDecoded(pair.substr(eq + 1));
        start = end + 1;
    }
    return {names, values};
}

// Bounded: a condition that never comes true fails the test instead of hanging it.
template <class F>
bool eventually(F condition) {
    // Up to 1000 waits of 10 ms give the condition about ten seconds, and it is checked once more
    // after the last wait.
    for (int i = 0; i < 1000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// Tracking keeps its state in statics shared by all tests, so the fixture sets the identity and
// the clock to known values before each test and clears the endpoint, key, clock and poster
// afterwards. The digest expectations depend on session "1234" and time 1000.
class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracking::idsession = "1234";
        Tracking::app = "org.gloamwick.book";
        Tracking::os = "DESKTOP";
        Tracking::version = "1.2.3";
        Tracking::clock = [] { return std::int64_t{1000}; };
        // Drains reports left by an earlier test, since later checks count them exactly.
        Tracking::takeReports();
    }
    void TearDown() override {
        rt::setHttpPoster(nullptr);
        Tracking::configure("", "");
        Tracking::clock = nullptr;
    }
};

TEST_F(TrackingTest, TheDigestJoinsRunKeyAndTimeInThatOrder) {
    Tracking::configure("", kKey);
    // Picks the hash out of the report's fields. A missing field gives an empty string, which the
    // comparison with the fixed digest below would reject.
    const auto hashAt = [](const char* event, std::int64_t ms) {
        for (const auto& [name, value] : Tracking::reportFields(event, "", "", "", ms))
            if (name == "hash") return value;
        return std::string();
    };
    // md5("1234" + "k3yK3yk3y01" + "1000"), worked out beside the code.
    EXPECT_EQ(hashAt("RATE_APP", 1000), "17e7489086f905050c94a33b7815fb4f");
    // Same millisecond, same digest, whatever the event; another millisecond, another.
    EXPECT_EQ(hashAt("ORVEvent", 1000), hashAt("RATE_APP", 1000));
    EXPECT_NE(hashAt("RATE_APP", 1001), hashAt("RATE_APP", 1000));
}

// Worked through: 0.5 times 10^16 is 5000000000000000, and 1e-16 gives 1. The last bound is 17
// characters because 10^16 itself has 17 digits, which leaves room for a fraction just under one
// to round up.
TEST_F(TrackingTest, SessionIdIsTheCeilingOfTheFractionTimesTenToTheSixteen) {
    EXPECT_EQ(Tracking::sessionIdFrom(0.5), "5000000000000000");
    EXPECT_EQ(Tracking::sessionIdFrom(1e-16), "1");
    EXPECT_EQ(Tracking::sessionIdFrom(0.0), "0");
    EXPECT_LE(Tracking::sessionIdFrom(0.9999999999999999).size(), 17u);
}

TEST_F(TrackingTest, ALoopbackEndpointReceivesExactlyTheTenFields) {
    // Declared before the poster so that it is destroyed after it, and the poster has a live peer
    // for as long as it exists.
    LoopbackServer server(LoopbackServer::Mode::Answer);
    rt::CurlPoster poster(std::chrono::seconds(5));
    rt::setHttpPoster(&poster);
    Tracking::configure(server.url("/orv/registrar.php"), kKey);

    Tracking::sendData("ORVEvent", "emailcomposer", "OPEN & more");
    const auto requests = server.waitForRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 can only match at the start, so this tests the whole request line as a
    // prefix.
    EXPECT_EQ(requests[0].head.rfind("POST /orv/registrar.php HTTP/1.1\r\n", 0), 0u) << requests[0].head;
    EXPECT_NE(requests[0].head.find("application/x-www-form-urlencoded"), std::string::npos);

    auto [names, values] = parseForm(requests[0].body);
    // Sorting makes the order of arrival irrelevant, while the vector still keeps duplicates, so a
    // repeated or extra field fails the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"app", "appclass", "comments", "event", "hash", "idsession", "key",
                                               "os", "value", "version"}));
    EXPECT_EQ(values["idsession"], "1234");
    // The field called "key" carries the clock's milliseconds, not the signing key. With the
    // session id it gives a receiver that holds the signing key what it needs to recompute the
    // hash.
    EXPECT_EQ(values["key"], "1000");
    EXPECT_EQ(values["hash"], "17e7489086f905050c94a33b7815fb4f");
    EXPECT_EQ(values["app"], "org.gloamwick.book");
    EXPECT_EQ(values["os"], "DESKTOP");
    EXPECT_EQ(values["version"], "1.2.3");
    EXPECT_EQ(values["appclass"], "emailcomposer");
    EXPECT_EQ(values["event"], "ORVEvent");
    EXPECT_EQ(values["value"], "OPEN & more");
    EXPECT_EQ(values["comments"], "");
    // The key signs the report; it never travels in it.
    EXPECT_EQ(requests[0].body.find(kKey), std::string::npos);
    EXPECT_EQ(requests[0].head.find(kKey), std::string::npos);
    // The server records a request before it writes the answer, so the poster may not have counted
    // the answer yet and has to be polled.
    EXPECT_TRUE(eventually([&] { return poster.answered() == 1; }));
}

TEST_F(TrackingTest, TheReaderLearnsWhatWasReportedButNeverTheKey) {
    // With no endpoint the report is still recorded locally, and its `sent` flag stays false.
    Tracking::configure("", kKey);
    Tracking::sendData("RATE_APP", "eventsORV");
    const auto reports = Tracking::takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "RATE_APP");
    EXPECT_EQ(reports[0].appclass, "eventsORV");
    EXPECT_EQ(reports[0].value, "");
    EXPECT_FALSE(reports[0].sent);
    EXPECT_TRUE(Tracking::takeReports().empty());
}

TEST_F(TrackingTest, NoEndpointOrNotAWebAddressSendsNothing) {
    // Stands in for the network, so anything handed over for posting would show up in takePosts().
    rt::RecordedPoster poster;
    rt::setHttpPoster(&poster);
    for (const char* address : {"", "file:///etc/passwd", "ftp://127.0.0.1/orv/registrar.php"}) {
        Tracking::configure(address, kKey);
        Tracking::sendData("RATE_APP", "eventsORV");
        EXPECT_TRUE(poster.takePosts().empty()) << address;
    }
}

TEST_F(TrackingTest, ARefusedConnectionIsLostQuietly) {
    int port = 0;
    {
        // Borrows a port the system picked, then closes the listener at the end of the block, so
        // that connecting to it is refused.
        LoopbackServer gone(LoopbackServer::Mode::Answer);
        port = gone.port();
    }  // nothing listens there any more
    rt::CurlPoster poster(std::chrono::seconds(5));
    rt::setHttpPoster(&poster);
    Tracking::configure("http://127.0.0.1:" + std::to_string(port) + "/orv/registrar.php", kKey);
    Tracking::sendData("RATE_APP", "eventsORV");
    Tracking::sendData("RATE_APP", "eventsORV");
    // Failures arrive in the background, one for each of the two sends, hence the wait before the
    // other counters are read.
    EXPECT_TRUE(eventually([&] { return poster.failed() == 2; }));
    EXPECT_EQ(poster.answered(), 0u);
    EXPECT_EQ(poster.inFlight(), 0u);
}

TEST_F(TrackingTest, AnEndpointThatNeverAnswersHoldsNobody) {
    LoopbackServer server(LoopbackServer::Mode::NeverAnswer);
    // Must come before the sends, or the server could accept a connection while they are being
    // made.
    server.holdAccepting();
    {
        // Thirty seconds outlasts the ten that waitForRequests allows, so the poster's own timeout
        // can't be what ends a request here.
        rt::CurlPoster poster(std::chrono::seconds(30));
        rt::setHttpPoster(&poster);
        Tracking::configure(server.url("/orv/registrar.php"), kKey);
        // Returns although nobody has even accepted the connection yet.
        Tracking::sendData("ORVEvent", "twittercomposer", "OPEN");
        Tracking::sendData("ORVEvent", "smscomposer", "OPEN");
        server.release();
        // One request read is enough: it proves a report reached the server, which then keeps that
        // connection open without answering.
        ASSERT_GE(server.waitForRequests(1).size(), 1u);
        EXPECT_EQ(poster.answered() + poster.failed(), 0u);
        EXPECT_GE(poster.inFlight(), 1u);
        // Unhooks the poster while it still exists, because the closing brace destroys it.
        rt::setHttpPoster(nullptr);
    }  // gives up what is in flight instead of waiting out the 30 s
}

}  // namespace
