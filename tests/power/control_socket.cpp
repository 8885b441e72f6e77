/*
 * Serves a one-line-per-request protocol over a Unix stream socket. ListenAt creates the listening
 * socket. ServeLines accepts connections one after the other and hands each to ServeConnection,
 * which splits the bytes it receives at LF and sends one answer line per request through SendAll.
 * A second client waits until the first one closes.
 */
#include "control_socket.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace power {

namespace {

bool SendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        const ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        // A partial send continues from the first byte not yet sent.
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void ServeConnection(int fd, const std::function<std::string(const std::string&)>& answer) {
    std::string pending;
    char buffer[512];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the peer closed; bytes after its last LF are dropped without an answer.
        if (got <= 0) {
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        // Each complete line in the buffer is answered in order, and a line split across reads
        // waits in pending for its LF: "a\nb" answers "a" and keeps "b".
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!SendAll(fd, answer(line) + "\n")) {
                return;
            }
        }
    }
}

} // namespace

int ListenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also needs room for the terminating NUL, so a path as long as sun_path is rejected.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return -1;
    }
    // Removes a socket file left by an earlier run so that bind can succeed; a failure here, such
    // as no file to remove, is ignored.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0) {
        // close could overwrite errno, so the bind or listen error is saved and restored for the
        // caller.
        const int error = errno;
        close(listener);
        errno = error;
        return -1;
    }
    return listener;
}

void ServeLines(int listener, const std::function<std::string(const std::string&)>& answer) {
    for (;;) {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // Interrupted or aborted accepts are retried; any other error ends serving.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        ServeConnection(connection, answer);
        close(connection);
    }
}

} // namespace power
