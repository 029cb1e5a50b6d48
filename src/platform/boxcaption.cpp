#include "platform/boxcaption.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

namespace zerv {

QString withoutAccessMarks(QString caption)
{
    static const QRegularExpression accessMark(QStringLiteral("&(?!&)")); // compiled once: layouts ask often
    return caption.remove(accessMark);
}

namespace {

QString captionText(QString text)
{
    text = withoutAccessMarks(text.trimmed());
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

const QLabel *labelOf(QLayoutItem *item)
{
    return item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
}

// The label beside the box in the layout that holds it, and where it stands.
struct OwnLabel
{
    const QLabel *label = nullptr;
    const QGridLayout *grid = nullptr; // the grid holding both, to look above for a heading
    int row = 0;
    int column = 0;
};

OwnLabel labelInLayouts(const QWidget *box)
{
    const QWidget *parent = box->parentWidget();
    if (!parent)
        return {};
    // A box laid out is a child of the widget whose layouts (nested ones too) hold it.
    for (const QLayout *layout : parent->findChildren<QLayout *>()) {
        const int at = layout->indexOf(box);
        if (at < 0)
            continue;
        if (const auto *form = qobject_cast<const QFormLayout *>(layout))
            return {qobject_cast<const QLabel *>(form->labelForField(const_cast<QWidget *>(box)))};
        if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            if (column > 0)
                if (const QLabel *left = labelOf(grid->itemAtPosition(row, column - 1)))
                    return {left};
            if (row > 0)
                if (const QLabel *above = labelOf(grid->itemAtPosition(row - 1, column)))
                    return {above, grid, row - 1, column};
            return {};
        }
        // In a row, the label before it, past the boxes that share it.
        for (int i = at - 1; i >= 0; --i) {
            QLayoutItem *item = layout->itemAt(i);
            if (const QLabel *label = labelOf(item))
                return {label};
            if (!item->widget() && !item->spacerItem())
                break;
        }
        return {};
    }
    return {};
}

// The window the box is on: a top-level one, or a child window of the main window.
const QWidget *windowOf(const QWidget *box)
{
    const QWidget *w = box;
    while (!w->isWindow() && w->parentWidget() && !qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

const QLabel *buddyLabel(const QWidget *box)
{
    for (const QLabel *label : windowOf(box)->findChildren<QLabel *>()) {
        if (label->buddy() == box)
            return label;
    }
    return nullptr;
}

QString tabCaption(const QWidget *box);

// The heading over the group of boxes the label names: a label spanning columns above it in its
// grid, the title of the frame around the box, or the caption of its tab page.
QString groupHeading(const QWidget *box, const OwnLabel &own)
{
    if (own.grid) {
        for (int row = own.row - 1; row >= 0; --row) {
            QLayoutItem *item = own.grid->itemAtPosition(row, own.column);
            if (!item)
                continue;
            const int at = own.grid->indexOf(item->widget());
            int r = 0, c = 0, rows = 0, columns = 0;
            if (at >= 0)
                own.grid->getItemPosition(at, &r, &c, &rows, &columns);
            const QLabel *label = labelOf(item);
            if (label && columns > 1)
                return captionText(label->text());
            break;
        }
    }
    for (const QWidget *w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *group = qobject_cast<const QGroupBox *>(w))
            return captionText(group->title());
    }
    return tabCaption(box);
}

// The caption of the tab page the box stands on.
QString tabCaption(const QWidget *box)
{
    for (const QWidget *w = box; w && !w->isWindow(); w = w->parentWidget()) {
        const auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
        const auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs)
            return captionText(tabs->tabText(tabs->indexOf(const_cast<QWidget *>(w))));
    }
    return {};
}

// The heading of the column a cell editor edits.
QString columnCaption(const QWidget *box)
{
    const QWidget *viewport = box->parentWidget();
    const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    if (!view || view->viewport() != viewport || !view->model())
        return {};
    const QModelIndex at = view->indexAt(box->geometry().center());
    const int column = at.isValid() ? at.column() : view->currentIndex().column();
    return column < 0 ? QString() : captionText(view->model()->headerData(column, Qt::Horizontal).toString());
}

} // namespace

QString boxCaption(const QWidget *box)
{
    if (!box)
        return {};
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    if (const QString column = columnCaption(box); !column.isEmpty())
        return column;
    OwnLabel own = labelInLayouts(box);
    if (const QLabel *buddy = buddyLabel(box); buddy && buddy != own.label)
        own = {buddy};
    if (!own.label)
        return tabCaption(box);
    const QString text = captionText(own.label->text());
    if (text.isEmpty())
        return tabCaption(box);
    int sharing = 0;
    for (const QLabel *label : windowOf(box)->findChildren<QLabel *>())
        sharing += captionText(label->text()) == text ? 1 : 0;
    if (sharing > 1) {
        const QString heading = groupHeading(box, own);
        if (!heading.isEmpty())
            return QStringLiteral("%1 (%2)").arg(heading, text);
    }
    return text;
}

} // namespace zerv
