#pragma once
// The dialogs' common base: each dialog is relabelled from one section of the
// language file, keeps its built-in caption for when the section has none,
// and relabels itself again whenever the language changes.
#include <QDialog>
#include <QDialogButtonBox>
#include <QString>

#include <string_view>

class QPushButton;

namespace velomar::ui {

class SectionDialog : public QDialog {
public:
    // `section` must outlive the dialog (the sections are constants).
    // An empty `builtinCaption` leaves the caption to the dialog.
    SectionDialog(std::string_view section, QString builtinCaption, QWidget* parent);

protected:
    // Takes every label from the section, and the caption; a dialog with
    // more to relabel (pages, lists, texts of the string table) adds it after
    // calling this. Each dialog calls it once its controls are built.
    virtual void Relabel();

    std::string_view Section() const { return section_; }

    // The row of buttons at the dialog's foot, made on first use.
    QDialogButtonBox& ButtonRow();
    // A button of the row with the control identifier the section labels it
    // by; the accept and reject roles close the dialog.
    QPushButton* AddButton(const QString& label, int controlId, QDialogButtonBox::ButtonRole role);

    void changeEvent(QEvent* event) final;

private:
    std::string_view section_;
    QString builtinCaption_;
    QDialogButtonBox* buttonRow_ = nullptr;
};

}  // namespace velomar::ui
