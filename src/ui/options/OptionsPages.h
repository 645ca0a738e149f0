#pragma once
// The options dialog's four pages. Each copies its settings into its
// controls when it opens (Load) and back into a set of settings when the
// dialog's OK checks and applies them (Store); none touches the live
// settings or the files.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "ui/options/ColourButton.h"

namespace velomar::ui::options {

class OptionsPage : public QWidget {
public:
    OptionsPage(std::string_view section, std::string_view builtinTitle, QWidget* parent);
    virtual void Load(const app::Settings& settings) = 0;
    virtual void Store(app::Settings& settings) const = 0;

    std::string_view Section() const { return section_; }
    // The tab's label: the section's "Title", else the built-in one.
    QString Title() const;

protected:
    // Controls carrying their identifier and built-in label.
    QLabel* Label(int id, QWidget* buddy);
    QCheckBox* Check(int id);
    QLineEdit* Edit(int id, const QString& accessibleName);
    QLineEdit* NumberEdit(int id, const QString& accessibleName, int maximumDigits);
    // The number in an edit, 0 when it holds none (the value checks refuse it).
    static int NumberOf(const QLineEdit& edit);

private:
    std::string_view section_;
    std::string_view builtinTitle_;
};

class CdWriterPage final : public OptionsPage {
public:
    CdWriterPage(const std::vector<std::string>& recorders, QWidget* parent);
    void Load(const app::Settings& settings) override;
    void Store(app::Settings& settings) const override;

private:
    void UpdateWindowEdits();

    QComboBox* recorder_;
    QComboBox* driver_;
    QLineEdit* normalizeRatio_;
    QCheckBox* advance_;
    QLineEdit* maxRatio_;
    QLineEdit* minRatio_;
    QCheckBox* checkBuffer_;
    QComboBox* levelBy_;
    QSpinBox* loudnessTarget_;
    QCheckBox* replayGain_;
};

class CdReaderPage final : public OptionsPage {
public:
    explicit CdReaderPage(QWidget* parent);
    void Load(const app::Settings& settings) override;
    void Store(app::Settings& settings) const override;

private:
    void Browse();
    void UpdateRipControls();

    QComboBox* type_;
    QCheckBox* cdPlayerIni_;
    QLineEdit* tempDir_;
    QCheckBox* secureRead_;
    QCheckBox* ownReadOffset_;
    QSpinBox* readOffset_;
    QCheckBox* accurateRip_;
    QLineEdit* accurateRipUrl_;
    QComboBox* format_;  // ExtractFormat: WAV or FLAC
};

class CddbPage final : public OptionsPage {
public:
    explicit CddbPage(QWidget* parent);
    void Load(const app::Settings& settings) override;
    void Store(app::Settings& settings) const override;

private:
    void UpdateProxyEdits();

    QComboBox* server_;
    QLineEdit* script_;
    QLineEdit* email_;
    QLabel* emailNote_;
    QCheckBox* useProxy_;
    QLineEdit* proxyServer_;
    QLineEdit* proxyPort_;
};

class MiscPage final : public OptionsPage {
public:
    explicit MiscPage(QWidget* parent);
    void Load(const app::Settings& settings) override;
    void Store(app::Settings& settings) const override;

private:
    ColourButton* Colour(int buttonId, int labelId, QGridLayout& grid, int row);

    ColourButton* background_ = nullptr;
    ColourButton* text_ = nullptr;
    ColourButton* songName_ = nullptr;
    ColourButton* time_ = nullptr;
    QCheckBox* burnProof_;
    QCheckBox* useAspi_;
    QCheckBox* imageRecorder_;
};

}  // namespace velomar::ui::options
