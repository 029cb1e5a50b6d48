#pragma once

#include "forms/recordwindow.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// The customer register: one customer at a time on three pages (description and status, contact
// details, the processes that serve it). It adds, edits, renames (links follow), marks deleted and
// restores customers through the customer store.
class frmCustomer : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmCustomer(QWidget *parent = nullptr);

    enum Page { Description, Contact, ProcessLinks };

    QTabWidget *TabProcess = nullptr;
    QLineEdit *txtCustomer = nullptr;
    QLineEdit *txtCustomer2 = nullptr;
    QLineEdit *txtCustomer3 = nullptr;
    MemoBox *txtCustomerDesc = nullptr;
    QComboBox *cboCustomerStatus = nullptr;
    QLineEdit *txtCustomerContact = nullptr;
    QList<QLineEdit *> txtAddress;
    QLineEdit *txtPostCode = nullptr;
    QLineEdit *txtTelNo = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtEMail = nullptr;
    QLineEdit *txtURL = nullptr;
    Grid *grdProcess = nullptr;
    QFrame *shpDelete = nullptr;

    // Recalls the shown customer marked deleted, with its links marked deleted.
    bool restoreCustomer();
    // The status list from the status words.
    void FillCustomerStatus();
    // The processes page for the shown customer.
    void FillProcessGrid();
    // A click on a parent process opens the process pad on its model.
    void openProcessModel(int row, int column);

protected:
    QString captionForNew() const override;
    void fillLists() override;
    void displayRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    QString deletePrompt() const override;
    void locateRecord() override;
    QString unexpectedErrorMessage() const override;

private:
    QWidget *buildDescriptionPage();
    QWidget *buildContactPage();
    QWidget *buildProcessPage();
};

} // namespace zerv
