#pragma once
// The rows the player plays, followed by a key that stays with a row while
// rows move, come and go.
#include <cstdint>
#include <optional>

#include "layout/CdLayout.h"
#include "layout/LayoutTrack.h"

namespace velomar::player {

class PlayerRows {
public:
    virtual ~PlayerRows() = default;
    virtual std::optional<std::uint64_t> SelectedRow() const = 0;
    // The row before or after the row of `key`; none at either end, or when
    // that row has gone.
    virtual std::optional<std::uint64_t> RowBefore(std::uint64_t key) const = 0;
    virtual std::optional<std::uint64_t> RowAfter(std::uint64_t key) const = 0;
    virtual bool Exists(std::uint64_t key) const = 0;
    // The row's track with its exact length, measured first when it was an
    // estimate; none when the row has gone or cannot be measured (the user
    // has then been told).
    virtual std::optional<layout::LayoutTrack> PrepareRow(std::uint64_t key) = 0;
};

// The rows of a CD layout.
class LayoutPlayerRows final : public PlayerRows {
public:
    explicit LayoutPlayerRows(layout::CdLayout& layout) : layout_(layout) {}
    std::optional<std::uint64_t> SelectedRow() const override;
    std::optional<std::uint64_t> RowBefore(std::uint64_t key) const override;
    std::optional<std::uint64_t> RowAfter(std::uint64_t key) const override;
    bool Exists(std::uint64_t key) const override { return layout_.RowOfKey(key).has_value(); }
    std::optional<layout::LayoutTrack> PrepareRow(std::uint64_t key) override;

private:
    layout::CdLayout& layout_;
};

}  // namespace velomar::player
