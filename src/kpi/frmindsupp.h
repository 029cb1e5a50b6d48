#pragma once

#include "forms/typedwork.h"
#include "kpi/kpisupportstore.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;

namespace zerv {

class EnhancedButton;
class Grid;
class MemoBox;

// The indicator support tables: the scorecard perspectives, the measurement techniques and the
// measurement periods that KPIs name by title, one tab each, each tab a stack of pages turned by
// its labels (details, the KPIs of the entry, the objectives of a perspective). Perspectives are
// retitled, never added or deleted; techniques and periods are added, edited and deleted. A title
// another entry holds is refused; a delete asks first. Leaving an add or edit for another tab or
// page asks to save it. The window shows the row it last showed on each tab and saves to that row.
class frmIndSupp : public QWidget, public TypedWork
{
    Q_OBJECT
public:
    enum Tab { PerspectivesTab, TechniquesTab, PeriodsTab };
    enum class Mode { Browse, Add, Edit };

    explicit frmIndSupp(QWidget *parent = nullptr);

    // Load: stored position, screen settings, the first row of each table, browse mode.
    void load();

    Mode mode() const { return m_mode; }
    bool isEditing() const { return m_mode != Mode::Browse; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return isEditing(); }
    bool saveTypedWork() override { return saveEntry(); }
    void dropTypedWork() override { m_mode = Mode::Browse; }
    int currentTab() const;
    int currentPage() const;
    // The row shown on a tab (0: none).
    qint64 shownRow(Tab tab) const { return m_row[tab]; }

    // The commands behind the buttons and labels; each returns whether it acted.
    bool addEntry();
    bool editEntry();
    bool saveEntry();
    void cancelEntry();
    bool deleteEntry();
    void locateEntry();
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // Brings another tab or page to the front; during an add or edit asks to save it first. False
    // when the user stays (the save failed).
    bool showTab(int tab);
    bool showPage(int page);
    void quit();
    // The perspective's drawing-pad bitmap, as the picture's file dialog sets it while editing.
    void setBitmapPath(const QString &path);
    QString bitmapPath() const { return m_bitmapPath; }

    QTabWidget *tabfrmIndSupp = nullptr;
    QStackedWidget *pages[3] = {};

    QLineEdit *txtQuadrantName = nullptr;
    QLineEdit *txtQuadrantName2 = nullptr;
    QLineEdit *txtQuadrantName3 = nullptr;
    MemoBox *txtQuadrantDesc = nullptr;
    QLabel *pvBitMap = nullptr;
    QLabel *lblBitMapPath = nullptr;
    Grid *grdKPI = nullptr;
    Grid *grdObjective = nullptr;

    QLineEdit *txtTechnique = nullptr;
    QLineEdit *txtTechnique2 = nullptr;
    QLineEdit *txtTechnique3 = nullptr;
    MemoBox *txtTechniqueDesc = nullptr;
    Grid *grdTechniqueKPI = nullptr;

    QLineEdit *txtSeriesName = nullptr;
    QLineEdit *txtSeriesName2 = nullptr;
    MemoBox *txtSeriesDesc = nullptr;
    Grid *grdSeriesKPI = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The title box's key press while editing: true when it was handled (a title too long).
    bool titleKeyPressed(QKeyEvent *event);
    QWidget *buildPerspectives();
    QWidget *buildTechniques();
    QWidget *buildPeriods();
    QLabel *pageLink(const QString &caption, int page);
    void wireGrids();
    void runTrapped(const std::function<void()> &handler);

    SupportTable table(int tab) const;
    // Shows the shown row of the tab in front (the first one when it has gone).
    void showCurrentRecord();
    void showPerspective(const std::optional<SupportEntry> &entry);
    void showEntry(int tab, const std::optional<SupportEntry> &entry);
    void setEmptyTableButtons();
    void setPositionButtons(const QList<qint64> &order, qint64 row);
    void setBrowse();
    void setEdit();
    // While adding or editing: asks to save; false when the user stays.
    bool confirmLeave();
    void moveTo(int step);
    void refreshKpiWindowLists(int tab);
    void kpiGridEvent(Grid *grid, int row);
    void objectiveGridEvent(int row);
    void pickBitmap();
    // A box's text, or nothing when it still shows what was displayed (placeholders included).
    static QString boxText(const QWidget *box);
    std::optional<QString> edited(const QWidget *box) const;

    Mode m_mode = Mode::Browse;
    int m_modeTab = PerspectivesTab;
    qint64 m_row[3] = {0, 0, 0};
    // Each tab's entry as last shown: a save over another user's change since is refused.
    std::optional<SupportEntry> m_shown[3];
    QString m_bitmapPath;
    bool m_bitmapChosen = false;
    QHash<const QWidget *, QString> m_displayed;
    int m_tab = 0;
    bool m_switching = false;
    bool m_loaded = false;
};

} // namespace zerv
