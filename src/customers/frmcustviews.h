#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;

namespace zerv {

class CommandButton3D;
class EnhancedButton;
class MemoBox;

// The frame of the small customer windows opened for one customer: Edit, Save and Quit (no
// Cancel, and no question when the user leaves while editing) and the shared tools Print, Docs,
// Mail and Web Site. The window finds its customer on load and saves to that customer only;
// coming back to the window never refills its boxes over what was typed.
class CustomerView : public RecordView
{
    Q_OBJECT
public:
    // Quit: the status bar's table panel emptied, the window closed.
    void quitView();

    // The customer the window works on: its row (0 when none was found) and its title as given.
    qint64 customerRow() const { return m_rowId; }
    QString customerTitle() const { return m_customer; }

    QLineEdit *txtCustomer = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdEMail = nullptr;
    EnhancedButton *cmdURL = nullptr;
    CommandButton3D *cmdEscape = nullptr;

protected:
    CustomerView(const QString &name, const QString &webCaption, QWidget *parent);

    void buildFrame(QWidget *body);
    // The customer's row as it was last read; invalid values when there is none.
    QVariant customerValue(const QString &column) const;
    // Finds the customer by the title and shows it; false when there is none.
    bool findAndShow(const QString &title);
    virtual void display() = 0;
    // Shows m_record and remembers what the boxes then show.
    void showRecord();
    // Before an edit: a customer another user changed since it was shown is shown as it is now.
    bool beginEdit() override;
    // Saves the stored values to the window's customer (see CustomerStore::saveOwnCustomer) and
    // shows it again; false keeps the edit (the user was told why).
    bool saveToCustomer(const QList<QPair<QString, QVariant>> &stored, const QString &auditForm);

    // The Mail button: a new mail to the customer's address (Null, "?" and "." send nothing).
    virtual void mailCustomer();

    QString leaveQuestion() const override { return QString(); }
    void activated() override;

    FieldBindings m_fields;
    ShownBoxes m_boxes;
    QString m_customer;
    qint64 m_rowId = 0;
    RecordValues m_record;
    QString m_tableText = QStringLiteral("Current Table: Customer ");
};

// The address block of one customer, opened from the customer pop-up.
class frmCustShow : public CustomerView
{
    Q_OBJECT
public:
    explicit frmCustShow(QWidget *parent = nullptr);

    QLineEdit *txtCustomerContact = nullptr;
    QList<QLineEdit *> txtAddress;
    QLineEdit *txtPostCode = nullptr;
    QLineEdit *txtTelNo = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtEMail = nullptr;
    QLineEdit *txtURL = nullptr;

protected:
    void loadView() override;
    bool writeView() override;
    void display() override;
};

// A customer's description and current status, opened from the customer pop-up.
class frmCustDescription : public CustomerView
{
    Q_OBJECT
public:
    explicit frmCustDescription(QWidget *parent = nullptr);

    MemoBox *txtCustDesc = nullptr;
    QComboBox *cboCustomerStatus = nullptr;

protected:
    // The shared mail routine, with its subject and text.
    void mailCustomer() override;
    void loadView() override;
    bool writeView() override;
    void display() override;
};

// The link between a process and a customer as a diagram draws it: what the process delivers and
// what losing the customer would cost, with the customer's status. The pads hand it the keys (top
// process, process, customer); a record handed alone (process, customer) takes the process pad's
// top process, strParentProcess.
class frmCustStatus : public CustomerView, public KeysTarget
{
    Q_OBJECT
public:
    explicit frmCustStatus(QWidget *parent = nullptr);

    void setRecord(const QString &process, const QString &customer = {}) override;
    void setKeys(const QStringList &keys) override { SetData(keys.value(0), keys.value(1), keys.value(2)); }
    void SetData(const QString &topProcess, const QString &process, const QString &customer);

    QLineEdit *txtProcess = nullptr;
    MemoBox *txtCostOfLosing = nullptr;
    MemoBox *txtServiceDelivered = nullptr;
    QComboBox *cboCustomerStatus = nullptr;

    QString topProcess() const { return m_topProcess; }
    QString processName() const { return m_process; }

protected:
    void loadView() override;
    bool writeView() override;
    void display() override;

private:
    QString m_topProcess = QStringLiteral("?");
    QString m_process = QStringLiteral("?");
    std::optional<RecordValues> m_shownLink; // the link row shown (rowId 0: none); unset when unread
};

} // namespace zerv
