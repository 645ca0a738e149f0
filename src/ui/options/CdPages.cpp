// The "CD Writer" and "CD Reader" pages.
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "app/OptionsValues.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/discovery/ReaderTypes.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"
#include "ui/options/OptionsPages.h"

namespace velomar::ui::options {
namespace {

// In the order of the writer mode setting: Auto Detect, SCSI-3 MMC, raw mode.
constexpr std::array kDriverNames{app::kTextAutoDetect, app::kTextMmcMode, app::kTextRawMode};
// In the order of "NormalizeMode": peak, each track's loudness, the disc's.
constexpr std::array kLevelNames{app::kTextLevelByPeak, app::kTextLevelByTrackLoudness,
                                 app::kTextLevelByAlbumLoudness};
// The loudness targets a user may choose, in LUFS, as the setting holds them.
constexpr int kQuietestTarget = -30;
// Bounds of the loudness spin box, which is set to the range -30 to -5 further down.
constexpr int kLoudestTarget = -5;

// A label of a text of the language table, named for its control too.
QLabel* TextLabel(app::TextId text, QWidget* buddy)
{
    // The label is given the buddy's parent, so the buddy must already have one.
    auto* label = new QLabel(ToQString(app::LangString(text)), buddy->parentWidget());
    label->setBuddy(buddy);
    // Strips the mnemonic '&' and every colon. For example, "&Level tracks by:" is spoken as
    // "Level tracks by".
    buddy->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return label;
}

// Puts the edit and a "%" label into one zero-margin row widget, which the caller places in a grid
// cell instead of the edit. The stretch keeps both at the left.
QWidget* WithPercent(QWidget* parent, QLineEdit* edit)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // NumberEdit created the edit as a child of the page, so it is moved into the row here.
    edit->setParent(row);
    layout->addWidget(edit);
    layout->addWidget(new QLabel(QStringLiteral("%"), row));
    layout->addStretch();
    return row;
}

}  // namespace

