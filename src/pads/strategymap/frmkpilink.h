#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class MemoBox;

// The KPI relationship window: the notes of one link between a parent and a child KPI.
class frmKPILink : public QWidget
{
    Q_OBJECT
public:
    explicit frmKPILink(QWidget *parent = nullptr);

    // The link's keys; a missing one is "?", a given one trimmed. Called before the window shows.
    Q_INVOKABLE void SetData(const QString &parentKpi = QStringLiteral("?"),
                             const QString &childKpi = QStringLiteral("?"));
    Q_INVOKABLE void OnHelp() {}

    void loadLink();
    void editLink();
    // Writes the notes; false (after the message) when they could not be written.
    bool saveLink();
    void printLink();
    void showDocuments();

    QLineEdit *txtKPIParent = nullptr;
    QLineEdit *txtKPIChild = nullptr;
    MemoBox *txtRemarks = nullptr;
    MemoBox *txtDataSummary = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    QString parentKpi() const { return strParent; }
    QString childKpi() const { return strChild; }
    bool isEditing() const { return m_editing; }

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString strParent = QStringLiteral("?");
    QString strChild = QStringLiteral("?");
    bool m_loaded = false;
    bool m_editing = false;
};

} // namespace zerv
