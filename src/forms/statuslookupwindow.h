#pragma once

#include "forms/recordwindow.h"

#include <QList>
#include <QRect>

#include <functional>
#include <utility>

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
    // What a failed delete tells (the look-ups word it each their own way).
    void setDeleteFailedText(const QString &text) { m_deleteFailed = text; }
    // Puts the named controls (cmdAddPlace and cmdEditPlace for the pairs that share a spot) at
    // their designed places, in twips, in a window of the designed size instead of the layout.
    void placeAsDesigned(const QList<std::pair<QString, QRect>> &places, int widthTwips, int heightTwips);

    void displayRecord() override;
    void clearRecord() override;
    void beginAdd() override;
    void beginEdit() override;
    QString deletePrompt() const override;
    bool confirmDelete() override;
    void beforeLoad() override;
    QString saveFailedMessage(const DbError &error) const override;
    QString deleteFailedMessage(const DbError &error) const override;
    QString displayFailedMessage() const override;
    QString cancelFailedMessage() const override;
    void showFailure(const QString &text) override;

private:
    std::function<QStringList(const QString &)> m_bearers;
    QString m_deleteFailed;
};

} // namespace zerv
