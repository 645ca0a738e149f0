/*
 * Base for dialogs whose texts come from one section of the language file. The constructor names
 * the dialog after its section. Relabel applies that section's caption and labels, and changeEvent
 * runs Relabel again on every language change. ButtonRow creates the button box only on first use,
 * and AddButton tags each button with the control id its label is looked up by.
 */
#include "ui/SectionDialog.h"

#include <QEvent>
#include <QPushButton>

#include "ui/Localize.h"

namespace velomar::ui {

SectionDialog::SectionDialog(std::string_view section, QString builtinCaption, QWidget* parent)
    : QDialog(parent), section_(section), builtinCaption_(std::move(builtinCaption))
{
    setObjectName(ToQString(section_));
}

void SectionDialog::Relabel()
{
    // The caption is localized only when a built-in one was given; an empty one leaves the caption
    // to the subclass.
    if (!builtinCaption_.isEmpty()) {
        LocalizeCaption(*this, section_, builtinCaption_);
    }
    LocalizeWindow(*this, section_);
}

QDialogButtonBox& SectionDialog::ButtonRow()
{
    if (buttonRow_ == nullptr) {
        buttonRow_ = new QDialogButtonBox(Qt::Horizontal, this);
        // Wiring accepted and rejected once here means any button added later with an accept or
        // reject role closes the dialog.
        connect(buttonRow_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttonRow_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    return *buttonRow_;
}

QPushButton* SectionDialog::AddButton(const QString& label, int controlId, QDialogButtonBox::ButtonRole role)
{
    auto* button = ButtonRow().addButton(label, role);
    SetControlId(*button, controlId);
    return button;
}

void SectionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        Relabel();
    }
    QDialog::changeEvent(event);
}

}  // namespace velomar::ui
