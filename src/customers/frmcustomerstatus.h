#pragma once

#include "forms/statuslookupwindow.h"

namespace zerv {

// The customer status look-up: the status words a customer can bear, each with its description
// and the live customers that bear it (a click pops up the customer menu). Delete removes a word
// for good; customers keep the word they bear.
class frmCustomerStatus : public StatusLookupWindow
{
    Q_OBJECT
public:
    explicit frmCustomerStatus(QWidget *parent = nullptr);

protected:
    void prepareFirstShow() override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
};

} // namespace zerv
