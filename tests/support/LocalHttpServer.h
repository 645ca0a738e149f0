#pragma once
// A small HTTP server on 127.0.0.1 for the update check's tests: each path
// has its answer, and a silent path takes the request and never answers.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "platform/UniqueFd.h"

namespace velomar::test {

struct HttpReply {
    HttpReply(int replyStatus = 200, std::string replyBody = {}, bool replyWithoutLength = false,
              bool replySilent = false)
        : status(replyStatus),
          body(std::move(replyBody)),
          withoutLength(replyWithoutLength),
          silent(replySilent)
    {
    }

    int status = 200;
    std::string body;
    bool withoutLength = false;  // no Content-Length: the body ends with the connection
    bool silent = false;         // the request is read and never answered
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::map<std::string, HttpReply> replies);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string Address() const;
    // Set once a request has been read (so a test knows a download is under way).
    const platform::Event& RequestRead() const { return requestRead_; }

private:
    void Run();
    void Serve(platform::UniqueFd connection);

    std::map<std::string, HttpReply> replies_;
    platform::UniqueFd listener_;
    platform::UniqueFd wake_;
    int port_ = 0;
    platform::Event requestRead_{false};
    std::vector<platform::UniqueFd> held_;
    std::thread thread_;
};

}  // namespace velomar::test
