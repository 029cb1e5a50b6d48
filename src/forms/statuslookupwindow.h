#pragma once

#include "forms/recordwindow.h"

#include <functional>

class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// A status look-up: a status word with its description, and on the second tab the live records
// that bear the shown word (the tab is shut while adding or editing). The subclass says which
// records bear a word, what a row's click opens, and how a word is stored.
class StatusLookupWindow : public RecordWindow
{
    Q_OBJECT
public:
    QLineEdit *txtStatus2 = nullptr;
    QTabWidget *tabStatus = nullptr;
    MemoBox *txtDesc = nullptr;
    Grid *grdStatus = nullptr;

protected:
    // `bearers` lists the records that bear a word; the grid's first column holds their names.
    StatusLookupWindow(RecordHandle &rs, const QString &formName, const QStringList &columns, int statusWidth,
                       std::function<QStringList(const QString &)> bearers, QWidget *parent);

    // A click (or double click) on a row of the grid hands the row's name to `open`.
    void openRowsOn(bool doubleClick, const std::function<void(const QString &)> &open);
    // Lists the records bearing the shown word; a failed read leaves the grid empty.
    void fillBearers();
    // Runs once, at the start of the load.
    virtual void prepareFirstShow() {}

    void displayRecord() override;
    void clearRecord() override;
    void beginAdd() override;
    void beginEdit() override;
    QString deletePrompt() const override;
    void beforeLoad() override;

private:
    std::function<QStringList(const QString &)> m_bearers;
};

} // namespace zerv
