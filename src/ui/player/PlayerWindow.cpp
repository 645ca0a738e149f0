/*
 * Builds and drives the mini player window. The constructor lays out the labels, sliders and
 * buttons, opens an audio output and creates a PlayerEngine. The engine gets rows_, the window
 * (seen only as its PlayerView), the output and the message target. Button clicks and the position
 * slider call into the engine. The engine answers through ShowTitle, ShowTime, ShowPosition,
 * RunTimer and ShowError, and while the timer runs it calls engine_->Tick. updatingSlider_ is
 * shared by code that sets slider values and by the valueChanged handlers, so values set by code
 * are never sent back as seeks or volume changes.
 */
#include "ui/player/PlayerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QSocketNotifier>
#include <QPixmap>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/normalize/Normalization.h"
#include "player/OutputChoice.h"
#include "player/PlayerTexts.h"
#include "player/VolumeSlider.h"
#include "ui/Colours.h"
#include "ui/Localize.h"

namespace velomar::ui::player {

namespace {

// Fixed window size: Build makes widgets kWidth - 12 wide, which leaves a 6-pixel margin on each
// side, and paintEvent spans its gradient over kHeight.
constexpr int kWidth = 240;
constexpr int kHeight = 90;
// Side of each square button; buttons sit kButtonSize + 2 apart, so the five of them take 5 * 24 =
// 120 pixels from x = 6.
constexpr int kButtonSize = 22;

struct ButtonInfo {
    PlayerControlId id;
    const char* label;
};

// This order fixes both the left-to-right placement and the index into buttons_, which Relabel and
// Button() rely on; each label is the fallback when the language file has none.
constexpr std::array kButtons = std::to_array<ButtonInfo>({
    {kPlayerPrevious, "Previous"},
    {kPlayerPlay, "Play"},
    {kPlayerStop, "Stop"},
    {kPlayerNext, "Next"},
    {kPlayerClose, "Close"},
});

// The buttons' pictures, light on the dark panel: previous, play, stop,
// next and close, drawn rather than taken from the style, whose media icons
// are dark.
QIcon ButtonIcon(PlayerControlId id)
{
    constexpr int kSize = 16;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd8, 0xe0, 0xf0));
    // Draws a triangle with its base at x = left and its tip at x = right, so it points right when
    // left < right: triangle(4, 13) is Play, and triangle(13, 5) points left for Previous.
    const auto triangle = [&](int left, int right) {
        const std::array points{QPoint(left, 3), QPoint(right, 8), QPoint(left, 13)};
        painter.drawPolygon(points.data(), static_cast<int>(points.size()));
    };
    switch (id) {
        case kPlayerPrevious:
            painter.drawRect(3, 3, 2, 10);
            triangle(13, 5);
            break;
        case kPlayerPlay:
            triangle(4, 13);
            break;
        case kPlayerStop:
            painter.drawRect(4, 4, 8, 8);
            break;
        case kPlayerNext:
            triangle(3, 11);
            painter.drawRect(11, 3, 2, 10);
            break;
        // Close and any other id get a cross; lines need a real pen, because the NoPen set above
        // would draw nothing.
        default:
            painter.setPen(QPen(QColor(0xd8, 0xe0, 0xf0), 2));
            painter.drawLine(4, 4, 12, 12);
            painter.drawLine(12, 4, 4, 12);
            break;
    }
    return QIcon(picture);
}

// The language file's label of `key`, else the built-in one.
QString Label(int key, const char* builtin)
{
    // The key is the id's decimal text within kPlayerSection; an empty result means no entry, so
    // the built-in English label is used.
    const std::string text = app::LangText(kPlayerSection, std::to_string(key));
    return text.empty() ? QString::fromUtf8(builtin) : ToQString(text);
}

void SetTextColour(QLabel& label, int colorRef)
{
    QPalette colours = label.palette();
    // QLabel draws its text in the WindowText role, so only that colour is replaced; the setting
    // is a colour reference converted through ColourFromColorRef.
    colours.setColor(QPalette::WindowText, ColourFromColorRef(static_cast<std::uint32_t>(colorRef)));
    label.setPalette(colours);
}

}  // namespace

// Shows the wait cursor for the duration of the wrapped PrepareRow, then pops it with
// restoreOverrideCursor.
std::optional<layout::LayoutTrack> WaitCursorRows::PrepareRow(std::uint64_t key)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto track = rows_.PrepareRow(key);
    QApplication::restoreOverrideCursor();
    return track;
}

