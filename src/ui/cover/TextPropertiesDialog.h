#pragma once
// "Text Properties": a multi-line text for a cover block, with OK and Cancel.
// Return starts a new line; Tab moves on to the buttons.
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <string_view>

#include "ui/SectionDialog.h"

namespace velomar::ui::cover {

inline constexpr std::string_view kTextSection = "TEXT_DIALOG";
inline constexpr int kTextEditId = 1216;
inline constexpr int kTextOkId = 1;
inline constexpr int kTextCancelId = 2;

class TextPropertiesDialog final : public SectionDialog {
public:
    explicit TextPropertiesDialog(const QString& text, QWidget* parent = nullptr);

    // Lines separated by CR LF, as a cover block keeps them.
    std::string Text() const;
    QPlainTextEdit& Edit() { return *edit_; }
    QPushButton& OkButton() { return *ok_; }

private:
    QPlainTextEdit* edit_;
    QPushButton* ok_;
};

}  // namespace velomar::ui::cover
