#pragma once
// The dialogs the cover dialog opens (text, font and colour, picture file,
// printer), behind an interface so that the GUI tests answer them as a user
// would without a modal dialog in the way.
#include <QColor>
#include <QFont>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>

namespace velomar::ui::cover {

struct ChosenFont {
    QFont font;  // with its point size
    QColor colour;
};

class CoverDialogs {
public:
    virtual ~CoverDialogs() = default;
    // Text Properties: the text (lines joined with CR LF), none on Cancel.
    virtual std::optional<std::string> EditText(QWidget* parent, const std::string& text) = 0;
    // The font dialog and then the colour dialog. Cancelling the font
    // dialog changes nothing; cancelling the colour dialog keeps `colour`.
    virtual std::optional<ChosenFont> ChooseFont(QWidget* parent, const QFont& font, const QColor& colour) = 0;
    virtual std::optional<QColor> ChooseColour(QWidget* parent, const QColor& start) = 0;
    virtual std::optional<std::filesystem::path> ChoosePicture(QWidget* parent, const std::filesystem::path& current,
                                                               const QStringList& filters) = 0;
    // The print dialog on `printer`: true to print.
    virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer) = 0;
};

class QtCoverDialogs final : public CoverDialogs {
public:
    std::optional<std::string> EditText(QWidget* parent, const std::string& text) override;
    std::optional<ChosenFont> ChooseFont(QWidget* parent, const QFont& font, const QColor& colour) override;
    std::optional<QColor> ChooseColour(QWidget* parent, const QColor& start) override;
    std::optional<std::filesystem::path> ChoosePicture(QWidget* parent, const std::filesystem::path& current,
                                                       const QStringList& filters) override;
    bool SetUpPrinter(QWidget* parent, QPrinter& printer) override;
};

}  // namespace velomar::ui::cover
