/*
 * Gathers the problem text of every enumerated device, then the transport's last problem. It drops
 * empty and repeated reasons, keeping first-seen order, and joins the rest with newlines.
 */
#include "drive/discovery/DeviceProblems.h"

#include <algorithm>
#include <vector>

namespace velomar::drive::discovery {

std::string DeviceProblems(const transport::ScsiTransport& transport)
{
    std::vector<std::string> reasons;
    const auto add = [&reasons](const std::string& reason) {
        if (!reason.empty() && std::ranges::find(reasons, reason) == reasons.end()) {
            reasons.push_back(reason);
        }
    };
    for (const transport::DeviceRecord& record : transport.AllDevices()) {
        add(record.problem);
    }
    add(transport.LastProblem());
    std::string text;
    for (const std::string& reason : reasons) {
        // The separator goes before every reason but the first, so there is no trailing newline.
        text += (text.empty() ? "" : "\n") + reason;
    }
    return text;
}

}  // namespace velomar::drive::discovery
