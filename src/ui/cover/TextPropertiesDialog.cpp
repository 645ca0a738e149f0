#include "ui/cover/TextPropertiesDialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "layout/cover/CoverModel.h"
#include "ui/Localize.h"

namespace velomar::ui::cover {

TextPropertiesDialog::TextPropertiesDialog(const QString& text, QWidget* parent)
    : QDialog(parent),
      edit_(new QPlainTextEdit(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("TEXT_DIALOG"));
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    edit_->setPlainText(shown);
    edit_->setTabChangesFocus(true);
    edit_->setAccessibleName(QStringLiteral("Text"));
    SetControlId(*edit_, kTextEditId);
    SetControlId(*ok_, kTextOkId);
    SetControlId(*cancel_, kTextCancelId);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    resize(320, 200);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Localize();
    edit_->setFocus();
}

std::string TextPropertiesDialog::Text() const
{
    const auto lines = edit_->toPlainText().split(QLatin1Char('\n'));
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        kept.push_back(line.toStdString());
    }
    return layout::cover::JoinLines(kept);
}

void TextPropertiesDialog::Localize()
{
    LocalizeCaption(*this, kTextSection, QStringLiteral("Text Properties"));
    LocalizeWindow(*this, kTextSection);
}

void TextPropertiesDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        Localize();
    }
    QDialog::changeEvent(event);
}

}  // namespace velomar::ui::cover
