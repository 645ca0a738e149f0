/*
 * Shows a language-file message through the given presenter, always captioned "Velomar".
 */
#include "app/MessageBox.h"

#include "app/Texts.h"

namespace velomar::app {

MessageAnswer LangMessageBox(MessageBoxPresenter& presenter, TextId number, MessageBoxStyle style)
{
    return presenter.Show(LangString(number), "Velomar", style);
}

}  // namespace velomar::app
