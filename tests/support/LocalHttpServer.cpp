/*
 * Serves canned HTTP replies on a loopback port from one thread, one connection at a time. The
 * constructor binds to port 0, reads back the port the kernel chose and starts Run, which accepts
 * each connection and hands it to Serve. Serve reads the request head, picks the reply by path,
 * sets requestRead_ and answers, or for a silent reply keeps the connection open in held_. The
 * destructor writes to the eventfd, which ends the wait in ReadableBeforeWake, and then joins the
 * thread.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cstdint>

namespace velomar::test {
namespace {

// Waits until the descriptor is readable or the wake descriptor is set.
bool ReadableBeforeWake(int fd, int wake)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    // Retries while poll fails, as on EINTR; there is no timeout, so only the descriptor or the
    // wake ends the wait.
    while (::poll(fds, 2, -1) < 0) {
    }
    // The wake wins even when the descriptor is also readable; hang-up and error count as
    // readable, so the accept or recv that follows reports them.
    return (fds[1].revents & POLLIN) == 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;  // the client has gone (a refused large reply, say)
        }
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::map<std::string, HttpReply> replies)
    : replies_(std::move(replies)),
      listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
      wake_(::eventfd(0, EFD_CLOEXEC))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener_.Get(), 16) == 0 &&
        ::getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // If any step fails, port_ stays 0 and the thread still starts.
        port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.Get(), &one, sizeof one);
    thread_.join();
}

std::string LocalHttpServer::Address() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void LocalHttpServer::Run()
{
    while (ReadableBeforeWake(listener_.Get(), wake_.Get())) {
        platform::UniqueFd connection(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.IsOpen()) {
            Serve(std::move(connection));
        }
    }
}

void LocalHttpServer::Serve(platform::UniqueFd connection)
{
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!ReadableBeforeWake(connection.Get(), wake_.Get())) {
            return;
        }
        const auto n = ::recv(connection.Get(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // The path is the second word of the request line: "GET /a HTTP/1.1" gives "/a".
    const auto pathStart = request.find(' ') + 1;
    const auto path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    const auto found = replies_.find(path);
    const HttpReply reply = found == replies_.end() ? HttpReply{404, "not here"} : found->second;
    requestRead_.Set();
    if (reply.silent) {
        held_.push_back(std::move(connection));
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Answer\r\nConnection: close\r\n";
    if (!reply.withoutLength) {
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    SendAll(connection.Get(), head + "\r\n" + reply.body);
}

}  // namespace velomar::test
