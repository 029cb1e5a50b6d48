/*
 * Finds texts a shown window cuts off by comparing the room a visible widget has with the room its
 * text needs. cutTexts settles pending layouts, looks at the window as a whole, then hands its
 * visible descendants to the check for their type. The checks share only the list they append to
 * and add nothing when the text fits. expectNothingCut turns a list that isn't empty into a test
 * failure.
 */
#include "support/nothingcut.h"

#include "forms/controls.h"
#include "forms/windowframe.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace zerv::test {

namespace {

// Takes out the mark of a shortcut letter but leaves one ampersand of a doubled pair: "&File"
// becomes "File", and "Save && Close" becomes "Save & Close", since only an ampersand not followed
// by another goes.
QString plain(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

void checkLabel(const QLabel *label, QStringList &out)
{
    // A label set to rich text is passed over, as its text() holds markup; one left on automatic
    // format is still measured.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return;
    // A wrapped label needs the height of its lines at its width.
    const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                       : label->width() < label->sizeHint().width();
    if (cut)
        out.append(QStringLiteral("label: ") + label->text());
}

void checkButton(const QAbstractButton *button, QStringList &out)
{
    const QString text = plain(button->text());
    if (text.trimmed().isEmpty())
        return;
    int needed = 0;
    // The size hint counts the indicator beside the text. Other buttons are measured by caption
    // and icon instead, so one narrower than its hint passes while its text fits: a 60 pixel
    // caption with a 16 pixel icon needs 60 + 4 + 16 + 4 = 84.
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button))
        needed = button->sizeHint().width();
    else
        needed = button->fontMetrics().horizontalAdvance(text) + 4
                 + (button->icon().isNull() ? 0 : button->icon().actualSize(button->iconSize()).width() + 4);
    if (button->width() >= needed)
        return;
    // A caption wider than its face may show whole on more lines or in a smaller font.
    if (auto *enhanced = qobject_cast<const EnhancedButton *>(button)) {
        const QRect room = enhanced->captionRoom();
        const QRect shown = QFontMetrics(enhanced->captionFont())
                                .boundingRect(room, EnhancedButton::CaptionFlags, button->text());
        // The laid-out caption must lie wholly inside its room, in height as well as width;
        // otherwise the button is reported after all.
        if (room.contains(shown))
            return;
    }
    out.append(QStringLiteral("button: ") + text);
}

void checkTabs(const QTabBar *bar, QStringList &out)
{
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        // A caption on two lines needs its longer line's width and both lines' height.
        const QSize text = bar->fontMetrics().size(0, plain(bar->tabText(i)));
        // The style's own padding counts too: a 50 pixel caption with 24 pixels of padding needs a
        // tab 74 wide.
        const int needed = text.width() + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        // A strip that scrolls shows its tabs in turn; each still shows its caption whole.
        if (tab.width() < needed || tab.height() < text.height()
            || (!bar->usesScrollButtons() && !bar->rect().contains(tab)))
            out.append(QStringLiteral("tab: ") + plain(bar->tabText(i)));
    }
}

void checkGrid(const QTableView *grid, QStringList &out)
{
    const QHeaderView *header = grid->horizontalHeader();
    if (!header->isVisible())
        return;
    const int room = grid->viewport()->width();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
        const int size = header->sectionSize(c);
        const int right = header->sectionViewportPosition(c) + size;
        // One pixel past the view is allowed: in a view 300 wide a right end of 301 passes and 302
        // is reported. The heading is tested first, so a column gives one line at most, and cells
        // count only when there are rows. The cast is needed because QTableView makes
        // sizeHintForColumn protected while its base class has it public.
        if (size < header->sectionSizeHint(c) || right > room + 1)
            out.append(QStringLiteral("heading: ") + heading);
        else if (grid->model()->rowCount() > 0
                 && size < static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c))
            out.append(QStringLiteral("column: ") + heading);
    }
}

} // namespace

QStringList cutTexts(QWidget *window)
{
    // Deferred layouts and column fits settle first.
    QCoreApplication::processEvents();
    QStringList out;
    // In an MDI area the title bar belongs to the frame around the window, so the frame's width is
    // the one to compare.
    const QWidget *outer = qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget() : window;
    // A fixed window of fixed size keeps its width and its title bar shortens the title.
    const bool keepsWidth = hasFixedBorder(window) && window->minimumSize() == window->maximumSize();
    if (outer->width() < titleBarWidth(window) && !keepsWidth)
        out.append(QStringLiteral("caption: ") + window->windowTitle());
    for (const QString &name : controlsOutOfSight(window))
        out.append(QStringLiteral("out of sight: ") + name);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, out);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button, out);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            checkTabs(bar, out);
        else if (auto *grid = qobject_cast<QTableView *>(w))
            checkGrid(grid, out);
    }
    return out;
}

void expectNothingCut(QWidget *window)
{
    // Comparing with an empty list, instead of asking whether the list is empty, puts the cut
    // texts themselves into the failure message.
    EXPECT_EQ(cutTexts(window), QStringList()) << window->windowTitle().toStdString();
}

} // namespace zerv::test
