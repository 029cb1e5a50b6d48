#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"
#include "processes/processlookupstore.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class EnhancedButton;
class Grid;
class MemoBox;
class NumberBox;

// A pad link's notes, lean status, transit time and stock in transit, for the link the opener names
// by its source and destination (setRecord(source, destination)). Several may be open at once, each
// on its own link.
class frmProcessRelShow : public RecordView
{
    Q_OBJECT
public:
    explicit frmProcessRelShow(QWidget *parent = nullptr);
    void SetData(const QString &source = {}, const QString &destination = {}) { setRecord(source, destination); }
    void GetData() {}
    void OnHelp(WId) {}

    QString sourceEntity() const { return recordKey(); }
    QString destEntity() const { return recordContext(); }

    QTabWidget *tabtransit = nullptr;
    QLineEdit *txtSourceEntity = nullptr;
    QLineEdit *txtDestEntity = nullptr;
    MemoBox *txtNotes = nullptr;
    QComboBox *cboTimeStatus = nullptr;
    NumberBox *PVNDays = nullptr;
    NumberBox *PVNHours = nullptr;
    NumberBox *PVNMinutes = nullptr;
    Grid *grdIntransit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    // The link's stored row shown, and the stock grid filled (with its pick list).
    void showRecord();
    void fillInTransitGrid();
    // A blank stock row while editing.
    void addStockRow();
    // The stock row of that grid row removed after the question (an unsaved row just goes).
    void deleteStockRow(int row);
    void printLink();
    // The window became active: the stored link shown again, but never over an edit in progress.
    void activated() override;

protected:
    void loadView() override;
    bool writeView() override;
    void afterSave() override;
    void showBrowseButtons() override;
    void showEditButtons() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillResourceList();

    // What a Null notes or status field was shown as: saved untouched, the field keeps its value.
    QString m_notesShown;
    QString m_statusShown;
    LinkShown m_shown;      // the link and its stock as shown
    ShownBoxes m_shownTime; // the transit time boxes as shown
};

} // namespace zerv