// target_ forwards messages to engine_ only while it exists; anything delivered before the engine
// is created, or after it is reset, is answered with 0 and ignored.
PlayerWindow::PlayerWindow(layout::CdLayout& cdLayout, app::Settings& settings, app::MessageBoxPresenter& presenter,
                           platform::MasterVolume* volume, std::function<void()> onClosed, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      presenter_(presenter),
      volume_(volume),
      onClosed_(std::move(onClosed)),
      target_([this](platform::Message& message) -> std::intptr_t {
          if (engine_) {
              engine_->HandleMessage(message);
          }
          return 0;
      }),
      rows_(cdLayout)
{
    // Build must come first: the failure branch below writes into title_, which Build creates.
    Build();
    velomar::player::ChosenOutput output = velomar::player::OpenOutput();
    if (output.device) {
        // When no device opened, out_ stays null; the engine then gets a null output and
        // OutputOpen() reports false.
        out_ = std::make_unique<platform::AudioOut>(std::move(output.device), target_);
    } else {
        // Nothing can be heard while the window is open; the title says why.
        title_->setText(ToQString(output.error));
    }
    // PlayerView is a private base, so the conversion is made here inside the class, where it is
    // accessible.
    velomar::player::PlayerView& view = *this;
    engine_ = std::make_unique<velomar::player::PlayerEngine>(rows_, view, out_.get(), target_,
                                                     static_cast<std::uint32_t>(settings_.mp3DecoderWatchDog));
    // The lambda reads settings_ on every call, so normalisation settings changed later reach the
    // engine without rebuilding it.
    engine_->SetLevelling([this] { return audio::NormalizeSettingsFrom(settings_); });
    timer_.setInterval(velomar::player::kTimerMilliseconds);
    // The timer stays stopped until the engine asks for it through RunTimer.
    connect(&timer_, &QTimer::timeout, this, [this] { engine_->Tick(); });
    ConnectVolume();
    Relabel();
}

// Teardown order: clearing the volume callback stops OnVolumeChanged from reaching this window,
// and closing target_ stops messages to the engine. The engine holds out_.get(), so it is reset
// before the output is finished.
PlayerWindow::~PlayerWindow()
{
    if (volume_ != nullptr) {
        volume_->SetChangeCallback({});
    }
    target_.Close();
    engine_.reset();
    if (out_) {
        out_->Finish();
    }
}

void PlayerWindow::Build()
{
    setFixedSize(kWidth, kHeight);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    title_ = new QLabel(ToQString(app::LangString(app::kTextMiniPlayer)), this);
    title_->setGeometry(6, 4, kWidth - 12, 16);
    title_->setFont(SansSerifFont(10, QFont::Bold));
    time_ = new QLabel(QStringLiteral("00:00 / 00:00"), this);
    time_->setGeometry(6, 20, kWidth - 12, 14);
    time_->setFont(SansSerifFont(11, QFont::Normal));
    Recolour();

    position_ = new QSlider(Qt::Horizontal, this);
    position_->setGeometry(6, 36, kWidth - 12, 16);
    // An empty range until ShowPosition gives the track's last second.
    position_->setRange(0, 0);
    // While the handle is dragged, only the time text previews the spot (DragText). Keyboard or
    // groove clicks seek at once. Changes made by ShowPosition are skipped through
    // updatingSlider_.
    connect(position_, &QSlider::valueChanged, this, [this](int second) {
        if (updatingSlider_) {
            return;
        }
        if (position_->isSliderDown()) {
            time_->setText(ToQString(engine_->DragText(second)));
        } else {
            engine_->Seek(second);
        }
    });
    // Once the drag ends, one seek goes to the final value.
    connect(position_, &QSlider::sliderReleased, this, [this] { engine_->Seek(position_->value()); });

    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        auto* button = new QToolButton(this);
        button->setIcon(ButtonIcon(kButtons[index].id));
        // Button x = 6 + index * 24; for example, Stop at index 2 lands at x = 54.
        button->setGeometry(6 + static_cast<int>(index) * (kButtonSize + 2), 60, kButtonSize, kButtonSize);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoRaise(true);
        buttons_[index] = button;
        const PlayerControlId id = kButtons[index].id;
        connect(button, &QToolButton::clicked, this, [this, id] {
            switch (id) {
                case kPlayerPlay:
                    engine_->PlaySelected();
                    break;
                case kPlayerPrevious:
                    engine_->Previous();
                    break;
                case kPlayerStop:
                    engine_->Stop();
                    break;
                case kPlayerNext:
                    engine_->Next();
                    break;
                // Only Close reaches here; close() runs closeEvent, which stops playback and saves
                // the position.
                default:
                    close();
                    break;
            }
        });
    }
    volumeSlider_ = new QSlider(Qt::Horizontal, this);
    // Starts 8 pixels after the five buttons: x = 6 + 120 + 8 = 134 and width = 240 - 12 - 120 - 8
    // = 100. y = 63 centres the 16-pixel slider on the 22-pixel buttons at y = 60.
    volumeSlider_->setGeometry(6 + 5 * (kButtonSize + 2) + 8, 63, kWidth - 12 - 5 * (kButtonSize + 2) - 8, 16);
    volumeSlider_->setRange(0, 100);
}

