/*
 * Downloads one address into memory with libcurl, driven through a multi handle so that a stop
 * event can interrupt the wait. Download sets up the easy handle with redirects, no-cache headers,
 * time-outs and a size cap. It then pumps the handle until the transfer finishes or stop is set.
 * Finally FailureOf turns the library code, the size flag and the HTTP status into one failure
 * text. Collect gathers the body into a Transfer and refuses it once it passes the limit.
 */
#include "update/VersionDownload.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::update {
namespace {

// libcurl's global set-up is not thread-safe: it is done once, before the
// first worker needs it, and left to the process's end.
void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Transfer {
    std::string body;
    std::size_t largest = 0;
    bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    // With largest at 65536 and 65000 bytes held, a chunk of 1000 makes 66000 and ends the
    // transfer; a cap of 0 refuses any non-empty chunk.
    if (transfer.body.size() + bytes > transfer.largest) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

long Milliseconds(std::chrono::milliseconds duration)
{
    return static_cast<long>(duration.count());
}

std::string FailureOf(CURLcode code, CURL* easy, const Transfer& transfer, const DownloadLimits& limits,
                      const char* errorText)
{
    // The size check comes first, because the write error it causes would otherwise surface as the
    // library's own text; a 65536-byte cap is reported as 64.
    if (transfer.tooLarge) {
        return app::LangFormat(app::kTextUpdateTooLarge,
                               {static_cast<std::int64_t>(limits.largestBody / 1024)});
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.total).count();
        return app::LangFormat(app::kTextUpdateNoAnswer, {static_cast<std::int64_t>(seconds)});
    }
    if (code != CURLE_OK) {
        return errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Only a 2xx status counts as success, so a 404 becomes the HTTP error text with 404.
    if (status < 200 || status > 299) {
        return app::LangFormat(app::kTextUpdateHttpError, {static_cast<std::int64_t>(status)});
    }
    return {};
}

}  // namespace

DownloadResult Download(const std::string& address, const DownloadLimits& limits, const platform::Event& stop)
{
    InitialiseCurl();
    DownloadResult result;
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(curl_slist_append(nullptr, "Cache-Control: no-cache"), "Pragma: no-cache"));
    if (!multi || !easy || !headers) {
        result.failure = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        return result;
    }
    Transfer transfer;
    transfer.largest = limits.largestBody;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connect));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, Milliseconds(limits.total));
    // An announced length over the cap fails at once with CURLE_FILESIZE_EXCEEDED, which is mapped
    // to tooLarge below; a body without an announced length is caught by Collect.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.largestBody));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    if (!limits.proxy.empty()) {
        curl_easy_setopt(handle, CURLOPT_PROXY, limits.proxy.c_str());
    }
    curl_multi_add_handle(multi.get(), handle);

    // A stop wakes the wait below at once.
    const auto wake = stop.Subscribe([raw = multi.get()] { curl_multi_wakeup(raw); });
    int running = 1;
    // Each pass lets libcurl make progress, then waits up to a second for socket activity or the
    // wake-up, so a stop is noticed within that pass.
    while (running > 0 && !stop.IsSet()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            break;
        }
        if (running > 0) {
            curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        }
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    while (CURLMsg* done = curl_multi_info_read(multi.get(), &queued)) {
        if (done->msg == CURLMSG_DONE) {
            code = done->data.result;
        }
    }
    // The handle leaves the multi handle here, before the deleters run in reverse declaration
    // order and clean up the easy handle ahead of the multi handle.
    curl_multi_remove_handle(multi.get(), handle);
    if (stop.IsSet()) {
        // A stopped download reports neither a failure nor a status, only the stopped flag.
        result.stopped = true;
        return result;
    }
    if (code == CURLE_FILESIZE_EXCEEDED) {
        transfer.tooLarge = true;
    }
    // The status is read even for failures, so callers can tell a 404 from other errors.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    result.failure = FailureOf(code, handle, transfer, limits, errorText);
    if (result.failure.empty()) {
        result.body = std::move(transfer.body);
    }
    return result;
}

}  // namespace velomar::update
