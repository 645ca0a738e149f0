// The "CDDB" and "Misc." pages.
#include <QGridLayout>
#include <QVBoxLayout>

#include "app/OptionsValues.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "import/cddb/CddbServer.h"
#include "ui/Localize.h"
#include "ui/options/OptionsPages.h"

namespace velomar::ui::options {
namespace {

// Maximum length of the free-text fields on the CDDB page.
constexpr int kTextLimit = 255;

}  // namespace

CddbPage::CddbPage(QWidget* parent) : OptionsPage(app::kCddbPageSection, "CDDB", parent)
{
    server_ = new QComboBox(this);
    server_->setObjectName(QStringLiteral("control%1").arg(app::kServerCombo));
    // The server combo is editable but NoInsert, so a typed server is not added to the list. Store
    // reads the typed text.
    server_->setEditable(true);
    server_->setInsertPolicy(QComboBox::NoInsert);
    for (const auto server : app::kCddbServers) {
        server_->addItem(ToQString(server));
    }
    // The limit goes on the combo's own line edit, since that is where the user types.
    server_->lineEdit()->setMaxLength(kTextLimit);
    script_ = Edit(app::kQueryScriptEdit, {});
    script_->setMaxLength(kTextLimit);
    email_ = Edit(app::kEmailEdit, {});
    email_->setMaxLength(kTextLimit);
    emailNote_ = new QLabel(ToQString(app::LangString(app::kTextCddbEmailNote)), this);
    emailNote_->setObjectName(QStringLiteral("emailNote"));
    emailNote_->setWordWrap(true);
    useProxy_ = Check(app::kUseProxyCheck);
    proxyServer_ = Edit(app::kProxyServerEdit, {});
    proxyServer_->setMaxLength(kTextLimit);
    // Up to five digits, for example 65535. The port's range is left to the dialog's check.
    proxyPort_ = NumberEdit(app::kProxyPortEdit, {}, 5);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(app::kServerLabel, server_), 0, 0);
    grid->addWidget(server_, 0, 1, 1, 3);
    grid->addWidget(Label(app::kQueryScriptLabel, script_), 1, 0);
    grid->addWidget(script_, 1, 1, 1, 3);
    grid->addWidget(Label(app::kEmailLabel, email_), 2, 0);
    grid->addWidget(email_, 2, 1, 1, 3);
    grid->addWidget(emailNote_, 3, 1, 1, 3);
    grid->addWidget(useProxy_, 4, 0, 1, 4);
    grid->addWidget(Label(app::kProxyServerLabel, proxyServer_), 5, 0);
    grid->addWidget(proxyServer_, 5, 1);
    grid->addWidget(Label(app::kProxyPortLabel, proxyPort_), 5, 2);
    grid->addWidget(proxyPort_, 5, 3);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();

    connect(useProxy_, &QCheckBox::toggled, this, [this] { UpdateProxyEdits(); });
    // The note is visible only while the text is not an email address by HasEmailAddress, and it
    // is re-evaluated on every edit.
    connect(email_, &QLineEdit::textChanged, this,
            [this] { emailNote_->setVisible(!velomar::import::cddb::HasEmailAddress(email_->text().toStdString())); });
}

void CddbPage::Load(const app::Settings& settings)
{
    server_->setEditText(ToQString(settings.cddbServer));
    script_->setText(ToQString(settings.cddbQueryScript));
    email_->setText(ToQString(settings.cddbEmail));
    // Set explicitly because setText emits textChanged only when the text changes. For example, an
    // empty stored email leaves the edit unchanged and fires nothing.
    emailNote_->setVisible(!velomar::import::cddb::HasEmailAddress(settings.cddbEmail));
    useProxy_->setChecked(settings.cddbProxy != 0);
    proxyServer_->setText(ToQString(settings.cddbProxyServer));
    proxyPort_->setText(QString::number(settings.cddbProxyPort));
    // Runs after the check is set, so the proxy edits match the loaded proxy setting.
    UpdateProxyEdits();
}

