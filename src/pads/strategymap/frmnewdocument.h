#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class MemoBox;

// Registers a new document in the document library (shown modally by the process pad). After it
// closes, documentModel() is the name the pad's document symbol takes: "." unless a save was made.
class frmNewDocument : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewDocument(QWidget *parent = nullptr);

    QString documentModel() const { return strDocumentModel; }

    // Registers the document and closes; a refused or failed save says why and stays open.
    bool saveDocument();
    void chooseFile();
    void viewDemonstration();

    // How the file is chosen (tests put their own in place): the chosen path, empty for none.
    using FileChooser = std::function<QString(QWidget *)>;
    static void setFileChooser(FileChooser chooser);

    QLineEdit *txtDocumentModelName = nullptr;
    QLineEdit *txtUpdateWith = nullptr;
    MemoBox *txtWebPath = nullptr;
    MemoBox *txtSynopsis = nullptr;
    EnhancedButton *cmdAdd = nullptr;
    EnhancedButton *cmdClose = nullptr;
    EnhancedButton *cmdViewMovie = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString strDocumentModel = QStringLiteral(".");
};

} // namespace zerv
