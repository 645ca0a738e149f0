#pragma once
// What the burn dialog's progress bar shows for a progress message: the
// workers post a value and a divisor whose quotient is tenths of a percent.
#include <cstdint>
#include <string>

namespace velomar::burn {

// Tenths of a percent, 0 to 1000: progress / divisor, a divisor of 0 counting
// as 1. Values beyond either end are held at it, so a worker that counts past
// its total still shows one hundred percent.
int ProgressTenths(std::intptr_t progress, std::intptr_t divisor);

// "%d.%d%%" of the tenths: 1000 reads "100.0%".
std::string ProgressText(int tenths);

// The bar runs from 0 to 100.
inline int ProgressBarPosition(int tenths)
{
    return tenths / 10;
}

}  // namespace velomar::burn