void PlayerWindow::ConnectVolume()
{
    // Without a usable volume object the slider is disabled and no signal or callback is
    // connected.
    if (volume_ == nullptr || !velomar::player::VolumeSliderEnabled(*volume_)) {
        volumeSlider_->setEnabled(false);
        return;
    }
    // The initial position is set before valueChanged is connected, so it does not write the
    // volume back.
    volumeSlider_->setValue(
        velomar::player::VolumeSliderPosition(volume_->GetVolume(), volume_->GetMinimum(), volume_->GetMaximum()));
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int position) {
        if (!updatingSlider_) {
            volume_->SetVolume(
                velomar::player::VolumeOfSliderPosition(position, volume_->GetMinimum(), volume_->GetMaximum()));
        }
    });
    // Volume changes made elsewhere come back through this callback and move the slider, under the
    // updatingSlider_ guard.
    volume_->SetChangeCallback([this](long value) { OnVolumeChanged(value); });
    // Each descriptor the volume object polls gets a read notifier, so its events are handled from
    // Qt's event loop.
    for (const int descriptor : volume_->PollDescriptors()) {
        auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { volume_->HandleEvents(); });
        volumeNotifiers_.push_back(notifier);
    }
}

void PlayerWindow::OnVolumeChanged(long value)
{
    updatingSlider_ = true;
    volumeSlider_->setValue(velomar::player::VolumeSliderPosition(value, volume_->GetMinimum(), volume_->GetMaximum()));
    updatingSlider_ = false;
}

void PlayerWindow::Relabel()
{
    const std::string caption = app::LangText(kPlayerSection, "Title");
    // Falls back to the English caption when the section has no Title entry.
    setWindowTitle(caption.empty() ? QStringLiteral("Mini Player") : ToQString(caption));
    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        const QString label = Label(kButtons[index].id, kButtons[index].label);
        buttons_[index]->setToolTip(label);
        buttons_[index]->setAccessibleName(label);
    }
    // Each slider's tooltip repeats its accessible name.
    position_->setAccessibleName(Label(kPlayerPosition, "Position"));
    position_->setToolTip(position_->accessibleName());
    volumeSlider_->setAccessibleName(Label(kPlayerVolume, "Volume"));
    volumeSlider_->setToolTip(volumeSlider_->accessibleName());
}

void PlayerWindow::Recolour()
{
    SetTextColour(*title_, settings_.songNameColor);
    SetTextColour(*time_, settings_.timeColor);
}

// Linear search over kButtons; an id with no button returns the first one (Previous).
QToolButton& PlayerWindow::Button(PlayerControlId id)
{
    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        if (kButtons[index].id == id) {
            return *buttons_[index];
        }
    }
    return *buttons_[0];
}

void PlayerWindow::OpenAndPlaySelected()
{
    // Restores the place saved by closeEvent and raises the window above others before playing.
    move(settings_.playerX, settings_.playerY);
    show();
    raise();
    engine_->PlaySelected();
}

void PlayerWindow::PlayRow(std::uint64_t rowKey)
{
    // A visible window is left where the user put it; only a hidden one is moved to the stored
    // place.
    if (!isVisible()) {
        move(settings_.playerX, settings_.playerY);
        show();
    }
    engine_->PlayRow(rowKey);
}

void PlayerWindow::PlayCdTracks(std::vector<velomar::player::CdTrack> tracks)
{
    if (!isVisible()) {
        move(settings_.playerX, settings_.playerY);
        show();
    }
    engine_->PlayCdTracks(std::move(tracks));
}

void PlayerWindow::closeEvent(QCloseEvent* event)
{
    // Playback stops and the window position is stored in settings before onClosed_ runs.
    engine_->Stop();
    settings_.playerX = x();
    settings_.playerY = y();
    event->accept();
    if (onClosed_) {
        onClosed_();
    }
}

void PlayerWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        Relabel();
    }
    QWidget::changeEvent(event);
}

// The panel of the classic skins: dark, with a lighter edge.
void PlayerWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, kHeight);
    shade.setColorAt(0, QColor(0x30, 0x36, 0x44));
    shade.setColorAt(1, QColor(0x10, 0x12, 0x18));
    painter.fillRect(rect(), shade);
    painter.setPen(QColor(0x60, 0x6c, 0x84));
    // Shrinking by one pixel keeps the outline's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PlayerWindow::ShowTitle(const std::string& text)
{
    title_->setText(ToQString(text));
}

void PlayerWindow::ShowTime(const std::string& text)
{
    time_->setText(ToQString(text));
}

void PlayerWindow::ShowPosition(int second, int lastSecond)
{
    // Engine updates are ignored while the user drags, so the handle does not jump under the
    // mouse.
    if (position_->isSliderDown()) {
        return;
    }
    updatingSlider_ = true;
    // The range is set before the value; otherwise a value past the old range (for example 30 with
    // range 0..0) would be clamped to 0.
    position_->setRange(0, lastSecond);
    position_->setValue(second);
    updatingSlider_ = false;
}

void PlayerWindow::RunTimer(bool running)
{
    if (running) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

void PlayerWindow::ShowError(const std::string& text)
{
    // Engine errors are shown as a modal warning with a single OK button.
    presenter_.Show(text, "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Warning});
}

}  // namespace velomar::ui::player