void CddbPage::Store(app::Settings& settings) const
{
    // For the editable combo, currentText is the edited text, whether it was picked from the list
    // or typed.
    settings.cddbServer = server_->currentText().trimmed().toStdString();
    settings.cddbQueryScript = script_->text().trimmed().toStdString();
    settings.cddbEmail = email_->text().trimmed().toStdString();
    settings.cddbProxy = useProxy_->isChecked() ? 1 : 0;
    // The proxy server is stored even while disabled, unlike the port below.
    settings.cddbProxyServer = proxyServer_->text().trimmed().toStdString();
    // A disabled port the user could not edit keeps the value it came with.
    if (useProxy_->isChecked()) {
        settings.cddbProxyPort = NumberOf(*proxyPort_);
    }
}

void CddbPage::UpdateProxyEdits()
{
    proxyServer_->setEnabled(useProxy_->isChecked());
    proxyPort_->setEnabled(useProxy_->isChecked());
}

MiscPage::MiscPage(QWidget* parent) : OptionsPage(app::kMiscPageSection, "Misc.", parent)
{
    auto* grid = new QGridLayout;
    // Rows 0 to 3, each with a label in column 0 and a button in column 1.
    background_ = Colour(app::kBackgroundColourButton, app::kBackgroundColourLabel, *grid, 0);
    text_ = Colour(app::kTextColourButton, app::kTextColourLabel, *grid, 1);
    songName_ = Colour(app::kSongNameColourButton, app::kSongNameColourLabel, *grid, 2);
    time_ = Colour(app::kTimeColourButton, app::kTimeColourLabel, *grid, 3);
    // Column 2 takes the spare width, so the labels and buttons stay at their natural size.
    grid->setColumnStretch(2, 1);
    burnProof_ = Check(app::kBurnProofCheck);
    useAspi_ = Check(app::kUseAspiCheck);
    imageRecorder_ = Check(app::kImageRecorderCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(burnProof_);
    layout->addWidget(useAspi_);
    layout->addWidget(imageRecorder_);
    layout->addStretch();
}

ColourButton* MiscPage::Colour(int buttonId, int labelId, QGridLayout& grid, int row)
{
    // The object name lets the dialog find the button by its id, and Label gives the button its
    // spoken name.
    auto* button = new ColourButton(this);
    button->setObjectName(QStringLiteral("control%1").arg(buttonId));
    grid.addWidget(Label(labelId, button), row, 0);
    grid.addWidget(button, row, 1);
    return button;
}

void MiscPage::Load(const app::Settings& settings)
{
    // Stored ints are read back as 32-bit colour values for the buttons.
    background_->SetColour(static_cast<std::uint32_t>(settings.backgroundColor));
    text_->SetColour(static_cast<std::uint32_t>(settings.textColor));
    songName_->SetColour(static_cast<std::uint32_t>(settings.songNameColor));
    time_->SetColour(static_cast<std::uint32_t>(settings.timeColor));
    burnProof_->setChecked(settings.burnProof != 0);
    useAspi_->setChecked(settings.useAspiManager != 0);
    imageRecorder_->setChecked(settings.imageRecorder != 0);
}

void MiscPage::Store(app::Settings& settings) const
{
    // The colour values go back into the settings as ints.
    settings.backgroundColor = static_cast<int>(background_->Colour());
    settings.textColor = static_cast<int>(text_->Colour());
    settings.songNameColor = static_cast<int>(songName_->Colour());
    settings.timeColor = static_cast<int>(time_->Colour());
    settings.burnProof = burnProof_->isChecked() ? 1 : 0;
    settings.useAspiManager = useAspi_->isChecked() ? 1 : 0;
    settings.imageRecorder = imageRecorder_->isChecked() ? 1 : 0;
}

}  // namespace velomar::ui::options
