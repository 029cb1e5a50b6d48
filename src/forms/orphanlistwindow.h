#pragma once

#include <QWidget>

#include <functional>

class QTabWidget;

namespace zerv {

class EnhancedButton;
class Grid;

// A window of lists, one per tab, of the records some link misses: filled once, when it first
// shows (after the screen settings and the stored position); Quit closes it and keeps its place.
// A right double click on a list prints it under its own title; a double click on the window
// itself closes it.
class OrphanListWindow : public QWidget
{
    Q_OBJECT
public:
    EnhancedButton *cmdQuit = nullptr;

    // Fills the lists (the window's load; the first show runs it).
    void load();

protected:
    // `tabs` is the tab widget's object name; `width`/`height` in twips (0: left to the layout).
    OrphanListWindow(const QString &formName, const QString &caption, const QString &tabs, int width, int height,
                     QWidget *parent);

    QTabWidget *tabWidget() const { return m_tabs; }
    // A list on a tab of its own; `printEmpty` false leaves an empty list unprinted.
    Grid *addList(const QString &name, const QString &tabCaption, const QString &printTitle, const QStringList &columns,
                  const QList<int> &widths = {}, bool printEmpty = true);
    // Hands the cell's trimmed text to `open`; false for the heading, a blank cell or no row.
    bool openCell(Grid *grid, int row, int column, const std::function<void(const QString &)> &open);
    // A click (or double click) on a cell opens it so.
    void openCellsOn(Grid *grid, bool doubleClick, const std::function<void(const QString &)> &open);

    // Clears and fills every list, showing the first tab.
    virtual void fillLists() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QTabWidget *m_tabs = nullptr;
    bool m_loaded = false;
};

} // namespace zerv
