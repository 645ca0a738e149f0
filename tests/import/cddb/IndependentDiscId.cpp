/*
 * Loads libdiscid at run time once, resolving four of its functions, and uses them to compute the
 * FreeDB id of a given table for comparison. Library binds every function and hands back null if
 * the library or any symbol is missing, so LibDiscIdAvailable and LibDiscIdFreedbId agree on
 * availability. LibDiscIdFreedbId lays the offsets out in libdiscid's 100-entry table, puts the
 * table into a fresh disc object and copies out the id text.
 */
#include "IndependentDiscId.h"

#include <discid/discid.h>
#include <dlfcn.h>

#include <memory>

namespace velomar::test {

namespace {

// The pointer types come from the library header's own declarations, so each call keeps its exact
// signature.
struct LibDiscId {
    decltype(&discid_new) create = nullptr;
    decltype(&discid_free) destroy = nullptr;
    decltype(&discid_put) put = nullptr;
    decltype(&discid_get_freedb_id) freedbId = nullptr;
};

template <class Function>
void Bind(void* library, const char* name, Function& function)
{
    // dlsym yields null for an absent symbol, which leaves the pointer null.
    function = reinterpret_cast<Function>(dlsym(library, name));
}

const LibDiscId* Library()
{
    // Built once on first use. The handle is never closed, so the bound pointers stay valid for
    // the life of the process.
    static const auto library = []() -> std::unique_ptr<LibDiscId> {
        void* handle = dlopen("libdiscid.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return nullptr;
        }
        auto functions = std::make_unique<LibDiscId>();
        Bind(handle, "discid_new", functions->create);
        Bind(handle, "discid_free", functions->destroy);
        Bind(handle, "discid_put", functions->put);
        Bind(handle, "discid_get_freedb_id", functions->freedbId);
        // Missing any one symbol makes the whole library count as absent.
        if (!functions->create || !functions->destroy || !functions->put || !functions->freedbId) {
            return nullptr;
        }
        return functions;
    }();
    return library.get();
}

}  // namespace

bool LibDiscIdAvailable()
{
    return Library() != nullptr;
}

std::optional<std::string> LibDiscIdFreedbId(int firstTrack, const std::vector<int>& offsets, int leadOut)
{
    const auto* library = Library();
    if (library == nullptr) {
        return std::nullopt;
    }
    const auto freeDisc = [library](DiscId* disc) { library->destroy(disc); };
    const std::unique_ptr<DiscId, decltype(freeDisc)> disc(library->create(), freeDisc);
    // Index 0 holds the lead-out and index n holds track n. For example, first track 1 with
    // offsets {150, 14270} and lead-out 27000 gives table[0] = 27000, table[1] = 150, table[2] =
    // 14270 and lastTrack 2.
    int table[100] = {};
    table[0] = leadOut;
    const int lastTrack = firstTrack + static_cast<int>(offsets.size()) - 1;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        table[static_cast<std::size_t>(firstTrack) + i] = offsets[i];
    }
    // discid_put returns 0 when it refuses the table.
    if (!disc || library->put(disc.get(), firstTrack, lastTrack, table) == 0) {
        return std::nullopt;
    }
    // The id text belongs to the disc object, so it is copied before the unique_ptr frees the
    // disc.
    return std::string(library->freedbId(disc.get()));
}

}  // namespace velomar::test
