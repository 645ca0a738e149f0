// The recorder model list is a file users edit: any bytes must load without
// fault, every model kept must be one a drive can report, and FindModel must
// answer each of them from the first list that holds it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drive/discovery/RecorderModels.h"

namespace {

using velomar::drive::discovery::DriverKind;
using velomar::drive::discovery::kProductLength;
using velomar::drive::discovery::ModelList;
using velomar::drive::discovery::RecorderModels;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool Holds(const RecorderModels& models, ModelList list, const std::string& product)
{
    return std::ranges::find(models.Models(list), product) != models.Models(list).end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RecorderModels models;
    const auto problems = models.AddLines(text);
    const auto lines = static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1;
    for (const auto& problem : problems) {
        Require(problem.line >= 1 && problem.line <= lines && !problem.reason.empty());
    }
    for (const ModelList list : {ModelList::CdTextCapable, ModelList::Mmc, ModelList::RawMode}) {
        for (const auto& product : models.Models(list)) {
            Require(!product.empty() && product.size() <= kProductLength && product.back() != ' ');
            const auto match = models.FindModel(product + "   ");
            if (Holds(models, ModelList::CdTextCapable, product)) {
                Require(match.kind == DriverKind::Mmc && match.cdText);
            } else if (Holds(models, ModelList::Mmc, product)) {
                Require(match.kind == DriverKind::Mmc && !match.cdText);
            } else {
                Require(match.kind == DriverKind::Raw && !match.cdText);
            }
        }
    }
    return 0;
}
