#pragma once

#include "forms/recordwindow.h"

class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// The process status look-up: the status codes with their description and the live processes that
// carry the shown code (a double click pops up the process menu). Codes are stored in capitals;
// an empty, "?" or held code is refused. Delete removes a code for good; processes keep theirs.
class frmProcessStatus2 : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmProcessStatus2(QWidget *parent = nullptr);

    QLineEdit *txtStatus2 = nullptr;
    QTabWidget *tabStatus = nullptr;
    MemoBox *txtDesc = nullptr;
    Grid *grdStatus = nullptr;

    void FillProcessGrid();

protected:
    void displayRecord() override;
    void clearRecord() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    QString deletePrompt() const override;
    QString saveFailedMessage(const DbError &error) const override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_ready = false;
};

} // namespace zerv
