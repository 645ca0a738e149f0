/*
 * Builds the text-editing dialog and converts between a block's CR LF text and the editor's plain
 * lines. The constructor strips every CR, so the editor sees LF separators only. Text splits on LF
 * and joins the lines again through JoinLines.
 */
#include "ui/cover/TextPropertiesDialog.h"

#include <QVBoxLayout>

#include "layout/cover/CoverModel.h"
#include "ui/Localize.h"

namespace velomar::ui::cover {

TextPropertiesDialog::TextPropertiesDialog(const QString& text, QWidget* parent)
    : SectionDialog(kTextSection, QStringLiteral("Text Properties"), parent),
      edit_(new QPlainTextEdit(this)),
      ok_(AddButton(QStringLiteral("OK"), kTextOkId, QDialogButtonBox::AcceptRole))
{
    auto* cancel = AddButton(QStringLiteral("Cancel"), kTextCancelId, QDialogButtonBox::RejectRole);
    QString shown = text;
    // With CR removed, LF is the only separator shown, so "a\r\nb" becomes two lines.
    shown.remove(QLatin1Char('\r'));
    edit_->setPlainText(shown);
    // Tab moves focus out of the edit instead of inserting a tab character.
    edit_->setTabChangesFocus(true);
    edit_->setAccessibleName(QStringLiteral("Text"));
    SetControlId(*edit_, kTextEditId);
    // Neither button is auto-default, so Return inside the edit starts a new line instead of
    // pressing OK.
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(&ButtonRow());
    resize(320, 200);
    Relabel();
    edit_->setFocus();
}

std::string TextPropertiesDialog::Text() const
{
    // An empty edit yields one empty line, and a trailing newline yields a final empty line.
    const auto lines = edit_->toPlainText().split(QLatin1Char('\n'));
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        kept.push_back(line.toStdString());
    }
    return layout::cover::JoinLines(kept);
}

}  // namespace velomar::ui::cover
