#pragma once

#include "forms/recordwindow.h"

class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// The customer status look-up: the status words a customer can bear, each with its description
// and the live customers that bear it (a click pops up the customer menu). Delete removes a word
// for good; customers keep the word they bear.
class frmCustomerStatus : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmCustomerStatus(QWidget *parent = nullptr);

    QLineEdit *txtStatus2 = nullptr;
    QTabWidget *tabStatus = nullptr;
    MemoBox *txtDesc = nullptr;
    Grid *grdStatus = nullptr;

    void FillCustomerGrid();

protected:
    void displayRecord() override;
    void clearRecord() override;
    void beginAdd() override;
    void beginEdit() override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    QString deletePrompt() const override;
    QString saveFailedMessage(const DbError &error) const override;
    void showEvent(QShowEvent *event) override;

private:
    void SetToolTips();
    bool m_ready = false;
};

} // namespace zerv