// Only builds the controls and the grid; their values come later from Load.
CdWriterPage::CdWriterPage(const std::vector<std::string>& recorders, QWidget* parent)
    : OptionsPage(app::kCdWriterPageSection, "CD Writer", parent)
{
    recorder_ = new QComboBox(this);
    // The "control<id>" object name is how OptionsDialog::Control finds this combo by its id.
    recorder_->setObjectName(QStringLiteral("control%1").arg(app::kRecorderCombo));
    for (const auto& name : recorders) {
        recorder_->addItem(ToQString(name));
    }
    driver_ = new QComboBox(this);
    driver_->setObjectName(QStringLiteral("control%1").arg(app::kDriverCombo));
    // Entries follow kDriverNames, so the combo index equals the stored driver value.
    for (const auto name : kDriverNames) {
        driver_->addItem(ToQString(app::LangString(name)));
    }
    // Up to three digits, for example 100.
    normalizeRatio_ = NumberEdit(app::kNormalizeRatioEdit, {}, 3);
    advance_ = Check(app::kNormalizeAdvanceCheck);
    // The max ratio edit sits in the advance check's row with no label of its own, so it is named
    // after the check's text without '&'.
    maxRatio_ = NumberEdit(app::kMaxRatioEdit, advance_->text().remove(QLatin1Char('&')), 3);
    minRatio_ = NumberEdit(app::kMinRatioEdit, {}, 3);
    checkBuffer_ = Check(app::kCheckBufferCheck);
    levelBy_ = new QComboBox(this);
    levelBy_->setObjectName(QStringLiteral("normalizeMode"));
    // Entries follow kLevelNames, so index 0 is peak, which UpdateWindowEdits tests.
    for (const auto name : kLevelNames) {
        levelBy_->addItem(ToQString(app::LangString(name)));
    }
    loudnessTarget_ = new QSpinBox(this);
    loudnessTarget_->setObjectName(QStringLiteral("loudnessTarget"));
    loudnessTarget_->setRange(kQuietestTarget, kLoudestTarget);
    loudnessTarget_->setSuffix(QStringLiteral(" LUFS"));
    replayGain_ = new QCheckBox(ToQString(app::LangString(app::kTextUseReplayGain)), this);
    replayGain_->setObjectName(QStringLiteral("useReplayGain"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label(app::kRecorderLabel, recorder_), 0, 0);
    grid->addWidget(recorder_, 0, 1, 1, 2);
    grid->addWidget(Label(app::kDriverLabel, driver_), 1, 0);
    grid->addWidget(driver_, 1, 1, 1, 2);
    grid->addWidget(TextLabel(app::kTextLevelTracksBy, levelBy_), 2, 0);
    grid->addWidget(levelBy_, 2, 1, 1, 2);
    grid->addWidget(Label(app::kNormalizeRatioLabel, normalizeRatio_), 3, 0);
    grid->addWidget(WithPercent(this, normalizeRatio_), 3, 1);
    grid->addWidget(advance_, 4, 0);
    grid->addWidget(WithPercent(this, maxRatio_), 4, 1);
    grid->addWidget(Label(app::kMinRatioLabel, minRatio_), 5, 0);
    grid->addWidget(WithPercent(this, minRatio_), 5, 1);
    grid->addWidget(TextLabel(app::kTextLoudnessTarget, loudnessTarget_), 6, 0);
    grid->addWidget(loudnessTarget_, 6, 1);
    grid->addWidget(replayGain_, 7, 0, 1, 3);
    // Column 2 takes the spare width, so labels and edits stay compact and the combos spanning
    // columns 1 and 2 widen.
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(checkBuffer_);
    layout->addStretch();

    // Both signals re-evaluate which ratio and loudness controls are enabled.
    connect(advance_, &QCheckBox::toggled, this, [this] { UpdateWindowEdits(); });
    connect(levelBy_, &QComboBox::currentIndexChanged, this, [this] { UpdateWindowEdits(); });
}

void CdWriterPage::Load(const app::Settings& settings)
{
    recorder_->setCurrentIndex(settings.recorder);
    // A driver value outside 0 to 2 shows Auto Detect. For example, 5 or -1 selects index 0.
    driver_->setCurrentIndex(settings.driver >= 0 && settings.driver < static_cast<int>(kDriverNames.size()) ? settings.driver : 0);
    normalizeRatio_->setText(QString::number(settings.normalizeRatio));
    advance_->setChecked(settings.normalizeAdvance != 0);
    maxRatio_->setText(QString::number(settings.maxRatio));
    minRatio_->setText(QString::number(settings.minRatio));
    checkBuffer_->setChecked(settings.checkBufferCapacity != 0);
    levelBy_->setCurrentIndex(settings.normalizeMode);
    loudnessTarget_->setValue(settings.loudnessTarget);
    replayGain_->setChecked(settings.useReplayGain != 0);
    // Called once after every value is set, so the enabled states match the loaded mode and check.
    UpdateWindowEdits();
}

void CdWriterPage::Store(app::Settings& settings) const
{
    // Without writers the list is empty and the recorder stays as it was.
    if (recorder_->currentIndex() >= 0) {
        settings.recorder = recorder_->currentIndex();
    }
    settings.driver = driver_->currentIndex();
    // An empty edit yields 0 here. The dialog's check later names the field when the value is out
    // of range.
    settings.normalizeRatio = NumberOf(*normalizeRatio_);
    settings.normalizeAdvance = advance_->isChecked() ? 1 : 0;
    settings.maxRatio = NumberOf(*maxRatio_);
    settings.minRatio = NumberOf(*minRatio_);
    settings.checkBufferCapacity = checkBuffer_->isChecked() ? 1 : 0;
    settings.normalizeMode = levelBy_->currentIndex();
    settings.loudnessTarget = loudnessTarget_->value();
    settings.useReplayGain = replayGain_->isChecked() ? 1 : 0;
}

// The ratios level by peak; the target and the tags, by loudness.
void CdWriterPage::UpdateWindowEdits()
{
    // Index 0 of the level combo is peak levelling.
    const bool byPeak = levelBy_->currentIndex() == 0;
    normalizeRatio_->setEnabled(byPeak);
    advance_->setEnabled(byPeak);
    // The max and min ratios need both peak mode and the advance check. For example, loudness mode
    // with advance checked leaves them disabled.
    maxRatio_->setEnabled(byPeak && advance_->isChecked());
    minRatio_->setEnabled(byPeak && advance_->isChecked());
    loudnessTarget_->setEnabled(!byPeak);
    replayGain_->setEnabled(!byPeak);
}

CdReaderPage::CdReaderPage(QWidget* parent) : OptionsPage(app::kCdReaderPageSection, "CD Reader", parent)
{
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("control%1").arg(app::kReaderTypeCombo));
    // Names are added in order, so the combo index is the stored cdRomType.
    for (const auto& name : drive::discovery::ReaderTypeNames()) {
        type_->addItem(ToQString(name));
    }
    cdPlayerIni_ = Check(app::kCdPlayerIniCheck);
    tempDir_ = Edit(app::kTempDirEdit, {});
    auto* browse =
        new QPushButton(ToQString(app::BuiltinOptionsLabel(app::kTempDirBrowse)), this);
    browse->setObjectName(QStringLiteral("control%1").arg(app::kTempDirBrowse));
    // The browse button carries its id both as object name and through SetControlId.
    SetControlId(*browse, app::kTempDirBrowse);

    secureRead_ = Check(app::kSecureReadCheck);
    ownReadOffset_ = Check(app::kOwnReadOffsetCheck);
    readOffset_ = new QSpinBox(this);
    readOffset_->setObjectName(QStringLiteral("control%1").arg(app::kReadOffsetEdit));
    // The offset range is symmetric, from -kMaxReadOffsetSamples to +kMaxReadOffsetSamples.
    readOffset_->setRange(-app::kMaxReadOffsetSamples, app::kMaxReadOffsetSamples);
    // The spin box sits beside the check without a label of its own, so it takes the check's text
    // as its spoken name.
    readOffset_->setAccessibleName(ownReadOffset_->text().remove(QLatin1Char('&')));
    accurateRip_ = Check(app::kAccurateRipCheck);
    accurateRipUrl_ = Edit(app::kAccurateRipUrlEdit, {});
    // The kinds' own names, the same in every language.
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("extractFormat"));
    // Index 0 is WAV and 1 is FLAC, matching how Load and Store map extractFormat.
    format_->addItems({QStringLiteral("WAV"), QStringLiteral("FLAC")});
    auto* formatLabel = new QLabel(ToQString(app::LangString(app::kTextExtractFormat)), this);
    formatLabel->setBuddy(format_);
    format_->setAccessibleName(formatLabel->text().remove(QLatin1Char(':')));

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(Label(app::kReaderTypeLabel, type_));
    typeRow->addWidget(type_, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(tempDir_, 1);
    folderRow->addWidget(browse);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(ownReadOffset_);
    offsetRow->addWidget(readOffset_);
    offsetRow->addStretch();
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(Label(app::kAccurateRipUrlLabel, accurateRipUrl_));
    urlRow->addWidget(accurateRipUrl_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    layout->addWidget(cdPlayerIni_);
    layout->addWidget(Label(app::kTempDirLabel, tempDir_));
    layout->addLayout(folderRow);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(formatLabel);
    formatRow->addWidget(format_, 1);
    layout->addLayout(formatRow);
    layout->addWidget(secureRead_);
    layout->addLayout(offsetRow);
    layout->addWidget(accurateRip_);
    layout->addLayout(urlRow);
    layout->addStretch();

    // Browse fills the folder edit. The two checks drive which of the offset and address are
    // enabled.
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ownReadOffset_, &QCheckBox::toggled, this, [this] { UpdateRipControls(); });
    connect(accurateRip_, &QCheckBox::toggled, this, [this] { UpdateRipControls(); });
}

