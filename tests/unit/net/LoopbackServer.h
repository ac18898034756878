#pragma once
// A one-thread HTTP server for tests: listens on 127.0.0.1 only, on a port the system
// picks, records each request it reads and either answers "200 OK" or never answers.
// It stops on destruction or by itself after `lifetime`, whichever comes first.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Request {
    std::string head;  // request line and headers
    std::string body;
};

class LoopbackServer {
public:
    enum class Mode { Answer, NeverAnswer };

    explicit LoopbackServer(Mode mode, std::chrono::seconds lifetime = std::chrono::seconds(20))
        : mode_(mode), deadline_(std::chrono::steady_clock::now() + lifetime) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int c : clients_) close(c);
        close(fd_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Until release() the server accepts nobody: a caller that waited for the answer
    // before returning would never get past its call.
    void holdAccepting() { held_ = true; }
    void release() { held_ = false; }

    // Waits (bounded) until `count` requests have been read; the requests read so far.
    std::vector<Request> waitForRequests(std::size_t count, std::chrono::seconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, bound, [&] { return requests_.size() >= count; });
        return requests_;
    }

private:
    void run() {
        std::string pending;
        int client = -1;
        while (!stop_ && std::chrono::steady_clock::now() < deadline_) {
            pollfd p{client >= 0 ? client : fd_, POLLIN, 0};
            if (client < 0 && held_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (poll(&p, 1, 20) <= 0) continue;
            if (client < 0) {
                client = accept(fd_, nullptr, nullptr);
                pending.clear();
                continue;
            }
            char buf[4096];
            const ssize_t n = read(client, buf, sizeof buf);
            if (n <= 0) {
                close(client);
                client = -1;
                continue;
            }
            pending.append(buf, static_cast<std::size_t>(n));
            const auto headEnd = pending.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            std::size_t length = 0;
            const auto at = lower(pending.substr(0, headEnd)).find("content-length:");
            if (at != std::string::npos) length = std::stoul(pending.substr(at + 15));
            if (pending.size() < headEnd + 4 + length) continue;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back({pending.substr(0, headEnd), pending.substr(headEnd + 4, length)});
            }
            cv_.notify_all();
            if (mode_ == Mode::Answer) {
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nok=1";
                (void)!write(client, answer.data(), answer.size());
                close(client);
            } else {
                clients_.push_back(client);  // held open, unanswered, until the server stops
            }
            client = -1;
        }
    }

    static std::string lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    Mode mode_;
    std::chrono::steady_clock::time_point deadline_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false}, held_{false};
    std::vector<int> clients_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace nettest
