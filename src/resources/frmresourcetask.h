#pragma once

#include "forms/recordtarget.h"
#include "resources/resourcestore.h"
#include "resources/resourceview.h"

#include <optional>

namespace zerv {

class CurrencyBox;
class MemoBox;
class NumberBox;

// The tasking window: what one resource does in one process of a top process's model (its task
// description, service level, allocated time, number of resources and the activity cost), with the
// process's longest duration beside it. Opened with the keys (top process, process, resource).
class frmResourceTask : public ResourceView, public KeysTarget
{
    Q_OBJECT
public:
    explicit frmResourceTask(QWidget *parent = nullptr);

    // Top process, process, resource, each trimmed; a missing one is "?".
    void setKeys(const QStringList &keys) override;
    void setRecord(const QString &key, const QString &context = {}) override;
    TaskKeys keys() const { return m_keys; }

    QLineEdit *txtMasterProcess = nullptr;
    QLineEdit *txtProcess = nullptr;
    MemoBox *txtResourceTask = nullptr;
    MemoBox *txtSLA = nullptr;
    NumberBox *PVNMinutes = nullptr;
    NumberBox *PVNHours = nullptr;
    NumberBox *PVNDays = nullptr;
    NumberBox *pvnBalanceMinutes = nullptr;
    NumberBox *pvnBalanceHours = nullptr;
    NumberBox *pvnBalanceDays = nullptr;
    NumberBox *pvnResourceCount = nullptr;
    CurrencyBox *pvcEmploymentCost = nullptr;
    CurrencyBox *PVCTotalResourceCost = nullptr;

    // Shows the task row of the keys (the texts, allocated time and count), the process's longest
    // duration and the costs worked out from them. Nothing is written.
    void ShowTask();

protected:
    QString resourceKey() const override { return m_keys.resource; }
    void loadView() override;
    bool writeView() override;

private:
    void clearTask();
    void setToolTips();

    TaskKeys m_keys{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    std::optional<double> m_storedMinutes;   // as the shown task holds them
    std::optional<RecordValues> m_shownTask; // the task row shown (rowId 0: none); unset when unread
    ShownBoxes m_boxes;
};

} // namespace zerv
