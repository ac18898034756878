#pragma once
// Runs a writer in a child process and kills it (SIGKILL) part way through, the way a
// phone ends an app: for tests that nothing a write returned is lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace gwtest {

struct KilledWriter {
    int lastReported = -1;  // the writer's last report before the kill
    bool killed = false;    // false: the writer ended by itself, a failed test
};

// `writer` loops forever, calling report(i) after each write i has returned. The child
// is killed after `reports` reports and `delayUs` microseconds more.
inline KilledWriter killWriterAfter(int reports, useconds_t delayUs,
                                    const std::function<void(const std::function<void(int)>& report)>& writer) {
    KilledWriter result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        close(fds[0]);
        writer([&](int i) {
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        });
        _exit(3);
    }
    close(fds[1]);
    int reported = -1, got = 0;
    while (got < reports && read(fds[0], &reported, sizeof reported) == sizeof reported) ++got;
    if (delayUs) usleep(delayUs);
    kill(child, SIGKILL);
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) {}
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.lastReported = reported;
    result.killed = WIFSIGNALED(status);
    return result;
}

}  // namespace gwtest
