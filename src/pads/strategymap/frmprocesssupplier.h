#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordtarget.h"
#include "forms/typedwork.h"

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class EnhancedButton;
class MemoBox;

// The process supplier relationship: what a supplier gives a process, how, how often and where.
class frmProcessSupplier : public QWidget, public KeysTarget, public TypedWork
{
    Q_OBJECT
public:
    explicit frmProcessSupplier(QWidget *parent = nullptr);

    // The link's keys (parent process, process, supplier); missing ones are "?", given ones trimmed.
    void SetData(const QString &topProcess = QStringLiteral("?"), const QString &process = QStringLiteral("?"),
                 const QString &supplier = QStringLiteral("?"));
    void setKeys(const QStringList &keys) override
    {
        SetData(keys.value(0, "?"), keys.value(1, "?"), keys.value(2, "?"));
    }
    void OnHelp() {}

    void loadLink();
    void editLink();
    bool saveLink();

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_editing; }
    bool saveTypedWork() override { return saveLink(); }
    void dropTypedWork() override { m_editing = false; }
    void mailSupplier();
    void openWebSite();
    void showDocuments();
    void printReport();

    QLineEdit *txtSupplier = nullptr;
    QLineEdit *txtProcess = nullptr;
    QTabWidget *tabSupplier = nullptr;
    MemoBox *txtServiceDescription = nullptr;
    MemoBox *txtDeliveryDescription = nullptr;
    QComboBox *cboDeliveryPeriod = nullptr;
    QList<QLineEdit *> txtAddress;
    EnhancedButton *cmdQuit = nullptr;
    EnhancedButton *cmdEMail = nullptr;
    EnhancedButton *cmdURL = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdDocument = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void closeWindow();

    QString strTopProcess = QStringLiteral("?");
    QString strProcess = QStringLiteral("?");
    QString strSupplier = QStringLiteral("?");
    bool m_loaded = false;
    bool m_editing = false;
    RecordValues m_shownRow; // the link row shown (none when there was no link)
    ShownBoxes m_shownBoxes; // what the boxes showed of it
};

} // namespace zerv
