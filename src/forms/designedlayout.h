#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QRect>

namespace zerv {

// Controls at the places a window's design gives them, in twips: from the top left of the widget
// the layout is on, or, for the controls on a tab control's pages, from the top left of the tab
// control itself. Shown or hidden, every control keeps its place, so none moves when another
// shows. A widget given more room than its design gives the extra to the controls that widen or
// deepen, and moves those that keep to its right or bottom edge; it never gets less than the
// design's extent. On a page, a tab strip taller than the design left room for (a taller screen
// font) would cover the controls placed just under it: those move down below the strip, and the
// controls under them only as far as the room between them does not take the move.
class DesignedLayout : public QLayout
{
public:
    enum Follow {
        Stays = 0,
        Widens = 1,
        Deepens = 2,
        KeepsRight = 4,
        KeepsBottom = 8,
    };

    // `origin`: the widget the places count from (a tab control for its pages); the layout's own
    // widget when null.
    explicit DesignedLayout(QWidget *parent, QWidget *origin = nullptr);
    ~DesignedLayout() override;

    // Puts the control (made a child of the layout's widget) at its designed left, top, width and
    // height in twips.
    void place(QWidget *control, const QRect &twips, int follows = Stays);
    // The place of a control in pixels from the origin, as designed.
    QRect designedPlace(const QWidget *control) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_entries.size()); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QLayoutItem *item;
        QRect place; // pixels from the origin
        int follows;
    };
    QPoint originOffset() const;
    // How far each entry moves down so that none starts above the page's top in the origin.
    QList<int> dropsBelow(int pageTop) const;
    QRect extent(const QList<int> &drops) const;

    QList<Entry> m_entries;
    QPointer<QWidget> m_origin;
};

} // namespace zerv
