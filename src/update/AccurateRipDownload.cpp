/*
 * Builds the function that the AccurateRip lookup uses to fetch database files. It takes the
 * configured URL with a trailing slash as the base, the reply size limit and the CDDB proxy, and
 * maps each download's outcome to found, missing or failed.
 */
#include "update/AccurateRipDownload.h"

#include "import/accuraterip/AccurateRipReply.h"
#include "update/VersionDownload.h"

namespace velomar::update {
namespace {

constexpr long kNotFound = 404;

}  // namespace

import::accuraterip::DatabaseFetch AccurateRipFetch(const app::Settings& settings)
{
    std::string site = settings.accurateRipUrl;
    if (!site.empty() && site.back() != '/') {
        site += '/';
    }
    DownloadLimits limits;
    limits.largestBody = import::accuraterip::kLargestReply;
    // The proxy is used only when it is switched on and named; server "proxy" with port 8080
    // becomes "proxy:8080".
    if (settings.cddbProxy != 0 && !settings.cddbProxyServer.empty()) {
        limits.proxy = settings.cddbProxyServer + ":" + std::to_string(settings.cddbProxyPort);
    }
    // The site and limits are captured by value, so the function stays usable after settings is
    // gone.
    return [site, limits](const std::string& file, const platform::Event& stop) {
        using Reply = import::accuraterip::LookupReply;
        DownloadResult download = Download(site + file, limits, stop);
        if (download.failure.empty() && !download.stopped) {
            return Reply{Reply::Status::Found, std::move(download.body), {}};
        }
        // A 404 is told apart from other failures by the status, which Download records even when
        // it reports a failure.
        if (download.status == kNotFound) {
            return Reply{Reply::Status::Missing, {}, {}};
        }
        return Reply{Reply::Status::Failed, {}, std::move(download.failure)};
    };
}

}  // namespace velomar::update