void CdReaderPage::Load(const app::Settings& settings)
{
    // A reader type outside the list shows the first entry. For example, -1 or a value equal to
    // count() selects 0.
    type_->setCurrentIndex(settings.cdRomType >= 0 && settings.cdRomType < type_->count() ? settings.cdRomType
                                                                                          : 0);
    cdPlayerIni_->setChecked(settings.cdPlayerIni != 0);
    tempDir_->setText(ToDisplayName(settings.tempDir));
    secureRead_->setChecked(settings.secureRead != 0);
    ownReadOffset_->setChecked(settings.ownReadOffset != 0);
    readOffset_->setValue(settings.readOffset);
    accurateRip_->setChecked(settings.accurateRipLookup != 0);
    accurateRipUrl_->setText(ToQString(settings.accurateRipUrl));
    // Runs after both checks are set, so the enabled states match the loaded settings.
    UpdateRipControls();
    // Any stored value other than 1 shows WAV.
    format_->setCurrentIndex(settings.extractFormat == 1 ? 1 : 0);
}

void CdReaderPage::Store(app::Settings& settings) const
{
    settings.cdRomType = type_->currentIndex();
    settings.cdPlayerIni = cdPlayerIni_->isChecked() ? 1 : 0;
    // Surrounding spaces are trimmed before the text becomes a path.
    settings.tempDir = ToPath(tempDir_->text().trimmed());
    settings.secureRead = secureRead_->isChecked() ? 1 : 0;
    settings.ownReadOffset = ownReadOffset_->isChecked() ? 1 : 0;
    settings.readOffset = readOffset_->value();
    settings.accurateRipLookup = accurateRip_->isChecked() ? 1 : 0;
    settings.accurateRipUrl = accurateRipUrl_->text().trimmed().toStdString();
    // The index is stored directly: 0 for WAV, 1 for FLAC.
    settings.extractFormat = format_->currentIndex();
}

// The offset is used only when the user's own replaces the drive's, and the
// address only while rips are checked.
void CdReaderPage::UpdateRipControls()
{
    readOffset_->setEnabled(ownReadOffset_->isChecked());
    accurateRipUrl_->setEnabled(accurateRip_->isChecked());
}

void CdReaderPage::Browse()
{
    // The picker starts at the current text. An empty result means it was cancelled and the edit
    // is left alone.
    const auto folder = QFileDialog::getExistingDirectory(this, {}, tempDir_->text());
    if (!folder.isEmpty()) {
        // A trailing slash is ensured. For example, "/tmp/rip" becomes "/tmp/rip/", while "/"
        // stays "/".
        tempDir_->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    }
}

}  // namespace velomar::ui::options
