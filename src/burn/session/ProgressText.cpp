/*
 * Turns a worker's progress value and divisor into tenths of a percent, held between 0 and 1000,
 * and formats them as text: 456 tenths read "45.6%".
 */
#include "burn/session/ProgressText.h"

#include "app/Texts.h"

#include <algorithm>

namespace velomar::burn {
namespace {

constexpr std::intptr_t kFullTenths = 1000;

}  // namespace

int ProgressTenths(std::intptr_t progress, std::intptr_t divisor)
{
    const std::intptr_t tenths = progress / (divisor == 0 ? 1 : divisor);
    return static_cast<int>(std::clamp<std::intptr_t>(tenths, 0, kFullTenths));
}

std::string ProgressText(int tenths)
{
    return app::FormatText("%d.%d%%", {std::int64_t{tenths / 10}, std::int64_t{tenths % 10}});
}

}  // namespace velomar::burn
