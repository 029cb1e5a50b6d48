#pragma once

#include "forms/statuslookupwindow.h"

namespace zerv {

// The process status look-up: the status codes with their description and the live processes that
// carry the shown code (a double click pops up the process menu). Codes are stored in capitals;
// an empty, "?" or held code is refused. Delete removes a code for good; processes keep theirs.
class frmProcessStatus2 : public StatusLookupWindow
{
    Q_OBJECT
public:
    explicit frmProcessStatus2(QWidget *parent = nullptr);

protected:
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;

private:
    void setToolTips();
};

} // namespace zerv
