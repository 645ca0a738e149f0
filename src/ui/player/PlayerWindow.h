#pragma once
// The mini player: a small tool window of 240 x 90 with the title and time
// texts, the position slider, five buttons and the volume slider. The
// engine (player/PlayerEngine) holds every rule; this window shows it.
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "layout/CdLayout.h"
#include "platform/AudioOut.h"
#include "platform/MasterVolume.h"
#include "player/PlayerEngine.h"
#include "player/PlayerRows.h"
#include "player/PlayerView.h"
#include "ui/WindowMessageTarget.h"

class QSocketNotifier;

namespace velomar::ui::player {

inline constexpr std::string_view kPlayerSection = "MiniPlayer_DIALOG";

// The window's commands and controls, as the language section names them.
enum PlayerControlId : int {
    kPlayerPlay = 33001,
    kPlayerPrevious = 33002,
    kPlayerStop = 33003,
    kPlayerNext = 33004,
    kPlayerClose = 33005,
    kPlayerPosition = 1248,
    kPlayerVolume = 1249,
};

// The layout's rows, measured with the wait cursor shown (the layout tells
// its list of a length measured).
class WaitCursorRows final : public velomar::player::PlayerRows {
public:
    explicit WaitCursorRows(layout::CdLayout& cdLayout) : rows_(cdLayout) {}
    std::optional<std::uint64_t> SelectedRow() const override { return rows_.SelectedRow(); }
    std::optional<std::uint64_t> RowBefore(std::uint64_t key) const override { return rows_.RowBefore(key); }
    std::optional<std::uint64_t> RowAfter(std::uint64_t key) const override { return rows_.RowAfter(key); }
    bool Exists(std::uint64_t key) const override { return rows_.Exists(key); }
    std::optional<layout::LayoutTrack> PrepareRow(std::uint64_t key) override;

private:
    velomar::player::LayoutPlayerRows rows_;
};

class PlayerWindow final : public QWidget, private velomar::player::PlayerView {
public:
    // `volume` may be null or unavailable: the volume slider is then disabled.
    // `onClosed` runs when the window has been closed.
    PlayerWindow(layout::CdLayout& cdLayout, app::Settings& settings, app::MessageBoxPresenter& presenter,
                 platform::MasterVolume* volume, std::function<void()> onClosed, QWidget* parent = nullptr);
    ~PlayerWindow() override;
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // Shows the window at its stored place and plays the layout's selected row.
    void OpenAndPlaySelected();
    // Plays a row from its start (a double-click on it).
    void PlayRow(std::uint64_t rowKey);
    // Plays tracks of an audio CD one after another (the import dialog's Play).
    void PlayCdTracks(std::vector<velomar::player::CdTrack> tracks);
    // Stops a play of CD tracks: their disc changes or their reader goes.
    void ForgetCdTracks() { engine_->ForgetCdTracks(); }
    // The layout lost rows.
    void RowsChanged() { engine_->RowsChanged(); }
    // The colour settings changed.
    void Recolour();
    void Relabel();

    // What tests and the screenshots look at.
    velomar::player::PlayerEngine& Engine() { return *engine_; }
    QLabel& TitleText() { return *title_; }
    QLabel& TimeText() { return *time_; }
    QSlider& PositionSlider() { return *position_; }
    QSlider& VolumeSlider() { return *volumeSlider_; }
    QToolButton& Button(PlayerControlId id);
    bool OutputOpen() const { return out_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // velomar::player::PlayerView
    void ShowTitle(const std::string& text) override;
    void ShowTime(const std::string& text) override;
    void ShowPosition(int second, int lastSecond) override;
    void RunTimer(bool running) override;
    void ShowError(const std::string& text) override;

    void Build();
    void ConnectVolume();
    void OnVolumeChanged(long value);

    app::Settings& settings_;
    app::MessageBoxPresenter& presenter_;
    platform::MasterVolume* volume_;
    std::function<void()> onClosed_;
    WindowMessageTarget target_;
    WaitCursorRows rows_;
    std::unique_ptr<platform::AudioOut> out_;
    std::unique_ptr<velomar::player::PlayerEngine> engine_;
    QTimer timer_;

    QLabel* title_ = nullptr;
    QLabel* time_ = nullptr;
    QSlider* position_ = nullptr;
    QSlider* volumeSlider_ = nullptr;
    std::array<QToolButton*, 5> buttons_{};
    std::vector<QSocketNotifier*> volumeNotifiers_;
    bool updatingSlider_ = false;
};

}  // namespace velomar::ui::player
